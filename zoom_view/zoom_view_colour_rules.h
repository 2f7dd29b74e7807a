// The plain rules of the Zoom View window's colour fields, tested as tables without a window:
// the colour-pick fields read back normalised, the repair qualification written around a
// colour or from an area's ranges, the wand tolerances from a reference colour range, and the
// colour-mix fields read into and written from a mix record. Texts that do not convert never
// raise: they read as the field's default.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "picture_ops/reference_ranges.h"
#include "zoom_view/zoom_view_readouts.h"

namespace korvo {

// The six pick fields (red, green, blue, hue, saturation, value) read as whole numbers (a
// decimal rounds, halves to even; a text that does not convert gives 0), clamped to 0 .. 255
// and the hue wrapped into 0 .. 359; then red, green and blue kept and hue, saturation and
// value computed from them (rgb_changed), or the other way round.
Colour_Sample Normalised_Pick(const std::array<std::string, 6>& texts, bool rgb_changed);

// The qualification fields, in the panel's order: hue blend minimum, minimum, maximum, blend
// maximum; the same for saturation, then for value.
using Qualification_Texts = std::array<std::string, 12>;

// The hue fields around a hue: 45 and 15 degrees each side, wrapped into 0 .. 359.
std::array<std::int32_t, 4> Hue_Fields_Around(std::int32_t hue);
// The fields from an area's low and high values: the hue range widened by 30 degrees for the
// blend limits; the saturation and value ranges, widened by 10 for their blend limits (within
// 0 .. 255) only where the field's present text is a number.
Qualification_Texts Qualification_From_Range(const Qualification_Texts& present,
                                             const Colour_Sample& low, const Colour_Sample& high);
// The colour shown for a qualified area: the middle of each of red, green and blue,
// (low + high + 1) \ 2.
Colour_Sample Qualifying_Sample(const Colour_Sample& low, const Colour_Sample& high);

// The wand tolerances of a reference range: 0.85 of its hue, saturation and value spans in
// HSV, or of the spans of red, green and blue between its low and high corners in RGB, rounded
// halves to even (a corner's component may fall, so an RGB tolerance may come out negative).
std::array<std::int32_t, 3> Range_Tolerances(const Reference_Color_Range& range, bool hsv);

// One row of the colour mix: the red, green and blue contributions and the scale, percent.
struct Mix_Row {
  std::int32_t Red = 0, Green = 0, Blue = 0, Scale = 100;
  bool operator==(const Mix_Row&) const = default;
};
// A row from its four boxes: each text that converts, clamped to -200 .. 200, replaces its
// default (contributions 0, scale 100).
Mix_Row Read_Mix_Row_Texts(std::string_view red, std::string_view green, std::string_view blue,
                           std::string_view scale);
// The blend from the chosen item's data and the amount's text: an amount below 1 sends mode 0
// (the amount as read), one above 100 becomes 100.
struct Mix_Blend {
  std::int32_t Mode = 0, Amount = 0;
  bool operator==(const Mix_Blend&) const = default;
};
Mix_Blend Read_Mix_Blend_Values(std::int32_t item_data, std::string_view amount);
// A value's box text: empty for 0, else its decimal digits.
std::string Mix_Box_Text(std::int32_t value);

}  // namespace korvo
