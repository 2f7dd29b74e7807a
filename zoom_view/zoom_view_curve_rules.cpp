/*
 * Turns channel codes, check states and curve levels into the codes, levels and label texts the
 * colour correction works with. Nothing here keeps state, so the functions can be called in any
 * order. An unknown channel gets an answer outside the valid values, 0 for a code and -1 for a
 * level, which callers test before they touch a curve.
 */
#include "zoom_view/zoom_view_curve_rules.h"

#include "picture_ops/color_tables.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// The shadow code's row of a channel; 0 for none.
std::int32_t Channel_Row(std::int32_t channel) {
  switch (channel) {
    case 8: return 1;
    case 7: return 2;
    case 1: return 3;
    case 2: return 4;
    case 4: return 5;
    default: return 0;
  }
}

// Supplies the closing bracket only; the caller's prefix, such as "Lo (", opens it.
std::string Pair_Text(std::int32_t first, std::int32_t second) {
  return std::to_string(first) + ", " + std::to_string(second) + ")";
}

std::string Share_Text(float share) { return platform::rt::Format(share, "##0.0#", true); }

}  // namespace

std::int32_t Shadow_Highlight_Code(bool shadow_checked, bool highlight_checked,
                                   std::int32_t channel) {
  const std::int32_t row = Channel_Row(channel);
  // Without this test an unknown channel with highlight checked would give 0 + 5, the shadow code
  // of blue. Red has row 3: shadow gives 3, highlight alone 8.
  if (row == 0) return 0;
  if (shadow_checked) return row;
  if (highlight_checked) return row + 5;
  return 0;
}

std::int32_t Sample_Level(std::int32_t channel, std::int32_t red, std::int32_t green,
                          std::int32_t blue) {
  switch (channel) {
    case 1: return red;
    case 2: return green;
    case 4: return blue;
    case 7:
    case 8: return RGB_Luminance(red, green, blue);
    // 0 is a real level, black, so it could not stand for "none".
    default: return -1;
  }
}

Curve_Readout Shadow_Highlight_Readout(std::int32_t shadow_level, float shadow_share,
                                       std::int32_t highlight_level, float highlight_share) {
  return {"B (" + std::to_string(shadow_level) + ", " + Share_Text(shadow_share) + "%)",
          "W (" + std::to_string(highlight_level) + ", " + Share_Text(highlight_share) + "%)"};
}

Curve_Readout Range_Point_Readout(bool has_low, std::int32_t low_x, std::int32_t low_y,
                                  bool has_high, std::int32_t high_x, std::int32_t high_y) {
  if (has_low && has_high) return {"Lo (" + Pair_Text(low_x, low_y), "Hi (" + Pair_Text(high_x, high_y)};
  if (has_low) return {"RP (" + Pair_Text(low_x, low_y), ""};
  if (has_high) return {"", "RP (" + Pair_Text(high_x, high_y)};
  return {};
}

}  // namespace korvo
