// The operation code of an Adjust function's settings: the short text that names what was
// done to a picture saved as a copy with an automatic name ("beach-s120v100.jpg"). It is
// computed from the item text the settings are kept as, so every function, whatever its
// controls, gives the same code for the same settings.
//
// Values: a real x becomes x x 100 as a whole number of at least three digits (0.95 gives
// "095", a minus sign is kept), a whole number n at least three digits too. Halves round
// away from zero, as the forms runtime's Format rounds, after the real is written with 7
// significant digits, so a factor of 0.95 gives 095 on every machine. Tables of the codes:
//   ConOpt "co"; Gamma "gr" G(red gamma) "g" G(green gamma) "b" G(blue gamma); Crop "cr";
//   Scale "s"; SatVal "s" G(saturation) "v" G(value); ColBal "b" and "r"/"g"/"b" G(scale)
//   for each scale other than exactly 1; Unsharp "umla" G "da" G "r" G(radius) "lt" F "dt" F;
//   Blur "blr" G(radius) "w" F(weight).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

// G(x): "095" for 0.95, "-050" for -0.5, "1000" for 10.
std::string Operation_Code_Real(float value);
// F(n): "002" for 2, "153" for 153.
std::string Operation_Code_Whole(std::int32_t value);

// The code of an item text of the eight Adjust item types; "" for any other text or one that
// does not parse.
std::string Operation_Code_Of_Item(std::string_view item);

}  // namespace korvo
