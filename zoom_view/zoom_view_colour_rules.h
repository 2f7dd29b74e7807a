// The plain rules of the Zoom View window's colour fields, tested as tables without a window:
// the colour-pick fields read back normalised, the colour shown for a qualified area, and the
// wand tolerances from a reference colour range. The qualification boxes are written by the
// editing windows' shared rules (controls/color_qualification.h).
// Texts that do not convert never raise: they read as the field's default.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "picture_ops/reference_ranges.h"
#include "zoom_view/zoom_view_readouts.h"

namespace korvo {

// The six pick fields (red, green, blue, hue, saturation, value) read as whole numbers (a
// decimal rounds, halves to even; a text that does not convert gives 0), clamped to 0 .. 255
// and the hue wrapped into 0 .. 359; then red, green and blue kept and hue, saturation and
// value computed from them (rgb_changed), or the other way round.
Colour_Sample Normalised_Pick(const std::array<std::string, 6>& texts, bool rgb_changed);

// The colour shown for a qualified area: the middle of each of red, green and blue,
// (low + high + 1) \ 2.
Colour_Sample Qualifying_Sample(const Colour_Sample& low, const Colour_Sample& high);

// The wand tolerances of a reference range: 0.85 of its hue, saturation and value spans in
// HSV, or of the spans of red, green and blue between its low and high corners in RGB, rounded
// halves to even (a corner's component may fall, so an RGB tolerance may come out negative).
std::array<std::int32_t, 3> Range_Tolerances(const Reference_Color_Range& range, bool hsv);

}  // namespace korvo
