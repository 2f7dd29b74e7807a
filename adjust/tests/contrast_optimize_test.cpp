// Contrast optimise in a small host window on pictures made pixel by pixel: how the clip boxes
// read and what a person is told of a typed clip that was changed, what the boxes and the item
// show, the enable boxes, the two modes' levels, and stored items that would stretch an empty
// range.
#include "adjust/contrast_optimize.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/testing/function_test_window.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using testing::RGB;

TEST(ContrastClipText, ReadsPercentagesAndFractionsWithinTheLimits) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"0.5%", 0.005f}, {"1.5 %", 0.015f}, {"3%", 0.02f},  {"0.5", 0.02f},
      {"-1", 0.0f},     {"abc", 0.0f},     {"inf", 0.0f},  {"nan%", 0.0f},
      {" 1 % ", 0.01f}, {"%", 0.0f},       {"", 0.0125f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Read_Clip_Text(c.text, 0.0125f), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(Format_Clip(0.005f), "0.5%");
  EXPECT_EQ(Format_Clip(0.0125f), "1.25%");
  EXPECT_EQ(Format_Clip(0.02f), "2.0%");
}

// A 4 x 4 picture: pixel i (4y + x) is the grey 50 + 10 i, the last one (200, 100, 100).
platform::HBITMAP Levels_Picture() {
  return testing::Make_Bitmap(4, 4, 3, [](std::int32_t x, std::int32_t y) {
    const std::int32_t i = 4 * y + x;
    if (i == 15) return RGB{200, 100, 100};
    const std::int32_t v = 50 + 10 * i;
    return RGB{v, v, v};
  });
}

class ContrastOptimize : public platform::test::FormsTest {
 protected:
  ~ContrastOptimize() override { window.Unload(); }
  RGB Result(std::int32_t x, std::int32_t y) {
    return testing::Pixel(window.Pictures().Shown(), x, y);
  }

  Contrast_Optimize_Function function;
  testing::Function_Test_Window window{function};
};

TEST_F(ContrastOptimize, StartsWithBothClipsAtHalfAPercentAndLuminance) {
  window.Open(Levels_Picture());
  EXPECT_EQ(function.Optimize_Shadow_Clip_Text->Text(), "0.5%");
  EXPECT_EQ(function.Optimize_Highlight_Clip_Text->Text(), "0.5%");
  EXPECT_EQ(function.Shadow_Optimize_Enable_Check->Value(), platform::vbChecked);
  EXPECT_EQ(function.Highlight_Optimize_Enable_Check->Value(), platform::vbChecked);
  EXPECT_TRUE(function.Optimize_By_Luminance_Option->Value());
  ASSERT_EQ(window.history.size(), 1u);
  EXPECT_EQ(window.history[0], "ConOpt(0.005,0.005,LUM)");
  EXPECT_NE(window.Pictures().Adjusted(), nullptr);
  EXPECT_EQ(window.Pictures().Preview_Count(), 1);
}

// Clips of 0.5 % of 16 pixels cut nothing: the darkest level present lies one above the input
// low end (49) and the lightest one below the input high end.
TEST_F(ContrastOptimize, LuminanceAndRgbPreviewsStretchByTheirTables) {
  const struct {
    bool rgb;
    std::int32_t index;
    RGB expected;
  } cases[] = {
      // One table from the luminance (levels 49 .. 191) for all three channels.
      {false, 0, {2, 2, 2}},
      {false, 7, {128, 128, 128}},
      {false, 15, {255, 92, 92}},
      // Red runs to 200 (49 .. 201); green and blue keep 49 .. 191.
      {true, 0, {2, 2, 2}},
      {true, 7, {119, 128, 128}},
      {true, 15, {253, 92, 92}},
  };
  window.Open(Levels_Picture());
  for (const auto& c : cases) {
    platform::test::click(c.rgb ? *function.Optimize_By_RGB_Option
                                : *function.Optimize_By_Luminance_Option);
    EXPECT_EQ(function.Optimize_Mode, c.rgb ? 2 : 1);
    EXPECT_EQ(Result(c.index % 4, c.index / 4), c.expected)
        << (c.rgb ? "RGB " : "LUM ") << c.index;
  }
  EXPECT_EQ(function.Build_Item(), "ConOpt(0.005,0.005,RGB)");
}

TEST_F(ContrastOptimize, AnUncheckedEndIsOffAndBothOffGiveTheOriginal) {
  window.Open(Levels_Picture());
  const std::int32_t previews = window.Pictures().Preview_Count();
  platform::test::click(*function.Shadow_Optimize_Enable_Check);
  EXPECT_FLOAT_EQ(function.Shadow_Clip, -1);
  EXPECT_FALSE(function.Optimize_Shadow_Clip_Text->Enabled());
  EXPECT_FALSE(function.Optimize_Shadow_Clip_Label->Enabled());
  EXPECT_TRUE(function.Optimize_Highlight_Clip_Text->Enabled());
  EXPECT_EQ(window.Pictures().Preview_Count(), previews + 1);
  // The darkest level now keeps its value.
  EXPECT_EQ(Result(0, 0).red, 50);

  platform::test::click(*function.Highlight_Optimize_Enable_Check);
  EXPECT_EQ(function.Build_Item(), "ConOpt(-1,-1,LUM)");
  EXPECT_EQ(testing::Bitmap_Pixels(window.Pictures().Shown()),
            testing::Bitmap_Pixels(window.Pictures().Original()));

  // Checked again, the box's text decides the clip.
  platform::test::click(*function.Shadow_Optimize_Enable_Check);
  EXPECT_FLOAT_EQ(function.Shadow_Clip, 0.005f);
  EXPECT_TRUE(function.Optimize_Shadow_Clip_Text->Enabled());
}

TEST_F(ContrastOptimize, ATypedClipWaitsForTheNextPreview) {
  window.Open(Levels_Picture());
  const std::int32_t previews = window.Pictures().Preview_Count();
  function.Optimize_Shadow_Clip_Text->set_Text("2 %");
  EXPECT_EQ(window.Pictures().Preview_Count(), previews);
  EXPECT_FLOAT_EQ(function.Shadow_Clip, 0.005f);
  platform::test::click(*function.Optimize_By_RGB_Option);
  EXPECT_FLOAT_EQ(function.Shadow_Clip, 0.02f);
  EXPECT_EQ(function.Optimize_Shadow_Clip_Text->Text(), "2.0%");
  // An emptied box keeps the clip.
  function.Optimize_Shadow_Clip_Text->set_Text("");
  platform::test::click(*function.Optimize_By_Luminance_Option);
  EXPECT_FLOAT_EQ(function.Shadow_Clip, 0.02f);
}

TEST_F(ContrastOptimize, ATypedClipOutsideTheRangeIsToldWhatItBecame) {
  const struct {
    const char* text;
    const char* message;  // nullptr: taken as typed, nothing said
    const char* shown;
  } cases[] = {
      {"1.5%", nullptr, "1.5%"},
      {"2.0%", nullptr, "2.0%"},
      {"0.01", nullptr, "1.0%"},
      {"3%", "Shadow Clip takes 0% to 2% (a number without % is a fraction: 0.005 is 0.5%). "
             "\"3%\" was set to 2.0%.", "2.0%"},
      {"3", "\"3\" was set to 2.0%.", "2.0%"},
      {"-1%", "\"-1%\" was set to 0.0%.", "0.0%"},
      {"abc", "\"abc\" was set to 0.0%.", "0.0%"},
  };
  window.Open(Levels_Picture());
  bool rgb = false;
  for (const auto& c : cases) {
    function.Optimize_Shadow_Clip_Text->set_Text(c.text);
    const std::size_t asked = script().prompts().size();
    if (c.message != nullptr) script().expect_msgbox(c.message, platform::vbOK);
    rgb = !rgb;  // a mode chosen is the next preview, which reads the box
    platform::test::click(rgb ? *function.Optimize_By_RGB_Option
                              : *function.Optimize_By_Luminance_Option);
    EXPECT_EQ(script().prompts().size(), asked + (c.message != nullptr ? 1 : 0)) << c.text;
    EXPECT_EQ(function.Optimize_Shadow_Clip_Text->Text(), c.shown) << c.text;
  }
  // The highlight box is named for itself.
  function.Optimize_Highlight_Clip_Text->set_Text("5%");
  script().expect_msgbox("Highlight Clip takes 0% to 2%", platform::vbOK);
  platform::test::click(*function.Highlight_Optimize_Enable_Check);
  platform::test::click(*function.Highlight_Optimize_Enable_Check);
  EXPECT_FLOAT_EQ(function.Highlight_Clip, 0.02f);
}

// The settings are one state: nothing is pushed for Undo to step back to, and the help pages
// say so rather than promising an undo for every setting.
TEST_F(ContrastOptimize, SettingsPushNoStepsToUndoAsTheHelpPagesSay) {
  window.Open(Levels_Picture());
  platform::test::click(*function.Optimize_By_RGB_Option);
  function.Optimize_Shadow_Clip_Text->set_Text("1%");
  platform::test::click(*function.Optimize_By_Luminance_Option);
  platform::test::click(*function.Highlight_Optimize_Enable_Check);
  EXPECT_EQ(window.history, std::vector<std::string>{"ConOpt(0.005,0.005,LUM)"});
  const auto page = [](const char* name) {
    std::ifstream in(platform::test::source_path("resources/help/") + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(page("2010.html").find("<b>Undo</b> and <b>Redo</b> stay off"), std::string::npos);
  EXPECT_NE(page("2000.html").find("Contrast optimize is the one function without steps"),
            std::string::npos);
}

TEST_F(ContrastOptimize, AStoredClipThatIsOffDisablesItsBoxWhileItsEnableBoxStaysChecked) {
  window.Open(Levels_Picture(), "ConOpt(-1,0.01,RGB)");
  EXPECT_FALSE(function.Optimize_Shadow_Clip_Text->Enabled());
  EXPECT_EQ(function.Shadow_Optimize_Enable_Check->Value(), platform::vbChecked);
  EXPECT_EQ(function.Optimize_Highlight_Clip_Text->Text(), "1.0%");
  EXPECT_TRUE(function.Optimize_By_RGB_Option->Value());
  EXPECT_EQ(window.history.front(), "ConOpt(-1,0.01,RGB)");
}

// A picture whose blue is constant: with both ends off, or clips so large that the ends cross,
// the input range is empty and blue stays as it is; clips of a half still find a range of
// three levels around it, onto which the formula stretches it.
TEST_F(ContrastOptimize, AConstantChannelKeepsItsLevelWhenItsRangeIsEmpty) {
  const struct {
    const char* stored;
    std::int32_t blue;
  } cases[] = {
      {"ConOpt(-1,-1,RGB)", 77},
      {"ConOpt(1000000000000000000000000000000,1000000000000000000000000000000,RGB)", 77},
      {"ConOpt(0.5,0.5,RGB)", 128},
  };
  for (const auto& c : cases) {
    window.Open(testing::Make_Bitmap(8, 8, 3,
                                     [](std::int32_t x, std::int32_t y) {
                                       return RGB{30 + 20 * x, 40 + 15 * y, 77};
                                     }),
                c.stored);
    ASSERT_NE(window.Pictures().Adjusted(), nullptr) << c.stored;
    for (std::int32_t i = 0; i < 64; ++i) {
      EXPECT_EQ(Result(i % 8, i / 8).blue, c.blue) << c.stored << " " << i;
    }
    window.Unload();
  }
}

// The original's histogram is counted once for each original and shown again from the count:
// after opening, a preview, a commit (the committed picture is the new original), a turn and
// the picture loaded again, it is what counting the original shown then gives.
TEST_F(ContrastOptimize, TheOriginalHistogramIsTheOneOfTheOriginalShownNow) {
  window.Open(Levels_Picture());
  zanHistogram& shown = *window.Original_Histogram;
  const auto expect_counted_from_original = [&](const char* when) {
    const std::vector<std::int32_t> counts = shown.Bins().Counts;
    const std::int32_t total = shown.Total();
    ASSERT_FALSE(counts.empty()) << when;
    shown.SetImage(window.Pictures().Original(), 7);
    EXPECT_EQ(counts, shown.Bins().Counts) << when;
    EXPECT_EQ(total, shown.Total()) << when;
    EXPECT_EQ(shown.Component(), 7) << when;
  };
  expect_counted_from_original("opened");
  platform::test::click(*function.Optimize_By_RGB_Option);
  expect_counted_from_original("previewed");
  const std::vector<std::int32_t> before_commit = shown.Bins().Counts;
  ASSERT_TRUE(window.Pictures().Commit());
  platform::test::click(*function.Optimize_By_Luminance_Option);
  expect_counted_from_original("committed");
  EXPECT_NE(shown.Bins().Counts, before_commit) << "the stretched picture has other levels";
  ASSERT_TRUE(window.Pictures().Rotate(90, [](platform::HBITMAP, platform::HBITMAP) {}));
  platform::test::click(*function.Optimize_By_RGB_Option);
  expect_counted_from_original("turned");
  window.Reload();
  expect_counted_from_original("loaded again");
}

TEST_F(ContrastOptimize, HostileStoredItemsLoadWithoutFailing) {
  for (const char* stored : {"ConOpt(0.5,0.5,RGB)", "ConOpt(1000000000000000000000000000000,1000000000000000000000000000000,LUM)",
                             "ConOpt(-1000000000000000000000000000000,-1000000000000000000000000000000,RGB)", "ConOpt(0,0,LUM)"}) {
    window.Open(Levels_Picture(), stored);
    EXPECT_FALSE(window.setting_controls) << stored;
    EXPECT_NE(window.history.front(), "ConOpt(0.005,0.005,LUM)") << stored;
    window.Unload();
  }
}

}  // namespace
}  // namespace korvo
