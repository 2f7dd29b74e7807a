/*
 * Turns 256 level counts into pixel columns and answers what painting and the mouse ask about
 * them. Bin_Histogram shares the counts out and ends by asking Histogram_Fill_Count for the scale
 * that Histogram_Bar_Height multiplies by. The mark functions work on levels, not pixel distances.
 * Nothing is kept between calls.
 */
#include "controls/histogram_bins.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/round_long.h"

namespace korvo {

namespace {

std::int32_t Whole_Level(float v) {
  const auto whole = static_cast<std::int32_t>(v);  // v >= 0: the whole part
  // Below 256 columns the last column's upper end passes 255: with 128 columns it is 128 x 255 /
  // 127, about 257. The cap keeps it a valid index.
  return std::min(whole, 255);
}

}  // namespace

Histogram_Bins Bin_Histogram(const Histogram_Levels& levels, std::int32_t total,
                             std::int32_t columns) {
  Histogram_Bins bins;
  if (columns < 2 || total < 1) return bins;
  bins.Counts.resize(static_cast<std::size_t>(columns));
  bins.Columns.resize(static_cast<std::size_t>(columns));
  const double spacing = columns - 1;
  std::int64_t running = 0;
  for (std::int32_t c = 0; c < columns; ++c) {
    float a = 0;
    float b = 0;
    if (columns >= 256) {
      a = b = static_cast<float>(static_cast<double>(std::int64_t{c} * 255) / spacing);
    } else {
      a = static_cast<float>(static_cast<double>(std::int64_t{c} * 255) / spacing);
      b = static_cast<float>(static_cast<double>(std::int64_t{c + 1} * 255) / spacing);
    }
    const std::int32_t ia = Whole_Level(a);
    const std::int32_t ib = Whole_Level(b);
    // With 128 columns, column 0 covers 0 to 2.008: all of levels 0 and 1 and 0.008 of level 2.
    // Column 1 starts at 2.008 and takes the other 0.992 of level 2.
    std::int64_t count = Round_Long((1.0 - (static_cast<double>(a) - ia)) * levels[ia]);
    for (std::int32_t level = ia + 1; level < ib; ++level) count += levels[level];
    // Skipped when both ends lie in one level, which the line above has already counted. The last
    // column starts at exactly 255 and so takes level 255 once.
    if (ib > ia) count += Round_Long((static_cast<double>(b) - ib) * levels[ib]);
    running += count;
    bins.Counts[c] = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, INT32_MAX));
    bins.Columns[c] = {ia, ib, static_cast<float>(static_cast<double>(running) / total)};
  }
  // The fill count is at least 1, even when all counts are 0, so this never divides by zero.
  bins.Scale = 1.0f / static_cast<float>(Histogram_Fill_Count(bins.Counts));
  return bins;
}

std::int32_t Histogram_Fill_Count(const std::vector<std::int32_t>& counts) {
  const std::int64_t most =
      counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  std::int64_t fill = most / 2 + 1;
  // For a largest count of 100, fill starts at 51. If six columns reach that it becomes 76, and if
  // fewer than six reach 76 it stays there. Each pass raises fill by at least 1, so the loop ends.
  while (most - fill >= 2) {
    const auto reaching = std::count_if(counts.begin(), counts.end(),
                                        [fill](std::int32_t n) { return n >= fill; });
    if (reaching < 6) break;
    fill = (most + fill + 1) / 2;
  }
  return static_cast<std::int32_t>(fill);
}

std::int32_t Histogram_Bar_Height(std::int32_t count, std::int32_t area, float scale) {
  const std::int64_t h = Round_Long(static_cast<double>(count) * area * scale);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(h, 1, INT32_MAX));
}

std::array<std::int32_t, 3> Find_Mark_Columns(const std::vector<Histogram_Column>& columns,
                                              std::int32_t shadow, std::int32_t gamma,
                                              std::int32_t highlight) {
  const auto n = static_cast<std::int32_t>(columns.size());
  const auto holds = [&](std::int32_t c, std::int32_t level) {
    // Both ends are inclusive, so neighbouring columns can hold the same level. With 128 columns,
    // level 2 lies in columns 0 and 1: as shadow it gets column 0, as highlight column 1, as gamma
    // (0 + 1 + 1) / 2 = 1.
    return columns[c].Low <= level && level <= columns[c].High;
  };
  const auto first_from_left = [&](std::int32_t level) {
    for (std::int32_t c = 0; c < n; ++c) {
      if (holds(c, level)) return c;
    }
    return -1;
  };
  const auto first_from_right = [&](std::int32_t level) {
    for (std::int32_t c = n - 1; c >= 0; --c) {
      if (holds(c, level)) return c;
    }
    return -1;
  };
  std::int32_t gamma_column = -1;
  const std::int32_t gamma_left = first_from_left(gamma);
  if (gamma_left >= 0) gamma_column = (gamma_left + first_from_right(gamma) + 1) / 2;
  return {first_from_left(shadow), gamma_column, first_from_right(highlight)};
}

std::int32_t Nearest_Histogram_Mark(std::int32_t low, std::int32_t high, std::int32_t y,
                                    std::int32_t height, std::int32_t shadow,
                                    std::int32_t gamma, std::int32_t highlight) {
  // Twice the column's middle level, which keeps halves exact in integers: levels 10 to 13 give
  // 23, and a shadow level of 12 gives a distance of -1.
  const std::int64_t lv2 = std::int64_t{low} + high;
  const std::int64_t ds = lv2 - 2 * std::int64_t{shadow};
  const std::int64_t dg = lv2 - 2 * std::int64_t{gamma};
  const std::int64_t dh = lv2 - 2 * std::int64_t{highlight};
  const std::int64_t as = std::llabs(ds), ag = std::llabs(dg), ah = std::llabs(dh);
  // At a height of 100, rows 0 to 32 mean gamma, rows 33 to 66 the middle third and rows from 67
  // the bottom third.
  if (y < height / 3) return Histogram_Gamma_Mark;
  if (y > 2 * height / 3) {
    if (as < ah) return Histogram_Shadow_Mark;
    if (ah < as) return Histogram_Highlight_Mark;
    if (lv2 < 2 * std::int64_t{shadow}) return Histogram_Shadow_Mark;
    if (lv2 > 2 * std::int64_t{highlight}) return Histogram_Highlight_Mark;
    return Histogram_No_Mark;
  }
  if (as < ag && as < ah) return Histogram_Shadow_Mark;
  if (ag < as && ag < ah) return Histogram_Gamma_Mark;
  if (ah < as && ah < ag) return Histogram_Highlight_Mark;
  // Two marks share the smallest distance: the pointer's side of the gamma level decides
  // between gamma and its neighbour.
  const auto side = [dg](std::int32_t left, std::int32_t right) {
    if (dg < 0) return left;
    if (dg > 0) return right;
    return Histogram_No_Mark;
  };
  // With shadow 20 and gamma 40, a column at level 30 lies below gamma and means shadow. If both
  // are 40, a column above them means gamma.
  if (as == ag && as < ah) return side(Histogram_Shadow_Mark, Histogram_Gamma_Mark);
  if (ag == ah && ag < as) return side(Histogram_Gamma_Mark, Histogram_Highlight_Mark);
  return Histogram_No_Mark;
}

}  // namespace korvo
