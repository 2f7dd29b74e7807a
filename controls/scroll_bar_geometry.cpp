/*
 * Computes where the parts of a bar lie and converts between values and pixels, from a
 * ScrollBarShape alone and without stored state. The track is the box less its arrows, the thumb
 * is placed on the track, and the area rectangles are cut at those four positions. Hit testing and
 * the value of a dropped thumb start from the same rectangles, so they agree with each other. Sums
 * are done in 64 bits and saturated when they go into a rectangle.
 */
#include "controls/scroll_bar_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/round_long.h"

namespace korvo {

using platform::LONG;
using platform::RECT;

namespace {

// Shortest thumb of a scroll bar, in pixels; it also serves as the length when the proportion
// below has a zero divisor.
constexpr std::int32_t kMinimumThumb = 8;

// Pixels on either side of the pointer's centre: a size of 9 gives 4.
std::int32_t Pointer_Half(const ScrollBarShape& bar) { return (bar.SliderPointerSize - 1) / 2; }

bool Ticks_Before(const ScrollBarShape& bar) { return bar.TickStyle == 1 || bar.TickStyle == 3; }
bool Ticks_After(const ScrollBarShape& bar) { return bar.TickStyle == 2 || bar.TickStyle == 3; }

// The track S..E along the bar, between the arrows.
std::pair<std::int64_t, std::int64_t> Track(const ScrollBarShape& bar) {
  // A vertical scroll bar with Top 0 and Height 100 has its track from 16 to 84; a slider's track
  // is the whole length.
  const std::int32_t arrow = Arrow_Length(bar);
  if (Is_Vertical(bar)) return {std::int64_t{bar.Top} + arrow, Bottom_Edge(bar) - arrow};
  return {std::int64_t{bar.Left} + arrow, Right_Edge(bar) - arrow};
}

// The first and last pixel of the thumb (or pointer) along a track S..E.
std::pair<std::int64_t, std::int64_t> Thumb_Extent(const ScrollBarShape& bar, std::int64_t S,
                                                   std::int64_t E) {
  // For a slider, length stays 0, so the clamps at the end only keep both ends on the track.
  std::int64_t F = 0, L = 0, length = 0;
  if (bar.ScrollBarStyle == zanScrollBarStyle) {
    const std::int64_t range = std::int64_t{bar.Max} - bar.Min;
    const std::int64_t R = range + bar.LargeChange;
    // The thumb takes LargeChange's share of the range plus LargeChange. With 0..90, LargeChange
    // 10 and a track of 100 pixels it is 10 long; LargeChange 5 would give 5, raised to 8.
    length = R == 0 ? kMinimumThumb
                    : Round_Half_Even(static_cast<double>(bar.LargeChange) /
                                      static_cast<double>(R) * static_cast<double>(E - S));
    length = std::max<std::int64_t>(length, kMinimumThumb);
    // During a drag the mouse alone decides the position and Value is ignored; the clamps below
    // keep the thumb from leaving the track.
    if (bar.Thumb_Follows_Mouse) {
      F = Is_Vertical(bar) ? Round_Half_Even(double{bar.Mouse_Y} - bar.Grab_Offset_Y)
                           : Round_Half_Even(double{bar.Mouse_X} - bar.Grab_Offset_X);
    } else if (range != 0) {
      const double fraction =
          static_cast<double>(std::int64_t{bar.Value} - bar.Min) / static_cast<double>(range);
      // Only the track less the thumb is available for travel. In the example above, Value 45 is
      // half the range, and half of 90 pixels puts F at S + 45.
      F = S + Round_Half_Even(fraction * static_cast<double>((E - S) - length));
    } else {
      F = S;
    }
    L = F + length;
  } else {
    const std::int64_t P = Pointer_Position(bar, S, E, bar.Value);
    F = P - Pointer_Half(bar);
    L = P + Pointer_Half(bar);
  }
  // The order matters on a track shorter than the thumb, where the end wins: S 16, E 20 and length
  // 8 give F 16, then 12, and L 20.
  if (F < S) F = S;
  if (F > E - length) F = E - length;
  if (L < F + length) L = F + length;
  if (L > E) L = E;
  return {F, L};
}

LONG To_Long(std::int64_t v) { return Saturate_Long(v); }

}  // namespace

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN
// gives 0, and the clamp keeps the conversion to 64 bits in range, which would otherwise be
// undefined.
std::int64_t Round_Half_Even(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 4.0e18;
  x = std::clamp(x, -kLimit, kLimit);
  return static_cast<std::int64_t>(std::nearbyint(x));
}

std::int32_t Saturate_Long(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A square bar counts as horizontal.
bool Is_Vertical(const ScrollBarShape& bar) { return bar.Width < bar.Height; }

std::int32_t Arrow_Length(const ScrollBarShape& bar) {
  return bar.ScrollBarStyle == zanScrollBarStyle ? 16 : 0;
}

std::int64_t Right_Edge(const ScrollBarShape& bar) { return std::int64_t{bar.Left} + bar.Width; }
std::int64_t Bottom_Edge(const ScrollBarShape& bar) { return std::int64_t{bar.Top} + bar.Height; }

RECT Area_Rectangle(const ScrollBarShape& bar, int area) {
  const std::int64_t right = Right_Edge(bar), bottom = Bottom_Edge(bar);
  if (area == Whole_Bar_Area) return {bar.Left, bar.Top, To_Long(right), To_Long(bottom)};
  // The range test needs the five part constants to lie between these two; other numbers get an
  // empty rectangle.
  if (area < Increase_Arrow_Area || area > Increase_Page_Area) return {0, 0, 0, 0};

  const bool vertical = Is_Vertical(bar);
  // The span across the bar, less the tick bands of a slider.
  std::int64_t cross_start = vertical ? bar.Left : bar.Top;
  std::int64_t cross_end = vertical ? right : bottom;
  if (bar.ScrollBarStyle == zanSliderStyle) {
    // Each side with ticks loses TickSize + 1 pixels, so TickSize 4 on both sides narrows the
    // slider's parts by 10.
    if (Ticks_Before(bar)) cross_start += std::int64_t{bar.TickSize} + 1;
    if (Ticks_After(bar)) cross_end -= std::int64_t{bar.TickSize} + 1;
  }
  const auto [S, E] = Track(bar);
  const auto [F, L] = Thumb_Extent(bar, S, E);
  const std::int64_t start = vertical ? bar.Top : bar.Left;
  const std::int64_t end = vertical ? bottom : right;
  std::int64_t from = 0, to = 0;
  // Each part starts at the coordinate where the one before it ends. A slider has S at start and E
  // at end, so its arrow areas have no length.
  switch (area) {
    case Decrease_Arrow_Area: from = start, to = S; break;
    case Decrease_Page_Area: from = S, to = F; break;
    case Thumb_Area: from = F, to = L; break;
    case Increase_Page_Area: from = L, to = E; break;
    default: from = E, to = end; break;  // Increase_Arrow_Area
  }
  if (vertical) {
    return {To_Long(cross_start), To_Long(from), To_Long(cross_end), To_Long(to)};
  }
  return {To_Long(from), To_Long(cross_start), To_Long(to), To_Long(cross_end)};
}

std::int64_t Pointer_Position(const ScrollBarShape& bar, std::int64_t S, std::int64_t E,
                              std::int64_t V) {
  const std::int64_t offset = bar.SliderPointerSize / 2 - 1;
  if (bar.Max == bar.Min) return S + offset;
  // With a track 0..109, size 9 and range 0..100, k is 1 and offset 3: value 0 stands on 4,
  // leaving room for the pointer's half, and value 100 on 104.
  const float k = static_cast<float>(static_cast<double>(E - S - bar.SliderPointerSize) /
                                     static_cast<double>(std::int64_t{bar.Max} - bar.Min));
  return S + Round_Half_Even(static_cast<double>(V - bar.Min) * static_cast<double>(k) +
                             static_cast<double>(offset) + 1.0);
}

std::int32_t Value_At_Position(const ScrollBarShape& bar, std::int64_t S, std::int64_t E,
                               std::int64_t P) {
  if (bar.Max == bar.Min) return bar.Min;
  // The span is two pixels shorter than in Pointer_Position, so this is not its exact inverse.
  // With the same track, position 102 already gives 100.
  const float k2 = static_cast<float>(static_cast<double>(E - S - bar.SliderPointerSize - 2) /
                                      static_cast<double>(std::int64_t{bar.Max} - bar.Min));
  // A track with no span left maps every position to the start of the range.
  if (k2 == 0.0f) return bar.Min;
  const double steps = std::nearbyint(static_cast<double>(P - S - Pointer_Half(bar)) /
                                      static_cast<double>(k2));
  // Positions beyond the ends give Min or Max, which also keeps the conversion to 32 bits in
  // range.
  const double v = std::clamp(static_cast<double>(bar.Min) + steps,
                              static_cast<double>(bar.Min), static_cast<double>(bar.Max));
  return static_cast<std::int32_t>(v);
}

// Reads the value back from the thumb's rectangle, not from Value, so with the drag state filled
// in it gives the value for the place where the thumb is held.
std::int32_t Thumb_Place_Value(const ScrollBarShape& bar) {
  const RECT before = Area_Rectangle(bar, Decrease_Page_Area);
  const RECT thumb = Area_Rectangle(bar, Thumb_Area);
  const RECT after = Area_Rectangle(bar, Increase_Page_Area);
  const bool vertical = Is_Vertical(bar);
  const std::int64_t S = vertical ? before.top : before.left;
  std::int64_t E = vertical ? after.bottom : after.right;
  std::int64_t P = vertical ? thumb.top : thumb.left;
  if (bar.ScrollBarStyle == zanSliderStyle) {
    // The rectangle starts half a pointer before the centre, and Value_At_Position expects the
    // centre.
    return Value_At_Position(bar, S, E, P + Pointer_Half(bar));
  }
  // E becomes the last place the thumb can start. With S 16, E 116 and a thumb of 10 at 61, the
  // fraction is 45 / 90, which gives 45 in a range of 0..90.
  E -= vertical ? std::int64_t{thumb.bottom} - thumb.top : std::int64_t{thumb.right} - thumb.left;
  // A thumb that fills the track has no travel to divide by.
  if (E == S) return bar.Min;
  const double range = static_cast<double>(std::int64_t{bar.Max} - bar.Min);
  return Round_Long(static_cast<double>(P - S) / static_cast<double>(E - S) * range + bar.Min);
}

int Hit_Test(const ScrollBarShape& bar, float X, float Y) {
  const std::int64_t x = Round_Half_Even(X), y = Round_Half_Even(Y);
  const auto inside = [&](const RECT& r) {
    // Both edges count as inside, so neighbouring areas share their border pixel and the order of
    // the loop below decides: the first area that contains the point gets it.
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
  };
  if (!inside(Area_Rectangle(bar, Whole_Bar_Area))) return No_Area;
  // Without arrow buttons the increase area is the single column (row) at the far edge,
  // which the page area after the thumb also reaches: it goes to the increase area, so both
  // end columns of a slider step by SmallChange as its left one does.
  const bool no_arrows = Arrow_Length(bar) == 0;
  for (int area : {Decrease_Arrow_Area, Decrease_Page_Area, Thumb_Area,
                   no_arrows ? Increase_Arrow_Area : Increase_Page_Area,
                   no_arrows ? Increase_Page_Area : Increase_Arrow_Area}) {
    if (inside(Area_Rectangle(bar, area))) return area;
  }
  // Reached for a point in a slider's tick bands, which are inside the box but belong to no part.
  return No_Area;
}

}  // namespace korvo
