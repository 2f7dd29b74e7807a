// The arithmetic of the "Wand Settings" frame, without controls: the tolerance sliders' scale,
// fine near zero and coarse above, and the island area read from its box.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvo {

// The top tolerance of each slider: 255 for red, green, blue, saturation and value, 359 for
// hue (the first slider in HSV mode).
inline constexpr std::int32_t Tolerance_Top_Levels = 255;
inline constexpr std::int32_t Tolerance_Top_Hue = 359;
// The island area sent when the box holds no plain number of pixels.
inline constexpr std::int32_t Default_Island_Area = 1024;

// The tolerance at slider position p of a slider from minimum to maximum, for the top value.
// The first 30 % of the travel (the knee k, rounded halves to even) gives the position
// itself; above it the rest of the travel spreads from k up to top:
// (p - k) x (top - k) / (maximum - k) + k, rounded halves to even. The slider's maximum must
// exceed its knee (any maximum of at least 1 with minimum 0 does).
std::int32_t Tolerance_From_Position(std::int32_t minimum, std::int32_t maximum,
                                     std::int32_t position, std::int32_t top);

// The Max of a tolerance slider of the given width in pixels with its pointer: one position
// per pixel of pointer travel, at least 1 (a slider narrower than its pointer still maps).
std::int32_t Tolerance_Slider_Max(double width_px, std::int32_t pointer_size);

// The island area of the box's text: its number when the text is digits 0-9 alone, at most
// 2,147,483,647 (every island) however many digits it has; otherwise 1024 (empty, a sign, a
// decimal point, letters or spaces).
std::int32_t Island_Area(std::string_view text);

}  // namespace korvo
