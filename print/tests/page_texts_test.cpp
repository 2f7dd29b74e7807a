/*
 * Checks the texts printed around and under pictures: header and footer parts, captions worked out
 * by a formula, and the prompt for a repeat count. The fixtures stand on a scripted forms
 * environment, where the clock is set by the test and dialog answers are queued before the call
 * that will ask for them. What was shown is then read back from the list of prompts.
 */
#include "print/page_texts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/testing/window_test_host.h"
#include "platform/forms/beep.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using Texts = std::array<std::string, 6>;

// 5 March 2026.
constexpr double March_5 = 46086.0;
// Dates are day counts with the time as a fraction of a day: 14:07 is minute 847 of 1440.
constexpr double At_14_07 = (14 * 60 + 7) / 1440.0;

class PageTexts : public platform::test::FormsTest {
 protected:
  // Content codes that show the current date or time read this clock, so the expected texts hold
  // on whatever day the test runs.
  PageTexts() { clock().set_time(March_5 + At_14_07); }
};

TEST_F(PageTexts, HeaderAndFooterPartsChangePlacesOnEvenPages) {
  Print_Window_State state;
  state.Current_Album.Pages.resize(5);
  state.Header_Content = {7, 0, 1};
  state.Header_Text = {"", "", "Holiday album"};
  state.Footer_Content = {6, 2, 0};
  struct Case {
    std::int32_t page;
    bool exchange;
    Texts texts;
  };
  // Left and right change places only when exchange is asked for and the page is even; the middle
  // part stays put. Page 2 swaps, page 3 does not. The six texts are the three header parts
  // followed by the three footer parts.
  for (const Case& c : std::vector<Case>{
           {2, false, {"Page 2 of 5", "", "Holiday album", "Page 2", "05-Mar-26", ""}},
           {2, true, {"Holiday album", "", "Page 2 of 5", "", "05-Mar-26", "Page 2"}},
           {3, true, {"Page 3 of 5", "", "Holiday album", "Page 3", "05-Mar-26", ""}}}) {
    Texts texts;
    ASSERT_TRUE(Build_Header_Footer_Texts(state, 3, c.exchange, c.page, texts));
    EXPECT_EQ(texts, c.texts) << "page " << c.page << (c.exchange ? " exchanged" : "");
  }
  // With 0 as the second argument the call returns false and must leave the caller's texts alone.
  Texts untouched = {"a", "b", "c", "d", "e", "f"};
  EXPECT_FALSE(Build_Header_Footer_Texts(state, 0, false, 1, untouched));
  EXPECT_EQ(untouched, (Texts{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(PageTexts, ContentCodesGiveTheirTexts) {
  // .25 is 06:00 and .75 is 18:00, so morning and evening fall on one day.
  const double morning = 45000.25, evening = 45000.75, next_day = 45001.5;
  struct Case {
    std::int32_t code;
    std::int32_t page;
    double first, last;
    std::string text;
  };
  // A range is shown only when its two ends differ as printed. Morning to evening is a single date
  // under code 4, but two times under code 5. Without picture dates, both codes fall back to the
  // clock.
  for (const Case& c : std::vector<Case>{
           {6, 12, 0, 0, "Page 12"},
           {7, 2, 0, 0, "Page 2 of 5"},
           {1, 1, 0, 0, "free"},
           {0, 1, 0, 0, ""},
           {8, 1, 0, 0, ""},
           {-1, 1, 0, 0, ""},
           {2, 1, 0, 0, "05-Mar-26"},
           {3, 1, 0, 0, "05-Mar-26 02:07 PM"},
           {4, 1, morning, evening, "15-Mar-23"},
           {4, 1, morning, next_day, "15-Mar-23 to 16-Mar-23"},
           {4, 1, No_Picture_Date, No_Picture_Date, "05-Mar-26"},
           {5, 1, evening, evening, "15-Mar-23 06:00 PM"},
           {5, 1, morning, evening, "15-Mar-23 06:00 AM to 15-Mar-23 06:00 PM"},
           {5, 1, No_Picture_Date, No_Picture_Date, "05-Mar-26 02:07 PM"}}) {
    EXPECT_EQ(Expand_Header_Footer_Content(c.code, "free", c.page, 5, c.first, c.last), c.text)
        << "code " << c.code;
  }
}

class Captions : public platform::test::FormsTest {
 protected:
  testing::Window_Test_Host program{env().temp_dir(), {{.name = "IMG_0042.JPG"}}};
  Name_Table formulas{{"(none)", ""},
                      {"Name", "FileName & \".\" & FileExt"},
                      {"Broken", "FileName & & FileExt"},
                      {"Fails", "FileName & (1 / 0)"},
                      {"Path", "FilePath"}};
};

TEST_F(Captions, TheFormulaRunsOverThePicture) {
  const std::int32_t key = program.Key(1);
  EXPECT_EQ(Return_File_Data_Caption(1, key, program.form, formulas), "IMG_0042.JPG");
  EXPECT_EQ(Return_File_Data_Caption(4, key, program.form, formulas), program.paths[0]);
  // Entry 0 is the "(none)" row, and the table ends at 4, so -1, 5 and 99 lie outside it; all four
  // give an empty caption without a message.
  for (std::int32_t none : {0, -1, 5, 99}) {
    EXPECT_EQ(Return_File_Data_Caption(none, key, program.form, formulas), "") << none;
  }
  // The gamma is added with two decimals, and left out when it is exactly 1.
  EXPECT_EQ(Slot_Caption_Text("IMG_0042", 1.25f), "IMG_0042 {g=1.25}");
  EXPECT_EQ(Slot_Caption_Text("IMG_0042", 0.8f), "IMG_0042 {g=0.80}");
  EXPECT_EQ(Slot_Caption_Text("IMG_0042", 1.0f), "IMG_0042");
}

TEST_F(Captions, AFormulaThatFailsShowsWhereAndGivesNoCaption) {
  // Positions count from 1: in "FileName & & FileExt" the second ampersand, where an operand
  // should stand, is character 12.
  script().expect_msgbox("(At Character Position 12)", platform::vbOK);
  EXPECT_EQ(Return_File_Data_Caption(2, program.Key(1), program.form, formulas), "");
  script().expect_msgbox("(At Character Position", platform::vbOK);
  EXPECT_EQ(Return_File_Data_Caption(3, program.Key(1), program.form, formulas), "");
  ASSERT_EQ(script().prompts().size(), 2u);
  EXPECT_EQ(script().prompts()[0].style, platform::vbExclamation);
}

TEST_F(PageTexts, TheRepeatCountIsAskedUntilItIsAWholeNumber) {
  struct Case {
    std::vector<std::string> answers;  // the last one is taken or cancels
    std::int32_t count;
    int beeps;
  };
  // Each refused answer beeps once and asks again, so six bad answers give six beeps. The empty
  // answer then cancels and the count keeps its 4. Leading zeros are fine, but a leading space is
  // not.
  for (const Case& c : std::vector<Case>{
           {{"3"}, 3, 0},
           {{"007"}, 7, 0},
           {{"0", "-2", "2.5", " 1", "many", "99999999999", ""}, 4, 6},
           {{""}, 4, 0}}) {
    std::int32_t count = 4;
    for (const std::string& answer : c.answers) script().expect_inputbox("", answer);
    // Prompts and beeps add up over the rounds of this loop, so each round measures from where it
    // began.
    const std::size_t first = script().prompts().size();
    const int beeps = platform::beep_count();
    Prompt_Repeat_Count(count);
    EXPECT_EQ(count, c.count) << c.answers.front();
    EXPECT_EQ(platform::beep_count() - beeps, c.beeps);
    const auto& shown = script().prompts();
    ASSERT_EQ(shown.size() - first, c.answers.size());
    EXPECT_EQ(shown[first].title, "Picture Repeat Count");
    EXPECT_EQ(shown[first].default_text, "4");
    EXPECT_EQ(shown[first].text,
              "Each picture will be printed this number of times\r\n(must be at least one)");
    for (std::size_t i = first + 1; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text,
                "Each picture will be printed this number of times\r\n(must be at least one)"
                "\r\nOr press [Esc] or click cancel.");
      // The refused answer is offered again for correction, in place of the original count.
      EXPECT_EQ(shown[i].default_text, shown[i - 1].answer_text);
    }
  }
}

}  // namespace
}  // namespace korvo
