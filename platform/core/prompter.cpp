/*
 * Routes message and input boxes to the installed Prompter, held in one process-wide atomic
 * pointer. MsgBox and InputBox look the pointer up on each call, so a swap takes effect at the
 * next box. While it is null, a built-in fallback answers from the style bits alone.
 */
#include "platform/core/prompter.h"

#include <atomic>
#include <iostream>
#include <span>
#include <string>


namespace platform {
namespace {

constexpr std::string_view kApplicationTitle = "Korvo";

// Until someone installs a prompter, nobody can answer: take the box's default button and
// leave the question on stderr, so a headless run still shows what it would have asked.
class DefaultPrompter final : public Prompter {
 public:
  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    const int answer = default_msgbox_answer(style);
    const std::string_view name = msgbox_result_name(answer);
    std::cerr << "[" << title << "] " << prompt << " -> " << (name.empty() ? "?" : name) << '\n';
    return answer;
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    std::cerr << "[" << title << "] " << prompt << " -> \"" << default_text << "\"\n";
    return std::string(default_text);
  }
};

DefaultPrompter& default_prompter() {
  static DefaultPrompter instance;
  return instance;
}

// Does not own the prompter: nothing here deletes it, so whoever installs one must keep it alive
// until it is replaced and calls already using it have returned.
std::atomic<Prompter*>& installed() {
  static std::atomic<Prompter*> current{nullptr};
  return current;
}

}  // namespace

std::string_view msgbox_result_name(int result) {
  switch (result) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    default: return {};
  }
}

// The arrays are static, so the returned span stays valid. Their order matters, because
// default_msgbox_answer indexes into them.
std::span<const int> msgbox_buttons(int style) {
  static constexpr int kOk[] = {vbOK};
  static constexpr int kOkCancel[] = {vbOK, vbCancel};
  static constexpr int kAbortRetryIgnore[] = {vbAbort, vbRetry, vbIgnore};
  static constexpr int kYesNoCancel[] = {vbYes, vbNo, vbCancel};
  static constexpr int kYesNo[] = {vbYes, vbNo};
  static constexpr int kRetryCancel[] = {vbRetry, vbCancel};
  // The low four bits hold the set; icon, default-button and modal flags start at 16 and are
  // masked off.
  switch (style & 0x0F) {
    case vbOKCancel: return kOkCancel;
    case vbAbortRetryIgnore: return kAbortRetryIgnore;
    case vbYesNoCancel: return kYesNoCancel;
    case vbYesNo: return kYesNo;
    case vbRetryCancel: return kRetryCancel;
    default: return kOk;
  }
}

int default_msgbox_answer(int style) {
  const auto buttons = msgbox_buttons(style);
  // vbYesNo + vbDefaultButton2 is 260: set 4, index 1, so vbNo. vbOKCancel + vbDefaultButton3 is
  // 513: index 2 of two buttons, so vbOK.
  const auto chosen = static_cast<std::size_t>((style >> 8) & 0x03);
  // A default button beyond the set falls back to the first, as the system's box does.
  return chosen < buttons.size() ? buttons[chosen] : buttons[0];
}

Prompter& prompter() {
  Prompter* p = installed().load(std::memory_order_acquire);
  return p ? *p : default_prompter();
}

Prompter* set_prompter(Prompter* p) {
  // A single exchange gives concurrent installers each the pointer they displaced; handing that
  // result back, even null, restores the earlier state.
  Prompter* previous = installed().exchange(p, std::memory_order_acq_rel);
  return previous;
}

int MsgBox(std::string_view prompt, int style, std::string_view title) {
  return prompter().msg_box(prompt, style, title.empty() ? kApplicationTitle : title);
}

std::string InputBox(std::string_view prompt, std::string_view title,
                     std::string_view default_text, const InputBoxPlace& place) {
  // DefaultPrompter does not override placed_input_box, so the base version drops the place and
  // calls its input_box.
  return prompter().placed_input_box(prompt, title.empty() ? kApplicationTitle : title,
                                     default_text, place);
}

}  // namespace platform
