/*
 * Plays a script back through a cursor, next_, which moves on only when a box matches the entry it
 * stands at. Both kinds of box take the same path: count the turn, record the box with its default
 * answer, ask take() for the entry, then put the scripted answer over the recorded one. A mismatch
 * goes to fail(), which either returns once the handler has run, so that the box gives its
 * default, or throws out of the box.
 */
#include "platform/core/testing/scripted_prompts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/event_turns.h"

namespace platform::test {
namespace {

std::string_view kind_name(PromptKind kind) {
  return kind == PromptKind::MsgBox ? "message box" : "input box";
}

std::string describe_expectation(PromptKind kind, std::string_view fragment) {
  std::string s = "a ";
  s += kind_name(kind);
  s += " containing \"";
  s += fragment;
  s += '"';
  return s;
}

std::string result_name(int result) {
  const std::string_view name = msgbox_result_name(result);
  return name.empty() ? std::to_string(result) : std::string(name);
}

}  // namespace

ScriptedPrompts& ScriptedPrompts::expect_msgbox(std::string text_fragment, int answer) {
  script_.push_back({PromptKind::MsgBox, std::move(text_fragment), answer, {}});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::expect_inputbox(std::string text_fragment,
                                                  std::string answer_text) {
  script_.push_back({PromptKind::InputBox, std::move(text_fragment), 0, std::move(answer_text)});
  return *this;
}

// Counts from next_, so an entry that a box failed to match is still listed here.
std::vector<std::string> ScriptedPrompts::unused_expectations() const {
  std::vector<std::string> out;
  for (std::size_t i = next_; i < script_.size(); ++i) {
    out.push_back(describe_expectation(script_[i].kind, script_[i].fragment));
  }
  return out;
}

// The fragment may stand anywhere in the text, case counts, and an empty one matches any box of
// the right kind. A mismatch leaves next_ alone: with "Delete" expected, a box saying "Overwrite?"
// fails, and a later "Delete 3 pictures?" still gets that entry's answer. The pointer returned is
// into script_, so adding an expectation may invalidate it.
const ScriptedPrompts::Expectation* ScriptedPrompts::take(PromptKind kind, std::string_view text) {
  std::string shown = "unexpected ";
  shown += kind_name(kind);
  shown += " \"";
  shown += text;
  shown += "\": ";
  if (next_ >= script_.size()) {
    fail(shown + "the script has no more answers");
    return nullptr;
  }
  const Expectation& e = script_[next_];
  if (e.kind != kind || text.find(e.fragment) == std::string_view::npos) {
    fail(shown + "the script expected " + describe_expectation(e.kind, e.fragment));
    return nullptr;
  }
  ++next_;
  return &e;
}

void ScriptedPrompts::fail(std::string message) {
  // Stored before the handler runs or the exception leaves, so failures() holds the message either
  // way.
  failures_.push_back(message);
  if (on_failure_) {
    on_failure_(message);
  } else {
    throw std::logic_error(message);
  }
}

int ScriptedPrompts::msg_box(std::string_view prompt, int style, std::string_view title) {
  // The real box's loop turns while it is open, and other programs may work meanwhile.
  Note_Event_Turn();
  RecordedPrompt& rec = prompts_.emplace_back();
  rec.kind = PromptKind::MsgBox;
  rec.text = std::string(prompt);
  rec.style = style;
  rec.title = std::string(title);
  rec.answer = default_msgbox_answer(style);
  // The record is complete before anything is reported, since a failure may throw; it is
  // found again by position in case a failure handler shows a box of its own.
  const std::size_t at = prompts_.size() - 1;
  const Expectation* e = take(PromptKind::MsgBox, prompt);
  if (!e) return prompts_[at].answer;
  const auto buttons = msgbox_buttons(style);
  // take() has already moved past this entry, so an answer the box has no button for still uses it
  // up, and the next box is held against the entry after it.
  if (std::find(buttons.begin(), buttons.end(), e->answer) == buttons.end()) {
    std::string names;
    for (int b : buttons) names += (names.empty() ? "" : ", ") + result_name(b);
    fail("message box \"" + std::string(prompt) + "\" has no " + result_name(e->answer) +
         " button (it shows " + names + ")");
    return prompts_[at].answer;
  }
  prompts_[at].answer = e->answer;
  return e->answer;
}

std::string ScriptedPrompts::input_box(std::string_view prompt, std::string_view title,
                                       std::string_view default_text) {
  Note_Event_Turn();
  RecordedPrompt& rec = prompts_.emplace_back();
  rec.kind = PromptKind::InputBox;
  rec.text = std::string(prompt);
  rec.title = std::string(title);
  rec.default_text = std::string(default_text);
  rec.answer_text = rec.default_text;
  const std::size_t at = prompts_.size() - 1;
  const Expectation* e = take(PromptKind::InputBox, prompt);
  if (!e) return prompts_[at].answer_text;
  prompts_[at].answer_text = e->answer_text;
  return e->answer_text;
}

}  // namespace platform::test
