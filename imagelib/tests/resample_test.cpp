#include "imagelib/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pelorix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lists = std::vector<std::vector<Contribution>>;

Lists All_Lists(const Resampler& r) {
  Lists lists;
  for (std::int32_t i = 0; i < r.Output_Length(); ++i)
    lists.emplace_back(r.List(i).begin(), r.List(i).end());
  return lists;
}

Bytes Random_Bytes(std::size_t count, unsigned seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine() & 0xFF);
  return bytes;
}

TEST(FilterValues, EachFilterAtItsTellingDistances) {
  const struct {
    const char* name;
    int filter;
    double x;
    double value;
  } cases[] = {
      {"box_takes_its_right_edge", kFilter_Box, 0.5, 1.0},
      {"box_leaves_its_left_edge", kFilter_Box, -0.5, 0.0},
      {"box_centre", kFilter_Box, 0.0, 1.0},
      {"triangle_quarter", kFilter_Triangle, 0.25, 0.75},
      {"triangle_at_support", kFilter_Triangle, 1.0, 0.0},
      {"bell_centre", kFilter_Bell, 0.0, 0.75},
      {"bell_one_sample_away", kFilter_Bell, -1.0, 0.125},
      {"bell_at_support", kFilter_Bell, 1.5, 0.0},
      {"hermite_half", kFilter_Hermite, 0.5, 0.5},
      {"hermite_quarter", kFilter_Hermite, 0.25, 2 * 0.25 * 0.25 * 0.25 - 3 * 0.25 * 0.25 + 1},
      {"bspline_centre", kFilter_BSpline, 0.0, 2.0 / 3.0},
      {"bspline_one_sample_away", kFilter_BSpline, 1.0, 1.0 / 6.0},
      {"bspline_at_support", kFilter_BSpline, 2.0, 0.0},
      {"lanczos2_half", kFilter_Lanczos2, 0.5, 0.5731591690462352},
      {"lanczos2_beyond_the_first_zero", kFilter_Lanczos2, 1.5, -0.063684352344862},
      {"lanczos2_at_support", kFilter_Lanczos2, 2.0, 0.0},
      {"lanczos3_half", kFilter_Lanczos3, -0.5, 0.6079271026133575},
      {"lanczos3_at_support", kFilter_Lanczos3, 3.0, 0.0},
      {"mitchell_centre", kFilter_Mitchell, 0.0, 8.0 / 9.0},
      {"mitchell_one_sample_away", kFilter_Mitchell, 1.0, 1.0 / 18.0},
      {"mitchell_at_support", kFilter_Mitchell, -2.0, 0.0},
      {"number_0_is_box", 0, 0.5, 1.0},
      {"number_9_is_box", 9, 0.75, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Filter_Value(c.filter, c.x), c.value, 1e-12);
  }
  // The constant pi is 3.14159265, so the Lanczos zeros are not exactly zero.
  EXPECT_NE(Filter_Value(kFilter_Lanczos3, 1.0), 0.0);
  EXPECT_NEAR(Filter_Value(kFilter_Lanczos3, 1.0), 0.0, 1e-8);
}

TEST(ContributionLists, EqualLengthsGiveEachOutputItsOwnSample) {
  // Smoothing filters included: a run resampled to its own length comes back unchanged.
  const std::vector<int> neighbours = {0, 1, 1, 1, 2, 2, 3, 2};  // on each side, filters 1..8
  for (int filter = kFilter_Box; filter <= kFilter_Mitchell; ++filter) {
    SCOPED_TRACE(filter);
    Resampler r(filter);
    ASSERT_TRUE(r.Build_Contributions(6, 6));
    for (std::int32_t i = 0; i < 6; ++i) {
      const auto list = r.List(i);
      ASSERT_EQ(list.size(), std::size_t(2 * neighbours[filter - 1] + 1));
      for (const Contribution& c : list) {
        if (&c == &list[list.size() / 2]) {
          EXPECT_EQ(c, (Contribution{i, 65536}));
        } else {
          EXPECT_EQ(c.weight, 0);
        }
      }
    }
    const Bytes run = Random_Bytes(6, 7);
    Bytes out(6);
    r.Resample_Grey_Run(run.data(), out.data(), 6, 1);
    EXPECT_EQ(out, run);
  }
}

TEST(ContributionLists, ExactWeightsAndReflectedEdges) {
  const struct {
    const char* name;
    int filter;
    std::int32_t n, m;
    Lists lists;
  } cases[] = {
      // Reducing by half: centre 0 reaches j = -1 (reflected to 1) and j = 1 at -0.5, where
      // Box is 0; centre 2 takes samples 1 and 2.
      {"box_4_to_2", kFilter_Box, 4, 2, {{{1, 32768}, {0, 32768}, {1, 0}}, {{1, 32768}, {2, 32768}, {3, 0}}}},
      // Doubling: output 1 sits halfway between samples 0 and 1; output 3 halfway between 1
      // and its mirror image 2n - 2 - 1 = 1.
      {"triangle_2_to_4",
       kFilter_Triangle,
       2,
       4,
       {{{1, 0}, {0, 65536}, {1, 0}},
        {{0, 32768}, {1, 32768}},
        {{0, 0}, {1, 65536}, {1, 0}},
        {{1, 32768}, {1, 32768}}}},
      // -4173.62 + 0.5 truncates toward zero to -4173, not down to -4174.
      {"lanczos2_negative_lobes_round_toward_zero",
       kFilter_Lanczos2,
       2,
       4,
       {{{1, 0}, {1, 0}, {0, 65536}, {1, 0}, {1, 0}},
        {{1, -4173}, {0, 37563}, {1, 37563}, {1, -4173}},
        {{1, 0}, {0, 0}, {1, 65536}, {1, 0}, {0, 0}},
        {{0, -4173}, {1, 37563}, {1, 37563}, {0, -4173}}}},
      {"number_9_builds_box_lists", 9, 4, 2, {{{1, 32768}, {0, 32768}, {1, 0}}, {{1, 32768}, {2, 32768}, {3, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Resampler r(c.filter);
    ASSERT_TRUE(r.Build_Contributions(c.n, c.m));
    EXPECT_EQ(All_Lists(r), c.lists);
  }
}

// Every list of a build weighed entry by entry with the filter itself: source positions
// from ceil(centre - width) to floor(centre + width), weights truncated toward zero after
// adding 0.5, the filter's argument scaled down and its value scaled when reducing.
Lists Reference_Lists(int filter, std::int32_t n, std::int32_t m, double offset) {
  const double scale = static_cast<double>(m) / n;
  const bool enlarging = scale >= 1.0;
  const double width = enlarging ? Filter_Support(filter) : Filter_Support(filter) / scale;
  Lists lists;
  for (std::int32_t i = 0; i < m; ++i) {
    const double centre = i / scale + offset;
    std::vector<Contribution> list;
    for (auto j = static_cast<std::int64_t>(std::ceil(centre - width));
         j <= static_cast<std::int64_t>(std::floor(centre + width)); ++j) {
      double w;
      if (n == m && offset == 0.0)
        w = j == i ? 1.0 : 0.0;
      else if (enlarging)
        w = Filter_Value(filter, centre - static_cast<double>(j));
      else
        w = Filter_Value(filter, (centre - static_cast<double>(j)) * scale) * scale;
      list.push_back({static_cast<std::int32_t>(Reflect_Position(j, n)),
                      static_cast<std::int32_t>(std::trunc(w * 65536.0 + 0.5))});
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

TEST(ContributionLists, EveryWeightIsTheFiltersOwnOverManyLengthsAndOffsets) {
  const struct {
    const char* name;
    std::int32_t n, m;
    double offset;
  } cases[] = {
      {"camera_row_stretched_to_a_trapezoid_top", 6000, 8998, 0.0},
      {"camera_row_stretched_a_little", 6000, 6001, 0.0},
      {"odd_enlargement", 7, 23, 0.0},
      {"halving", 640, 320, 0.0},
      {"thumbnail_reduction", 3000, 97, 0.0},
      {"tiny_reduction", 1000, 3, 0.0},
      {"equal_lengths_moved", 500, 500, 0.37},
      {"enlargement_moved_back", 333, 1000, -2.75},
      {"reduction_moved_far", 1200, 700, 512.125},
  };
  for (const int filter : {kFilter_Lanczos2, kFilter_Lanczos3, kFilter_Mitchell, kFilter_Bell}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " filter " << filter);
      Resampler r(filter);
      ASSERT_TRUE(r.Build_Contributions_With_Offset(c.n, c.m, c.offset));
      EXPECT_EQ(All_Lists(r), Reference_Lists(filter, c.n, c.m, c.offset));
    }
  }
  // Random lengths and offsets, the ones a horizontal distortion makes row by row among them.
  std::mt19937 engine(2024);
  for (int round = 0; round < 300; ++round) {
    const auto n = static_cast<std::int32_t>(1 + engine() % 2500);
    const auto m = static_cast<std::int32_t>(1 + engine() % 2500);
    const double offset = (static_cast<double>(engine() % 20001) - 10000.0) / 997.0;
    const int filter = round % 2 == 0 ? kFilter_Lanczos3 : kFilter_Lanczos2;
    SCOPED_TRACE(::testing::Message() << n << " to " << m << " moved " << offset);
    Resampler r(filter);
    ASSERT_TRUE(r.Build_Contributions_With_Offset(n, m, offset));
    ASSERT_EQ(All_Lists(r), Reference_Lists(filter, n, m, offset));
  }
}

TEST(ContributionLists, OffsetMovesEveryCentre) {
  Resampler moved(kFilter_Triangle);
  ASSERT_TRUE(moved.Build_Contributions_With_Offset(4, 4, 0.25));
  // Centre 1.25: three quarters of sample 1, a quarter of sample 2.
  EXPECT_EQ(std::vector<Contribution>(moved.List(1).begin(), moved.List(1).end()),
            (std::vector<Contribution>{{1, 49152}, {2, 16384}}));
}

TEST(ContributionLists, RefusedBuilds) {
  const struct {
    const char* name;
    std::int32_t n, m;
  } cases[] = {
      {"empty_source", 0, 4},
      {"empty_output", 4, 0},
      {"negative_length", -3, 4},
      // Lanczos3 from 200 million samples to one would need 1.2 billion entries.
      {"absurd_reduction", 200'000'000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Resampler r(kFilter_Lanczos3);
    EXPECT_FALSE(r.Build_Contributions(c.n, c.m));
    EXPECT_FALSE(r.Built());
    EXPECT_TRUE(r.List(0).empty());
  }
}

TEST(Reflection, MirrorsAsOftenAsTheRunNeeds) {
  const struct {
    const char* name;
    std::int64_t j, n, expected;
  } cases[] = {
      {"inside", 2, 4, 2},
      {"one_before", -1, 4, 1},
      {"one_after", 4, 4, 3},
      {"two_after", 5, 4, 2},
      {"beyond_the_mirror_image_before", -5, 4, 2},
      {"beyond_the_mirror_image_after", 8, 4, 1},
      {"single_sample_run", -3, 1, 0},
      {"two_sample_run_far_after", 7, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reflect_Position(c.j, c.n), c.expected);
  }
}

TEST(ResampleRuns, SumsAreRoundedShiftedAndClamped) {
  // A hard edge enlarged with Lanczos3 overshoots on both sides of it.
  const Bytes run = {0, 0, 0, 255, 255, 255};
  Resampler r(kFilter_Lanczos3);
  ASSERT_TRUE(r.Build_Contributions(6, 17));
  Bytes out(17);
  r.Resample_Grey_Run(run.data(), out.data(), 17, 1);
  bool below = false, above = false;
  for (std::int32_t i = 0; i < 17; ++i) {
    std::int64_t sum = 0;
    for (const Contribution& c : r.List(i)) sum += run[c.index] * std::int64_t{c.weight};
    below = below || sum < -32767;
    above = above || sum >= 256 * 65536 - 32767;
    const std::int64_t expected = std::clamp<std::int64_t>((sum + 32767) >> 16, 0, 255);
    EXPECT_EQ(out[i], expected) << i;
  }
  EXPECT_TRUE(below && above) << "the case must reach both clamps";

  // Box 4 to 2 averages with the +32767 rounding term: (1 + 2) / 2 rounds down.
  Resampler box(kFilter_Box);
  ASSERT_TRUE(box.Build_Contributions(4, 2));
  const Bytes samples = {2, 1, 2, 9};
  Bytes halves(2);
  box.Resample_Grey_Run(samples.data(), halves.data(), 2, 1);
  EXPECT_EQ(halves, (Bytes{1, 1}));
}

TEST(ResampleRuns, RgbRunsWithAStepKeepTheirComponentsApart) {
  Resampler r(kFilter_Box);
  ASSERT_TRUE(r.Build_Contributions(2, 1));  // output 0 = mean of samples 1 and 0 (and a zero)
  // Two pixels of a column, each followed by a byte of another column the run must skip.
  const Bytes column = {10, 20, 30, 99, 50, 60, 70, 99};
  Bytes out(4, 0xEE);
  r.Resample_RGB_Run(column.data(), out.data(), 1, 4);
  EXPECT_EQ(out, (Bytes{30, 40, 50, 0xEE}));
}

// The row and column paths of the scaling give exactly what the plain runs give.
// Runs of every filter: reductions whose weights fit 16 bits and milder ones, enlargements,
// runs of one or two samples, and centres moved off the samples.
struct Run_Case {
  const char* name;
  int filter;
  std::int32_t n, m;
  double offset;
};
constexpr Run_Case kRun_Cases[] = {
    {"box_reduce", kFilter_Box, 17, 5, 0.0},
    {"triangle_enlarge", kFilter_Triangle, 3, 11, 0.0},
    {"bell_reduce", kFilter_Bell, 40, 13, 0.0},
    {"hermite_equal", kFilter_Hermite, 9, 9, 0.0},
    {"bspline_enlarge", kFilter_BSpline, 5, 12, 0.0},
    {"lanczos2_reduce", kFilter_Lanczos2, 64, 16, 0.0},
    {"lanczos3_quarter", kFilter_Lanczos3, 400, 100, 0.0},
    {"lanczos3_from_one_sample", kFilter_Lanczos3, 1, 6, 0.0},
    {"lanczos3_to_one_sample", kFilter_Lanczos3, 7, 1, 0.0},
    {"mitchell_two_samples_widened", kFilter_Mitchell, 2, 9, 0.0},
    {"mitchell_odd_reduce", kFilter_Mitchell, 33, 10, 0.0},
    {"lanczos3_moved_reduce", kFilter_Lanczos3, 9, 7, 0.37},
    {"mitchell_moved_back_enlarge", kFilter_Mitchell, 5, 12, -0.6},
    {"box_moved_half_a_sample", kFilter_Box, 6, 6, -0.5},
};

// Each row of `samples` bytes a pixel resampled by the plain runs.
Bytes Plain_Run(const Resampler& r, const Bytes& row, int samples) {
  Bytes result(static_cast<std::size_t>(r.Output_Length()) * samples);
  if (samples == 1)
    r.Resample_Grey_Run(row.data(), result.data(), r.Output_Length(), 1);
  else
    r.Resample_RGB_Run(row.data(), result.data(), r.Output_Length(), 3);
  return result;
}

TEST(ResampleRuns, FastRowAndColumnPathsMatchThePlainRuns) {
  for (const auto& c : kRun_Cases) {
    SCOPED_TRACE(c.name);
    Resampler r(c.filter);
    ASSERT_TRUE(r.Build_Contributions_With_Offset(c.n, c.m, c.offset));
    for (int samples : {1, 3}) {
      SCOPED_TRACE(samples);
      const Bytes row = Random_Bytes(static_cast<std::size_t>(c.n) * samples, c.n * 31 + samples);
      const Bytes expected = Plain_Run(r, row, samples);
      Bytes fast(expected.size());
      Resample_Scratch scratch;
      r.Resample_Row(row.data(), fast.data(), samples, scratch);
      EXPECT_EQ(fast, expected);
    }

    // A column pass over n rows against one strided run per column: 5 bytes wide, and wide
    // enough for whole vectors of sums and a remainder after them.
    for (const std::size_t width : {std::size_t{5}, std::size_t{77}}) {
      SCOPED_TRACE(width);
      const Bytes block = Random_Bytes(width * static_cast<std::size_t>(c.n), c.m);
      std::vector<const std::uint8_t*> rows;
      for (std::int32_t k = 0; k < c.n; ++k) rows.push_back(block.data() + k * width);
      Bytes expected(width * static_cast<std::size_t>(c.m));
      for (std::size_t x = 0; x < width; ++x)
        r.Resample_Grey_Run(block.data() + x, expected.data() + x, c.m,
                            static_cast<std::ptrdiff_t>(width));
      Bytes fast(expected.size());
      Resample_Scratch sums;
      for (std::int32_t i = 0; i < c.m; ++i)
        r.Resample_Across_Rows(rows, i, fast.data() + i * width, width, sums);
      EXPECT_EQ(fast, expected);
    }
  }
}

// Rows resampled a band at a time (as many as the running copy of the vector loops sums at
// once, one where it sums rows singly): each row gets its own run's bytes, in a whole band and
// in one cut short, whose missing rows must neither show nor spoil the others.
TEST(ResampleRuns, BandsOfRowsGiveEveryRowItsOwnRun) {
  for (const auto& c : kRun_Cases) {
    SCOPED_TRACE(c.name);
    Resampler r(c.filter);
    ASSERT_TRUE(r.Build_Contributions_With_Offset(c.n, c.m, c.offset));
    const int band = r.Band_Rows();
    ASSERT_GE(band, 1);
    ASSERT_LE(band, Resampler::kMost_Band_Rows);
    for (int samples : {1, 3}) {
      for (const int count : {band, band > 1 ? band - 3 : 1}) {
        SCOPED_TRACE(::testing::Message() << samples << " samples, " << count << " rows");
        std::vector<Bytes> sources, results;
        std::vector<const std::uint8_t*> from;
        std::vector<std::uint8_t*> to;
        for (int k = 0; k < count; ++k) {
          sources.push_back(Random_Bytes(static_cast<std::size_t>(c.n) * samples, 7 * k + samples));
          results.emplace_back(static_cast<std::size_t>(c.m) * samples, 0xA5);
        }
        for (int k = 0; k < count; ++k) {
          from.push_back(sources[k].data());
          to.push_back(results[k].data());
        }
        Resample_Scratch scratch;
        r.Resample_Rows(from.data(), to.data(), count, samples, scratch);
        for (int k = 0; k < count; ++k)
          EXPECT_EQ(results[k], Plain_Run(r, sources[k], samples)) << k;
      }
    }
  }
}

}  // namespace
}  // namespace pelorix
