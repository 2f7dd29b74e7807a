// Where the pieces of the drawn scroll bar lie: its orientation, the rectangle of each area
// (arrows, page areas, thumb or slider pointer), the thumb's length and place, how values and
// pixel positions convert in slider style, and which area a point hits. Pure arithmetic on a
// snapshot of the bar's fields, so the bar and its tests share one definition.
//
// Coordinates are pixels of the host's client area. round() is half to even on a double.
// Every difference or product of values is formed in 64 bits or in doubles, so bars whose
// Min, Max or Value lie at the limits of 32-bit integers neither overflow nor wrap; results
// that must be 32-bit saturate at those limits.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

namespace korvo {

// Area codes, shared by the hit test, the painting and the mouse protocol.
enum ScrollBarArea : int {
  No_Area = 0,
  Whole_Bar_Area = 1,
  Increase_Arrow_Area = 2,  // right or bottom arrow; in slider style the last column (row)
  Decrease_Arrow_Area = 3,  // left or top arrow; in slider style the column (row) at Left (Top)
  Decrease_Page_Area = 4,
  Thumb_Area = 5,  // the thumb, or the slider's pointer
  Increase_Page_Area = 6,
};

enum ScrollBarStyleConstants : std::int32_t { zanScrollBarStyle = 0, zanSliderStyle = 1 };

// The fields of a bar that its geometry reads.
struct ScrollBarShape {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::int32_t Value = 1, Min = 1, Max = 1, LargeChange = 1;
  std::int32_t ScrollBarStyle = zanScrollBarStyle;
  std::int32_t TickStyle = 0, TickSize = 2, SliderPointerSize = 11;
  // A scroll-bar-style thumb that is being dragged stands under the mouse, at the mouse
  // position less the grab offset, instead of at the place of Value.
  bool Thumb_Follows_Mouse = false;
  float Mouse_X = 0, Mouse_Y = 0;
  std::int32_t Grab_Offset_X = 0, Grab_Offset_Y = 0;
};

// round() of the Parts: half to even, saturated to 64 bits (NaN gives 0).
std::int64_t Round_Half_Even(double x);
// A 64-bit result brought into the 32-bit range.
std::int32_t Saturate_Long(std::int64_t v);

// Vertical when narrower than high; a square bar is horizontal.
bool Is_Vertical(const ScrollBarShape& bar);
// 16 in scroll-bar style, 0 in any other style.
std::int32_t Arrow_Length(const ScrollBarShape& bar);
// Left + Width and Top + Height: both edges belong to the bar.
std::int64_t Right_Edge(const ScrollBarShape& bar);
std::int64_t Bottom_Edge(const ScrollBarShape& bar);

// The rectangle (left, top, right, bottom) of an area; its right and bottom belong to it for
// the hit test. Area 1 is the whole bar; in slider style the other areas leave out the tick
// bands. Codes other than 1 to 6 give (0, 0, 0, 0).
platform::RECT Area_Rectangle(const ScrollBarShape& bar, int area);

// Slider style: the pixel on the track S..E where value V stands. With Max = Min, the pointer
// stands near the start; otherwise the scale (E - S - SliderPointerSize) / (Max - Min) is
// taken in single precision first, as the positions of the ticks depend on it.
std::int64_t Pointer_Position(const ScrollBarShape& bar, std::int64_t S, std::int64_t E,
                              std::int64_t V);
// Slider style: the value whose pointer centre would stand at P, clamped to Min..Max. The
// span used is two pixels shorter than Pointer_Position's; when it is 0 (or Max = Min) every
// position answers Min.
std::int32_t Value_At_Position(const ScrollBarShape& bar, std::int64_t S, std::int64_t E,
                               std::int64_t P);
// The value the thumb stands for at its present place (during a drag, under the mouse).
// Scroll-bar style: Min when the thumb fills the track.
std::int32_t Thumb_Place_Value(const ScrollBarShape& bar);

// The area under a point, both coordinates rounded first: 0 outside the whole bar, else the
// first of areas 3, 4, 5, 6, 2 whose rectangle holds it (borders included; without arrow
// buttons 2 is tried before 6), else 0 (a tick band). The caller answers 0 for an invisible
// bar.
int Hit_Test(const ScrollBarShape& bar, float X, float Y);

}  // namespace korvo
