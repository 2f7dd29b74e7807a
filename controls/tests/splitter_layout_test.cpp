/*
 * Checks the splitter's arithmetic without any window: Lay_Out_Split turns a frame into places for
 * two controls and the bar between them, Split_Ratio_At turns a position back into a ratio, and
 * Clamp_Ratio holds a ratio to its bounds. The free length is the width or height less margins and
 * bar, and the ratio shares out that length alone. Tables of worked numbers drive the tests, and
 * one test runs the layout and its inverse against each other.
 */
#include "controls/splitter_layout.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using P = Split_Place;
// An empty coordinate means that the control keeps the one it has, which is different from a 0.
constexpr auto none = std::nullopt;

TEST(SplitLayout, PlacesBothControlsAndTheBar) {
  struct Case {
    const char* what;
    Split_Frame frame;
    Split_Place lt, rb, bar;
  };
  Split_Frame defaults;
  defaults.Bar = 75;
  defaults.Width = 10075;
  defaults.Height = 3000;

  Split_Frame margins = defaults;
  margins.Ratio = 0.25f;
  margins.Left = 10;
  margins.Top = 20;
  margins.Margin_Left = 100;
  margins.Margin_Right = 200;
  margins.Margin_Top = 50;
  margins.Margin_Bottom = 25;

  Split_Frame fixed_axis = defaults;
  fixed_axis.Resize_LT = false;
  fixed_axis.Resize_Bar = false;

  // 10 - 5 = 5 units are free. The second control takes the remainder, 5 - 2 = 3, and not a
  // rounded half of its own, so 2 + 5 + 3 fills the width exactly.
  Split_Frame even = defaults;
  even.Bar = 5;
  even.Width = 10;  // 2.5 of 5 goes to the even side

  Split_Frame across = defaults;
  across.Orientation = 0;
  across.Width = 4000;
  across.Height = 6075;

  Split_Frame across_margins = across;
  across_margins.Ratio = 0.2f;
  across_margins.Margin_Top = 75;
  across_margins.Margin_Left = 30;
  across_margins.Margin_Right = 30;
  across_margins.Resize_RB = false;

  Split_Frame sideways = defaults;
  sideways.Orientation = 2;

  const Case cases[] = {
      // 10,075 wide, 75 for the bar: 10,000 free, half each.
      {"defaults", defaults, P{0, 0, 5000, 3000}, P{5075, 0, 5000, 3000}, P{5000, 0, 75, 3000}},
      // 10,075 - 300 - 75 = 9,700 free, a quarter is 2,425; inside from (110, 70), 2,925 high.
      {"margins and an offset rectangle", margins, P{110, 70, 2425, 2925},
       P{2610, 70, 7275, 2925}, P{2535, 70, 75, 2925}},
      {"controls that keep their top and height", fixed_axis, P{0, none, 5000, none},
       P{5075, 0, 5000, 3000}, P{5000, none, 75, none}},
      {"a half goes to the even side", even, P{0, 0, 2, 3000}, P{7, 0, 3, 3000},
       P{2, 0, 5, 3000}},
      {"horizontal", across, P{0, 0, 4000, 3000}, P{0, 3075, 4000, 3000}, P{0, 3000, 4000, 75}},
      // 6,075 - 75 - 75 = 5,925 free; a fifth is 1,185.
      {"horizontal with margins", across_margins, P{30, 75, 3940, 1185},
       P{none, 1335, none, 4740}, P{30, 1260, 3940, 75}},
      {"another orientation places nothing", sideways, P{}, P{}, P{}},
  };
  for (const Case& c : cases) {
    const Split_Layout layout = Lay_Out_Split(c.frame);
    EXPECT_EQ(layout.LT, c.lt) << c.what;
    EXPECT_EQ(layout.RB, c.rb) << c.what;
    EXPECT_EQ(layout.Bar, c.bar) << c.what;
  }
}

TEST(SplitLayout, RatioAtAnOffsetUndoesTheLayout) {
  struct Case {
    const char* what;
    std::int32_t orientation, margin_left, margin_top, left, top;
    float ratio;
  };
  const Case cases[] = {
      {"vertical", 1, 0, 0, 0, 0, 0.3f},
      {"vertical with margins and offset", 1, 120, 40, 15, 30, 0.65f},
      {"horizontal", 0, 0, 0, 0, 0, 0.5f},
      {"horizontal with margins and offset", 0, 45, 90, 30, 15, 0.1f},
  };
  for (const Case& c : cases) {
    Split_Frame f;
    f.Orientation = c.orientation;
    f.Ratio = c.ratio;
    f.Bar = 75;
    f.Margin_Left = c.margin_left;
    f.Margin_Right = 60;
    f.Margin_Top = c.margin_top;
    f.Margin_Bottom = 30;
    f.Left = c.left;
    f.Top = c.top;
    f.Width = 9000;
    f.Height = 7000;
    const Split_Layout layout = Lay_Out_Split(f);
    const std::int32_t bar_at = c.orientation == 1 ? *layout.Bar.Left : *layout.Bar.Top;
    const std::int32_t rb_at = c.orientation == 1 ? *layout.RB.Left : *layout.RB.Top;
    // The offset is no part of the free length. For the vertical case with margins, 9000 - 120 -
    // 60 - 75 = 8745 are free; 0.65 of that is 5684.25, so the bar stands at 15 + 120 + 5684 =
    // 5819, and (5819 - 135) / 8745 gives 0.64997 back.
    const std::int32_t free = c.orientation == 1 ? 9000 - c.margin_left - 60 - 75
                                                 : 7000 - c.margin_top - 30 - 75;
    // The layout's whole-number positions stand within one unit of the ratio.
    EXPECT_NEAR(Split_Ratio_At(f, bar_at, true), c.ratio, 1.0 / free) << c.what;
    // The false says that the position is the second control's, one bar width further on, which
    // has to come off first.
    EXPECT_FLOAT_EQ(Split_Ratio_At(f, rb_at, false), Split_Ratio_At(f, bar_at, true)) << c.what;
  }
  Split_Frame f;
  f.Bar = 15;
  f.Width = 1015;
  f.Height = 100;
  EXPECT_FLOAT_EQ(Split_Ratio_At(f, 250, true), 0.25f);
  EXPECT_FLOAT_EQ(Split_Ratio_At(f, 265, false), 0.25f);
  EXPECT_FLOAT_EQ(Split_Ratio_At(f, -100, true), -0.1f) << "beyond the edges, as it stands";
  f.Orientation = 2;
  EXPECT_EQ(Split_Ratio_At(f, 250, true), 0.0f);
  f.Orientation = 1;
  // The free length is 15 - 15 = 0, and the answer is a plain 0 where a division would give no
  // number.
  f.Width = 15;  // nothing free
  EXPECT_EQ(Split_Ratio_At(f, 0, true), 0.0f);
}

TEST(SplitLayout, ClampHoldsRatiosToTheirBounds) {
  struct Case {
    float ratio, minimum, maximum, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.5f, 0, 1, 0.5f}, {1.5f, 0, 1, 1},     {-0.2f, 0, 1, 0},      {0.95f, 0, 0.9f, 0.9f},
      {0.1f, 0.2f, 0.8f, 0.2f}, {nan, 0.2f, 0.8f, 0.2f}, {inf, 0.2f, 0.8f, 0.8f},
      {-inf, 0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f, 0.2f}, {0.8f, 0.2f, 0.8f, 0.8f},
  };
  // Both bounds are themselves allowed values. Not-a-number compares false with everything, so it
  // needs an answer of its own and gets the minimum.
  for (const Case& c : cases) {
    EXPECT_EQ(Clamp_Ratio(c.ratio, c.minimum, c.maximum), c.expected) << c.ratio;
  }
}

}  // namespace
}  // namespace korvo
