// A Prompter for tests: every box is answered from an ordered script, and every box shown is
// recorded. A box the script does not expect is a failure of the test, reported with its text.
// Each box counts the event-loop turn the real one makes (event_turns.h).
//
//   platform::test::ScriptedPrompts prompts;
//   prompts.expect_msgbox("Delete 3 pictures?", platform::vbYes)
//          .expect_inputbox("New name", "beach.jpg");
//
// Tests written with GoogleTest use ScopedScriptedPrompts (scripted_prompts_gtest.h), which
// installs the script, reports failures through GoogleTest and checks that it was used up.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/prompter.h"

namespace platform::test {

enum class PromptKind { MsgBox, InputBox };

// One box as it was shown, with the answer it got.
struct RecordedPrompt {
  PromptKind kind = PromptKind::MsgBox;
  std::string text;
  int style = 0;  // MsgBox only
  std::string title;
  std::string default_text;  // InputBox only
  int answer = 0;            // MsgBox only
  std::string answer_text;   // InputBox only
};

class ScriptedPrompts : public Prompter {
 public:
  // Called with a description of each scripting failure. Without one, a failure throws
  // std::logic_error from inside the box, so it cannot pass unnoticed.
  using FailureHandler = std::function<void(const std::string& message)>;

  ScriptedPrompts() = default;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  // The next box is a message box whose text contains text_fragment; it is answered with
  // answer, which must be one of the box's buttons.
  ScriptedPrompts& expect_msgbox(std::string text_fragment, int answer);
  // The next box is an input box whose prompt contains text_fragment; it is answered with
  // answer_text ("" stands for Cancel).
  ScriptedPrompts& expect_inputbox(std::string text_fragment, std::string answer_text);

  void set_failure_handler(FailureHandler handler) { on_failure_ = std::move(handler); }

  // Every box shown so far, in order, including the ones that failed.
  const std::vector<RecordedPrompt>& prompts() const { return prompts_; }
  // Every failure so far.
  const std::vector<std::string>& failures() const { return failures_; }
  // Expectations not yet met, described for a failure message.
  std::vector<std::string> unused_expectations() const;
  bool finished() const { return next_ == script_.size(); }

  // A box that breaks the script is still answered, with its default button or text, after
  // the failure is reported.
  int msg_box(std::string_view prompt, int style, std::string_view title) override;
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override;

 private:
  struct Expectation {
    PromptKind kind;
    std::string fragment;
    int answer = 0;
    std::string answer_text;
  };

  // The next expectation if it matches a box of this kind and text; otherwise reports why not.
  const Expectation* take(PromptKind kind, std::string_view text);
  void fail(std::string message);

  std::vector<Expectation> script_;
  std::size_t next_ = 0;
  std::vector<RecordedPrompt> prompts_;
  std::vector<std::string> failures_;
  FailureHandler on_failure_;
};

}  // namespace platform::test
