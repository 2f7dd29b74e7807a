// The picture model's whole-number conversions. Geometry can reach any float (a tiny zoom, a
// view far from the picture), so each conversion saturates at the Long range instead of
// overflowing, and gives 0 for a value that is not a number.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/round_long.h"

namespace korvo::picture_numbers {

inline std::int32_t Saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// To the nearest whole number, halves to the even neighbour: the program's one rounding.
using korvo::Round_Long;

// Rounded down (the runtime's Int).
inline std::int32_t Int_Long(double value) { return Saturate(std::floor(value)); }

// To the nearest whole number, halves down: the pixel corner nearest a point, and for a point
// at a pixel's middle (where a pointer stands at whole zooms) that pixel's top-left corner.
inline std::int32_t Corner_Long(double value) { return Saturate(std::ceil(value - 0.5)); }

}  // namespace korvo::picture_numbers
