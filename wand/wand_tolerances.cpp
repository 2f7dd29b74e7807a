/*
 * Pure arithmetic behind the tolerance sliders and the island box: plain values in, plain values
 * out, with no state kept between calls.
 */
#include "wand/wand_tolerances.h"

#include <limits>

#include "foundation/numbers.h"
#include "foundation/round_long.h"

namespace korvo {

std::int32_t Tolerance_From_Position(std::int32_t minimum, std::int32_t maximum,
                                     std::int32_t position, std::int32_t top) {
  const std::int32_t knee = Round_Long(static_cast<double>(maximum - minimum) * 0.3);
  if (position - minimum < knee) return position;
  // With a range of 0 to 100, top 255 and position 50 the knee is 30: 20 x 225 / 70 + 30 = 94.3,
  // so 94.
  const std::int32_t product = (position - knee) * (top - knee);
  return Round_Long(static_cast<double>(product) / static_cast<double>(maximum - knee) + knee);
}

std::int32_t Tolerance_Slider_Max(double width_px, std::int32_t pointer_size) {
  const std::int32_t max = Round_Long(width_px - pointer_size + 1);
  return max < 1 ? 1 : max;
}

std::int32_t Island_Area(std::string_view text) {
  if (!Is_All_Digits(text)) return Default_Island_Area;
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  std::int64_t area = 0;
  for (const char digit : text) {
    area = area * 10 + (digit - '0');
    // Leaving here keeps a long digit string from overflowing the 64-bit sum.
    if (area > limit) return static_cast<std::int32_t>(limit);
  }
  return static_cast<std::int32_t>(area);
}

}  // namespace korvo
