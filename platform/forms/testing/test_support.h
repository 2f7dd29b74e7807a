// For tests of windows and controls: an environment that runs Qt offscreen at 96 dpi with the
// layer's style and fonts, TZ=UTC, temporary XDG folders, a fake clock and one script that
// answers every message box, input box, popup menu and modal form; and helpers that click,
// type and press keys the way a user does, and read what a window shows.
//
//   platform::test::Environment env;
//   env.script().expect_msgbox("Save changes", platform::vbNo).expect_popup(102);
//   platform::test::type(*form->Name_Text, "beach");
//
// GoogleTest suites use forms_gtest.h, which reports script failures as test failures.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPoint>

#include "platform/core/testing/fake_clock.h"
#include "platform/core/testing/scripted_prompts.h"
#include "platform/forms/dragdrop.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/prompts.h"

namespace platform {
class Control;
}

namespace platform::test {

// The core's scripted message and input boxes, plus popups and modal forms, all in one order.
// It also answers the PDF printer's question for its file, in an order of its own.
class FormScript : public ScriptedPrompts, public FormsPrompter, public PdfFilePrompter {
 public:
  FormScript& expect_msgbox(std::string text_fragment, int answer);
  FormScript& expect_inputbox(std::string text_fragment, std::string answer_text);
  // The next prompt is a popup menu; it is answered with the enabled item of that id (its
  // command id, or for form menus its Index); 0 dismisses the menu.
  FormScript& expect_popup(int id);
  // The next prompt is a modal form of type F; fn drives it while it is shown and must hide
  // or unload it.
  template <class F>
  FormScript& on_modal(std::function<void(F&)> fn) {
    add_modal(typeid(F).name(), [fn = std::move(fn)](Form& form) {
      auto* f = dynamic_cast<F*>(&form);
      if (!f) return false;
      fn(*f);
      return true;
    });
    return *this;
  }

  void set_failure_handler(FailureHandler handler);
  // Every expectation not met yet, boxes included, in script order.
  std::vector<std::string> unmet() const;
  // Every popup menu requested so far, in order: where and how it was asked to open, and the
  // items it offered (ids, captions, enabled and checked flags, submenus).
  const std::vector<PopupRequest>& popups_requested() const { return popups_requested_; }

  // The next question of the PDF printer for its file is answered with `answer` (nullopt
  // cancels it). A question nothing is scripted for takes the proposed file, so a test that
  // prints need not script it.
  FormScript& answer_pdf_file(std::optional<std::string> answer);
  // The files the PDF printer proposed, and the ones it said it wrote, in order.
  const std::vector<std::string>& pdf_files_proposed() const { return pdf_proposed_; }
  const std::vector<std::string>& pdf_files_written() const { return pdf_written_; }
  std::optional<std::string> pdf_file(const std::string& proposed) override;
  void pdf_written(const std::string& path) override;

  int msg_box(std::string_view prompt, int style, std::string_view title) override;
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override;
  const PopupItem* popup(const PopupRequest& request) override;
  void run_modal(Form& form) override;

 private:
  enum class Kind { Box, Popup, Modal };
  struct Step {
    Kind kind = Kind::Box;
    int popup_id = 0;
    std::string modal_type;
    std::function<bool(Form&)> modal;
  };
  void add_modal(std::string type, std::function<bool(Form&)> fn);
  void add_step(Kind kind, int popup_id);
  bool next_is(Kind kind, const std::string& shown);
  void report(std::string message);

  std::vector<Step> steps_;
  std::vector<PopupRequest> popups_requested_;
  std::vector<std::optional<std::string>> pdf_answers_;
  std::size_t next_pdf_answer_ = 0;
  std::vector<std::string> pdf_proposed_, pdf_written_;
  std::size_t next_ = 0;
  FailureHandler handler_;
};

struct EnvironmentOptions {
  bool fake_clock = true;
  int dpi = 96;
};

class Environment {
 public:
  explicit Environment(EnvironmentOptions options = {});
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  FormScript& script() { return script_; }
  // The fake clock (null when the options asked for the system clock).
  FakeClock* clock() { return clock_.get(); }
  const std::string& temp_dir() const { return temp_dir_; }

 private:
  std::string temp_dir_;
  std::unique_ptr<FakeClock> clock_;
  Clock* previous_clock_ = nullptr;
  FormScript script_;
  Prompter* previous_prompter_ = nullptr;
};

// User input. Positions are in the control's (or container's client) pixels; by default the
// centre.
void click(Control& control, std::optional<QPoint> at = {}, int button = 1, int shift = 0);
void double_click(Control& control, std::optional<QPoint> at = {});
void click_surface(Container& container, QPoint at, int button = 1, int shift = 0);
// Sends a mouse event to a control or a container's surface.
void mouse(Control& control, QEvent::Type type, QPoint at, int button, int shift = 0);
void mouse_surface(Container& container, QEvent::Type type, QPoint at, int button,
                   int shift = 0);
// Types text into a control, one key press and release per character.
void type(Control& control, std::string_view text);
// Presses and releases a key (a virtual-key code) on a control, or on the form itself.
void key(Control& control, int vk, int shift = 0);
void key(Form& form, int vk, int shift = 0);
// Delivers an input event to a widget as the window system's input arrives: spontaneous, so
// that the modifier keys a key or button event carries become the keyboard's state, which
// GetAsyncKeyState reads (offscreen there is no keyboard to ask). The helpers above send
// their events as the program's own and change no such state.
void send_as_window_system(QWidget* widget, QEvent& event);

enum class DragKind { Data, Control };

// Replays a drag from `source` over `target` without a QDrag or a mouse: each point (target
// pixels; the target's centre when none is given) is one over, the first one entering, and
// the drop happens at the last. A data drag raises OLEStartDrag, then over and feedback per
// point, then drop and OLECompleteDrag (when the last over refused every effect, a leave
// instead of the drop); a control drag raises DragOver per point and DragDrop.
void drag(Control& source, std::vector<QPoint> points, Control& target,
          DragKind kind = DragKind::Data, int button = 1, int shift = 0);

// Replays a drag of files from another program onto a container's surface (a form, picture box
// or user control, the controls drawn on it included), as the window system delivers it: an
// enter at the first point, a move at each point, and the drop of the text/uri-list of the
// files at the last point when the last move was accepted (else a leave). Points are client
// pixels. True when the drop was accepted.
bool drop_from_outside(Container& container, std::vector<QPoint> points,
                       const std::vector<std::string>& files);

// The file list of a drag's data on one line, "2 files: /a.jpg /b c.jpg", for event logs.
std::string files_text(DataObject& data);

// Lets posted paints, deferred deletions and due work run.
void process_events();
// The form's client area as shown: the backing image with the controls drawn over it.
QImage grab(Form& form);
QImage grab(Container& container);
// A pixel of a container's backing image.
COLORREF backing_pixel(Container& container, int x, int y);

}  // namespace platform::test
