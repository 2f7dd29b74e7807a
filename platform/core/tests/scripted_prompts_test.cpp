/*
 * Checks a scripted replacement for message and input boxes: expectations are queued first, then
 * each box shown is compared with the next one by kind and text fragment, and gets the scripted
 * answer or causes a failure quoting the mismatch. ScopedScriptedPrompts makes itself the current
 * prompter, so the free MsgBox and InputBox calls reach it, and its failures go to the running
 * test. A plain ScriptedPrompts is called directly and throws std::logic_error unless a failure
 * handler is set.
 */
#include "platform/core/testing/scripted_prompts.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/prompter.h"
#include "platform/core/testing/scripted_prompts_gtest.h"

namespace platform::test {
namespace {

TEST(ScriptedPrompts, AnswersInOrderAndRecordsEveryBox) {
  ScopedScriptedPrompts prompts;
  // The first argument is only a fragment: "Delete 3 pictures" accepts "Delete 3 pictures from the
  // album?".
  prompts.expect_msgbox("Delete 3 pictures", vbNo)
      .expect_inputbox("New name", "beach.jpg")
      .expect_msgbox("Overwrite", vbYes);

  EXPECT_EQ(MsgBox("Delete 3 pictures from the album?", vbYesNo + vbQuestion), vbNo);
  EXPECT_EQ(InputBox("New name for IMG_1.JPG:", "Rename", "IMG_1.JPG"), "beach.jpg");
  EXPECT_EQ(MsgBox("Overwrite beach.jpg?", vbYesNoCancel, "Save"), vbYes);
  EXPECT_TRUE(prompts.finished());

  const auto& seen = prompts.prompts();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, PromptKind::MsgBox);
  EXPECT_EQ(seen[0].text, "Delete 3 pictures from the album?");
  EXPECT_EQ(seen[0].style, vbYesNo + vbQuestion);
  // The first call passed no title, so the record holds the default one.
  EXPECT_EQ(seen[0].title, "Korvo");
  EXPECT_EQ(seen[0].answer, vbNo);
  EXPECT_EQ(seen[1].kind, PromptKind::InputBox);
  EXPECT_EQ(seen[1].title, "Rename");
  EXPECT_EQ(seen[1].default_text, "IMG_1.JPG");
  EXPECT_EQ(seen[1].answer_text, "beach.jpg");
  EXPECT_EQ(seen[2].title, "Save");
}

TEST(ScriptedPrompts, AnEmptyInputAnswerStandsForCancel) {
  ScopedScriptedPrompts prompts;
  prompts.expect_inputbox("", "");
  // The scripted answer wins over the box's own default, so "old comment" must not come back.
  EXPECT_EQ(InputBox("Comment:", {}, "old comment"), "");
}

// One way to break a script. Each row runs twice on fresh objects, once throwing and once with a
// handler, so both functions must be repeatable.
struct BrokenScriptCase {
  const char* name;
  std::function<void(ScriptedPrompts&)> script;
  std::function<void(ScriptedPrompts&)> show;
  const char* failure_contains;
};

TEST(ScriptedPrompts, BoxesThatBreakTheScriptFailWithTheirText) {
  const BrokenScriptCase cases[] = {
      {"unscripted message box", [](ScriptedPrompts&) {},
       [](ScriptedPrompts& p) { p.msg_box("Picture is read-only", vbOKOnly, "Korvo"); },
       "Picture is read-only"},
      {"unscripted input box", [](ScriptedPrompts&) {},
       [](ScriptedPrompts& p) { p.input_box("Album name:", "Korvo", ""); }, "Album name:"},
      {"text without the expected fragment",
       [](ScriptedPrompts& p) { p.expect_msgbox("Overwrite", vbYes); },
       [](ScriptedPrompts& p) { p.msg_box("Delete picture?", vbYesNo, "Korvo"); },
       "Overwrite"},
      {"input box where a message box is expected",
       [](ScriptedPrompts& p) { p.expect_msgbox("Name", vbOK); },
       [](ScriptedPrompts& p) { p.input_box("Name:", "Korvo", ""); }, "input box \"Name:\""},
      {"answer that is not a button of the box",
       [](ScriptedPrompts& p) { p.expect_msgbox("Saved", vbYes); },
       [](ScriptedPrompts& p) { p.msg_box("Saved.", vbOKOnly, "Korvo"); }, "no Yes button"},
      {"second box after a one-box script",
       [](ScriptedPrompts& p) { p.expect_msgbox("First", vbOK); },
       [](ScriptedPrompts& p) {
         // This box uses up the only expectation without a failure, so the single report must come
         // from the second.
         p.msg_box("First", vbOKOnly, "Korvo");
         p.msg_box("Second", vbOKOnly, "Korvo");
       },
       "Second"},
  };
  for (const auto& c : cases) {
    ScriptedPrompts throwing;
    c.script(throwing);
    try {
      c.show(throwing);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.failure_contains), std::string::npos)
          << c.name << ": " << e.what();
    }

    ScriptedPrompts handled;
    std::vector<std::string> reported;
    handled.set_failure_handler([&](const std::string& m) { reported.push_back(m); });
    c.script(handled);
    c.show(handled);
    // Fatal on purpose, since reported[0] is read next; it also ends the remaining rows.
    ASSERT_EQ(reported.size(), 1u) << c.name;
    EXPECT_NE(reported[0].find(c.failure_contains), std::string::npos) << c.name;
    EXPECT_EQ(handled.failures(), reported) << c.name;
  }
}

TEST(ScriptedPrompts, ABoxThatBreaksTheScriptGetsItsDefaultAndIsRecorded) {
  ScriptedPrompts prompts;
  // Without a handler the first mismatch would throw and the default answers below could not be
  // seen.
  prompts.set_failure_handler([](const std::string&) {});
  prompts.expect_msgbox("Overwrite", vbYes);
  // vbDefaultButton2 makes No the default of a Yes/No box, so vbNo comes back, not the scripted
  // vbYes.
  EXPECT_EQ(prompts.msg_box("Delete?", vbYesNo + vbDefaultButton2, "Korvo"), vbNo);
  EXPECT_EQ(prompts.input_box("Name:", "Korvo", "img"), "img");
  ASSERT_EQ(prompts.prompts().size(), 2u);
  EXPECT_EQ(prompts.prompts()[0].answer, vbNo);
  EXPECT_FALSE(prompts.finished()) << "the unmet expectation stays next";
  // Neither broken box consumed the expectation, so this third box still gets its vbYes.
  EXPECT_EQ(prompts.msg_box("Overwrite a.jpg?", vbYesNo, "Korvo"), vbYes);
  EXPECT_TRUE(prompts.finished());
}

TEST(ScriptedPrompts, ScopedScriptReportsUnscriptedBoxesThroughTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedScriptedPrompts prompts;
        MsgBox("Unexpected question", vbYesNo);
      },
      "Unexpected question");
}

TEST(ScriptedPrompts, ScopedScriptReportsAnswersNeverAsked) {
  // The script object lives inside the captured block because the unmet expectation is reported
  // when it is destroyed; declared outside, its failure would escape the capture.
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedScriptedPrompts prompts;
        prompts.expect_msgbox("Overwrite", vbYes);
      },
      "Overwrite");
}

TEST(ScriptedPrompts, ScopedScriptRestoresThePreviousPrompter) {
  // Addresses are compared to prove that each scope's end puts back the very object that was
  // current before it, innermost first.
  Prompter* before = &prompter();
  {
    ScopedScriptedPrompts outer;
    {
      ScopedScriptedPrompts inner;
      EXPECT_EQ(&prompter(), &inner);
    }
    EXPECT_EQ(&prompter(), &outer);
  }
  EXPECT_EQ(&prompter(), before);
}

}  // namespace
}  // namespace platform::test
