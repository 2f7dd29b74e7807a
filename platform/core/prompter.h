// Every message box, input box and confirmation of the system goes through one Prompter,
// so tests can answer each of them from a script. The forms layer installs the real one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// MsgBox button sets, icons and default buttons (combined by addition, as the runtime does).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
};

// MsgBox results.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// The caption of a result's button ("OK", "Cancel", "Yes" ...); "" for a value that is none.
std::string_view msgbox_result_name(int result);

// The buttons of a style's button set, left to right (an unknown set shows OK alone).
std::span<const int> msgbox_buttons(int style);
// The answer of the style's default button: vbDefaultButton1/2/3 of the set, or the first
// button when the set has fewer buttons.
int default_msgbox_answer(int style);

// Where an input box stands: its left and top edges in twips from the screen's left and top
// edges. An edge not given stands where it does over the box's owner.
struct InputBoxPlace {
  std::optional<double> left;
  std::optional<double> top;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A modal message box; returns one of MsgBoxResult.
  virtual int msg_box(std::string_view prompt, int style, std::string_view title) = 0;
  // A modal input box; returns "" when cancelled.
  virtual std::string input_box(std::string_view prompt, std::string_view title,
                                std::string_view default_text) = 0;
  // The same, placed where `place` says. A prompter that places no box (a test's script)
  // answers it as any input box.
  virtual std::string placed_input_box(std::string_view prompt, std::string_view title,
                                       std::string_view default_text, const InputBoxPlace& place) {
    static_cast<void>(place);
    return input_box(prompt, title, default_text);
  }
};

// The installed prompter (a default one that answers with each box's default button and
// writes the prompt to stderr, until the forms layer or a test installs its own).
Prompter& prompter();
// Installs p (nullptr restores the default); returns the one it replaces (nullptr for the
// default).
Prompter* set_prompter(Prompter* p);

// The runtime's MsgBox and InputBox, through the installed prompter. An empty title
// stands for the application's title.
int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {});
std::string InputBox(std::string_view prompt, std::string_view title = {},
                     std::string_view default_text = {}, const InputBoxPlace& place = {});

}  // namespace platform
