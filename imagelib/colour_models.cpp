/*
 * Brings hues into range, works out hue intervals and blends across the seam between 359 and 0,
 * and keeps the parameters of the CMYK separation. The hue functions hold no state and widen to 64
 * bits before adding. The CMYK parameters are one shared object, which Set_CMYK_Values changes and
 * marks stale.
 */
#include "imagelib/colour_models.h"

#include <algorithm>
#include <cstdlib>

namespace pelorix {

RGB_Value HSV_To_RGB_Bytes(int hue, int saturation, int value) {
  const int v = std::clamp(value, 0, 255);
  if (saturation <= 0) return RGB_Value{v, v, v};
  const int s = std::min(saturation, 255);

  // 64 bits so that hues near the ends of the int range fold without overflow.
  std::int64_t h = hue;
  if (h > 359) {
    h %= 360;
  } else if (h < 0) {
    // Maps -1 to 359 and -360 to 0; a plain remainder would stay negative.
    h = 359 - (359 - h) % 360;
  }
  return HSV_In_Range_To_RGB(static_cast<int>(h), s, v);
}

Hue_Intervals Hue_Range(int centre, int half_width) {
  const std::int64_t half = std::clamp(half_width, -180, 180);
  const std::int64_t low = std::int64_t{centre} - half;
  const std::int64_t high = std::int64_t{centre} + half;
  const auto i = [](std::int64_t v) { return static_cast<int>(v); };
  // Centre 10 with half width 20 gives 0 to 30 and 349 to 359.
  if (low < 0) return Hue_Intervals{0, i(high), i(low + 359), 359};
  if (high > 359) return Hue_Intervals{i(low), 359, 0, i(high - 359)};
  return Hue_Intervals{i(low), i(high), i(low), i(high)};
}

int Wrap_Add(int value, int step, int low, int high) {
  std::int64_t v = std::int64_t{value} + step;
  if (high < low) return static_cast<int>(v);
  // The same result as subtracting or adding the span one step at a time, without the loop.
  const std::int64_t span = std::int64_t{high} - low + 1;
  // Rounds the number of spans up: 380 in 0 to 359 loses (21 + 359) / 360 = 1 span and becomes 20.
  if (v > high) v -= (v - high + span - 1) / span * span;
  if (v < low) v += (low - v + span - 1) / span * span;
  return static_cast<int>(v);
}

int Blend_Hues(int hue1, int weight1, int hue2, int weight2, int total_weight) {
  if (total_weight == 0) return hue1;
  std::int64_t a = hue1;
  std::int64_t b = hue2;
  const bool wraps = std::llabs(a - b) > 180;
  if (wraps) {
    if (a < b)
      a += 360;
    else
      b += 360;
  }
  // Hues 350 and 10 at equal weights average 350 and 370 to 360, which folds to 0.
  std::int64_t hue = (a * weight1 + b * weight2) / total_weight;
  if (wraps && hue > 359) hue -= 360;
  return static_cast<int>(hue);
}

CMYK_Parameters& CMYK_Values() {
  static CMYK_Parameters parameters;
  return parameters;
}

// The levels are stored as given; Build_CMYK_Tables limits them when the tables are next rebuilt.
void Set_CMYK_Values(float gamma, int black_level, int grey_component_level) {
  CMYK_Parameters& p = CMYK_Values();
  p.gamma = static_cast<double>(gamma);
  p.black_level = black_level;
  p.grey_component_level = grey_component_level;
  p.tables_current = false;
}

}  // namespace pelorix
