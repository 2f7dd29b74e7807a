/*
 * Checks the message and input boxes, both with the default prompter, which answers by itself and
 * writes to stderr, and with one that a test installs. MsgBox and InputBox pass their arguments to
 * the prompter currently set, filling in the application title when none is given. That prompter
 * is global state, so a test that replaces it has to put the previous one back before it ends.
 */
#include "platform/core/prompter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct DefaultAnswerCase {
  const char* name;
  int style;
  int answer;
};

// A style is a sum of a button set, an icon and a default button, and only the set and the default
// decide the answer. A default position beyond the set falls back to the first button: yes/no with
// the third default answers vbYes.
TEST(PromptDefault, AnswersTheStylesDefaultButton) {
  const DefaultAnswerCase cases[] = {
      {"ok only", vbOKOnly, vbOK},
      {"ok only with icon", vbOKOnly + vbExclamation, vbOK},
      {"ok cancel", vbOKCancel, vbOK},
      {"ok cancel, second default", vbOKCancel + vbDefaultButton2, vbCancel},
      {"abort retry ignore", vbAbortRetryIgnore, vbAbort},
      {"abort retry ignore, third default", vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
      {"yes no cancel", vbYesNoCancel + vbQuestion, vbYes},
      {"yes no cancel, second default", vbYesNoCancel + vbDefaultButton2, vbNo},
      {"yes no cancel, third default", vbYesNoCancel + vbDefaultButton3 + vbCritical, vbCancel},
      {"yes no, second default", vbYesNo + vbDefaultButton2 + vbSystemModal, vbNo},
      {"yes no, third default beyond the set", vbYesNo + vbDefaultButton3, vbYes},
      {"retry cancel, second default", vbRetryCancel + vbDefaultButton2, vbCancel},
      {"ok only, second default beyond the set", vbOKOnly + vbDefaultButton2, vbOK},
      {"unknown button set shows ok", 7, vbOK},
  };
  for (const auto& c : cases) {
    // Captured only to keep the prompts out of the test output; the text is thrown away.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MsgBox("Question?", c.style, "Title"), c.answer) << c.name;
    testing::internal::GetCapturedStderr();
  }
}

TEST(PromptDefault, WritesThePromptToStderrAndKeepsTheInputDefault) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(MsgBox("Save changes to beach.jpg?", vbYesNoCancel), vbYes);
  EXPECT_EQ(InputBox("New name:", "Rename", "beach.jpg"), "beach.jpg");
  EXPECT_EQ(InputBox("Comment:"), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Save changes to beach.jpg?"), std::string::npos) << err;
  EXPECT_NE(err.find("Korvo"), std::string::npos) << "the application title stands in: " << err;
  EXPECT_NE(err.find("New name:"), std::string::npos) << err;
  EXPECT_NE(err.find("Rename"), std::string::npos) << err;
}

TEST(PromptDefault, ButtonSetsListTheirButtonsLeftToRight) {
  // The two iterators come from separate calls, so both calls must give a view of the same lasting
  // list.
  const std::vector<int> yes_no_cancel(msgbox_buttons(vbYesNoCancel + vbQuestion).begin(),
                                       msgbox_buttons(vbYesNoCancel + vbQuestion).end());
  EXPECT_EQ(yes_no_cancel, (std::vector<int>{vbYes, vbNo, vbCancel}));
  const std::vector<int> retry_cancel(msgbox_buttons(vbRetryCancel).begin(),
                                      msgbox_buttons(vbRetryCancel).end());
  EXPECT_EQ(retry_cancel, (std::vector<int>{vbRetry, vbCancel}));
}

// Records what reaches the installed prompter.
class RecordingPrompter : public Prompter {
 public:
  // Joins the arguments with bars so that one comparison covers them all. The fixed vbRetry is not
  // a button of vbOKOnly, so getting it back from such a box shows that the answer is passed on
  // unchanged.
  int msg_box(std::string_view prompt, int style, std::string_view title) override {
    seen.push_back(std::string(prompt) + "|" + std::to_string(style) + "|" + std::string(title));
    return vbRetry;
  }
  std::string input_box(std::string_view prompt, std::string_view title,
                        std::string_view default_text) override {
    seen.push_back(std::string(prompt) + "|" + std::string(title) + "|" +
                   std::string(default_text));
    return "typed";
  }
  std::vector<std::string> seen;
};

TEST(PromptInstall, RoutesBoxesToTheInstalledPrompterWithTheApplicationTitle) {
  RecordingPrompter recorder;
  // The recorder lives on the stack, so the previous prompter must be back in place before the
  // test returns.
  Prompter* before = set_prompter(&recorder);
  EXPECT_EQ(&prompter(), &recorder);
  EXPECT_EQ(MsgBox("Disk full", vbRetryCancel + vbCritical), vbRetry);
  EXPECT_EQ(MsgBox("Done", vbOKOnly, "Batch"), vbRetry);
  EXPECT_EQ(InputBox("Name:", {}, "x"), "typed");
  EXPECT_EQ(set_prompter(before), &recorder) << "returns the prompter it replaces";

  // In the first entry 21 is vbRetryCancel, 5, plus vbCritical, 16: the style arrives whole, with
  // the icon part still in it.
  const std::vector<std::string> expected = {
      "Disk full|21|Korvo",
      "Done|0|Batch",
      "Name:|Korvo|x",
  };
  EXPECT_EQ(recorder.seen, expected);
}

TEST(PromptInstall, NullRestoresTheDefaultPrompter) {
  RecordingPrompter recorder;
  Prompter* before = set_prompter(&recorder);
  set_prompter(nullptr);
  testing::internal::CaptureStderr();
  // The recorder would answer vbRetry, so vbNo, the second button, can only come from the default
  // prompter.
  EXPECT_EQ(MsgBox("Still there?", vbYesNo + vbDefaultButton2), vbNo);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(recorder.seen.empty());
  set_prompter(before);
}

}  // namespace
}  // namespace platform
