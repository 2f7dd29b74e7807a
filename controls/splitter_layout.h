// The arithmetic of the splitter bar (splitter.h): where the bar and the two controls it
// divides stand for a split ratio, the ratio a bar position means, and the limits a ratio is
// held to. Plain numbers in the container's units; no toolkit.
//
// A vertical bar (orientation 1) stands between a left and a right control; a horizontal bar
// (orientation 0) between a top and a bottom one. The free length is the container's length
// less the margins and the bar; the left/top control gets the ratio's share of it, rounded
// half to even, and the right/bottom control the rest.
#pragma once

#include <cstdint>
#include <optional>

namespace korvo {

struct Split_Frame {
  std::int32_t Orientation = 1;
  float Ratio = 0.5f;
  std::int32_t Bar = 0;  // the bar's thickness in the container's units
  std::int32_t Margin_Left = 0, Margin_Top = 0, Margin_Right = 0, Margin_Bottom = 0;
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // the rectangle shared out
  // Whether the left/top control, the right/bottom control and the bar are also placed and
  // sized along the bar's length.
  bool Resize_LT = true, Resize_RB = true, Resize_Bar = true;
};

// Where one control goes; an absent value stays as it is.
struct Split_Place {
  std::optional<std::int32_t> Left, Top, Width, Height;
  friend bool operator==(const Split_Place&, const Split_Place&) = default;
};

struct Split_Layout {
  Split_Place LT, RB, Bar;
};

// The places for orientation 1 or 0; for any other orientation nothing is placed (every
// value absent). Lengths that the margins and the bar leave below 0 come out as they are: the
// caller keeps sizes from going negative.
Split_Layout Lay_Out_Split(const Split_Frame& frame);

// The ratio a bar at `offset` means: its distance from the inner edge over the free length.
// With lt_edge false the offset is where the right/bottom control begins. 0 for an
// orientation other than 1 or 0, and when the free length is not positive.
float Split_Ratio_At(const Split_Frame& frame, std::int32_t offset, bool lt_edge);

// The ratio held to [minimum, maximum]: the minimum for a ratio below it or not a number, the
// maximum for one above it.
float Clamp_Ratio(float ratio, float minimum, float maximum);

}  // namespace korvo
