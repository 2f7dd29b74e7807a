// The number texts of a stored paragraph element: Singles written in the runtime's general
// form with as many digits as read back the same Single, and attribute values read as a
// leading decimal number and clamped to their field's range. The values come from picture
// files, so reading never fails and never overflows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

// The shortest text that reads back as the same Single: "0" for zero, "." as the point, "0"
// before it below one, no trailing zeros, and an exponent (a capital E, a sign and at least
// two digits) where the runtime's general form uses one: below 1E-04 and from 1E+07 on. A
// value that is not finite is written as the nearest finite one (NaN as 0).
std::string Single_Text(float value);

// The leading decimal number of a text: blanks skipped, an optional sign, digits with an
// optional "." fraction and an optional exponent; the first other character ends it. 0 for
// a text without one; a magnitude beyond the Double range gives an infinity of its sign.
double Leading_Number(std::string_view text);

// To the nearest whole number (halves to the even neighbour), saturated at the Long range.
std::int32_t Clamped_Long(double value);
// The nearest Single, held to the largest finite Single in magnitude (NaN gives 0).
float Clamped_Single(double value);

}  // namespace korvo
