// The text panel's plain rules as tables: the size and border-width sliders both ways, the
// border legend, and the alignment and render buttons.
#include "zoom_view/zoom_view_text_rules.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Checks the conversions between what the panel's controls hold and what the view expects, mostly
// in both directions. The two directions are not exact inverses: sizes and widths between two
// slider steps are rounded, and a mixed value gives no button, which reads back as a default.
TEST(ZoomViewTextRules, TheSizeSliderCountsPointsUpTo96AndTwoPointsAStepAbove) {
  const std::pair<std::int32_t, std::int32_t> slider_to_size[] = {
      {6, 6}, {24, 24}, {96, 96}, {97, 98}, {144, 192}};
  for (const auto& [slider, size] : slider_to_size) {
    EXPECT_EQ(Slider_To_Font_Size(slider), size) << slider;
  }
  // Back from a size, halves going to the even step.
  const std::pair<std::int32_t, std::int32_t> size_to_slider[] = {
      {24, 24}, {96, 96}, {97, 96}, {98, 97}, {99, 98}, {100, 98}, {192, 144}};
  // Size 97 lies at step 96.5 and goes down to 96, while 99 lies at 97.5 and goes up to 98.
  // Rounding halves upward would give 97 for the first.
  for (const auto& [size, slider] : size_to_slider) {
    EXPECT_EQ(Font_Size_To_Slider(size), slider) << size;
  }
}

TEST(ZoomViewTextRules, TheBorderSliderCountsQuarterPixels) {
  EXPECT_FLOAT_EQ(Slider_To_Outline_Width(5), 1.25f);
  EXPECT_FLOAT_EQ(Slider_To_Outline_Width(32), 8.0f);
  EXPECT_EQ(Outline_Legend_Text(5, 0.25f, "0.0#"), "1.25");
  EXPECT_EQ(Outline_Legend_Text(4, 0.25f, "0.0#"), "1.0");
  EXPECT_EQ(Outline_Legend_Text(0, 0.25f, "0.0#"), "0.0");
  // Widths are divided by 0.25 and halves go to the even step: 0.125 is 0.5 steps and gives 0,
  // 0.375 is 1.5 steps and gives 2.
  const std::pair<float, std::int32_t> width_to_slider[] = {
      {2.5f, 10}, {0, 0}, {0.125f, 0}, {0.375f, 2}, {8, 32}};
  for (const auto& [width, slider] : width_to_slider) {
    EXPECT_EQ(Outline_Width_To_Slider(width), slider) << width;
  }
}

TEST(ZoomViewTextRules, AlignmentAndRenderButtonsStandForTheViewsValues) {
  struct Case {
    std::int32_t button, justification;
  };
  // The numbers do not run in parallel: button 3 stands for value 1, and button 2 for value 2.
  const Case alignments[] = {{1, 0}, {2, 2}, {3, 1}};
  for (const Case& c : alignments) {
    EXPECT_EQ(Justification_Of_Button(c.button), c.justification) << c.button;
    EXPECT_EQ(Button_Of_Justification(c.justification), c.button) << c.justification;
  }
  EXPECT_EQ(Justification_Of_Button(0), 0) << "no button down reads as left";
  EXPECT_EQ(Button_Of_Justification(-1), 0) << "mixed alignments: no button down";
  EXPECT_EQ(Render_Mode_Of_Button(1), 1);
  EXPECT_EQ(Render_Mode_Of_Button(2), 2);
  EXPECT_EQ(Render_Mode_Of_Button(0), 1) << "no button down reads as fast";
  EXPECT_EQ(Button_Of_Render_Mode(2), 2);
  EXPECT_EQ(Button_Of_Render_Mode(-1), 0);
}

}  // namespace
}  // namespace korvo
