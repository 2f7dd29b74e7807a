// The plain rules of the Zoom View window's colour correction, tested as tables without a
// window: which curve a channel option edits, the shadow and highlight code a sample click
// forms, the level a point sample adds, and the texts of the two readouts beside the curve
// graph.
//
// Channel codes: 8 luminance, 7 all components, 1 red, 2 green, 4 blue; 0 no option chosen.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// The shadow (1 .. 5) or highlight (6 .. 10) code of a sample click: shadow is tested before
// highlight, and the channel gives the row (luminance 1 / 6, all 2 / 7, red 3 / 8, green 4 / 9,
// blue 5 / 10). 0 with neither check or an unknown channel: the click sets nothing.
std::int32_t Shadow_Highlight_Code(bool shadow_checked, bool highlight_checked,
                                   std::int32_t channel);

// The level a point sample adds on the channel's curve from the averaged colour: red, green
// or blue for their own channels, the luminance of the three for luminance and all components,
// -1 for any other channel (no point is added).
std::int32_t Sample_Level(std::int32_t channel, std::int32_t red, std::int32_t green,
                          std::int32_t blue);

// What the two labels beside the graph show.
struct Curve_Readout {
  std::string Low;
  std::string High;
  bool operator==(const Curve_Readout&) const = default;
};

// "B (12, 3.5%)" and "W (240, 0.25%)": the levels as plain numbers, the shares of the
// histogram at or beyond them formatted "##0.0#".
Curve_Readout Shadow_Highlight_Readout(std::int32_t shadow_level, float shadow_share,
                                       std::int32_t highlight_level, float highlight_share);

// The marked points, each "input, output": both as "Lo (..)" and "Hi (..)"; one alone as
// "RP (..)" in its own label with the other label empty; none: both empty.
Curve_Readout Range_Point_Readout(bool has_low, std::int32_t low_x, std::int32_t low_y,
                                  bool has_high, std::int32_t high_x, std::int32_t high_y);

}  // namespace korvo
