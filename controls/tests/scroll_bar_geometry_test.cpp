/*
 * Checks the arithmetic that places a bar's parts and reads pixels back as values, without a
 * window: each test fills a ScrollBarShape and asks for rectangles, hit areas or values. Two
 * builders supply the usual shapes, a 16-high scroll bar and a 24-high slider, and the tests then
 * change single fields. Value to pixel and pixel to value are checked separately, because rounding
 * and clamping keep them from being exact inverses.
 */
#include "controls/scroll_bar_geometry.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using platform::RECT;

constexpr std::int32_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kLongMax = std::numeric_limits<std::int32_t>::max();

// The height of 16 also gives arrows 16 long, so at width 200 the track runs from 16 to 184, which
// is 168 pixels. The expected numbers below rest on that.
ScrollBarShape Horizontal_Scroll_Bar(std::int32_t width, std::int32_t min, std::int32_t max,
                                     std::int32_t large, std::int32_t value) {
  ScrollBarShape s;
  s.Width = width;
  s.Height = 16;
  s.Min = min;
  s.Max = max;
  s.LargeChange = large;
  s.Value = value;
  return s;
}

// With a pointer of 7 the centre for Min stands on pixel 3, and a tick size of 4 takes five rows
// from a side that has ticks.
ScrollBarShape Slider(std::int32_t width, std::int32_t min, std::int32_t max,
                      std::int32_t value = 0) {
  ScrollBarShape s;
  s.ScrollBarStyle = zanSliderStyle;
  s.Width = width;
  s.Height = 24;
  s.Min = min;
  s.Max = max;
  s.Value = value;
  s.SliderPointerSize = 7;
  s.TickStyle = 1;
  s.TickSize = 4;
  return s;
}

// The thumb's first and last pixel along the bar.
std::pair<std::int64_t, std::int64_t> Thumb_Span(const ScrollBarShape& s) {
  const RECT r = Area_Rectangle(s, Thumb_Area);
  return Is_Vertical(s) ? std::pair<std::int64_t, std::int64_t>{r.top, r.bottom}
                        : std::pair<std::int64_t, std::int64_t>{r.left, r.right};
}

// The thumb's share of the track is page / (range + page): 168 * 20 / 120 = 28 pixels. The
// remaining 140 pixels carry the value, so 50 of 100 starts the thumb at 16 + 70 = 86 and 100
// starts it at 156.
TEST(ScrollBarGeometry, ThumbLengthFollowsTheLargeChangeAndItsPlaceTheValue) {
  struct Case {
    std::string name;
    ScrollBarShape bar;
    std::int64_t first, last;
  };
  ScrollBarShape vertical = Horizontal_Scroll_Bar(200, 0, 100, 20, 50);
  std::swap(vertical.Width, vertical.Height);
  // Range and page are both zero here, so that share would be 0 / 0; the 8-pixel minimum has to
  // take over.
  ScrollBarShape no_page = Horizontal_Scroll_Bar(200, 5, 5, 0, 5);
  const std::vector<Case> cases = {
      {"half way on a 200-pixel bar", Horizontal_Scroll_Bar(200, 0, 100, 20, 50), 86, 114},
      {"the same bar standing up", vertical, 86, 114},
      {"at the start", Horizontal_Scroll_Bar(200, 0, 100, 20, 0), 16, 44},
      {"at the end", Horizontal_Scroll_Bar(200, 0, 100, 20, 100), 156, 184},
      {"an empty range fills the track", Horizontal_Scroll_Bar(200, 7, 7, 20, 7), 16, 184},
      {"an empty range without a page is 8 pixels at the start", no_page, 16, 24},
      {"a tiny page still gives 8 pixels", Horizontal_Scroll_Bar(200, 0, 1000, 1, 0), 16, 24},
      {"a track of 5 pixels ends the thumb at its end", Horizontal_Scroll_Bar(37, 0, 10, 1, 0),
       13, 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Thumb_Span(c.bar), (std::pair<std::int64_t, std::int64_t>{c.first, c.last}))
        << c.name;
  }
}

TEST(ScrollBarGeometry, ASquareBarIsHorizontal) {
  ScrollBarShape s = Horizontal_Scroll_Bar(40, 0, 10, 1, 0);
  s.Height = 40;
  EXPECT_FALSE(Is_Vertical(s));
  s.Height = 41;
  EXPECT_TRUE(Is_Vertical(s));
}

TEST(ScrollBarGeometry, SliderValuesStandOnTheirPixelsAndPixelsReadBack) {
  const ScrollBarShape s = Slider(150, 0, 10);
  // The centres for 0 and 10 lie 150 - 7 = 143 pixels apart, so value 1 stands at 3 + 14.3,
  // rounded to 17, and value 2 at 3 + 28.6, rounded to 32.
  const std::vector<std::int64_t> expected = {3, 17, 32, 46, 60, 75, 89, 103, 117, 132, 146};
  for (std::int32_t v = 0; v <= 10; ++v) {
    EXPECT_EQ(Pointer_Position(s, 0, 150, v), expected[v]) << "value " << v;
  }
  // Neighbouring pixels can read as one value, as 74 and 75 do for 5, and positions beyond either
  // end are held to Min and Max.
  const std::vector<std::pair<std::int64_t, std::int32_t>> back = {
      {74, 5}, {75, 5}, {146, 10}, {147, 10}, {3, 0}, {-50, 0}, {500, 10}};
  for (const auto& [P, v] : back) EXPECT_EQ(Value_At_Position(s, 0, 150, P), v) << "pixel " << P;
}

TEST(ScrollBarGeometry, ASliderWithoutSpanOrRangeAnswersMin) {
  // 9 pixels less a pointer of 7 less 2 leaves nothing to divide by.
  ScrollBarShape no_span = Slider(9, 3, 8, 5);
  // The builder's height of 24 would make a bar 9 wide a vertical one; a square bar stays
  // horizontal.
  no_span.Height = 9;
  for (std::int64_t P : {0, 4, 9, 100}) EXPECT_EQ(Value_At_Position(no_span, 0, 9, P), 3);
  const ScrollBarShape no_range = Slider(150, 4, 4, 4);
  EXPECT_EQ(Value_At_Position(no_range, 0, 150, 80), 4);
  EXPECT_EQ(Pointer_Position(no_range, 0, 150, 4), 2) << "start + 7 \\ 2 - 1";
  // The shape holds value 5, but with no span the place of the pointer reads as Min.
  EXPECT_EQ(Thumb_Place_Value(no_span), 3);
}

TEST(ScrollBarGeometry, HitTestGivesSharedBordersToTheEarlierArea) {
  // An area includes both of its border pixels and the areas are tried from the start of the bar,
  // so 86 still belongs to the page before the thumb and 114 to the thumb. Fractions are rounded
  // first: 16.4 is on the arrow, 16.6 is past it.
  const ScrollBarShape s = Horizontal_Scroll_Bar(200, 0, 100, 20, 50);  // thumb 86..114
  const std::vector<std::pair<float, int>> columns = {
      {-1, No_Area},          {0, Decrease_Arrow_Area},  {16, Decrease_Arrow_Area},
      {17, Decrease_Page_Area}, {86, Decrease_Page_Area}, {87, Thumb_Area},
      {114, Thumb_Area},      {115, Increase_Page_Area}, {184, Increase_Page_Area},
      {185, Increase_Arrow_Area}, {200, Increase_Arrow_Area}, {200.6f, No_Area},
      {16.4f, Decrease_Arrow_Area}, {16.6f, Decrease_Page_Area}};
  for (const auto& [x, area] : columns) EXPECT_EQ(Hit_Test(s, x, 8), area) << "column " << x;
  EXPECT_EQ(Hit_Test(s, 100, 16), Thumb_Area) << "the bottom edge belongs to the bar";
  EXPECT_EQ(Hit_Test(s, 100, 17), No_Area);
}

TEST(ScrollBarGeometry, SliderEndColumnsStepAndTickBandsHitNothing) {
  ScrollBarShape s = Slider(150, 0, 10, 5);
  // Mouse rows count from the host's top, so the body covers rows 15 to 39. A top band takes 15 to
  // 19 and a bottom band 35 to 39.
  s.Top = 15;
  struct Case {
    std::string name;
    std::int32_t tick_style;
    float x, y;
    int area;
  };
  const std::vector<Case> cases = {
      {"left column", 1, 0, 30, Decrease_Arrow_Area},
      {"right column", 1, 150, 30, Increase_Arrow_Area},
      {"groove before", 1, 40, 30, Decrease_Page_Area},
      {"pointer", 1, 75, 30, Thumb_Area},
      {"groove after", 1, 120, 30, Increase_Page_Area},
      {"top tick band", 1, 40, 19, No_Area},
      {"first row of the body", 1, 40, 20, Decrease_Page_Area},
      {"bottom without ticks there", 1, 40, 39, Decrease_Page_Area},
      {"bottom tick band", 2, 40, 35, No_Area},
      {"above the bottom band", 2, 40, 34, Decrease_Page_Area},
      {"both bands, top", 3, 40, 17, No_Area},
      {"both bands, bottom", 3, 40, 38, No_Area},
      {"no ticks", 0, 40, 15, Decrease_Page_Area},
  };
  for (const Case& c : cases) {
    s.TickStyle = c.tick_style;
    EXPECT_EQ(Hit_Test(s, c.x, c.y), c.area) << c.name;
  }
}

TEST(ScrollBarGeometry, ADraggedThumbFollowsTheMouseAndReadsAsAValue) {
  ScrollBarShape s = Horizontal_Scroll_Bar(200, 0, 100, 20, 50);
  s.Thumb_Follows_Mouse = true;
  // The thumb starts 10 pixels left of the mouse: at 96 it stands at 86 and reads (86 - 16) * 100
  // / 140 = 50. Beyond the track it stops at the end.
  s.Grab_Offset_X = 10;
  const std::vector<std::pair<float, std::int32_t>> mouse = {
      {96, 50}, {26, 0}, {0, 0}, {166, 100}, {400, 100}, {97.4f, 51}};
  for (const auto& [x, value] : mouse) {
    s.Mouse_X = x;
    EXPECT_EQ(Thumb_Place_Value(s), value) << "mouse at " << x;
  }
  // The shape's Value is still 50, yet the thumb is placed by the mouse at 47 - 10 = 37, with its
  // length of 28 unchanged.
  s.Mouse_X = 47;
  EXPECT_EQ(Thumb_Span(s), (std::pair<std::int64_t, std::int64_t>{37, 65}));
}

TEST(ScrollBarGeometry, ValuesAtThe32BitLimitsNeitherOverflowNorLeaveTheTrack) {
  struct Case {
    std::int32_t min, max, value;
  };
  // The full range is 4,294,967,295 wide, more than 32 bits signed can hold, and the page adds to
  // it. The last two cases put a range of one step against each limit.
  const std::vector<Case> cases = {{kLongMin, kLongMax, kLongMin},
                                   {kLongMin, kLongMax, 0},
                                   {kLongMin, kLongMax, kLongMax},
                                   {kLongMax - 1, kLongMax, kLongMax},
                                   {kLongMin, kLongMin + 1, kLongMin}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.min) + ".." + std::to_string(c.max) + " at " +
                             std::to_string(c.value);
    ScrollBarShape bar = Horizontal_Scroll_Bar(200, c.min, c.max, kLongMax, c.value);
    const auto [first, last] = Thumb_Span(bar);
    EXPECT_GE(first, 16) << name;
    EXPECT_LE(last, 184) << name;
    EXPECT_LE(first, last) << name;

    ScrollBarShape slider = Slider(150, c.min, c.max, c.value);
    const std::int64_t P = Pointer_Position(slider, 0, 150, c.value);
    EXPECT_GE(P, 3) << name;
    EXPECT_LE(P, 147) << name;
    EXPECT_EQ(Value_At_Position(slider, 0, 150, -1000), c.min) << name;
    EXPECT_EQ(Value_At_Position(slider, 0, 150, 1000), c.max) << name;
    // Some 143 pixels cannot tell four billion values apart, so the value read back need only lie
    // in the range, not equal the one set.
    const std::int32_t back = Thumb_Place_Value(slider);
    EXPECT_GE(back, c.min) << name;
    EXPECT_LE(back, c.max) << name;
  }
}

TEST(ScrollBarGeometry, OtherStylesHaveNoArrowsAndNoTickBands) {
  ScrollBarShape s = Slider(150, 0, 10, 0);
  // The builder's tick style and size stay set, so the groove starting at row 0 shows that this
  // style ignores them.
  s.ScrollBarStyle = 2;
  EXPECT_EQ(Arrow_Length(s), 0);
  const RECT groove = Area_Rectangle(s, Decrease_Page_Area);
  EXPECT_EQ(groove.top, 0) << "only a slider gives up rows to its ticks";
  EXPECT_EQ(Area_Rectangle(s, 7), (RECT{0, 0, 0, 0}));
}

}  // namespace
}  // namespace korvo
