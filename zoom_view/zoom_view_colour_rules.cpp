/*
 * Computes colours and tolerances from the arguments alone and keeps nothing between calls. Typed
 * texts become numbers first, are then clamped or wrapped, and only after that go through the RGB
 * and HSV conversion.
 */
#include "zoom_view/zoom_view_colour_rules.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "foundation/round_long.h"
#include "picture_ops/color_tables.h"

namespace korvo {

namespace {

// The reader's result is not looked at: value starts as the fallback, which stands if the reader
// stores nothing.
std::int32_t Read_Or(std::string_view text, std::int32_t fallback) {
  std::int32_t value = fallback;
  Read_Long_Text(text, value);
  return value;
}

// C++ keeps the sign in %, so one more turn is added: -30 gives -30 + 360 = 330, 360 gives 0 and
// 725 gives 5.
std::int32_t Wrap_Hue(std::int32_t hue) { return ((hue % 360) + 360) % 360; }

}  // namespace

Colour_Sample Normalised_Pick(const std::array<std::string, 6>& texts, bool rgb_changed) {
  std::array<std::int32_t, 6> read{};
  for (std::size_t i = 0; i < 6; ++i) read[i] = Read_Or(texts[i], 0);
  Colour_Sample colour;
  if (rgb_changed) {
    colour.R = std::clamp(read[0], 0, 255);
    colour.G = std::clamp(read[1], 0, 255);
    colour.B = std::clamp(read[2], 0, 255);
    RGB_To_HSV(colour.R, colour.G, colour.B, colour.H, colour.S, colour.V);
  } else {
    colour.H = Wrap_Hue(read[3]);
    colour.S = std::clamp(read[4], 0, 255);
    colour.V = std::clamp(read[5], 0, 255);
    HSV_To_RGB(colour.H, colour.S, colour.V, colour.R, colour.G, colour.B);
  }
  return colour;
}

// The added 1 rounds a half up: 10 and 13 give 24 / 2 = 12. Hue, saturation and value are not
// computed.
Colour_Sample Qualifying_Sample(const Colour_Sample& low, const Colour_Sample& high) {
  Colour_Sample middle;
  middle.R = (low.R + high.R + 1) / 2;
  middle.G = (low.G + high.G + 1) / 2;
  middle.B = (low.B + high.B + 1) / 2;
  return middle;
}

std::array<std::int32_t, 3> Range_Tolerances(const Reference_Color_Range& range, bool hsv) {
  if (hsv) {
    // A hue range of 20 to 60 gives 40 * 0.85 = 34.
    return {Round_Long((range.Hue_Maximum - range.Hue_Minimum) * 0.85),
            Round_Long((range.Saturation_Maximum - range.Saturation_Minimum) * 0.85),
            Round_Long((range.Value_Maximum - range.Value_Minimum) * 0.85)};
  }
  std::int32_t lr = 0, lg = 0, lb = 0, hr = 0, hg = 0, hb = 0;
  HSV_To_RGB(range.Hue_Minimum, range.Saturation_Minimum, range.Value_Minimum, lr, lg, lb);
  HSV_To_RGB(range.Hue_Maximum, range.Saturation_Maximum, range.Value_Maximum, hr, hg, hb);
  return {Round_Long((hr - lr) * 0.85), Round_Long((hg - lg) * 0.85), Round_Long((hb - lb) * 0.85)};
}

}  // namespace korvo
