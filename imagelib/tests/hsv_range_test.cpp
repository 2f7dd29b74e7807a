/*
 * Band_Of, Scale_Pixel and Compress_Pixel are tested first on single pixels, against results
 * worked out by hand. The functions that build whole bitmaps are then tested on noise pictures:
 * through a weight mask, with settings that must change nothing, and with arguments they must
 * refuse. Last, the patch functions run on a rectangle and are compared with the whole-bitmap
 * result, which serves as their reference. Ranges carry four limits per component, and a pixel's
 * place between blend limit and core limit sets how strongly an operation acts on it.
 */
#include "imagelib/hsv_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/small_pictures.h"
#include "platform/core/handles.h"

namespace pelorix::hsv_range_test {
namespace {

using testing::Make_Grey;
using testing::Make_Picture;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

// Hue blend 340 to 20 around a core of 350 to 10; saturation and value everywhere.
HSV_Ranges Through_Red() {
  // The minimum lies above the maximum, so the range runs upwards through 359 and 0. Hues 355 and
  // 10 are in the core, and 345 is halfway up the lower band.
  HSV_Ranges r;
  r.hue_blend_minimum = 340;
  r.hue_minimum = 350;
  r.hue_maximum = 10;
  r.hue_blend_maximum = 20;
  return r;
}

// Every hue; saturation core 100 to 200 within 50 to 250, value core 60 to 160 within 40 to 220.
HSV_Ranges Saturation_And_Value_Bands() {
  // The two value bands have different widths, 60 - 40 = 20 below and 220 - 160 = 60 above, so an
  // expected width shows which of them was used. Both saturation bands are 50 wide.
  HSV_Ranges r;
  r.saturation_blend_minimum = 50;
  r.saturation_minimum = 100;
  r.saturation_maximum = 200;
  r.saturation_blend_maximum = 250;
  r.value_blend_minimum = 40;
  r.value_minimum = 60;
  r.value_maximum = 160;
  r.value_blend_maximum = 220;
  return r;
}

// At full saturation and value one degree of hue moves a channel by about 255 / 60 = 4.25 levels,
// so neighbouring hues stay distinct as bytes and an error of one degree shows up in a comparison.
RGB_Value Hue(int hue) { return HSV_To_RGB_Bytes(hue, 255, 255); }

// The lambda captures the by-value parameter by reference, so the generator's state runs on from
// pixel to pixel while the caller's seed stays as it was. Equal sizes and seeds therefore give
// equal pictures, which keeps failures repeatable.
Picture Make_Noise(int width, int height, std::uint32_t seed) {
  return Make_Picture(width, height, true, [&seed](int, int) {
    const auto next = [&seed] {
      // Unsigned arithmetic wraps at 32 bits by definition. The top byte is taken because the low
      // bits of such a generator repeat after short periods.
      seed = seed * 1664525u + 1013904223u;
      return static_cast<std::uint8_t>(seed >> 24);
    };
    // Red and green are drawn in statements of their own and blue last, which fixes the order of
    // the three draws.
    const std::uint8_t r = next();
    const std::uint8_t g = next();
    return Color_Bytes{r, g, next()};
  });
}

// A channel outside 0 to 255 would wrap in the casts. The callers here pass results of
// HSV_To_RGB_Bytes.
Color_Bytes Bytes_Of(const RGB_Value& v) {
  return Color_Bytes{static_cast<std::uint8_t>(v.red), static_cast<std::uint8_t>(v.green),
                     static_cast<std::uint8_t>(v.blue)};
}

// ---------------------------------------------------------------------------------------------

TEST(HsvRangeBands, PixelsFindTheirBandInHueThenSaturationThenValue) {
  // An ordinary range that does not cross 0, with hue bands 20 wide on both sides: 100 to 120 and
  // 180 to 200.
  HSV_Ranges plain;
  plain.hue_blend_minimum = 100;
  plain.hue_minimum = 120;
  plain.hue_maximum = 180;
  plain.hue_blend_maximum = 200;
  // Here the core, 90 to 210, reaches past the blend limits of 100 and 200, which would make the
  // band widths negative. Hue 100 must count as core, not as the start of a band.
  HSV_Ranges wide_core = plain;
  wide_core.hue_minimum = 90;
  wide_core.hue_maximum = 210;
  // Blend limit and core limit are both 50, so a pixel of saturation 50 sits on both. It must come
  // out as core, since a position of 0 in a width of 0 has no meaningful weight.
  HSV_Ranges flush = Saturation_And_Value_Bands();
  flush.saturation_minimum = 50;  // a lower band of width 0

  const Band_Position core{};
  // The first number is the distance inwards from the blend limit, the second the width of the
  // band. Hue 345 gives 345 - 340 = 5 of 350 - 340 = 10; on the upper side hue 15 gives 20 - 15 =
  // 5 of 10.
  const auto band = [](std::int64_t d, std::int64_t w) { return Band_Position{false, d, w}; };
  // A pixel exactly on a blend limit is still inside, with weight 0: hue 20 gives 0 of 10, while
  // 30 gives no position at all. Saturation 225 is 250 - 225 = 25 into 50, and value 190 is 220 -
  // 190 = 30 into 60. The pixel with saturation 75 and value 50 lies in two bands at once; the
  // saturation position, 25 of 50, is reported and the weights are not combined.
  const struct {
    const char* name;
    HSV_Ranges ranges;
    HSV_Value pixel;
    std::optional<Band_Position> expected;
  } cases[] = {
      {"inside_a_core_through_red", Through_Red(), {355, 200, 200}, core},
      {"core_limit_above_0", Through_Red(), {10, 200, 200}, core},
      {"lower_hue_band_halfway", Through_Red(), {345, 200, 200}, band(5, 10)},
      {"upper_hue_band_halfway", Through_Red(), {15, 200, 200}, band(5, 10)},
      {"hue_blend_limit_itself", Through_Red(), {20, 200, 200}, band(0, 10)},
      {"hue_past_the_blend_limit", Through_Red(), {30, 200, 200}, std::nullopt},
      {"hue_below_the_blend_limit", Through_Red(), {339, 200, 200}, std::nullopt},
      {"plain_range_lower_band", plain, {110, 9, 9}, band(10, 20)},
      {"plain_range_upper_band", plain, {190, 9, 9}, band(10, 20)},
      {"plain_range_outside", plain, {201, 9, 9}, std::nullopt},
      {"core_wider_than_its_blend_range", wide_core, {100, 9, 9}, core},
      {"upper_saturation_band", Saturation_And_Value_Bands(), {0, 225, 100}, band(25, 50)},
      {"lower_saturation_band", Saturation_And_Value_Bands(), {0, 75, 100}, band(25, 50)},
      {"upper_value_band", Saturation_And_Value_Bands(), {0, 150, 190}, band(30, 60)},
      {"lower_value_band", Saturation_And_Value_Bands(), {0, 150, 50}, band(10, 20)},
      {"saturation_decides_before_value", Saturation_And_Value_Bands(), {0, 75, 50}, band(25, 50)},
      {"saturation_outside", Saturation_And_Value_Bands(), {0, 251, 100}, std::nullopt},
      {"value_outside", Saturation_And_Value_Bands(), {0, 150, 39}, std::nullopt},
      {"band_of_width_0_never_holds", flush, {0, 50, 100}, core},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Band_Of(c.ranges, c.pixel), c.expected);
  }
  // The weight is distance over width, 5 / 10 here, and a core position has weight 1.
  EXPECT_DOUBLE_EQ(band(5, 10).Weight(), 0.5);
  EXPECT_DOUBLE_EQ(core.Weight(), 1.0);
}

// Taken as given, the lower saturation band runs from the smallest to the largest int, a width of
// 4294967295 that a 32-bit int cannot hold. Saturation 100 then lies about halfway in, so an
// overflow in either the distance or the width would spoil the weight.
TEST(HsvRangeBands, LimitsFarOutsideTheirRangeDoNotOverflow) {
  HSV_Ranges r;
  r.saturation_blend_minimum = std::numeric_limits<int>::min();
  // The core minimum is above the core maximum, so saturation 100 cannot fall in the core and has
  // to be placed in a band.
  r.saturation_minimum = std::numeric_limits<int>::max();
  r.saturation_maximum = std::numeric_limits<int>::min();
  r.saturation_blend_maximum = std::numeric_limits<int>::max();
  r.hue_blend_minimum = std::numeric_limits<int>::min();
  r.hue_blend_maximum = std::numeric_limits<int>::max();
  const std::optional<Band_Position> b = Band_Of(r, HSV_Value{0, 100, 100});
  // The position is dereferenced below, so the test must stop here if there is none.
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->core);
  EXPECT_GT(b->Weight(), 0.0);
  EXPECT_LT(b->Weight(), 1.0);
}

// ---------------------------------------------------------------------------------------------

TEST(HsvScale, EachPixelFollowsTheScalingRules) {
  // The pixel is 201 - 191 = 10 into a band of 20, so its weight is 0.5 and the value scale of 1
  // acts like one of 0.5.
  HSV_Ranges saturation_band;  // (200, 100, 50) has saturation 191: halfway into 181 to 201
  saturation_band.saturation_maximum = 181;
  saturation_band.saturation_blend_maximum = 201;
  // Default ranges put the pixel in the core, which leaves the mask as the one thing that can
  // weaken the effect.
  const HSV_Ranges everything;
  // A positive value scale moves each channel towards the pixel's largest one, a negative scale
  // towards the smallest. At 0.5, green goes from 100 to 100 + 0.5 x 100 = 150 and blue from 50 to
  // 50 + 0.5 x 150 = 125. A mask of 51 weighs 51 / 255 = 0.2, giving 120 and 80. A hue offset of
  // 30 under mask 128 shifts by about 15 degrees. In a band, 7 x 5 / 10 is cut to 3, so 345
  // becomes 348. Saturation 99 scaled by 0.5 up or down gives 148.5 and 49.5, which round to 149
  // and 50.
  const struct {
    const char* name;
    HSV_Ranges ranges;
    HSV_Scaling scaling;
    int mask;
    RGB_Value pixel;
    RGB_Value expected;
  } cases[] = {
      {"value_up_to_the_largest", everything, {0, 0.0f, 1.0f}, 255, {200, 100, 50}, {200, 200, 200}},
      {"value_down_to_the_smallest", everything, {0, 0.0f, -1.0f}, 255, {200, 100, 50}, {50, 50, 50}},
      {"value_halfway", everything, {0, 0.0f, 0.5f}, 255, {200, 100, 50}, {200, 150, 125}},
      {"value_under_a_mask_of_51", everything, {0, 0.0f, 1.0f}, 51, {200, 100, 50}, {200, 120, 80}},
      {"value_in_a_saturation_band", saturation_band, {0, 0.0f, 1.0f}, 255, {200, 100, 50},
       {200, 150, 125}},
      {"hue_offset_wraps_past_359", everything, {30, 0.0f, 0.0f}, 255, Hue(340), Hue(10)},
      {"negative_offset_rounds_toward_zero", everything, {-30, 0.0f, 0.0f}, 255, Hue(20), Hue(351)},
      {"hue_offset_under_a_mask_of_128", everything, {30, 0.0f, 0.0f}, 128, Hue(340), Hue(355)},
      // Band distance 5 of width 10: the shift is offset x 5 / 10 in whole numbers.
      {"hue_shift_in_a_band", Through_Red(), {30, 0.0f, 0.0f}, 255, Hue(345), Hue(0)},
      {"hue_shift_in_a_band_truncates", Through_Red(), {7, 0.0f, 0.0f}, 255, Hue(345), Hue(348)},
      {"outside_the_ranges_untouched", Through_Red(), {30, 1.0f, 1.0f}, 255, Hue(30), Hue(30)},
      {"mask_weight_0_untouched", everything, {30, 1.0f, 1.0f}, 0, {200, 100, 50}, {200, 100, 50}},
      // (122, 174, 200) is hue 200, saturation 99, value 200.
      {"saturation_grows", everything, {0, 0.5f, 0.0f}, 255, {122, 174, 200},
       HSV_To_RGB_Bytes(200, 149, 200)},
      {"saturation_shrinks", everything, {0, -0.5f, 0.0f}, 255, {122, 174, 200},
       HSV_To_RGB_Bytes(200, 50, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scale_Pixel(c.pixel, c.ranges, c.scaling, c.mask), c.expected);
  }
}

TEST(HsvScale, WholePictureFollowsTheWeightMask) {
  const Picture picture = Make_Noise(12, 9, 5);
  // A null mask selects the whole picture fully. The twelve limits come as hue, saturation and
  // value, each in the order blend minimum, minimum, maximum, blend maximum, followed by the hue
  // offset and the saturation and value scales.
  const Picture plain(Create_HSV_Scaled_Masked_Bitmap_CPP(picture.Get(), nullptr, 0, 0, 359, 359,
                                                          0, 0, 255, 255, 0, 0, 255, 255, 40,
                                                          0.3f, -0.4f));
  ASSERT_TRUE(plain);
  // Left half selected fully, right half not at all.
  std::vector<std::uint8_t> mask(12 * 9, 0);
  // The mask holds one byte per pixel, row after row with no padding, so pixel (x, y) is at y * 12
  // + x.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 6; ++x) mask[y * 12 + x] = 255;
  const Picture masked(Create_HSV_Scaled_Masked_Bitmap_CPP(picture.Get(), mask.data(), 0, 0, 359,
                                                           359, 0, 0, 255, 255, 0, 0, 255, 255, 40,
                                                           0.3f, -0.4f));
  ASSERT_TRUE(masked);
  // Counts the pixels that the unmasked scaling changed, out of 108. Had the scaling done nothing,
  // both halves would match their expectations and the loop would prove nothing.
  int changed = 0;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const Color_Bytes expected = x < 6 ? Pixel(plain.Get(), x, y) : Pixel(picture.Get(), x, y);
      EXPECT_EQ(Pixel(masked.Get(), x, y), expected) << x << "," << y;
      changed += Pixel(plain.Get(), x, y) != Pixel(picture.Get(), x, y);
    }
  }
  EXPECT_GT(changed, 50);
}

TEST(HsvScale, NothingToScaleGivesAnExactCopy) {
  const Picture picture = Make_Noise(15, 11, 9);
  // With an offset and scales of 0 the bytes must come back exactly, so not even the rounding of a
  // trip through HSV is allowed. The result must still be a bitmap of its own, not the source
  // handle.
  const Picture copy(Create_HSV_Scaled_Masked_Bitmap_CPP(picture.Get(), nullptr, 0, 0, 359, 359, 0,
                                                         0, 255, 255, 0, 0, 255, 255, 0, 0.0f,
                                                         0.0f));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), picture.Get());
  EXPECT_EQ(Pixels(copy.Get()), Pixels(picture.Get()));

  // The settings here would change pixels, but a mask of zeros selects none, and the result must
  // again match byte for byte.
  const std::vector<std::uint8_t> zeros(15 * 11, 0);
  const Picture unmasked(Create_HSV_Scaled_Masked_Bitmap_CPP(picture.Get(), zeros.data(), 0, 0,
                                                             359, 359, 0, 0, 255, 255, 0, 0, 255,
                                                             255, 90, 1.0f, 1.0f));
  ASSERT_TRUE(unmasked);
  EXPECT_EQ(Pixels(unmasked.Get()), Pixels(picture.Get()));
}

TEST(HsvScale, RefusedArgumentsMakeNothing) {
  const Picture picture = Make_Noise(4, 4, 1);
  const Picture grey = Make_Grey(4, 4, 100);
  // Taken once the two source pictures exist, so they are part of the count. Each bitmap made in
  // the loop is released when its Picture goes out of scope, and the count must be back at this
  // number at the end, for accepted and refused calls alike.
  const std::size_t live = platform::live_objects(platform::ObjectKind::Bitmap);
  // Offsets are accepted from -359 to 359 and scales from -1 to 1, ends included. Not-a-number
  // needs its own case because each ordering comparison with it is false, so a test for "too small
  // or too large" alone would let it through.
  const struct {
    const char* name;
    bool grey;
    int offset;
    float saturation, value;
    bool made;
  } cases[] = {
      {"limits_accepted", false, -359, -1.0f, 1.0f, true},
      {"other_limits_accepted", false, 359, 1.0f, -1.0f, true},
      {"grey_picture", true, 0, 0.5f, 0.5f, false},
      {"offset_360", false, 360, 0.0f, 0.0f, false},
      {"offset_minus_360", false, -360, 0.0f, 0.0f, false},
      {"saturation_scale_above_1", false, 0, 1.01f, 0.0f, false},
      {"value_scale_below_minus_1", false, 0, 0.0f, -1.5f, false},
      {"scale_not_a_number", false, 0, std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture made(Create_HSV_Scaled_Masked_Bitmap_CPP(
        c.grey ? grey.Get() : picture.Get(), nullptr, 0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255,
        255, c.offset, c.saturation, c.value));
    EXPECT_EQ(static_cast<bool>(made), c.made);
  }
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Bitmap), live);
}

// ---------------------------------------------------------------------------------------------

TEST(RangeCompress, ComponentsAreDrawnTowardsTheirCentres) {
  // As in the scaling test, the weight is (201 - 191) / 20 = 0.5.
  HSV_Ranges saturation_band;  // (200, 100, 50) has saturation 191: halfway into 181 to 201
  saturation_band.saturation_maximum = 181;
  saturation_band.saturation_blend_maximum = 201;
  const HSV_Ranges everything;
  // A compression lists centre and scale for hue, saturation and value in turn. Each component
  // keeps scale times its distance from the centre: saturation 255 around 100 at 0.5 gives 100 +
  // 77.5, rounded to 178. In the band, a scale of 0 becomes a factor of 1 - 0.5 = 0.5, so 191
  // around 91 gives 141; under mask 51 the factor is 0.8 and the result 171. Hue 350 is 10 below a
  // centre of 0, so halfway is 355, where the long way round would give 175.
  const struct {
    const char* name;
    HSV_Ranges ranges;
    Range_Compression compression;
    int mask;
    RGB_Value pixel;
    RGB_Value expected;
  } cases[] = {
      // Hue 20, saturation 255, value 255.
      {"halfway_to_the_hue_and_saturation_centres_all_the_way_to_the_value_centre", everything,
       {0, 0.5f, 100, 0.5f, 200, 0.0f}, 255, Hue(20), HSV_To_RGB_Bytes(10, 178, 200)},
      // The factor is 1 - band x mask x (1 - scale).
      {"half_as_far_in_a_band", saturation_band, {0, 1.0f, 91, 0.0f, 0, 1.0f}, 255,
       {200, 100, 50}, HSV_To_RGB_Bytes(20, 141, 200)},
      {"a_fifth_as_far_under_a_mask_of_51", everything, {0, 1.0f, 91, 0.0f, 0, 1.0f}, 51,
       {200, 100, 50}, HSV_To_RGB_Bytes(20, 171, 200)},
      {"hue_is_drawn_the_short_way_round", everything, {0, 0.5f, 0, 1.0f, 0, 1.0f}, 255, Hue(350),
       Hue(355)},
      {"hue_centre_given_past_359", everything, {360, 0.5f, 0, 1.0f, 0, 1.0f}, 255, Hue(350),
       Hue(355)},
      {"hue_scale_past_1_keeps_the_hue", everything, {0, 3.0f, 0, 1.0f, 0, 1.0f}, 255, Hue(20),
       Hue(20)},
      {"outside_the_ranges_untouched", Through_Red(), {0, 0.0f, 0, 0.0f, 0, 0.0f}, 255, Hue(30),
       Hue(30)},
      {"mask_weight_0_untouched", everything, {0, 0.0f, 0, 0.0f, 0, 0.0f}, 0, {200, 100, 50},
       {200, 100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Compress_Pixel(c.pixel, c.ranges, c.compression, c.mask), c.expected);
  }
}

TEST(RangeCompress, ScaleOneKeepsAndScaleZeroReachesTheCentres) {
  const Picture picture = Make_Noise(14, 10, 17);
  const std::vector<Color_Bytes> original = Pixels(picture.Get());
  // After the twelve limits come centre and scale for hue, saturation and value. A scale of 1
  // makes the factor 1 whatever the weight, so the centres 100, 50 and 60 must have no effect.
  const Picture kept(Create_Range_Compressed_Masked_Bitmap_CPP(
      picture.Get(), nullptr, 0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 100, 1.0f, 50, 1.0f,
      60, 1.0f));
  // With full weight and scales of 0 the distance from each centre vanishes, so noise has to turn
  // into a single flat colour.
  const Picture centred(Create_Range_Compressed_Masked_Bitmap_CPP(
      picture.Get(), nullptr, 0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 100, 0.0f, 50, 0.0f,
      60, 0.0f));
  ASSERT_TRUE(kept);
  ASSERT_TRUE(centred);
  const std::vector<Color_Bytes> k = Pixels(kept.Get());
  const std::vector<Color_Bytes> c = Pixels(centred.Get());
  const Color_Bytes centre = Bytes_Of(HSV_To_RGB_Bytes(100, 50, 60));
  for (std::size_t i = 0; i < original.size(); ++i) {
    // Unchanged up to the rounding of one trip through HSV and back.
    const HSV_Value hsv = RGB_Bytes_To_HSV(original[i].red, original[i].green, original[i].blue);
    EXPECT_EQ(k[i], Bytes_Of(HSV_To_RGB_Bytes(hsv.hue, hsv.saturation, hsv.value))) << i;
    EXPECT_EQ(c[i], centre) << i;
  }
}

TEST(RangeCompress, RefusedArgumentsMakeNothing) {
  const Picture picture = Make_Noise(4, 4, 1);
  const Picture grey = Make_Grey(4, 4, 100);
  // Saturation and value scales must lie in 0 to 1, so the negative scales that HSV scaling
  // accepts are refused here. The hue scale has no such check: -4 still makes a bitmap.
  const struct {
    const char* name;
    bool grey;
    float hue, saturation, value;
    bool made;
  } cases[] = {
      {"limits_accepted", false, 0.0f, 0.0f, 1.0f, true},
      {"hue_scale_is_not_checked", false, -4.0f, 1.0f, 0.0f, true},
      {"grey_picture", true, 1.0f, 1.0f, 1.0f, false},
      {"saturation_scale_below_0", false, 1.0f, -0.1f, 1.0f, false},
      {"value_scale_above_1", false, 1.0f, 1.0f, 1.5f, false},
      {"value_scale_not_a_number", false, 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture made(Create_Range_Compressed_Masked_Bitmap_CPP(
        c.grey ? grey.Get() : picture.Get(), nullptr, 0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255,
        255, 0, c.hue, 0, c.saturation, 0, c.value));
    EXPECT_EQ(static_cast<bool>(made), c.made);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(HsvRangePatch, BrushesChangeTheRectangleLikeTheWholeOperation) {
  const int width = 20;
  const int height = 16;
  const Picture source = Make_Noise(width, height, 61);
  // Patch functions take 16-bit weights, where 65535 is full effect. One is given for each pixel
  // of the picture, so the patch should match a whole operation run with a null mask.
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(width) * height, 65535);
  // The hue limits wrap through 0, with bands at 300 to 320 and 60 to 80, and saturation has a
  // band from 10 to 30. The noise can thus fall in the core, in a band or outside.
  const Picture scaled(Create_HSV_Scaled_Masked_Bitmap_CPP(source.Get(), nullptr, 300, 320, 60, 80,
                                                           10, 30, 255, 255, 0, 0, 255, 255, 45,
                                                           0.5f, 0.25f));
  const Picture compressed(Create_Range_Compressed_Masked_Bitmap_CPP(
      source.Get(), nullptr, 300, 320, 60, 80, 10, 30, 255, 255, 0, 0, 255, 255, 0, 0.5f, 128,
      0.25f, 200, 0.75f));
  ASSERT_TRUE(scaled);
  ASSERT_TRUE(compressed);
  for (const bool scaling : {true, false}) {
    SCOPED_TRACE(scaling ? "scaling" : "compression");
    // Made afresh for each operation because the patch writes into it. Its seed differs from the
    // source's, so a result computed from the destination's own pixels instead of the source's
    // would show.
    const Picture destination = Make_Noise(width, height, 62);
    const std::vector<Color_Bytes> before = Pixels(destination.Get());
    // The rectangle is given by its centre. With whole-number halves it starts at 14 - 4 = 10 and
    // 5 - 3 = 2, covering columns 10 to 18 and rows 2 to 8.
    const int cx = 14, cy = 5, w = 9, h = 7;
    const std::int32_t done =
        scaling ? HSV_Scale_Bitmap_Patch_CPP(source.Get(), destination.Get(), cx, cy, w, h,
                                             effect.data(), 300, 320, 60, 80, 10, 30, 255, 255, 0,
                                             0, 255, 255, 45, 0.5f, 0.25f)
                : Range_Compress_Bitmap_Patch_CPP(source.Get(), destination.Get(), cx, cy, w, h,
                                                  effect.data(), 300, 320, 60, 80, 10, 30, 255,
                                                  255, 0, 0, 255, 255, 0, 0.5f, 128, 0.25f, 200,
                                                  0.75f);
    // The patch functions return -1 for success and 0 for a refusal.
    ASSERT_EQ(done, -1);
    // A borrowed handle; the two Pictures above still own the bitmaps.
    const HBITMAP whole = scaling ? scaled.Get() : compressed.Get();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool in = x >= cx - w / 2 && x < cx - w / 2 + w && y >= cy - h / 2 &&
                        y < cy - h / 2 + h;
        ASSERT_EQ(Pixel(destination.Get(), x, y), in ? Pixel(whole, x, y) : before[y * width + x])
            << x << "," << y;
      }
    }
  }
}

TEST(HsvRangePatch, RefusalsFailAndRectanglesOffThePictureSucceed) {
  const Picture source = Make_Noise(10, 10, 71);
  const Picture destination = Make_Noise(10, 10, 72);
  const std::vector<Color_Bytes> before = Pixels(destination.Get());
  std::vector<std::uint16_t> effect(100, 65535);
  // An hue offset of 400 is beyond 359, so the call is refused although the rectangle is valid.
  EXPECT_EQ(HSV_Scale_Bitmap_Patch_CPP(source.Get(), destination.Get(), 5, 5, 4, 4, effect.data(),
                                       0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255, 255, 400, 0.0f,
                                       0.0f),
            0);
  // Here the saturation scale of 2 is above the limit of 1.
  EXPECT_EQ(Range_Compress_Bitmap_Patch_CPP(source.Get(), destination.Get(), 5, 5, 4, 4,
                                            effect.data(), 0, 0, 359, 359, 0, 0, 255, 255, 0, 0,
                                            255, 255, 0, 1.0f, 0, 2.0f, 0, 1.0f),
            0);
  // A 4 by 4 rectangle centred on (90, 90) misses the 10 by 10 picture completely. That counts as
  // success with nothing to do, not as an error.
  EXPECT_EQ(HSV_Scale_Bitmap_Patch_CPP(source.Get(), destination.Get(), 90, 90, 4, 4,
                                       effect.data(), 0, 0, 359, 359, 0, 0, 255, 255, 0, 0, 255,
                                       255, 30, 0.0f, 0.0f),
            -1);
  // One comparison covers the three calls: neither the refusals nor the missed rectangle may write
  // a pixel.
  EXPECT_EQ(Pixels(destination.Get()), before);
}

}  // namespace
}  // namespace pelorix::hsv_range_test
