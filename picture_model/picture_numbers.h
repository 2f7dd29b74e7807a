// The picture model's whole-number conversions. Geometry can reach any float (a tiny zoom, a
// view far from the picture), so each conversion saturates at the Long range instead of
// overflowing, and gives 0 for a value that is not a number.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace korvo::picture_numbers {

inline std::int32_t Saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// To the nearest whole number, halves to the even neighbour.
inline std::int32_t Round_Long(double value) { return Saturate(std::nearbyint(value)); }

// Rounded down (the runtime's Int).
inline std::int32_t Int_Long(double value) { return Saturate(std::floor(value)); }

// Integer division truncating toward zero, as the runtime's backslash; a divisor of 0 gives 0.
inline std::int32_t Int_Divide(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) / b);
}

}  // namespace korvo::picture_numbers
