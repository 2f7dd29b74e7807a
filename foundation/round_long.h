// Round_Long: the program's one rounding of a Double to a whole number of the runtime's Long
// (32 bits): to the nearest, halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5
// gives -2), as the runtime's CLng rounds.
//
// Unlike CLng it never fails, because it rounds geometry and arithmetic that can run off any
// range (a tiny zoom, a division by a size of 0): a value beyond the Long range, infinity
// included, stops at the nearer limit, and NaN gives 0. Halves go to even through
// std::nearbyint in the default rounding mode (to nearest), which the program never changes.
// A Single converts to a Double exactly, so a Single rounds as itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace korvo {

inline std::int32_t Round_Long(double value) {
  if (std::isnan(value)) return 0;
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  const double rounded = std::nearbyint(value);
  if (rounded <= static_cast<double>(lowest)) return lowest;
  if (rounded >= static_cast<double>(highest)) return highest;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace korvo
