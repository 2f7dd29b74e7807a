/*
 * Turns a split ratio into places for the two controls and the bar, and a bar position back into a
 * ratio. Both directions measure the same free length across the bar, so a place laid out gives
 * back nearly the ratio it came from, but for rounding. The way back is not limited: a bar dragged
 * past an edge yields a ratio below 0 or above 1, which Clamp_Ratio can then bring within bounds.
 * The functions keep no state.
 */
#include "controls/splitter_layout.h"

#include <cmath>

namespace korvo {

namespace {

// The product is taken in double so that a long length is not first rounded to float. With ratio
// 0.5, 95 gives 47.5 and so 48.
std::int32_t Share(float ratio, std::int32_t free) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(ratio) * free));
}

// A length or position along the bar, set only when that control follows the bar's length.
std::optional<std::int32_t> Along(bool resize, std::int32_t v) {
  return resize ? std::optional<std::int32_t>(v) : std::nullopt;
}

}  // namespace

Split_Layout Lay_Out_Split(const Split_Frame& f) {
  Split_Layout layout;
  const std::int32_t inner_left = f.Left + f.Margin_Left;
  const std::int32_t inner_top = f.Top + f.Margin_Top;
  if (f.Orientation == 1) {
    const std::int32_t free = f.Width - f.Margin_Left - f.Margin_Right - f.Bar;
    const std::int32_t lw = Share(f.Ratio, free);
    // The remainder, not a second rounded share, so that the parts fill the width exactly: width
    // 100, bar 5 and ratio 0.5 give 48, 5 and 47.
    const std::int32_t rw = free - lw;
    const std::int32_t h = f.Height - f.Margin_Top - f.Margin_Bottom;
    layout.LT = {inner_left, Along(f.Resize_LT, inner_top), lw, Along(f.Resize_LT, h)};
    layout.RB = {inner_left + lw + f.Bar, Along(f.Resize_RB, inner_top), rw,
                 Along(f.Resize_RB, h)};
    layout.Bar = {inner_left + lw, Along(f.Resize_Bar, inner_top), f.Bar, Along(f.Resize_Bar, h)};
  } else if (f.Orientation == 0) {
    const std::int32_t free = f.Height - f.Margin_Top - f.Margin_Bottom - f.Bar;
    const std::int32_t th = Share(f.Ratio, free);
    const std::int32_t bh = free - th;
    const std::int32_t w = f.Width - f.Margin_Left - f.Margin_Right;
    layout.LT = {Along(f.Resize_LT, inner_left), inner_top, Along(f.Resize_LT, w), th};
    layout.RB = {Along(f.Resize_RB, inner_left), inner_top + th + f.Bar, Along(f.Resize_RB, w),
                 bh};
    layout.Bar = {Along(f.Resize_Bar, inner_left), inner_top + th, Along(f.Resize_Bar, w), f.Bar};
  }
  return layout;
}

float Split_Ratio_At(const Split_Frame& f, std::int32_t offset, bool lt_edge) {
  std::int64_t free = 0;
  std::int64_t position = 0;
  if (f.Orientation == 1) {
    free = std::int64_t{f.Width} - f.Margin_Left - f.Margin_Right - f.Bar;
    position = std::int64_t{offset} - (std::int64_t{f.Margin_Left} + f.Left);
  } else if (f.Orientation == 0) {
    free = std::int64_t{f.Height} - f.Margin_Top - f.Margin_Bottom - f.Bar;
    position = std::int64_t{offset} - (std::int64_t{f.Margin_Top} + f.Top);
  } else {
    return 0;
  }
  if (free <= 0) return 0;  // nothing to share out: no ratio means anything
  // With the numbers above the right control begins at 53; less the bar that is 48, and 48 / 95 is
  // about 0.505.
  if (!lt_edge) position -= f.Bar;
  return static_cast<float>(static_cast<double>(position) / static_cast<double>(free));
}

float Clamp_Ratio(float ratio, float minimum, float maximum) {
  // Written as a negated test because NaN fails each comparison: with ratio < minimum it would
  // fall through to the maximum.
  if (!(ratio >= minimum)) return minimum;
  if (ratio <= maximum) return ratio;
  return maximum;
}

}  // namespace korvo
