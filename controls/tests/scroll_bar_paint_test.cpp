#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/scroll_bar.h"
#include "controls/scroll_bar_paint.h"
#include "controls/tests/bar_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::GetSysColor;
using platform::test::backing_pixel;
using test::Bar_Host_Form;
using test::Expect_Golden;
using test::Pixel_Map;

const COLORREF kFace = GetSysColor(platform::COLOR_BTNFACE);
const COLORREF kHighlight = GetSysColor(platform::COLOR_BTNHIGHLIGHT);
const COLORREF kShadow = GetSysColor(platform::COLOR_BTNSHADOW);
const COLORREF kDark = GetSysColor(platform::COLOR_3DDKSHADOW);

struct Bar_Settings {
  std::int32_t left = 0, top = 0, width = 60, height = 16;
  std::int32_t min = 0, max = 10, value = 5, large = 2;
  std::int32_t style = zanScrollBarStyle;
  bool enabled = true;
  std::int32_t tick_style = 1, tick_size = 4, pointer = 7;
};

// Sets a bar up the way hosts do: everything with AutoPaint off, AutoPaint on last.
void Place(zanScrollBar& bar, platform::Container& host, const Bar_Settings& s) {
  bar.SetAutoPaint(false);
  bar.Move(s.left, s.top, s.width, s.height);
  bar.set_ScrollBarStyle(s.style);
  bar.set_Max(s.max);
  bar.set_Min(s.min);
  bar.set_Value(s.value);
  bar.set_LargeChange(s.large);
  bar.set_TickStyle(s.tick_style);
  bar.set_TickSize(s.tick_size);
  bar.set_SliderPointerSize(s.pointer);
  bar.set_Enabled(s.enabled);
  bar.set_Visible(true);
  bar.set_hWnd(host.surface_hwnd());
  bar.set_AutoPaint(true);
}

class ScrollBarPaintTest : public platform::test::FormsTest {
 protected:
  Bar_Host_Form host{200, 120};
  zanScrollBar bar;
};

TEST_F(ScrollBarPaintTest, EnabledAndDisabledScrollBarsShowArrowsTrackAndThumb) {
  Place(bar, host, {});
  Expect_Golden(Pixel_Map(host, 0, 0, 60, 16), "scroll_bar_enabled.txt");
  // Arrow glyphs in dark shadow: the left one's apex and its widest column.
  EXPECT_EQ(backing_pixel(host, 5, 7), kDark);
  for (int y = 4; y <= 10; ++y) EXPECT_EQ(backing_pixel(host, 8, y), kDark) << y;
  EXPECT_EQ(backing_pixel(host, 9, 7), kFace);

  bar.set_Enabled(false);
  bar.Refresh();
  Expect_Golden(Pixel_Map(host, 0, 0, 60, 16), "scroll_bar_disabled.txt");
  // Embossed glyph: shadow at its place, highlight one pixel right and down.
  EXPECT_EQ(backing_pixel(host, 5, 7), kShadow);
  EXPECT_EQ(backing_pixel(host, 9, 11), kHighlight);
  // No thumb: the track's dither runs through where it stood.
  for (int x = 16; x < 44; ++x) {
    EXPECT_EQ(backing_pixel(host, x, 8), (x + 8) % 2 == 0 ? kHighlight : kFace) << x;
  }
}

TEST_F(ScrollBarPaintTest, AVerticalBarPointsItsArrowsUpAndDown) {
  Place(bar, host, {.width = 16, .height = 60});
  Expect_Golden(Pixel_Map(host, 0, 0, 16, 60), "scroll_bar_vertical.txt");
  // Up arrow: apex at (C - 1, M - 3) = (7, 5); down arrow in 44..60: apex (7, 53).
  EXPECT_EQ(backing_pixel(host, 7, 5), kDark);
  EXPECT_EQ(backing_pixel(host, 7, 4), kFace);
  EXPECT_EQ(backing_pixel(host, 7, 53), kDark);
  EXPECT_EQ(backing_pixel(host, 7, 54), kFace);
}

TEST_F(ScrollBarPaintTest, PressedAreasLookPressed) {
  Place(bar, host, {});
  // Held on the page after the thumb, away from it: the track shows inverted colours.
  bar.MouseDown(1, 0, 40, 8);
  EXPECT_EQ(bar.Value(), 7);
  Expect_Golden(Pixel_Map(host, 0, 0, 60, 16), "scroll_bar_pressed_page.txt");
  bar.MouseUp(1, 0, 40, 8);
  EXPECT_EQ(backing_pixel(host, 43, 8), kFace) << "released: the dither is back";

  // Held on the left arrow: flat, outlined in shadow, glyph one pixel right and down.
  bar.MouseDown(1, 0, 5, 8);
  EXPECT_EQ(backing_pixel(host, 0, 0), kShadow);
  EXPECT_EQ(backing_pixel(host, 1, 1), kFace);
  EXPECT_EQ(backing_pixel(host, 6, 8), kDark);
  EXPECT_EQ(backing_pixel(host, 5, 7), kFace);
  Expect_Golden(Pixel_Map(host, 0, 0, 16, 16), "scroll_bar_pressed_arrow.txt");
  bar.MouseUp(1, 0, 5, 8);
  EXPECT_EQ(backing_pixel(host, 5, 7), kDark) << "raised again";
}

TEST_F(ScrollBarPaintTest, SliderTicksStandOnTheChosenSides) {
  struct Case {
    std::string golden;
    std::int32_t tick_style;
  };
  for (const Case& c : std::vector<Case>{{"slider_ticks_top.txt", 1},
                                         {"slider_ticks_bottom.txt", 2},
                                         {"slider_ticks_both.txt", 3},
                                         {"slider_no_ticks.txt", 0}}) {
    host.Cls();
    zanScrollBar slider;
    Place(slider, host,
          {.width = 40, .height = 24, .max = 4, .value = 1, .style = zanSliderStyle,
           .tick_style = c.tick_style});
    slider.set_BackColor(platform::vbButtonFace);
    Expect_Golden(Pixel_Map(host, 0, 0, 40, 24), c.golden);
  }
}

TEST_F(ScrollBarPaintTest, AVerticalSliderShowsTicksAndPointerButNoGroove) {
  Place(bar, host,
        {.width = 24, .height = 40, .max = 4, .value = 1, .style = zanSliderStyle,
         .tick_style = 3});
  Expect_Golden(Pixel_Map(host, 0, 0, 24, 40), "slider_vertical_ticks_both.txt");
}

TEST_F(ScrollBarPaintTest, OtherStylesDrawOnlyThePointer) {
  Place(bar, host, {.width = 40, .height = 24, .max = 4, .value = 1, .style = 2});
  const std::string map = Pixel_Map(host, 0, 0, 40, 24);
  // The pointer of value 1 stands on columns 8 to 14, its apex on the top row; no arrows,
  // ticks or groove anywhere else.
  EXPECT_EQ(map[11], 'D');
  for (int y = 0; y <= 24; ++y) {
    for (int x = 0; x <= 40; ++x) {
      if (x < 8 || x > 14) {
        EXPECT_EQ(map[y * 42 + x], 'g') << x << "," << y;
      }
    }
  }
}

TEST_F(ScrollBarPaintTest, TicksDenserThanPixelsMarkEveryColumnBetweenTheEnds) {
  // 201 ticks on a 40-pixel slider, and two billion: both mark columns 3 to 36 (the end
  // ticks 4 rows long, the others 2), and the second comes back as soon as the first.
  for (const std::int32_t max : {200, 2000000000}) {
    host.Cls();
    zanScrollBar slider;
    Place(slider, host,
          {.width = 40, .height = 24, .max = max, .value = 0, .style = zanSliderStyle});
    std::string rows[4];
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x <= 40; ++x) rows[y] += backing_pixel(host, x, y) == kDark ? 'D' : '.';
    }
    const std::string inner = "..." + std::string(34, 'D') + "....";
    const std::string ends = "...D" + std::string(32, '.') + "D....";
    EXPECT_EQ(rows[0], ends) << max;
    EXPECT_EQ(rows[1], inner) << max;
    EXPECT_EQ(rows[2], inner) << max;
    EXPECT_EQ(rows[3], ends) << max;
  }
}

TEST_F(ScrollBarPaintTest, EndTicksAreLongerAndThePointerPointsAtTheTicks) {
  // The slider of the 150-pixel example, ticks every 1 from 0 to 10, 4 pixels long.
  Place(bar, host,
        {.top = 15, .width = 150, .height = 24, .max = 10, .value = 5,
         .style = zanSliderStyle});
  const auto tick_rows = [&](int x) {
    std::string rows;
    for (int y = 15; y <= 19; ++y) rows += backing_pixel(host, x, y) == kDark ? 'D' : '.';
    return rows;
  };
  EXPECT_EQ(tick_rows(3), "DDDD.") << "the tick at 0";
  EXPECT_EQ(tick_rows(146), "DDDD.") << "the tick at 10";
  EXPECT_EQ(tick_rows(17), ".DD..") << "the tick at 1";
  EXPECT_EQ(tick_rows(132), ".DD..") << "the tick at 9";
  EXPECT_EQ(tick_rows(10), ".....") << "between ticks";

  // Value 5 stands at 75: the pentagon's apex on the body's first row (20), its shoulders
  // three rows lower.
  EXPECT_EQ(backing_pixel(host, 75, 20), kDark);
  EXPECT_NE(backing_pixel(host, 74, 20), kDark);
  EXPECT_NE(backing_pixel(host, 74, 20), kHighlight);
  EXPECT_EQ(backing_pixel(host, 72, 23), kHighlight) << "left shoulder, lit side";
  EXPECT_EQ(backing_pixel(host, 78, 23), kDark) << "right shoulder, dark side";
  EXPECT_NE(backing_pixel(host, 72, 22), kHighlight) << "nothing above the left shoulder";
  // The groove's four lines around its middle row 31.
  const std::vector<std::pair<int, COLORREF>> groove = {
      {29, kShadow}, {30, kDark}, {31, Track_Light_Color()}, {32, kHighlight}};
  for (const auto& [y, color] : groove) EXPECT_EQ(backing_pixel(host, 40, y), color) << y;
}

TEST_F(ScrollBarPaintTest, ANewValueRepaintsOnlyTheThumbAndTheStripItUncovered) {
  Place(bar, host, {.width = 200, .max = 100, .value = 50, .large = 20});  // thumb 86..114
  // Paint over the bar, so only what the repaint touches changes.
  const platform::HDC dc = platform::GetDC(host.surface_hwnd());
  const platform::RECT all{0, 0, 201, 17};
  const platform::HBRUSH magenta = platform::CreateSolidBrush(platform::RGB(255, 0, 255));
  platform::FillRect(dc, &all, magenta);
  platform::DeleteObject(magenta);
  platform::ReleaseDC(host.surface_hwnd(), dc);

  bar.set_Value(60);  // thumb 100..128: the strip 86..99 is uncovered
  std::string changed;
  for (int x = 0; x < 200; ++x) {
    const bool touched = backing_pixel(host, x, 8) != platform::RGB(255, 0, 255);
    if (touched != (x >= 86 && x < 128)) changed += std::to_string(x) + " ";
  }
  EXPECT_EQ(changed, "") << "columns painted (or left) against expectation";
  EXPECT_EQ(bar.Thumb_Rect(), (platform::RECT{100, 0, 128, 16}));
}

TEST_F(ScrollBarPaintTest, NothingIsDrawnWithoutAWindowOrWhileInvisible) {
  bar.Move(0, 0, 60, 16);
  bar.set_Visible(true);
  bar.set_Enabled(true);
  bar.set_Max(10);
  bar.Refresh();
  bar.set_Value(5);
  EXPECT_EQ(Pixel_Map(host, 0, 0, 60, 16).find_first_not_of("g\n"), std::string::npos);

  bar.set_Visible(false);
  bar.set_hWnd(host.surface_hwnd());
  bar.Refresh();
  EXPECT_EQ(Pixel_Map(host, 0, 0, 60, 16).find_first_not_of("g\n"), std::string::npos)
      << "an invisible bar paints nothing";
  // A new value still repaints the thumb, as hosts that hide a bar must expect.
  bar.set_Value(6);
  // Range 1 to 10 on a 28-pixel track: value 6 puts the 8-pixel thumb at 27..35.
  EXPECT_EQ(backing_pixel(host, 30, 1), kHighlight);
  EXPECT_EQ(backing_pixel(host, 8, 8), test::kHostGreen) << "but not the arrows";
}

TEST(ScrollBarPrimitives, ColoursBlendPerComponentRoundingDown) {
  EXPECT_EQ(Blend_Colors(platform::RGB(192, 192, 192), platform::RGB(255, 255, 255)),
            platform::RGB(223, 223, 223));
  EXPECT_EQ(Blend_Colors(platform::RGB(1, 2, 3), platform::RGB(2, 5, 250)),
            platform::RGB(1, 3, 126));
  EXPECT_EQ(Translate_Color(0x8000000Fu), GetSysColor(platform::COLOR_BTNFACE));
  EXPECT_EQ(Translate_Color(0x80000063u), 0u) << "an unknown system colour is black";
}

TEST(ScrollBarPrimitives, PolygonEdgesAreLitOnTheLeftAndTop) {
  const platform::RECT box{0, 0, 6, 6};
  struct Case {
    std::string name;
    platform::POINT P, Q;
    bool light;
  };
  const std::vector<Case> cases = {
      {"left side", {0, 4}, {0, 1}, true},      {"top side", {1, 0}, {5, 0}, true},
      {"right side", {6, 1}, {6, 5}, false},    {"bottom side", {5, 6}, {1, 6}, false},
      {"left to top", {0, 3}, {3, 0}, true},    {"top to right", {3, 0}, {6, 3}, false},
      {"left to bottom", {0, 3}, {3, 6}, true}, {"right to bottom", {6, 3}, {3, 6}, false},
      {"inside", {2, 2}, {3, 3}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Edge_Is_Light(box, c.P, c.Q), c.light) << c.name;
}

}  // namespace
}  // namespace korvo
