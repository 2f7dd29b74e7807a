// The program's own colour arithmetic: integer RGB/HSV conversions and luminance, and the
// level tables that the adjustments hand to the library's table mappings. Hue is 0 to 359
// whole degrees, saturation and value 0 to 255. These differ on purpose from the library's
// conversions in two rounding terms (saturation rounds by half the maximum, luminance adds
// 32768), so a colour can read one level apart on the two sides.
#pragma once

#include <cstdint>
#include <span>

namespace korvo {

void RGB_To_HSV(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                std::int32_t& saturation, std::int32_t& value);
// Any hue is taken round the circle; saturation and value are limited to 0 to 255.
void HSV_To_RGB(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t& red,
                std::int32_t& green, std::int32_t& blue);
// (19660 R + 38666 G + 7209 B + 32768) / 65536.
std::int32_t RGB_Luminance(std::int32_t red, std::int32_t green, std::int32_t blue);

// Table builders. A table's entries stand for the indexes lower_bound, lower_bound + 1, ...;
// with n the last index minus the first, entries are rounded half to even. Each returns true
// when it filled the table; a gamma that is not above 0, or a gamma table of one entry, is
// refused and leaves the table as it was.

// table(i) = round((i / n) ^ (1 / gamma) x n).
bool Build_Gamma_Table(float gamma, std::span<std::int32_t> table, std::int32_t lower_bound = 0);
// The levels table: indexes up to black give the curve's start, from white up its end, and
// those between are stretched from black..white over the whole table before the gamma curve.
bool Build_Gamma_Range_Table(std::int32_t black, float gamma, std::int32_t white,
                             std::span<std::int32_t> table, std::int32_t lower_bound = 0);
// table(i) = round(factor x i), limited to the table's first and last index.
bool Build_Scale_Table(float factor, std::span<std::int32_t> table, std::int32_t lower_bound = 0);

}  // namespace korvo
