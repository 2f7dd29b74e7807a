/*
 * Tests the mappings that send a picture's levels through 256-entry tables: contrast stretching,
 * channel tables with a luminance correction, and saturation and value tables. Stretching is
 * followed along its path, from a histogram through Contrast_Stretch_Ends to Stretch_Table and
 * then to whole pictures. The early tests use small cases whose results can be worked out by hand.
 * Later ones compare the fast picture and brush forms with plain arithmetic written out here, over
 * all byte colours and over noise at two thread counts. The mappings return a new bitmap or null,
 * while the brush form changes its destination in place and returns false when it fails.
 */
#include "imagelib/tone_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix {
namespace {

using testing::Make_Grey;
using testing::Make_Numbered;
using testing::Make_Picture;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

// Builds a histogram from level and count pairs; levels not named stay at 0. A level given twice
// keeps its last count, and levels must lie within the histogram, as nothing checks them.
Histogram Levels(std::initializer_list<std::pair<int, std::uint64_t>> counts) {
  Histogram h{};
  for (const auto& [level, count] : counts) h[static_cast<std::size_t>(level)] = count;
  return h;
}

// One pixel at each level from first to last, both included, so 50 to 200 makes 151 pixels.
Histogram Every_Level_From(int first, int last) {
  Histogram h{};
  for (int i = first; i <= last; ++i) h[static_cast<std::size_t>(i)] = 1;
  return h;
}

// The 64-bit start value makes std::accumulate sum in 64 bits; a plain 0 would make it sum in int.
std::uint64_t Total(const Histogram& h) { return std::accumulate(h.begin(), h.end(), std::uint64_t{0}); }

TEST(ContrastStretch, EndsComeFromTheClippedShareOfTheHistogram) {
  // Ends read low in, high in, low out, high out. The low end is the highest level up to which the
  // running count stays within the clipped share, and the high end mirrors it from the top. With
  // nothing clipped and levels 50 to 200, that gives 49 and 201, one step outside the picture. If
  // level 0 or 255 alone exceeds the share, the end stays there. Negative fractions keep the
  // picture's own first and last level for both input and output.
  const struct {
    const char* name;
    Histogram histogram;
    float low, high;
    Stretch_Ends ends;
  } cases[] = {
      {"levels_50_to_200_unclipped", Every_Level_From(50, 200), 0, 0, {49, 201, 0, 255}},
      {"negative_fractions_keep_the_pictures_ends", Every_Level_From(10, 240), -1, -0.5f,
       {10, 240, 10, 240}},
      {"low_share_reaches_up_to_the_next_level", Levels({{20, 10}, {100, 90}}), 0.1f, 0,
       {99, 101, 0, 255}},
      // 10 x 0.15 is 1.5: a count of 1 is clipped, the second dark pixel is not.
      {"clip_count_truncates", Levels({{5, 1}, {6, 1}, {200, 8}}), 0.15f, 0, {5, 201, 0, 255}},
      {"level_0_alone_exceeds_the_share", Levels({{0, 5}, {9, 5}}), 0, 0, {0, 10, 0, 255}},
      {"level_255_alone_exceeds_the_share", Levels({{3, 5}, {255, 5}}), 0, 0, {2, 255, 0, 255}},
      {"fractions_above_one_clip_everything", Levels({{100, 4}}), 2, 2, {255, 0, 0, 255}},
      {"one_level_with_negative_fractions", Levels({{7, 4}}), -1, -1, {7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pixel count is passed separately from the histogram, because the clipped share is a
    // fraction of it.
    EXPECT_EQ(Contrast_Stretch_Ends(c.histogram, Total(c.histogram), c.low, c.high), c.ends);
  }
}

// The expected outputs follow from (distance from the low end * output span + half the input span)
// / input span, added to the output low end and held to a byte. For 49 to 201 the input span is
// 152: level 50 gives (255 + 76) / 152 = 2, and level 125 gives 19456 / 152 = 128. With the kept
// ends 10 and 240, level 0 gives -2185 / 230, which truncates to -9, so the output is 1; rounding
// down would give 0.
TEST(ContrastStretch, TableRoundsByHalfTheSpanAndTruncatesTowardZero) {
  const struct {
    const char* name;
    Stretch_Ends ends;
    std::vector<std::pair<int, int>> levels;  // input, output
  } cases[] = {
      {"stretch_49_201_to_full_range", {49, 201, 0, 255},
       {{0, 0}, {49, 0}, {50, 2}, {100, 86}, {125, 128}, {200, 253}, {201, 255}, {255, 255}}},
      // Below the kept low end the quotient is negative and truncates toward zero.
      {"kept_ends_10_and_240", {10, 240, 10, 240}, {{0, 1}, {9, 10}, {10, 10}, {128, 128}, {255, 255}}},
      {"full_range_is_the_identity", {0, 255, 0, 255}, {{0, 0}, {1, 1}, {127, 127}, {254, 254}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Tone_Table table = Stretch_Table(c.ends);
    for (const auto& [in, out] : c.levels) EXPECT_EQ(table[static_cast<std::size_t>(in)], out) << in;
  }
}

// Equal ends leave a span of zero to divide by, and crossed ends would make a falling table. Both
// must give each level back unchanged.
TEST(ContrastStretch, EndsThatMeetOrCrossGiveTheIdentity) {
  const struct {
    const char* name;
    Stretch_Ends ends;
  } cases[] = {
      {"one_level", {7, 7, 7, 7}},
      {"one_level_stretched_to_full_range", {120, 120, 0, 255}},
      {"low_end_above_high_end", {199, 51, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Tone_Table table = Stretch_Table(c.ends);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table[static_cast<std::size_t>(i)], i);
  }
}

TEST(ContrastStretch, GreyPictureIsStretchedAndTheSourceKept) {
  // One row with every level from 50 to 200.
  const Picture source = Make_Picture(151, 1, false, [](int x, int) {
    const auto v = static_cast<std::uint8_t>(50 + x);
    return Color_Bytes{v, v, v};
  });
  // Fractions of 0 clip nothing, so the ends are 49 and 201 and the results match the table values
  // worked out for them: 2, 86 and 253.
  const Picture result(Create_Contrast_Optimized_Bitmap(Bitmap_Object(source.Get()), 0, 0));
  ASSERT_TRUE(result);
  EXPECT_EQ(Pixel(result.Get(), 0, 0).red, 2);     // 50
  EXPECT_EQ(Pixel(result.Get(), 50, 0).red, 86);   // 100
  EXPECT_EQ(Pixel(result.Get(), 150, 0).red, 253); // 200
  // The source must still hold its old level, since the stretch makes a new bitmap.
  EXPECT_EQ(Pixel(source.Get(), 0, 0).red, 50);
}

// One table made from the luminances serves all three channels; a table per channel would shift
// the colours. The input span is 52: level 100 gives (255 + 26) / 52 = 5 and level 120 gives (5355
// + 26) / 52 = 103. Levels 20 and 220 of the third pixel lie outside the ends and stop at 0 and
// 255.
TEST(ContrastStretch, RGBChannelsShareTheLuminanceTable) {
  // Luminances 100, 150 and 101: the stretch runs from 99 to 151.
  const Color_Bytes colours[] = {{100, 100, 100}, {150, 150, 150}, {20, 120, 220}};
  const Picture source =
      Make_Picture(3, 1, true, [&](int x, int) { return colours[static_cast<std::size_t>(x)]; });
  const Picture result(Create_Contrast_Optimized_Bitmap(Bitmap_Object(source.Get()), 0, 0));
  ASSERT_TRUE(result);
  EXPECT_EQ(Pixel(result.Get(), 0, 0), (Color_Bytes{5, 5, 5}));
  EXPECT_EQ(Pixel(result.Get(), 1, 0), (Color_Bytes{250, 250, 250}));
  EXPECT_EQ(Pixel(result.Get(), 2, 0), (Color_Bytes{0, 103, 255}));
  EXPECT_EQ(Pixel(source.Get(), 2, 0), colours[2]);
}

TEST(ContrastStretch, PictureIsUnchangedWhenNothingLiesBetweenTheEnds) {
  // In the crossing case 60% of two pixels is 1.2, which truncates to 1. The low end then climbs
  // to 199, just under the bright pixel, and the high end drops to 51, just above the dark one.
  const struct {
    const char* name;
    Picture picture;
    float low, high;
  } cases[] = {
      {"one_level_negative_fractions", Make_Grey(4, 3, 90), -1, -1},
      // Clipping 60% at each end of a two-level picture puts the low end above the high end;
      // a table running downward would invert it.
      {"clips_that_cross", Make_Picture(2, 1, false,
                                        [](int x, int) {
                                          const std::uint8_t v = x == 0 ? 50 : 200;
                                          return Color_Bytes{v, v, v};
                                        }),
       0.6f, 0.6f},
      {"numbered_rgb_clipped_whole", Make_Numbered(4, 3, true), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture result(Create_Contrast_Optimized_Bitmap(Bitmap_Object(c.picture.Get()), c.low, c.high));
    ASSERT_TRUE(result);
    // A new bitmap is still returned, with the source's pixels; having nothing to stretch is not a
    // failure.
    EXPECT_EQ(Pixels(result.Get()), Pixels(c.picture.Get()));
  }
}

TEST(ContrastStretch, OnlyGreyAndRGBBitmapsAreStretched) {
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 2, 1, 1));
  // Takes over the section so that it is released at the end of the test.
  const Picture owned(bilevel.Section());
  EXPECT_EQ(Create_Contrast_Optimized_Bitmap(bilevel, 0, 0), nullptr);
  // An object without a bitmap is refused with null, just as a bilevel one is.
  EXPECT_EQ(Create_Contrast_Optimized_Bitmap(Bitmap_Object(), 0, 0), nullptr);
}

// Fills a table by calling f for each level from 0 to 255. Lambdas without captures convert to the
// plain function pointer it takes.
std::vector<std::int32_t> Table_Of(int (*f)(int)) {
  std::vector<std::int32_t> t(256);
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = f(i);
  return t;
}

const std::vector<std::int32_t> kIdentity = Table_Of([](int i) { return i; });
// Capped at 255, because table entries are cut to their low byte: an uncapped 2 * 128 = 256 would
// come out as 0.
const std::vector<std::int32_t> kDouble = Table_Of([](int i) { return std::min(2 * i, 255); });
const std::vector<std::int32_t> kInvert = Table_Of([](int i) { return 255 - i; });
// Sends every level to 200, so a result shows whether the table was used, whatever level was
// looked up.
const std::vector<std::int32_t> kFlat200 = Table_Of([](int) { return 200; });

// The mode's bits choose which tables apply. The luminance correction then scales each channel by
// table value over luminance, truncating and stopping at 255. In the
// channel_table_before_correction case red becomes 255 - 50 = 205, the luminance is 137, and 205,
// 100 and 150 times 200 / 137 give 299 held to 255, 145 and 218. Where the luminance is 0 there is
// nothing to divide by, and the channels stay as they are, even for (1, 0, 0).
TEST(ToneTableMap, ChannelTablesThenLuminanceCorrection) {
  const std::vector<std::int32_t> none;
  const struct {
    const char* name;
    Color_Bytes in;
    std::int32_t mode;
    // References, so the vectors named in the cases must outlive the array; an empty one stands
    // for a table not supplied.
    const std::vector<std::int32_t>& red;
    const std::vector<std::int32_t>& luminance;
    Color_Bytes out;
  } cases[] = {
      // Luminance 90 becomes 180: every channel doubles, blue stops at 255.
      {"luminance_doubled", {50, 100, 150}, kMap_Luminance, none, kDouble, {100, 200, 255}},
      {"red_table_alone", {50, 100, 150}, kMap_Red, kInvert, none, {205, 100, 150}},
      {"green_and_blue_bits_with_identity_tables", {50, 100, 150}, kMap_Green | kMap_Blue, none,
       none, {50, 100, 150}},
      // The correction reads the luminance of the pixel after its channel tables: (205, 100,
      // 150) has luminance 137, which the flat table sends to 200.
      {"channel_table_before_correction", {50, 100, 150}, kMap_Red | kMap_Luminance, kInvert,
       kFlat200, {255, 145, 218}},
      {"black_keeps_its_channels", {0, 0, 0}, kMap_Luminance, none, kFlat200, {0, 0, 0}},
      {"luminance_zero_keeps_its_channels", {1, 0, 0}, kMap_Luminance, none, kFlat200, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = testing::Make_Plain(2, 2, true, c.in);
    const Picture result(Create_RGB_Luminance_Table_Mapped_Bitmap(
        Bitmap_Object(source.Get()), c.mode, c.red, kIdentity, kIdentity, c.luminance));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixel(result.Get(), 1, 1), c.out);
    EXPECT_EQ(Pixel(source.Get(), 1, 1), c.in);
  }
}

// Mode 0 asks for no table at all and the channel tables are empty, yet the grey level still goes
// through the luminance table: 255 - 60 = 195.
TEST(ToneTableMap, GreyBitmapsUseTheLuminanceTableWhateverTheMode) {
  const Picture source = Make_Grey(3, 2, 60);
  const Picture result(Create_RGB_Luminance_Table_Mapped_Bitmap(Bitmap_Object(source.Get()), 0,
                                                                {}, {}, {}, kInvert));
  ASSERT_TRUE(result);
  EXPECT_EQ(Pixel(result.Get(), 2, 1).red, 195);
}

// Entries are 32 bits wide but only their low byte counts. Clamping would give 255 here.
TEST(ToneTableMap, EntriesAreTakenAsBytes) {
  std::vector<std::int32_t> wide(256, 0x1234);  // low byte 0x34
  const Picture source = Make_Grey(1, 1, 9);
  const Picture result(
      Create_RGB_Luminance_Table_Mapped_Bitmap(Bitmap_Object(source.Get()), 0, {}, {}, {}, wide));
  ASSERT_TRUE(result);
  EXPECT_EQ(Pixel(result.Get(), 0, 0).red, 0x34);
}

// A table is checked only when it will be used, and it must then have all 256 entries; 255 are
// refused. For grey pictures that is the luminance table, even if the mode names red alone.
TEST(ToneTableMap, TheTablesAModeNeedsMustBeThere) {
  const Picture rgb = testing::Make_Plain(2, 1, true, {1, 2, 3});
  const Picture grey = Make_Grey(2, 1, 4);
  const std::vector<std::int32_t> short_table(255, 0);
  const struct {
    const char* name;
    const Picture& picture;
    std::int32_t mode;
    // Spans let a case give a whole table, a short one or none with {}. They own nothing, so
    // short_table has to live as long as the cases.
    std::span<const std::int32_t> red, luminance;
    bool made;
  } cases[] = {
      {"red_needed_and_missing", rgb, kMap_Red, {}, kIdentity, false},
      {"red_needed_and_short", rgb, kMap_Red, short_table, kIdentity, false},
      {"luminance_needed_and_missing", rgb, kMap_Luminance, kIdentity, {}, false},
      {"unused_tables_may_be_missing", rgb, kMap_Red, kIdentity, {}, true},
      {"grey_needs_the_luminance_table", grey, kMap_Red, kIdentity, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Green and blue are left empty in all the cases, which is allowed because no mode here asks
    // for them.
    const Picture result(Create_RGB_Luminance_Table_Mapped_Bitmap(
        Bitmap_Object(c.picture.Get()), c.mode, c.red, {}, {}, c.luminance));
    EXPECT_EQ(static_cast<bool>(result), c.made);
  }
}

// Pins hand-worked colours. The green sector case has a spread of 255, so its hue is (127 + 128 *
// 60) / 255 = 30, plus 120 for the sector. The blue one gives (127 + 600) / 255 = 2, plus 240. A
// colourless pixel has hue 359, not 0, which matters once a table gives it saturation.
TEST(HSVTableMap, TheTableMappingsOwnHueAndSaturation) {
  const struct {
    const char* name;
    int r, g, b;
    Table_HSV hsv;
  } cases[] = {
      {"black_is_colourless_at_359", 0, 0, 0, {359, 0, 0}},
      {"grey_is_colourless_at_359", 128, 128, 128, {359, 0, 128}},
      {"pure_red", 255, 0, 0, {0, 255, 255}},
      // Saturation rounds by half the value: 127.75 becomes 128 here.
      {"saturation_rounds_up_by_half_the_value", 200, 100, 100, {0, 128, 200}},
      {"green_sector", 0, 255, 128, {150, 255, 255}},
      // (127 - 600) / 255 truncates to -1, one degree below red.
      {"red_hue_below_zero_wraps", 255, 0, 10, {359, 255, 255}},
      {"blue_sector", 10, 0, 255, {242, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Table_Map_HSV(c.r, c.g, c.b), c.hsv);
  }
}

// The table mapping's HSV as its divisions define it.
Table_HSV Divided_Table_HSV(int red, int green, int blue) {
  // The largest channel is the value and the spread between largest and smallest drives the rest.
  // Integer divisions with half the divisor added make up the definition, so their order and
  // truncation must stay as they are.
  const int v = std::max({red, green, blue});
  const int diff = v - std::min({red, green, blue});
  // Black has value 0 and is caught before the division.
  const int s = v == 0 ? 0 : (diff * 255 + v / 2) / v;
  // Also guards the hue divisions below. Any spread of 1 or more gives a saturation of at least 1,
  // so saturation is 0 exactly when diff is 0.
  if (s == 0) return Table_HSV{359, 0, v};
  // Red is tested first and green second, so ties go to the earlier channel: (255, 255, 0) is
  // handled in the red sector and gets hue (127 + 15300) / 255 = 60.
  int h = red == v     ? (diff / 2 + (green - blue) * 60) / diff
          : green == v ? (diff / 2 + (blue - red) * 60) / diff + 120
                       : (diff / 2 + (red - green) * 60) / diff + 240;
  // Red with more blue than green gives a negative hue: -1 for (255, 0, 10), which wraps to 359.
  if (h < 0) h += 360;
  if (h == 360) h = 0;
  return Table_HSV{h, s, v};
}

// The mapping multiplies where its definition divides and picks the sector without
// branching: each of the 16.7 million byte colours must come out as the definition makes it,
// in the whole-picture form and in the brush form at full, partial and no effect.
TEST(HSVTableMap, EveryByteColourMapsAsTheDivisionsDefineIt) {
  // Compares the HSV conversion alone first, so an error there can be told from one in the table
  // lookup or the way back to RGB.
  const testing::Disagreeing_Colours hsv_wrong = testing::Colours_Disagreeing(
      [](int red, int green, int blue) {
        return Table_Map_HSV(red, green, blue) == Divided_Table_HSV(red, green, blue);
      });
  EXPECT_EQ(hsv_wrong.count, 0) << hsv_wrong.first;

  // Tables that move every level somewhere else, saturation 0 included, so each part of the
  // HSV shows in the result.
  std::vector<std::int32_t> saturation(256), value(256);
  for (int i = 0; i < 256; ++i) {
    // Since 7 and 256 share no factor, no two saturations get the same entry, and a saturation off
    // by one shows. Level 0 becomes 3, so greys pick up colour and their hue of 359 matters.
    saturation[static_cast<std::size_t>(i)] = (i * 7 + 3) % 256;
    // Falls from 255 to 128, so even black turns bright and its hue and saturation become visible.
    value[static_cast<std::size_t>(i)] = 255 - i / 2;
  }
  // The expected colour of one pixel at full effect: the definition's HSV, both table lookups,
  // then the library's own conversion back to RGB.
  const auto mapped = [&](Color_Bytes c) {
    const Table_HSV hsv = Divided_Table_HSV(c.red, c.green, c.blue);
    const RGB_Value rgb = HSV_To_RGB_Bytes(hsv.hue, saturation[static_cast<std::size_t>(hsv.saturation)],
                                           value[static_cast<std::size_t>(hsv.value)]);
    return Color_Bytes{static_cast<std::uint8_t>(rgb.red), static_cast<std::uint8_t>(rgb.green),
                       static_cast<std::uint8_t>(rgb.blue)};
  };
  const Picture colours = testing::Make_Every_Colour();
  const Picture whole(
      Create_HSV_Table_Mapped_Bitmap(Bitmap_Object(colours.Get()), saturation, value));
  ASSERT_TRUE(whole);
  // Holds the same colours in the opposite order, so a pixel left alone can be told from one given
  // its source colour.
  const Picture brushed = testing::Make_Every_Colour(true);
  constexpr int side = testing::kEvery_Colour_Side;
  // Full effect, two partial ones, the smallest non-zero one and none, repeated over the picture
  // so that neighbouring pixels take different paths.
  constexpr std::uint16_t kEffects[] = {65535, 65535, 40000, 1, 0, 65535, 32768};
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(side) * side);
  for (std::size_t i = 0; i < effect.size(); ++i) effect[i] = kEffects[i % std::size(kEffects)];
  Bitmap_Object to(brushed.Get());
  // The rectangle is centred on the picture and as large as it, so the brush covers all of it.
  ASSERT_TRUE(HSV_Table_Map_Bitmap_Patch(Bitmap_Object(colours.Get()), to, side / 2, side / 2,
                                         side, side, effect, saturation, value));
  const Bitmap_Object whole_bitmap(whole.Get());
  int wrong = 0;
  for (int y = 0; y < side; ++y) {
    const std::uint8_t* whole_row = whole_bitmap.Pixel_Address(0, y);
    const std::uint8_t* brushed_row = to.Pixel_Address(0, y);
    for (int x = 0; x < side; ++x) {
      // Pixels are stored as blue, green, red, hence the reversed indexes.
      const auto at = [x](const std::uint8_t* row) {
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        return Color_Bytes{p[2], p[1], p[0]};
      };
      const Color_Bytes source = testing::Every_Colour_At(x, y);
      const Color_Bytes full = mapped(source);
      const std::uint32_t e = effect[static_cast<std::size_t>(y) * side + x];
      // The brush mixes the mapped colour with the source, not with the destination: mapped 200
      // over source 100 at 32768 gives 9830300 / 65535 = 150. An effect of 0 does not write at
      // all, so the destination keeps its old pixel. The largest sum, 255 * 65535, fits in 32
      // bits.
      const auto blend = [&](std::uint8_t p, std::uint8_t s, std::uint8_t under) {
        return e == 0 ? under : static_cast<std::uint8_t>((p * e + s * (65535 - e)) / 65535);
      };
      // What the destination held before the brush, worked out because the brush has since written
      // over it.
      const Color_Bytes under = testing::Every_Colour_At(side - 1 - x, side - 1 - y);
      const Color_Bytes expected{blend(full.red, source.red, under.red),
                                 blend(full.green, source.green, under.green),
                                 blend(full.blue, source.blue, under.blue)};
      if (at(whole_row) == full && at(brushed_row) == expected) continue;
      // Reports the first five places only, as a broken mapping could otherwise print millions of
      // lines; the final check gives the full count.
      if (++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// For (200, 100, 50) the hue is 20 and the saturation 191. The inverting table turns value 200
// into 55 and leaves those two alone, so the other channels shrink in proportion to 28 and 14.
// Saturation 0 makes all three channels equal to the value.
TEST(HSVTableMap, PixelsGoThroughTheSaturationAndValueTables) {
  const std::vector<std::int32_t> zero(256, 0);
  const std::vector<std::int32_t> full(256, 255);
  const struct {
    const char* name;
    Color_Bytes in;
    const std::vector<std::int32_t>& saturation;
    const std::vector<std::int32_t>& value;
    Color_Bytes out;
  } cases[] = {
      {"identity_keeps_grey", {77, 77, 77}, kIdentity, kIdentity, {77, 77, 77}},
      {"identity_keeps_pure_red", {255, 0, 0}, kIdentity, kIdentity, {255, 0, 0}},
      {"identity_on_a_mixed_colour", {200, 100, 50}, kIdentity, kIdentity, {200, 100, 50}},
      {"saturation_zero_gives_grey_of_the_value", {200, 100, 50}, zero, kIdentity, {200, 200, 200}},
      {"value_table_scales_the_brightest_channel", {200, 100, 50}, kIdentity, kInvert, {55, 28, 14}},
      // A grey pixel given full saturation takes the colourless hue 359.
      {"saturated_grey_takes_hue_359", {128, 128, 128}, full, kIdentity, {128, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = testing::Make_Plain(1, 1, true, c.in);
    const Picture result(
        Create_HSV_Table_Mapped_Bitmap(Bitmap_Object(source.Get()), c.saturation, c.value));
    ASSERT_TRUE(result);
    EXPECT_EQ(Pixel(result.Get(), 0, 0), c.out);
  }
}

TEST(HSVTableMap, GreyBitmapsUseTheValueTable) {
  const Picture source = Make_Grey(2, 2, 10);
  // Grey pictures have no saturation to map, so that table may be missing. The value table may
  // not, as the null result below shows.
  const Picture result(Create_HSV_Table_Mapped_Bitmap(Bitmap_Object(source.Get()), {}, kInvert));
  ASSERT_TRUE(result);
  EXPECT_EQ(Pixel(result.Get(), 1, 1).red, 245);
  EXPECT_EQ(Create_HSV_Table_Mapped_Bitmap(Bitmap_Object(source.Get()), kIdentity, {}), nullptr);
}

TEST(HSVTableMap, PatchFormChangesOnlyTheRectangleByTheEffect) {
  const std::vector<std::int32_t> zero(256, 0);
  const Picture source = testing::Make_Plain(5, 5, true, {200, 100, 50});
  const Picture destination = testing::Make_Plain(5, 5, true, {200, 100, 50});
  // Shared by all the cases and not reset between them, so each dab lands on what the one before
  // it left.
  Bitmap_Object to(destination.Get());
  // The order matters: half effect comes after full effect, when the green inside is already 200.
  // Blending with the source's 100 gives 150, where blending with the destination would leave 200.
  const struct {
    const char* name;
    std::uint16_t effect;
    Color_Bytes inside;
  } cases[] = {
      {"no_effect", 0, {200, 100, 50}},
      {"full_effect", 65535, {200, 200, 200}},
      // Each dab blends with the source, not with what earlier dabs left.
      {"half_effect", 32768, {200, 150, 125}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint16_t> effect(25, c.effect);
    // A 3 x 3 rectangle centred on (2, 2) covers columns and rows 1 to 3. The checks take two of
    // its opposite corners and two pixels just outside.
    ASSERT_TRUE(HSV_Table_Map_Bitmap_Patch(Bitmap_Object(source.Get()), to, 2, 2, 3, 3, effect,
                                           zero, kIdentity));
    EXPECT_EQ(Pixel(destination.Get(), 1, 1), c.inside);
    EXPECT_EQ(Pixel(destination.Get(), 3, 3), c.inside);
    EXPECT_EQ(Pixel(destination.Get(), 0, 0), (Color_Bytes{200, 100, 50}));
    EXPECT_EQ(Pixel(destination.Get(), 4, 2), (Color_Bytes{200, 100, 50}));
  }
  // A table the mapping needs that is missing fails the dab.
  const std::vector<std::uint16_t> effect(25, 65535);
  EXPECT_FALSE(HSV_Table_Map_Bitmap_Patch(Bitmap_Object(source.Get()), to, 2, 2, 3, 3, effect, {},
                                          kIdentity));
}

// The whole-picture mappings copy and map each row in one pass. On noise pictures large enough
// for the threads to share (grey and RGB, an odd width so that rows carry padding) every pixel
// is what mapping a copy of the picture pixel by pixel gives, at one thread and at all of them:
// the stretch through the table of the picture's own luminance histogram, the channel tables
// with the luminance correction, and the HSV tables as their brush form paints at full effect.
TEST(ToneTableMap, WholePicturesMapAsTheirPixelsOneByOneAtEveryThreadCount) {
  testing::Noise noise(127);
  // Entries are used as the generator gives them, so the expected values below keep only the low
  // byte, as the mapping does.
  const auto noise_table = [&noise] {
    std::vector<std::int32_t> table(256);
    for (std::int32_t& entry : table) entry = noise.Next();
    return table;
  };
  const std::vector<std::int32_t> red = noise_table(), green = noise_table(), blue = noise_table(),
                                  luminance = noise_table();
  testing::Thread_Count_Setting threads;
  // One thread and eight must give the same pixels, which fails if the work is split wrongly
  // between rows.
  for (const char* count : {"1", "8"}) {
    threads.Set(count);
    for (const bool rgb : {false, true}) {
      SCOPED_TRACE(std::string(count) + (rgb ? " threads, RGB" : " threads, grey"));
      // 1001 RGB pixels take 3003 bytes, which is not a multiple of four, so code that treats the
      // rows as one unbroken run of pixels goes wrong here.
      const Picture source = noise.Picture_Of(1001, 301, rgb);
      const Bitmap_Object from(source.Get());
      Histogram histogram{};
      std::uint64_t pixels = 0;
      ASSERT_TRUE(Component_Histogram(from, 8, histogram, pixels));
      // Rebuilds the stretch from its parts with the fractions given to the whole-picture call. Of
      // 301301 pixels, 1% clips 3013 at the dark end and 2% clips 6026 at the bright end.
      const Tone_Table stretch =
          Stretch_Table(Contrast_Stretch_Ends(histogram, pixels, 0.01f, 0.02f));
      const Picture stretched(Create_Contrast_Optimized_Bitmap(from, 0.01f, 0.02f));
      const Picture mapped(Create_RGB_Luminance_Table_Mapped_Bitmap(
          from, kMap_Red | kMap_Green | kMap_Blue | kMap_Luminance, red, green, blue, luminance));
      // The green and blue noise tables serve here as the saturation and value tables; the brush
      // call below must pass them in the same order.
      const Picture hsv(Create_HSV_Table_Mapped_Bitmap(from, green, blue));
      ASSERT_TRUE(stretched && mapped && hsv);

      const Picture painted(Copy_Bitmap(from));
      Bitmap_Object to(painted.Get());
      const std::vector<std::uint16_t> full(1001 * 301, 65535);
      // Centred on (500, 150), a rectangle of 1001 x 301 reaches from 0 to 1000 and from 0 to 300,
      // which is the whole picture.
      ASSERT_TRUE(HSV_Table_Map_Bitmap_Patch(from, to, 500, 150, 1001, 301, full, green, blue));
      EXPECT_EQ(Pixels(hsv.Get()), Pixels(painted.Get()));

      std::vector<Color_Bytes> expected_stretch, expected_mapped;
      for (const Color_Bytes& c : Pixels(source.Get())) {
        const auto at = [](const std::vector<std::int32_t>& table, int level) {
          return table[static_cast<std::size_t>(level)] & 0xFF;
        };
        expected_stretch.push_back({stretch[c.red], stretch[c.green], stretch[c.blue]});
        // Grey pixels skip the channel tables and take the luminance table directly, although the
        // mode names all four.
        if (!rgb) {
          const auto v = static_cast<std::uint8_t>(at(luminance, c.red));
          expected_mapped.push_back({v, v, v});
          continue;
        }
        int r = at(red, c.red), g = at(green, c.green), b = at(blue, c.blue);
        // The luminance is that of the channels after their tables, and 0 skips the correction
        // because it is the divisor.
        if (const int y = Luminance(r, g, b); y != 0) {
          const int t = at(luminance, y);
          // Multiplying before dividing keeps the precision: 100 * 200 / 137 is 145, while 200 /
          // 137 taken first would be 1. The cap stops bright channels from wrapping in the byte
          // cast.
          r = std::min(r * t / y, 255);
          g = std::min(g * t / y, 255);
          b = std::min(b * t / y, 255);
        }
        expected_mapped.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b)});
      }
      EXPECT_EQ(Pixels(stretched.Get()), expected_stretch);
      EXPECT_EQ(Pixels(mapped.Get()), expected_mapped);
    }
  }
}

}  // namespace
}  // namespace pelorix
