/*
 * Tests the counting of pixel levels and what is derived from the counts: component histograms,
 * area averages, percentile levels and the low, median and high of each channel under a mask.
 * Tables of small worked cases pin rounding, clipping and refusals, and outputs mostly start with
 * marker values so that one left unwritten fails. The last test compares the library with plain
 * loops over every pixel instead. Those loops use Component_Level, RGB_Bytes_To_HSV,
 * Percentile_Range and Find_Hue_Gap themselves, so a mistake in these helpers has to be caught by
 * the tables.
 */
#include "imagelib/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix::statistics_test {
namespace {

using testing::Make_Grey;
using testing::Make_Picture;
using testing::Make_Plain;
using testing::Picture;

Color_Bytes Bytes_Of(const RGB_Value& v) {
  return Color_Bytes{static_cast<std::uint8_t>(v.red), static_cast<std::uint8_t>(v.green),
                     static_cast<std::uint8_t>(v.blue)};
}

// Codes add 1 for red, 2 for green and 4 for blue; 7 and 8 both give luminance. A pair is scaled
// by its own two weights: white_two_channels has blue 0 and still reaches 255. Pure red gives 255
// x 19660 = 5013300, which is 76.497 x 65536, so 76.
TEST(StatsHistogram, ComponentLevelsUseTheLibrarysWeightsAndRounding) {
  const struct {
    const char* name;
    int component, red, green, blue, expected;
  } cases[] = {
      {"red", 1, 100, 200, 50, 100},
      {"green", 2, 100, 200, 50, 200},
      {"blue", 4, 100, 200, 50, 50},
      {"red_and_green", 3, 100, 200, 50, 166},
      {"red_and_blue", 5, 100, 200, 50, 87},
      {"green_and_blue", 6, 100, 200, 50, 176},
      {"luminance_7", 7, 100, 200, 50, 153},
      {"luminance_8", 8, 100, 200, 50, 153},
      {"pure_red_luminance", 8, 255, 0, 0, 76},
      // 19660 + 7209 x 20 is exactly 2.5 x 65536: the 32767 term rounds it down.
      {"half_way_luminance_rounds_down", 8, 1, 0, 20, 2},
      {"white_two_channels", 3, 255, 255, 0, 255},
      {"white_luminance", 7, 255, 255, 255, 255},
      {"code_0_refused", 0, 1, 2, 3, -1},
      {"code_9_refused", 9, 1, 2, 3, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Component_Level(c.component, c.red, c.green, c.blue), c.expected);
  }
}

// The export returns -1 for success and 0 for a refusal, and a refusal still writes both outputs:
// code 9 on the 2 x 2 red picture gives count 4 and 256 zero bins. A grey bitmap has no component
// to choose, so code 9 is accepted there.
TEST(StatsHistogram, WholeBitmapCountsEveryPixel) {
  const Picture red = Make_Plain(2, 2, true, {255, 0, 0});
  const Picture grey = Make_Grey(3, 1, 42);
  // Its luminance sum is exactly 2.5 x 65536, which the 32767 term rounds down.
  const Picture half_way = Make_Plain(1, 2, true, {1, 0, 20});
  const struct {
    const char* name;
    HBITMAP bitmap;
    int component;
    int32_t result;
    int bin;  // -1: the histogram stays zero
  } cases[] = {
      {"red_component", red.Get(), 1, -1, 255},
      {"green_component", red.Get(), 2, -1, 0},
      {"luminance", red.Get(), 8, -1, 76},
      {"luminance_half_way_rounds_down", half_way.Get(), 7, -1, 2},
      {"unknown_code_refused", red.Get(), 9, 0, -1},
      {"negative_code_refused", red.Get(), -1, 0, -1},
      {"grey_ignores_the_code", grey.Get(), 9, -1, 42},
      {"no_bitmap", nullptr, 1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<int32_t, 256> histogram;
    histogram.fill(99);
    int32_t count = -5;
    EXPECT_EQ(Compute_Bitmap_Color_Component_Histogram_CPP(c.bitmap, c.component,
                                                           histogram.data(), &count),
              c.result);
    const Bitmap_Object bitmap(c.bitmap);
    EXPECT_EQ(count, bitmap.Width() * bitmap.Height()) << "set in every case";
    for (int i = 0; i < 256; ++i) EXPECT_EQ(histogram[i], i == c.bin ? count : 0) << "bin " << i;
  }
}

// The mask holds one byte per pixel, row after row without padding. Bytes 0, 2 and 4 are nonzero
// here, which selects the levels 0, 2 and 4. Unlike the whole-bitmap call, a refusal sets the
// count to 0.
TEST(StatsHistogram, MaskedAreaCountsPixelsWhoseWholeByteIsSet) {
  // Levels 0 to 5; bytes with only history bits set still count.
  const Picture picture = Make_Picture(3, 2, false, [](int x, int y) {
    const auto v = static_cast<std::uint8_t>(y * 3 + x);
    return Color_Bytes{v, v, v};
  });
  const std::vector<std::uint8_t> mask = {1, 0, 2, 0, 128, 0};
  std::array<int32_t, 256> histogram{};
  int32_t count = -5;
  ASSERT_EQ(Compute_Masked_Area_Color_Component_Histogram_CPP(picture.Get(), mask.data(), 1,
                                                              histogram.data(), &count),
            -1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(histogram[0], 1);
  EXPECT_EQ(histogram[1], 0);
  EXPECT_EQ(histogram[2], 1);
  EXPECT_EQ(histogram[4], 1);

  // Count and histogram still hold the first call's results, so the zeros expected below show that
  // refused calls overwrite them.
  const Picture rgb = Make_Plain(3, 2, true, {1, 2, 3});
  EXPECT_EQ(Compute_Masked_Area_Color_Component_Histogram_CPP(rgb.Get(), mask.data(), 0,
                                                              histogram.data(), &count),
            0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Compute_Masked_Area_Color_Component_Histogram_CPP(rgb.Get(), nullptr, 1,
                                                              histogram.data(), &count),
            0);
  for (int32_t n : histogram) EXPECT_EQ(n, 0);
}

// Columns and rows are limited separately. Around (1, 2) with radius 1, columns 0 to 2 average to
// red 10 and rows 1 to 3 to green 20. At x = -5 both column bounds move to column 0, while rows 2
// to 4 still give 30. A centre outside both ways gives zeros even if its square overlaps the
// picture: (4, 5) with radius 3 reaches back to column 1 and row 2. With radius INT_MAX, x +
// radius no longer fits an int.
TEST(StatsAreaAverage, SquareIsLimitedToThePictureBoundByBound) {
  // Pixel (x, y) of a 4 x 5 picture is (10 x, 10 y, 7).
  const Picture picture = Make_Picture(4, 5, true, [](int x, int y) {
    return Color_Bytes{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 7};
  });
  const struct {
    const char* name;
    int x, y, radius;
    int red, green;  // blue is always 7 where anything is averaged
    bool zero;
  } cases[] = {
      {"radius_0_is_the_pixel", 2, 3, 0, 20, 30, false},
      {"inside", 1, 2, 1, 10, 20, false},
      {"corner_averages_two_by_two", 0, 0, 1, 5, 5, false},
      {"left_of_the_picture_uses_its_left_column", -5, 3, 1, 0, 30, false},
      {"below_the_picture_uses_its_bottom_row", 2, 9, 1, 20, 40, false},
      {"outside_both_ways_gives_zeros", -5, -5, 1, 0, 0, true},
      {"right_and_below_gives_zeros", 4, 5, 3, 0, 0, true},
      {"negative_radius_acts_as_0", 2, 3, -4, 20, 30, false},
      {"huge_radius_averages_everything", 1, 1, INT_MAX, 15, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t out[6] = {-1, -1, -1, -1, -1, -1};
    Compute_Area_Average_RGB_HSV_CPP(picture.Get(), c.x, c.y, c.radius, &out[0], &out[1], &out[2],
                                     &out[3], &out[4], &out[5]);
    if (c.zero) {
      for (int32_t v : out) EXPECT_EQ(v, 0);
      continue;
    }
    EXPECT_EQ(out[0], c.red);
    EXPECT_EQ(out[1], c.green);
    EXPECT_EQ(out[2], 7);
    // The expected HSV is that of the averaged colour, not a mean of the pixels' HSV: hue is an
    // angle, and the mean of 359 and 1 would be 180.
    const HSV_Value hsv = RGB_Bytes_To_HSV(c.red, c.green, 7);
    EXPECT_EQ(out[3], hsv.hue);
    EXPECT_EQ(out[4], hsv.saturation);
    EXPECT_EQ(out[5], hsv.value);
  }
}

TEST(StatsAreaAverage, GreyCountsInAllThreeAndOtherFormatsGiveZeros) {
  const Picture grey = Make_Grey(2, 2, 90);
  EXPECT_EQ(Area_Average(Bitmap_Object(grey.Get()), 0, 0, 1),
            (RGB_HSV{90, 90, 90, 0, 0, 90}));
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 2, 1, 1));
  const Picture owned(bilevel.Section());
  EXPECT_EQ(Area_Average(bilevel, 0, 0, 1), RGB_HSV{});

  // Averages round by adding a half: 1 / 2 gives 1, 1 / 3 gives 0.
  const Picture ramp = Make_Picture(3, 1, false, [](int x, int) {
    const auto v = static_cast<std::uint8_t>(x == 2 ? 1 : 0);
    return Color_Bytes{v, v, v};
  });
  EXPECT_EQ(Area_Average(Bitmap_Object(ramp.Get()), 2, 0, 0).red, 1);
  EXPECT_EQ(Area_Average(Bitmap_Object(ramp.Get()), 2, 0, 1).red, 1) << "columns 1 and 2";
  EXPECT_EQ(Area_Average(Bitmap_Object(ramp.Get()), 1, 0, 1).red, 0) << "columns 0 to 2";
}

// Bins that are not named stay 0. Counts are assigned, not added, so a bin named twice keeps the
// last one. Every bin must be below size, because the index is not checked.
std::vector<std::uint64_t> Bins(std::initializer_list<std::pair<int, std::uint64_t>> counts,
                                std::size_t size = 256) {
  std::vector<std::uint64_t> bins(size, 0);
  for (const auto& [bin, n] : counts) bins[static_cast<std::size_t>(bin)] = n;
  return bins;
}

// With c the total count, low is the first bin whose running count exceeds a x c, the median the
// first to exceed c / 2, and high is found from the top with b. For two_equal_groups c is 2000:
// the 1000 at level 10 exceeds the clip of 10, so low is 10, but not the half of 1000, so the
// median is 200. In clip_everything no running count exceeds 2, so low ends at 255 and the median
// is not below it.
TEST(StatsPercentile, LowMedianAndHighFollowTheExceedsRules) {
  const struct {
    const char* name;
    std::vector<std::uint64_t> bins;
    double a, b;
    Percentile_Levels expected;
  } cases[] = {
      // c / 2 = 1000 is reached exactly at level 10, which does not exceed it.
      {"two_equal_groups", Bins({{10, 1000}, {200, 1000}}), 0.005, 0.005, {10, 200, 200}},
      // c = 1005, clip 5: five pixels at 0 are clipped, six are not.
      {"five_outliers_clipped", Bins({{0, 5}, {50, 1000}}), 0.005, 0.005, {50, 50, 50}},
      {"six_outliers_kept", Bins({{0, 6}, {50, 1000}}), 0.005, 0.005, {0, 50, 50}},
      {"top_outliers_clipped", Bins({{50, 1000}, {255, 5}}), 0.005, 0.005, {50, 50, 50}},
      {"no_clipping", Bins({{3, 1}, {9, 1}}), 0, 0, {3, 9, 9}},
      {"negative_fraction_clips_nothing", Bins({{3, 1}, {9, 1}}), -1, -1, {3, 9, 9}},
      {"single_level", Bins({{77, 1}}), 0.005, 0.005, {77, 77, 77}},
      // Everything clipped from below: the low bin is the last one.
      {"clip_everything", Bins({{3, 2}}), 1, 0, {255, 255, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Percentile_Range(c.bins, 255, c.a, c.b), c.expected);
  }
}

// The flag is true when the longest empty run passes from 359 to 0; the hues then read in plain
// order and the start is 0. Otherwise the start is the first bin of the longest inner run. Greens
// from 100 to 140 leave 219 bins above and 100 below, a round gap of 319. In
// round_gap_longer_by_one, 354 to 359 and 0 to 4 make 11 bins against 10.
TEST(StatsHueGap, LongestEmptyRunDecidesWhetherHuesWrap) {
  const auto hues = [](std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<std::uint64_t> bins(360, 0);
    for (const auto& [from, to] : ranges)
      for (int h = from; h <= to; ++h) bins[static_cast<std::size_t>(h)] = 1;
    return bins;
  };
  const struct {
    const char* name;
    std::vector<std::uint64_t> bins;
    Hue_Gap expected;
  } cases[] = {
      {"reds_wrap_through_0", hues({{340, 359}, {0, 20}}), {false, 21}},
      {"greens_do_not_wrap", hues({{100, 140}}), {true, 0}},
      {"every_hue_present", hues({{0, 359}}), {false, 0}},
      // Inner gaps of 10 (11 to 20) and 10 (31 to 40): the first wins, and the round gap is
      // only the 9 trailing bins.
      {"first_of_equal_runs", hues({{0, 10}, {21, 30}, {41, 350}}), {false, 11}},
      // A round gap of exactly the inner run's length does not count as the longest.
      {"equal_round_gap_loses", hues({{5, 10}, {21, 354}}), {false, 11}},
      {"round_gap_longer_by_one", hues({{5, 10}, {21, 353}}), {true, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find_Hue_Gap(std::span<const std::uint64_t, 360>(c.bins.data(), 360)), c.expected);
  }
}

// A picture of the given hues at full saturation and value, ten pixels each, with the mask
// set on all of them.
struct Hue_Picture {
  Picture picture;
  std::vector<std::uint8_t> mask;
};
Hue_Picture Of_Hues(const std::vector<int>& hues) {
  const int width = 10;
  Hue_Picture out;
  out.picture = Make_Picture(width, static_cast<int>(hues.size()), true, [&](int, int y) {
    return Bytes_Of(HSV_To_RGB_Bytes(hues[static_cast<std::size_t>(y)], 255, 255));
  });
  out.mask.assign(static_cast<std::size_t>(width) * hues.size(), 1);
  return out;
}

// Holds low, median and high in the order of the export's parameters: red from index 0, green from
// 3, blue from 6, hue from 9, saturation from 12 and value from 15.
struct Range_Outputs {
  std::array<int32_t, 18> v;
  int32_t count;
};
// Starts every output at -7, which no channel can have. The order of the pointers fixes the
// indices that the tests read.
Range_Outputs Ranges(HBITMAP bitmap, const std::uint8_t* mask) {
  Range_Outputs o;
  o.v.fill(-7);
  int32_t* p = o.v.data();
  o.count = Compute_Masked_Area_RGB_HSV_Range_CPP(bitmap, mask, p, p + 1, p + 2, p + 3, p + 4,
                                                  p + 5, p + 6, p + 7, p + 8, p + 9, p + 10,
                                                  p + 11, p + 12, p + 13, p + 14, p + 15, p + 16,
                                                  p + 17);
  return o;
}

// In the first case the gap starts at 21, so hues 0 to 20 are read as 360 to 380. The 50 pixels
// add up to 10 at 340, 20 at 350 and 30 at 360, the first count above 25, so the median is 360 -
// 360 = 0 and high is 380 - 360 = 20. In plain order the range would be 0 to 350.
TEST(StatsMaskedRange, HueRangesWrapThroughRedOnlyWhenTheyMust) {
  const struct {
    const char* name;
    std::vector<int> hues;
    int low, median, high;
  } cases[] = {
      {"reds_read_from_340_to_20", {340, 350, 0, 10, 20}, 340, 0, 20},
      {"greens_read_straight", {100, 110, 120, 130, 140}, 100, 120, 140},
      {"reds_leaning_past_zero", {355, 5, 10, 15}, 355, 10, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each hue must survive the conversion to bytes and back, or a rounding loss there would look
    // like a wrong range.
    for (int h : c.hues) {
      const RGB_Value rgb = HSV_To_RGB_Bytes(h, 255, 255);
      ASSERT_EQ(RGB_Bytes_To_HSV(rgb.red, rgb.green, rgb.blue).hue, h) << "fixture hue " << h;
    }
    const Hue_Picture picture = Of_Hues(c.hues);
    const Range_Outputs o = Ranges(picture.picture.Get(), picture.mask.data());
    EXPECT_EQ(o.count, static_cast<int32_t>(10 * c.hues.size()));
    EXPECT_EQ(o.v[9], c.low);
    EXPECT_EQ(o.v[10], c.median);
    EXPECT_EQ(o.v[11], c.high);
    EXPECT_EQ(o.v[12], 255) << "saturation low";
    EXPECT_EQ(o.v[17], 255) << "value high";
  }
}

// The clip is 10 pixels and the half is 1000. At red 10 the running count of 1000 exceeds the clip
// but not the half, so low is 10 and the median 200. One extra pixel of 255 would be clipped from
// the top anyway, so it is the count of 2000 that shows it was left out.
TEST(StatsMaskedRange, ChannelRangesClipHalfAPercentAtEachEnd) {
  // 1000 pixels of red 10 and 1000 of red 200, grey 200 in the other channels, one masked
  // out pixel of red 255 that must not count.
  const Picture picture = Make_Picture(2001, 1, true, [](int x, int) {
    const std::uint8_t red = x < 1000 ? 10 : x < 2000 ? 200 : 255;
    return Color_Bytes{red, 200, 200};
  });
  std::vector<std::uint8_t> mask(2001, 1);
  mask[2000] = 0;
  const Range_Outputs o = Ranges(picture.Get(), mask.data());
  EXPECT_EQ(o.count, 2000);
  EXPECT_EQ((std::array<int32_t, 3>{o.v[0], o.v[1], o.v[2]}), (std::array<int32_t, 3>{10, 200, 200}));
  EXPECT_EQ((std::array<int32_t, 3>{o.v[3], o.v[4], o.v[5]}), (std::array<int32_t, 3>{200, 200, 200}));
  EXPECT_EQ(o.v[15], 200) << "value low";

  // Grey pixels count their level as red, green and blue.
  const Picture grey = Make_Grey(2, 1, 33);
  const std::vector<std::uint8_t> both = {1, 1};
  const Range_Outputs g = Ranges(grey.Get(), both.data());
  EXPECT_EQ(g.count, 2);
  for (int i : {0, 2, 3, 5, 6, 8}) EXPECT_EQ(g.v[static_cast<std::size_t>(i)], 33) << i;
}

// The starting values form an inverted range: low at the top of its scale, 359 for hue and 255
// elsewhere, with median and high at 0. Low above high in every channel thus marks a result
// without pixels.
TEST(StatsMaskedRange, NothingMaskedGivesTheStartingValues) {
  const Picture picture = Make_Plain(3, 3, true, {10, 20, 30});
  const std::vector<std::uint8_t> empty(9, 0);
  const std::array<int32_t, 18> start = {255, 0, 0, 255, 0, 0, 255, 0, 0,
                                         359, 0, 0, 255, 0, 0, 255, 0, 0};
  for (const auto& [name, bitmap, mask] :
       {std::tuple{"empty_mask", picture.Get(), empty.data()},
        std::tuple{"no_mask", picture.Get(), static_cast<const std::uint8_t*>(nullptr)},
        std::tuple{"no_bitmap", static_cast<HBITMAP>(nullptr), empty.data()}}) {
    SCOPED_TRACE(name);
    const Range_Outputs o = Ranges(bitmap, mask);
    EXPECT_EQ(o.count, 0);
    EXPECT_EQ(o.v, start);
  }
}

// The ranges counted one pixel at a time, as their definitions read.
Masked_Ranges Reference_Ranges(const Bitmap_Object& bitmap, const std::vector<std::uint8_t>& mask) {
  Histogram red{}, green{}, blue{}, saturation{}, value{};
  // Twice 360 bins leave room to move the hues before a gap up by a full turn; the start is below
  // 360, so 359 + start stays below 720.
  std::vector<std::uint64_t> hue(720, 0);
  Masked_Ranges ranges;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (mask[static_cast<std::size_t>(y) * bitmap.Width() + x] == 0) continue;
      const std::uint8_t* p = bitmap.Pixel_Address(x, y);
      // Bitmap bytes lie blue, green, red; a grey pixel has one byte that serves as all three.
      const int r = bitmap.Is_RGB() ? p[2] : p[0], g = bitmap.Is_RGB() ? p[1] : p[0], b = p[0];
      const HSV_Value hsv = RGB_Bytes_To_HSV(r, g, b);
      ++red[r], ++green[g], ++blue[b];
      ++hue[hsv.hue], ++saturation[hsv.saturation], ++value[hsv.value];
      ++ranges.pixel_count;
    }
  }
  if (ranges.pixel_count == 0) return ranges;
  ranges.red = Percentile_Range(red, 255, 0.005, 0.005);
  ranges.green = Percentile_Range(green, 255, 0.005, 0.005);
  ranges.blue = Percentile_Range(blue, 255, 0.005, 0.005);
  ranges.saturation = Percentile_Range(saturation, 255, 0.005, 0.005);
  ranges.value = Percentile_Range(value, 255, 0.005, 0.005);
  const Hue_Gap gap = Find_Hue_Gap(std::span<const std::uint64_t, 360>(hue.data(), 360));
  if (gap.round) {
    ranges.hue = Percentile_Range(hue, 359, 0.005, 0.005);
    return ranges;
  }
  // Moves the hues before the gap behind 359, so that a wrapped range becomes one ascending run.
  // The upper bins are still zero, so the swap also empties the lower ones and no pixel counts
  // twice. If every hue occurs, the start is 0 and nothing moves.
  for (int b = 0; b < gap.start; ++b) std::swap(hue[360 + b], hue[b]);
  ranges.hue = Percentile_Range(hue, 359 + gap.start, 0.005, 0.005);
  for (int* level : {&ranges.hue.low, &ranges.hue.median, &ranges.hue.high})
    if (*level > 359) *level -= 360;
  return ranges;
}

// A null mask counts every pixel. For RGB bitmaps the component must be 1 to 8, since
// Component_Level returns -1 for an unknown code and that would index before the array.
Histogram Reference_Histogram(const Bitmap_Object& bitmap, const std::uint8_t* mask,
                              int component) {
  Histogram counts{};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (mask != nullptr && mask[static_cast<std::size_t>(y) * bitmap.Width() + x] == 0) continue;
      const std::uint8_t* p = bitmap.Pixel_Address(x, y);
      ++counts[bitmap.Is_RGB() ? Component_Level(component, p[2], p[1], p[0]) : p[0]];
    }
  }
  return counts;
}

// Pictures of a few hundred rows, so that the counting is shared among threads, and masks of
// every shape: all, none, one pixel, a band across row blocks, scattered pixels.
TEST(StatsMaskedRange, CountsMatchAPixelByPixelReferenceAtEveryThreadCount) {
  constexpr int width = 640, height = 330;
  // One generator feeds the pictures and then the scattered mask, so adding or moving a draw
  // changes all the data after it.
  testing::Noise noise(17);
  const auto next = [&noise] { return noise.Next(); };
  const struct {
    const char* name;
    Picture picture;
  } pictures[] = {
      {"noise", noise.Picture_Of(width, height, true)},
      // Reds either side of hue 0, so the hue range wraps.
      {"reds", Make_Picture(width, height, true, [&](int x, int y) {
         return Bytes_Of(HSV_To_RGB_Bytes((x + y) % 40 < 20 ? 350 + next() % 10 : next() % 12,
                                          150 + next() % 100, 60 + next() % 190));
       })},
      {"grey", noise.Picture_Of(width, height, false)},
  };
  const std::size_t size = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> scattered(size), band(size, 0), one(size, 0);
  for (std::uint8_t& m : scattered) m = next() < 90 ? 0 : next();
  // The band starts inside a row, at row 50 and column 7, and ends with row 199. The single pixel
  // lies at row 165, column 3.
  std::fill(band.begin() + 50 * width + 7, band.begin() + 200 * width, 1);
  one[size / 2 + 3] = 200;
  const struct {
    const char* name;
    std::vector<std::uint8_t> mask;
  } masks[] = {
      {"all", std::vector<std::uint8_t>(size, 255)},
      {"none", std::vector<std::uint8_t>(size, 0)},
      {"one_pixel", one},
      {"band", band},
      {"scattered", scattered},
  };
  testing::Thread_Count_Setting thread_count;
  for (const char* threads : {"1", "3", "8"}) {
    // Must come before the library calls. The reference loops do not depend on it, so a pixel lost
    // or counted twice when the work is shared shows as a difference from them.
    thread_count.Set(threads);
    for (const auto& [picture_name, picture] : pictures) {
      const Bitmap_Object bitmap(picture.Get());
      for (const auto& [mask_name, mask] : masks) {
        SCOPED_TRACE(::testing::Message() << picture_name << " " << mask_name << " threads "
                                          << threads);
        const Masked_Ranges got = Masked_RGB_HSV_Ranges(bitmap, mask);
        const Masked_Ranges want = Reference_Ranges(bitmap, mask);
        EXPECT_EQ(got.pixel_count, want.pixel_count);
        EXPECT_EQ((std::array{got.red, got.green, got.blue, got.hue, got.saturation, got.value}),
                  (std::array{want.red, want.green, want.blue, want.hue, want.saturation,
                              want.value}));
        for (int component = 1; component <= 8; ++component) {
          Histogram counts{};
          std::uint64_t total = 0;
          ASSERT_TRUE(Masked_Component_Histogram(bitmap, mask, component, counts, total));
          EXPECT_EQ(counts, Reference_Histogram(bitmap, mask.data(), component)) << component;
          EXPECT_EQ(total, want.pixel_count);
        }
      }
      Histogram whole{};
      std::uint64_t total = 0;
      ASSERT_TRUE(Component_Histogram(bitmap, 7, whole, total));
      EXPECT_EQ(whole, Reference_Histogram(bitmap, nullptr, 7)) << picture_name;
      EXPECT_EQ(total, size);
    }
  }
}

}  // namespace
}  // namespace pelorix::statistics_test
