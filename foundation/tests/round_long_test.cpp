/*
 * Checks that Round_Long turns a floating-point value into a 32-bit integer by rounding to the
 * nearest, with halves to the even neighbour, and by stopping at the ends of the range instead of
 * overflowing.
 */
#include "foundation/round_long.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace korvo {
namespace {

constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct RoundCase {
  const char* name;
  double value;
  std::int32_t expected;
};

TEST(RoundLong, RoundsToNearestWithHalvesToEvenAndStopsAtTheLongRange) {
  const RoundCase rows[] = {
      {"zero", 0.0, 0},
      {"negative_zero", -0.0, 0},
      {"below_a_half", 1.4, 1},
      {"above_a_half", 1.6, 2},
      {"half_to_even_down", 2.5, 2},
      {"half_to_even_up", 3.5, 4},
      {"half_of_zero", 0.5, 0},
      {"just_below_a_half", std::nextafter(0.5, 0.0), 0},
      {"just_above_a_half", std::nextafter(0.5, 1.0), 1},
      {"negative_below_a_half", -1.4, -1},
      {"negative_above_a_half", -1.6, -2},
      {"negative_half_to_even_up", -2.5, -2},
      {"negative_half_to_even_down", -3.5, -4},
      {"negative_half_of_zero", -0.5, 0},
      {"largest_long", 2147483647.0, Highest},
      {"half_below_largest_to_even", 2147483646.5, 2147483646},
      {"half_above_largest_saturates", 2147483647.5, Highest},
      {"just_past_largest", 2147483648.0, Highest},
      {"far_above", 1e300, Highest},
      {"positive_infinity", Infinity, Highest},
      {"smallest_long", -2147483648.0, Lowest},
      {"half_above_smallest_to_even", -2147483647.5, Lowest},
      {"half_below_smallest_saturates", -2147483648.5, Lowest},
      {"just_past_smallest", -2147483649.0, Lowest},
      {"far_below", -1e300, Lowest},
      {"negative_infinity", -Infinity, Lowest},
      {"not_a_number", std::numeric_limits<double>::quiet_NaN(), 0},
      {"negative_not_a_number", -std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const RoundCase& row : rows) {
    EXPECT_EQ(Round_Long(row.value), row.expected) << row.name;
  }
}

TEST(RoundLong, SinglesRoundAsThemselves) {
  // Callers hand Singles in: a Single's value passes unchanged, so the Single next above 2.5
  // rounds up while 2.5 itself goes to even.
  EXPECT_EQ(Round_Long(std::nextafter(2.5f, 3.0f)), 3);
  EXPECT_EQ(Round_Long(2.5f), 2);
  // The two neighbours are -5 and -6, and the even one wins.
  EXPECT_EQ(Round_Long(-5.5f), -6);
  // Beyond 2147483647, so the result stops there.
  EXPECT_EQ(Round_Long(3.0e9f), Highest);
}

}  // namespace
}  // namespace korvo
