/*
 * Checks the blur and the unsharp mask from the kernel's weights up to the brush forms that paint
 * into part of a picture. The kernel and line tests use expected values worked out separately;
 * Reference_Blur then builds a whole picture from Blur_Line, and the fast bitmap code must match
 * it byte for byte. Sharpening and partial weights are checked against the full blur through
 * Sharpen_Byte and Blend_Blurred_Byte, and the brush forms against the whole-bitmap functions.
 * Pictures are noise from fixed seeds, and several tests compare Live_Bitmaps around a call to
 * catch leaked sections.
 */
#include "imagelib/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/patches.h"
#include "imagelib/tests/small_pictures.h"
#include "platform/core/handles.h"

namespace pelorix::blur_test {
namespace {

using testing::Make_Picture;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

// Read before and after a call, this shows a temporary or half-made bitmap left behind as a
// difference in the count.
std::size_t Live_Bitmaps() { return platform::live_objects(platform::ObjectKind::Bitmap); }

// Noise: every byte independent, so the blur's sums spread over all their possible roundings.
Picture Make_Noise(int width, int height, bool rgb, std::uint32_t seed) {
  return Make_Picture(width, height, rgb, [&seed](int, int) {
    // Advances the by-value seed parameter through a reference, so the sequence runs on from pixel
    // to pixel but starts afresh with each call of Make_Noise. The top byte is used because the
    // low bits of such a generator repeat after a short period.
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<std::uint8_t>(seed >> 24);
    };
    const std::uint8_t r = next();
    const std::uint8_t g = next();
    return Color_Bytes{r, g, next()};
  });
}

// A grey RGB picture (red = green = blue) and the same values as a grey bitmap.
Picture Make_Grey_Noise(int width, int height, bool rgb, std::uint32_t seed) {
  return Make_Picture(width, height, rgb, [&seed](int, int) {
    // One step per pixel, whether the result is RGB or grey. The same seed thus gives a colour
    // picture and a grey bitmap with equal values, which the luminance test depends on.
    seed = seed * 1664525u + 1013904223u;
    const auto v = static_cast<std::uint8_t>(seed >> 24);
    return Color_Bytes{v, v, v};
  });
}

// The blur by the plain line rule: every row, then every column, of each byte plane.
std::vector<std::uint8_t> Reference_Blur(HBITMAP handle, float radius) {
  // The radius must be one that Blur_Kernel::Build accepts, since the kernel is used without a
  // check, and the bitmap must be grey or RGB, since bilevel pixels have no address.
  const Bitmap_Object bitmap(handle);
  const auto kernel = Blur_Kernel::Build(radius);
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  const int ch = bitmap.Samples();
  // A packed copy with the top row first. Going through Pixel_Address removes the padding and the
  // bottom-up order, so the line steps below are simply ch along a row and w * ch down a column.
  std::vector<std::uint8_t> in(static_cast<std::size_t>(w) * h * ch);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * ch; ++x) in[(static_cast<std::size_t>(y) * w * ch) + x] =
        bitmap.Pixel_Address(0, y)[x];
  std::vector<std::uint8_t> rows(in.size());
  std::vector<std::uint8_t> out(in.size());
  // Each component of a row is a line of its own: it starts at byte c and moves ch bytes per
  // sample, so red never mixes with green or blue.
  for (int y = 0; y < h; ++y)
    for (int c = 0; c < ch; ++c)
      Blur_Line(*kernel, &in[static_cast<std::size_t>(y) * w * ch + c],
                &rows[static_cast<std::size_t>(y) * w * ch + c], w, ch);
  // x runs over byte columns, which covers the components too. The input is the row pass already
  // rounded to bytes, so the order of the two passes is part of the expected result: columns first
  // could round differently.
  for (int x = 0; x < w * ch; ++x)
    Blur_Line(*kernel, &rows[x], &out[x], h, std::int64_t{w} * ch);
  return out;
}

// The bitmap's bytes, rows from the top, without padding.
std::vector<std::uint8_t> Bytes(HBITMAP handle) {
  const Bitmap_Object bitmap(handle);
  // Same layout as the result of Reference_Blur, so the two vectors can be compared directly. Grey
  // or RGB only, because a bilevel bitmap gives no pixel address.
  const int row = bitmap.Width() * bitmap.Samples();
  std::vector<std::uint8_t> out;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Pixel_Address(0, y);
    out.insert(out.end(), p, p + row);
  }
  return out;
}

// Weight 255 takes the blurred byte without any of the original, and flags 7 work red, green and
// blue together. The caller owns the returned bitmap and usually puts it in a Picture.
HBITMAP Full_Blur(HBITMAP handle, float radius, int flags = 7) {
  return Create_Blurred_Bitmap(Bitmap_Object(handle), radius, 255, flags);
}

// ---------------------------------------------------------------------------------------------

TEST(BlurKernel, TapsAndWeightsFollowTheRadius) {
  // For the whole radii here the taps come to 4 * size + 5: 0 gives 5, 1 gives 9, 2 gives 13 and
  // 25 gives 105, the most a kernel can hold. Outer taps may weigh nothing, as offsets 3 and 4 do
  // for radius 1. There 0.3928 + 2 * (0.2053 + 0.0983) makes 1.
  const struct {
    const char* name;
    float radius;
    int taps;                     // 0: no kernel
    std::vector<double> weights;  // w(0), w(1), ... to four places
  } cases[] = {
      {"radius_0_does_not_blur", 0.0f, 5, {1.0, 0.0, 0.0}},
      {"radius_1_nine_taps", 1.0f, 9, {0.3928, 0.2053, 0.0983, 0.0, 0.0}},
      {"negative_radius_counts_by_size", -1.0f, 9, {0.3928, 0.2053, 0.0983, 0.0, 0.0}},
      {"radius_2", 2.0f, 13, {0.2149, 0.1605, 0.1152, 0.0741, 0.0427}},
      {"radius_25_fills_105_taps", 25.0f, 105, {0.0169, 0.0168}},
      {"just_past_25_still_fits", 25.2f, 105, {}},
      {"more_than_105_taps", 25.3f, 0, {}},
      {"not_a_number", std::numeric_limits<float>::quiet_NaN(), 0, {}},
      {"infinite", std::numeric_limits<float>::infinity(), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kernel = Blur_Kernel::Build(c.radius);
    ASSERT_EQ(kernel.has_value(), c.taps != 0);
    if (!kernel) continue;
    EXPECT_EQ(kernel->Taps(), c.taps);
    for (std::size_t k = 0; k < c.weights.size(); ++k) {
      EXPECT_NEAR(kernel->Weight(static_cast<int>(k)), c.weights[k], 0.00005) << k;
      // Exact equality, not nearness: a kernel that differed between left and right would blur a
      // mirrored row differently.
      EXPECT_EQ(kernel->Weight(static_cast<int>(k)), kernel->Weight(-static_cast<int>(k)));
    }
    double sum = 0.0;
    for (int k = -kernel->Reach(); k <= kernel->Reach(); ++k) sum += kernel->Weight(k);
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
}

TEST(BlurKernel, EachTapRoundsItsProductsWithEveryByte) {
  const auto kernel = Blur_Kernel::Build(1.0f);
  ASSERT_TRUE(kernel);
  // Products are whole numbers in units of 1/65536, rounded tap by tap. The centre tap with 255
  // gives 0.3928 * 255, about 100.16, which is 6564155 / 65536. Because each product is rounded
  // before the sum, code that multiplies the exact weights could end on another byte.
  const struct {
    const char* name;
    int tap;
    std::uint8_t value;
    std::int32_t product;
  } cases[] = {
      {"centre_with_255", 0, 255, 6564155},
      {"first_side_with_100", 1, 100, 1345766},
      {"second_side_with_1_rounds_up", -2, 1, 6439},
      {"zero_weight_tap", 3, 255, 0},
      {"zero_byte", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kernel->Product(c.tap, c.value), c.product);
  }
}

TEST(BlurLine, InsideSamplesRoundTheSumAndEdgeSamplesRenormalise) {
  // Expected values worked out from the kernel's definition on their own.
  const struct {
    const char* name;
    float radius;
    std::vector<std::uint8_t> line;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {"three_pixels_each_weight_paired_with_its_offset", 1.0f, {0, 0, 200}, {29, 51, 113}},
      {"the_same_row_mirrored", 1.0f, {200, 0, 0}, {113, 51, 29}},
      {"ramp_shorter_than_the_kernel", 1.0f, {10, 100, 250}, {70, 116, 172}},
      {"flat_row_edges_round_before_renormalising",
       1.0f,
       std::vector<std::uint8_t>(12, 100),
       {101, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101}},
      {"single_sample", 1.0f, {100}, {99}},
      {"single_sample_widest_kernel", 25.0f, {255}, {237}},
      {"impulse", 2.0f, {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 11, 19, 29, 41, 55, 41, 29, 19, 11, 0, 0, 0}},
      {"radius_0_copies", 0.0f, {7, 200, 3, 255, 0}, {7, 200, 3, 255, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kernel = Blur_Kernel::Build(c.radius);
    ASSERT_TRUE(kernel);
    std::vector<std::uint8_t> out(c.line.size(), 42);
    Blur_Line(*kernel, c.line.data(), out.data(), static_cast<std::int64_t>(c.line.size()), 1);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(BlurLine, SamplesAStepApartLeaveTheBytesBetweenAlone) {
  const auto kernel = Blur_Kernel::Build(1.0f);
  ASSERT_TRUE(kernel);
  // Only bytes 0, 3 and 6 belong to the line, and they are the {0, 0, 200} case from above. The 9s
  // must not enter the sums, and the 42s show which output bytes were never written.
  const std::vector<std::uint8_t> line = {0, 9, 9, 0, 9, 9, 200, 9, 9};
  std::vector<std::uint8_t> out(line.size(), 42);
  Blur_Line(*kernel, line.data(), out.data(), 3, 3);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{29, 42, 42, 51, 42, 42, 113, 42, 42}));
}

// ---------------------------------------------------------------------------------------------

TEST(Blur, WholePictureEqualsRowsThenColumnsByTheLineRule) {
  // Noise makes the fast passes' estimates land next to a rounding boundary now and then, so
  // the exact sums behind them are exercised too.
  const struct {
    const char* name;
    int width, height;
    bool rgb;
    float radius;
  } cases[] = {
      {"grey_radius_1", 97, 61, false, 1.0f},
      {"rgb_radius_5", 83, 70, true, 5.0f},
      {"rgb_fractional_radius", 64, 40, true, 2.7f},
      {"rgb_half_radius", 45, 33, true, 0.5f},
      {"picture_smaller_than_the_kernel", 7, 5, true, 5.0f},
      {"one_pixel", 1, 1, true, 3.0f},
      {"one_row", 50, 1, false, 2.0f},
      {"one_column", 1, 50, true, 2.0f},
      {"widest_kernel", 130, 115, false, 25.0f},
      {"radius_0", 20, 10, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Make_Noise(c.width, c.height, c.rgb, 7u + c.width);
    const Picture blurred(Full_Blur(picture.Get(), c.radius));
    ASSERT_TRUE(blurred);
    const Bitmap_Object out(blurred.Get());
    EXPECT_EQ(out.Width(), c.width);
    EXPECT_EQ(out.Height(), c.height);
    EXPECT_EQ(out.Is_RGB(), c.rgb);
    // Compares exact bytes with no tolerance, so a faster method has to reproduce the rounding of
    // both passes and not just come close.
    EXPECT_EQ(Bytes(blurred.Get()), Reference_Blur(picture.Get(), c.radius));
  }
}

TEST(Blur, ResultDoesNotDependOnTheNumberOfThreads) {
  const Picture picture = Make_Noise(360, 240, true, 99);
  const std::vector<std::uint8_t> reference = Reference_Blur(picture.Get(), 3.0f);
  // Each thread count is compared with the reference, not with the other runs, so an error common
  // to all the counts would show as well. Rows next to the border between two threads' shares need
  // pixels from both sides.
  for (const char* threads : {"1", "3", "8"}) {
    SCOPED_TRACE(threads);
    setenv("PELORIX_THREADS", threads, 1);
    const Picture blurred(Full_Blur(picture.Get(), 3.0f));
    ASSERT_TRUE(blurred);
    EXPECT_EQ(Bytes(blurred.Get()), reference);
  }
  // The variable belongs to the whole process, so it is removed to keep the setting from reaching
  // later tests.
  unsetenv("PELORIX_THREADS");
}

TEST(Blur, WeightBlendsEachByteTowardItsBlur) {
  // The step is (blurred - original) * weight / 255, cut toward zero: 200 to 100 at 128 is -50.2,
  // so -50 and the result 150. A gap of 1 at half weight is cut to 0 and leaves the original.
  // Dividing by 255 and not 256 lets weight 255 reach the blur exactly and makes 255 to 0 at
  // weight 1 give 254.
  const struct {
    const char* name;
    int original, blurred, weight;
    int expected;
  } cases[] = {
      {"full_weight_takes_the_blur", 200, 100, 255, 100},
      {"half_weight_down", 200, 100, 128, 150},
      {"half_weight_up", 100, 200, 128, 150},
      {"rounds_toward_the_original_down", 101, 100, 128, 101},
      {"rounds_toward_the_original_up", 100, 101, 128, 100},
      {"small_weight", 255, 0, 1, 254},
      {"full_weight_to_white", 0, 255, 255, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Blend_Blurred_Byte(c.original, c.blurred, c.weight), c.expected);
  }

  const Picture picture = Make_Noise(30, 20, true, 5);
  const Picture full(Full_Blur(picture.Get(), 2.0f));
  const Picture half(Create_Blurred_Bitmap(Bitmap_Object(picture.Get()), 2.0f, 128, 7));
  ASSERT_TRUE(full);
  ASSERT_TRUE(half);
  const std::vector<std::uint8_t> o = Bytes(picture.Get());
  const std::vector<std::uint8_t> v = Bytes(full.Get());
  const std::vector<std::uint8_t> h = Bytes(half.Get());
  // The blend uses the finished blur of both passes. Blending after each pass would mix the
  // original in twice and give other bytes.
  for (std::size_t i = 0; i < o.size(); ++i) ASSERT_EQ(h[i], Blend_Blurred_Byte(o[i], v[i], 128)) << i;
}

TEST(Blur, WeightZeroIsACopyOfAnyBitmap) {
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(9, 2, 1, 1));
  const Picture owned(bilevel.Section());
  // Radius, flags and format would all be refused at another weight. Weight 0 has to be handled
  // before those checks, so that it means a plain copy of whatever bitmap is passed.
  const Picture copy(Create_Blurred_Bitmap(bilevel, 99.0f, 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(Bitmap_Object(copy.Get()).Is_Bilevel());

  const Picture picture = Make_Noise(6, 5, true, 3);
  const Picture rgb_copy(Create_Blurred_Bitmap_CPP(picture.Get(), 3.0f, 0, 7));
  ASSERT_TRUE(rgb_copy);
  EXPECT_NE(rgb_copy.Get(), picture.Get());
  EXPECT_EQ(Pixels(rgb_copy.Get()), Pixels(picture.Get()));
}

TEST(Blur, RadiusZeroReturnsAnExactCopyOnEveryPath) {
  // These values are shared by later calls too, so the test sets them itself and does not depend
  // on which tests ran before.
  Set_CMYK_Values(0.5f, 0, 765);
  const Picture picture = Make_Noise(23, 17, true, 11);
  const Picture grey = Make_Noise(23, 17, false, 12);
  for (int flags : {7, 1, 2 | 4, 16, 112, 128, 240, 4 | 64}) {
    SCOPED_TRACE(flags);
    const Picture blurred(Full_Blur(picture.Get(), 0.0f, flags));
    // With radius 0 the kernel is the single weight 1, so the blur equals the original and the
    // difference is 0 for each byte. Even the largest amounts then add nothing, and the flag paths
    // may not lose a pixel value on the way.
    const Picture sharpened(Create_Unsharp_Masked_Bitmap(Bitmap_Object(picture.Get()), 5.0f, 5.0f,
                                                         0.0f, 0, 0, flags));
    ASSERT_TRUE(blurred);
    ASSERT_TRUE(sharpened);
    EXPECT_EQ(Pixels(blurred.Get()), Pixels(picture.Get()));
    EXPECT_EQ(Pixels(sharpened.Get()), Pixels(picture.Get()));
  }
  const Picture grey_blurred(Full_Blur(grey.Get(), 0.0f, 1));
  ASSERT_TRUE(grey_blurred);
  EXPECT_EQ(Bytes(grey_blurred.Get()), Bytes(grey.Get()));
}

TEST(Blur, RefusedArgumentsMakeNothing) {
  const Picture picture = Make_Noise(8, 8, true, 1);
  const std::size_t live = Live_Bitmaps();
  // The limits here are narrower than the kernel's own: Build takes a negative radius by its size
  // and still fits 25.2, but these functions refuse -0.5 and 26. Written as a range test that must
  // hold, the check also refuses NaN, for which both radius < 0 and radius > 25 are false.
  const struct {
    const char* name;
    float radius;
    int weight, flags;
  } cases[] = {
      {"radius_26", 26.0f, 255, 7},
      {"negative_radius", -0.5f, 255, 7},
      {"radius_not_a_number", std::numeric_limits<float>::quiet_NaN(), 255, 7},
      {"weight_above_a_byte", 2.0f, 256, 7},
      {"negative_weight", 2.0f, -1, 7},
      {"missing_number_weight", 2.0f, -2147483647, 7},
      {"no_channel", 2.0f, 255, 0},
      {"only_flags_past_black", 2.0f, 255, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Create_Blurred_Bitmap_CPP(picture.Get(), c.radius, c.weight, c.flags), nullptr);
  }
  Bitmap_Object bilevel;
  ASSERT_TRUE(bilevel.Create(8, 2, 1, 1));
  const Picture owned(bilevel.Section());
  EXPECT_EQ(Create_Blurred_Bitmap(bilevel, 1.0f, 255, 7), nullptr);
  EXPECT_EQ(Create_Blurred_Bitmap_CPP(nullptr, 1.0f, 255, 7), nullptr);
  // The count was taken before the bilevel bitmap was made, so one extra is expected; a second
  // would be a result left behind by a refused call.
  EXPECT_EQ(Live_Bitmaps(), live + 1);  // only the bilevel test bitmap
}

TEST(Blur, RadiusUpTo25IsAccepted) {
  const Picture picture = Make_Noise(12, 9, true, 2);
  const Picture widest(Create_Blurred_Bitmap_CPP(picture.Get(), 25.0f, 255, 7));
  EXPECT_TRUE(widest);
  EXPECT_EQ(Create_Blurred_Bitmap_CPP(picture.Get(), 26.0f, 255, 7), nullptr);
  EXPECT_EQ(Create_Unsharp_Masked_Bitmap_CPP(picture.Get(), 1.0f, 1.0f, 26.0f, 0, 0, 7), nullptr);
}

// ---------------------------------------------------------------------------------------------

TEST(Unsharp, ThresholdsAndAmountsActOnTheDifference) {
  // Unequal amounts and thresholds make it visible which pair was used: a positive difference
  // between original and blur should take the lighten pair, a negative one the darken pair.
  Sharpen_Settings s;
  s.lighten_amount = 2.0f;
  s.darken_amount = 3.0f;
  s.lighten_threshold = 2;
  s.darken_threshold = 5;
  // A difference d counts once 2 * |d| reaches the threshold. With 2 for lightening d = 1 is
  // enough; with 5 for darkening d = -2 gives 4 and is ignored, while d = -3 gives 6 and yields 97
  // - 3 * 3 = 88. The result is clamped: 250 + 2 * 50 becomes 255. For ink, d = 3 uses the darken
  // amount and gives 103 + 9 = 112.
  const struct {
    const char* name;
    int original, blurred;
    bool ink;
    int expected;
  } cases[] = {
      {"no_difference", 100, 100, false, 100},
      {"d_1_reaches_the_lighten_threshold", 101, 100, false, 103},
      {"d_minus_1_below_the_darken_threshold", 99, 100, false, 99},
      {"d_minus_2_below_the_darken_threshold", 98, 100, false, 98},
      {"d_minus_3_darkens", 97, 100, false, 88},
      {"clamped_at_white", 250, 200, false, 255},
      {"clamped_at_black", 10, 60, false, 0},
      // Ink bytes: more ink is darker, so the thresholds and amounts change places.
      {"ink_d_2_below_the_darken_threshold", 102, 100, true, 102},
      {"ink_d_3_uses_the_darken_amount", 103, 100, true, 112},
      {"ink_d_minus_1_reaches_the_lighten_threshold", 99, 100, true, 97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sharpen_Byte(c.original, c.blurred, s, c.ink), c.expected);
  }

  // With lighten threshold 2 and darken threshold 5 only d = 1 of the small differences counts.
  s.lighten_amount = 1.5f;
  s.darken_amount = 1.5f;
  EXPECT_EQ(Sharpen_Byte(100, 99, s, false), 101);  // d = 1 sharpened (1.5 truncated)
  for (int d : {0, -1, -2}) EXPECT_EQ(Sharpen_Byte(100 + d, 100, s, false), 100 + d) << d;
}

TEST(Unsharp, AddsBackTheDifferenceFromTheBlurOnEachByte) {
  // The first three values are the lighten amount, darken amount and radius, followed by the two
  // thresholds. They differ from one another, so arguments passed in the wrong order would change
  // the result.
  const Sharpen_Settings s{1.5f, 0.75f, 2.0f, 4, 6, 7, 0};
  for (const bool rgb : {true, false}) {
    SCOPED_TRACE(rgb ? "rgb" : "grey");
    const Picture picture = Make_Noise(40, 31, rgb, 77);
    // The blur used for the expected values is made at the same radius and full weight, because
    // sharpening works on the distance from the complete blur.
    const Picture blurred(Full_Blur(picture.Get(), s.radius));
    const Picture sharpened(Blur_Or_Sharpen(Bitmap_Object(picture.Get()), s));
    ASSERT_TRUE(blurred);
    ASSERT_TRUE(sharpened);
    const std::vector<std::uint8_t> o = Bytes(picture.Get());
    const std::vector<std::uint8_t> v = Bytes(blurred.Get());
    const std::vector<std::uint8_t> out = Bytes(sharpened.Get());
    for (std::size_t i = 0; i < o.size(); ++i)
      ASSERT_EQ(out[i], Sharpen_Byte(o[i], v[i], s, false)) << i;
  }
}

TEST(Unsharp, RefusedArgumentsMakeNothing) {
  const Picture picture = Make_Noise(8, 8, true, 1);
  const std::size_t live = Live_Bitmaps();
  // Accepted are amounts from 0 to 5, a radius up to 25 and thresholds from 0 to 255, with at
  // least one channel flag. The first row sits on the upper limits, so a check that used >= in
  // place of > would fail there.
  const struct {
    const char* name;
    float lighten, darken, radius;
    int lighten_threshold, darken_threshold, flags;
    bool made;
  } cases[] = {
      {"largest_accepted_values", 5.0f, 5.0f, 25.0f, 255, 255, 255, true},
      {"lighten_amount_5_5", 5.5f, 1.0f, 1.0f, 0, 0, 7, false},
      {"negative_darken_amount", 1.0f, -0.1f, 1.0f, 0, 0, 7, false},
      {"amount_not_a_number", std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 0, 0, 7, false},
      {"radius_26", 1.0f, 1.0f, 26.0f, 0, 0, 7, false},
      {"lighten_threshold_256", 1.0f, 1.0f, 1.0f, 256, 0, 7, false},
      {"negative_darken_threshold", 1.0f, 1.0f, 1.0f, 0, -1, 7, false},
      {"no_channel", 1.0f, 1.0f, 1.0f, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // made is destroyed at the end of each turn, so the live count at the end must match even
    // though the first case creates a bitmap.
    const Picture made(Create_Unsharp_Masked_Bitmap_CPP(picture.Get(), c.lighten, c.darken,
                                                        c.radius, c.lighten_threshold,
                                                        c.darken_threshold, c.flags));
    EXPECT_EQ(static_cast<bool>(made), c.made);
  }
  EXPECT_EQ(Live_Bitmaps(), live);
}

// ---------------------------------------------------------------------------------------------

TEST(BlurChannels, FlagsChooseWhatIsWorked) {
  Set_CMYK_Values(0.5f, 0, 765);
  const Picture picture = Make_Noise(26, 19, true, 21);
  const std::vector<Color_Bytes> original = Pixels(picture.Get());
  const Picture joint(Full_Blur(picture.Get(), 2.0f, 7));
  ASSERT_TRUE(joint);
  // The blur of all three channels serves as the reference for the single ones: planes are blurred
  // independently, so red alone must give the same reds as red among the three.
  const std::vector<Color_Bytes> all = Pixels(joint.Get());

  {
    SCOPED_TRACE("red_alone_is_the_joint_blur's_red");
    const Picture red(Full_Blur(picture.Get(), 2.0f, kChannel_Red));
    ASSERT_TRUE(red);
    const std::vector<Color_Bytes> p = Pixels(red.Get());
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i].red, all[i].red);
      EXPECT_EQ(p[i].green, original[i].green);
      EXPECT_EQ(p[i].blue, original[i].blue);
    }
  }
  {
    SCOPED_TRACE("green_and_blue_without_red");
    const Picture two(Full_Blur(picture.Get(), 2.0f, kChannel_Green | kChannel_Blue));
    ASSERT_TRUE(two);
    const std::vector<Color_Bytes> p = Pixels(two.Get());
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i], (Color_Bytes{original[i].red, all[i].green, all[i].blue}));
    }
  }
  {
    SCOPED_TRACE("luminance_ignored_when_red_green_and_blue_are_set");
    const Picture with_luminance(Full_Blur(picture.Get(), 2.0f, 7 | kChannel_Luminance));
    ASSERT_TRUE(with_luminance);
    EXPECT_EQ(Pixels(with_luminance.Get()), all);
  }
  {
    SCOPED_TRACE("cyan_alone_changes_only_red");
    const Picture cyan(Full_Blur(picture.Get(), 2.0f, kChannel_Cyan));
    ASSERT_TRUE(cyan);
    const std::vector<Color_Bytes> p = Pixels(cyan.Get());
    // Counts real changes, because the two equalities below would also hold for a call that
    // returned an untouched copy.
    int changed = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      changed += p[i].red != original[i].red;
      EXPECT_EQ(p[i].green, original[i].green);
      EXPECT_EQ(p[i].blue, original[i].blue);
    }
    EXPECT_GT(changed, 0);
  }
}

TEST(BlurChannels, BlackAloneShiftsTheThreeChannelsOfAPixelAlike) {
  Set_CMYK_Values(0.5f, 0, 765);
  // Dark colours carry black ink; keep them away from the ends so no channel is clipped.
  std::uint32_t seed = 8;
  const Picture picture = Make_Picture(24, 18, true, [&seed](int, int) {
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // Keeps the components between 80 and 159. With amounts of 0.5 the shifts stay well clear of
      // 0 and 255; a clamped channel would move less than the others and break the comparison.
      return static_cast<std::uint8_t>(80 + (seed >> 24) % 80);
    };
    const std::uint8_t r = next();
    const std::uint8_t g = next();
    return Color_Bytes{r, g, next()};
  });
  const Picture sharpened(Create_Unsharp_Masked_Bitmap(Bitmap_Object(picture.Get()), 0.5f, 0.5f,
                                                       2.0f, 0, 0, kChannel_Black));
  ASSERT_TRUE(sharpened);
  const std::vector<Color_Bytes> before = Pixels(picture.Get());
  const std::vector<Color_Bytes> after = Pixels(sharpened.Get());
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Bytes are promoted to int before the subtraction, so a darkened pixel gives a negative shift
    // and not a wrapped one.
    const int shift = after[i].red - before[i].red;
    EXPECT_EQ(after[i].green - before[i].green, shift) << i;
    EXPECT_EQ(after[i].blue - before[i].blue, shift) << i;
    changed += shift != 0;
  }
  EXPECT_GT(changed, 0);
}

TEST(BlurChannels, LuminanceOfAGreyColourPictureSharpensLikeTheGreyPicture) {
  // Equal seeds give equal values in both pictures. For a grey colour the luminance is that same
  // value, so sharpening it and putting the colour back must end where sharpening the plain grey
  // byte does, rounding included.
  const Picture colour = Make_Grey_Noise(33, 21, true, 4);
  const Picture grey = Make_Grey_Noise(33, 21, false, 4);
  const Picture by_luminance(Create_Unsharp_Masked_Bitmap(Bitmap_Object(colour.Get()), 1.5f, 1.0f,
                                                          3.0f, 2, 2, kChannel_Luminance));
  const Picture by_grey(Create_Unsharp_Masked_Bitmap(Bitmap_Object(grey.Get()), 1.5f, 1.0f, 3.0f,
                                                     2, 2, kChannel_Luminance));
  ASSERT_TRUE(by_luminance);
  ASSERT_TRUE(by_grey);
  EXPECT_TRUE(Bitmap_Object(by_grey.Get()).Is_Grey());
  EXPECT_EQ(Pixels(by_luminance.Get()), Pixels(by_grey.Get()));
  // Makes sure that sharpening did something, since two untouched pictures would also be equal to
  // each other.
  EXPECT_NE(Pixels(by_grey.Get()), Pixels(grey.Get()));
}

// ---------------------------------------------------------------------------------------------

// A brush form called on (source, destination, cx, cy, w, h) with its Effect mask bound.
using Brush_Patch = std::function<bool(const Bitmap_Object&, Bitmap_Object&, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t)>;

// The mask has one entry per pixel of the whole picture, not of the brush rectangle. At 65535 the
// result replaces the destination completely, so the tests can compare pixels without a blend.
std::vector<std::uint16_t> Full_Effect(int width, int height) {
  return std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height, 65535);
}

TEST(BlurPatch, InsideTheRectangleTheBrushBlursLikeTheWholePicture) {
  // The margin (twice radius + 1) covers both passes' reach for whole radii, so the patch's
  // edge sees the same pixels the whole-picture blur sees; at the picture's edge both stop.
  const int width = 40;
  const int height = 30;
  // The rectangle is centred on cx, cy and clipped to the picture: the corner case 1, 2 with 9 x 9
  // would start at -3, -2 and so covers columns 0 to 5 and rows 0 to 6. Its blur meets the real
  // picture edge there, where samples renormalise just as in the whole picture.
  const struct {
    const char* name;
    int cx, cy, w, h;
    float radius;
    int flags;
  } cases[] = {
      {"middle", 20, 15, 10, 8, 2.0f, 7},
      {"cut_by_the_top_left_corner", 1, 2, 9, 9, 1.0f, 7},
      {"cut_by_the_right_edge", 38, 12, 12, 6, 3.0f, 7},
      {"single_channel", 20, 15, 10, 8, 2.0f, kChannel_Green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Noise(width, height, true, 31);
    const Picture destination = Make_Noise(width, height, true, 32);
    const std::vector<Color_Bytes> before = Pixels(destination.Get());
    const Picture whole(Full_Blur(source.Get(), c.radius, c.flags));
    ASSERT_TRUE(whole);
    std::vector<std::uint16_t> effect = Full_Effect(width, height);
    // Taken after the setup, so only bitmaps that the brush call itself makes and fails to free
    // can change it.
    const std::size_t live = Live_Bitmaps();
    ASSERT_EQ(Blur_Bitmap_Patch_CPP(source.Get(), destination.Get(), c.cx, c.cy, c.w, c.h,
                                    effect.data(), c.radius, 255, c.flags),
              -1);
    EXPECT_EQ(Live_Bitmaps(), live);
    const Patch_Rectangle inner =
        Bitmap_Object(destination.Get()).Clip_Patch_Rectangle(c.cx, c.cy, c.w, c.h);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool in = x >= inner.left && x <= inner.right && y >= inner.top && y <= inner.bottom;
        // Inside the rectangle the whole pixel comes from the worked source. With green alone, red
        // and blue are therefore the source's unblurred values and not what the destination held
        // before.
        const Color_Bytes expected = in ? Pixel(whole.Get(), x, y) : before[y * width + x];
        ASSERT_EQ(Pixel(destination.Get(), x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(BlurPatch, NothingToDoSucceedsAndRefusalsFail) {
  const Picture source = Make_Noise(20, 20, true, 41);
  const Picture destination = Make_Noise(20, 20, true, 42);
  const std::vector<Color_Bytes> before = Pixels(destination.Get());
  std::vector<std::uint16_t> effect = Full_Effect(20, 20);
  // The result is -1 for success and 0 for a refusal. Weight 0 succeeds before the radius is
  // looked at, so even 99 passes, and a rectangle that misses the picture counts as done with
  // nothing painted. In none of the cases may a destination pixel change.
  const struct {
    const char* name;
    int cx, cy;
    float radius;
    int weight;
    std::int32_t result;
  } cases[] = {
      {"weight_zero", 10, 10, 2.0f, 0, -1},
      {"weight_zero_with_a_refused_radius", 10, 10, 99.0f, 0, -1},
      {"rectangle_off_the_picture", 500, 500, 2.0f, 255, -1},
      {"refused_radius", 10, 10, 26.0f, 255, 0},
      {"refused_weight", 10, 10, 2.0f, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Blur_Bitmap_Patch_CPP(source.Get(), destination.Get(), c.cx, c.cy, 6, 6,
                                    effect.data(), c.radius, c.weight, 7),
              c.result);
    EXPECT_EQ(Pixels(destination.Get()), before);
  }
  EXPECT_EQ(Unsharp_Mask_Bitmap_Patch_CPP(source.Get(), destination.Get(), 10, 10, 6, 6,
                                          effect.data(), 5.5f, 1.0f, 2.0f, 0, 0, 7),
            0);
  EXPECT_EQ(Pixels(destination.Get()), before);
}

TEST(UnsharpPatch, PaintsTheInnerPartOfTheSharpenedPatchWithItsMargin) {
  const Picture source = Make_Noise(30, 24, true, 51);
  const Picture destination = Make_Noise(30, 24, true, 52);
  const std::vector<Color_Bytes> before = Pixels(destination.Get());
  std::vector<std::uint16_t> effect = Full_Effect(30, 24);
  const int cx = 14, cy = 11, w = 8, h = 6;
  const float radius = 1.5f;  // margin 2
  ASSERT_EQ(Unsharp_Mask_Bitmap_Patch_CPP(source.Get(), destination.Get(), cx, cy, w, h,
                                          effect.data(), 2.0f, 1.0f, radius, 2, 3, 7),
            -1);

  const Bitmap_Object target(destination.Get());
  // The margin is added on both sides, so 8 x 6 grows by 4 to 12 x 10: columns 8 to 19 and rows 6
  // to 15 around an inner part of columns 10 to 17 and rows 8 to 13.
  const Patch_Rectangle outer = target.Clip_Patch_Rectangle(cx, cy, w + 4, h + 4);
  const Patch_Rectangle inner = target.Clip_Patch_Rectangle(cx, cy, w, h);
  // The expected pixels come from sharpening this same cut-out and not the whole picture, because
  // samples near the edge of the patch renormalise and can differ from those with real neighbours.
  const Picture patch(Copy_Bitmap_Patch_From_Bitmap_CPP(source.Get(), outer.left, outer.top,
                                                        outer.right - outer.left + 1,
                                                        outer.bottom - outer.top + 1));
  ASSERT_TRUE(patch);
  const Picture sharpened(
      Create_Unsharp_Masked_Bitmap_CPP(patch.Get(), 2.0f, 1.0f, radius, 2, 3, 7));
  ASSERT_TRUE(sharpened);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool in = x >= inner.left && x <= inner.right && y >= inner.top && y <= inner.bottom;
      // Patch coordinates start at the outer rectangle's corner, so picture pixel 10, 8 is pixel
      // 2, 2 of the patch, just inside the margin of 2.
      const Color_Bytes expected =
          in ? Pixel(sharpened.Get(), x - outer.left, y - outer.top) : before[y * 30 + x];
      ASSERT_EQ(Pixel(destination.Get(), x, y), expected) << x << "," << y;
    }
  }
}

// The brush forms blur where the picture lies and paint each row as it is done; they must
// paint what the copying pipeline painted (the patch copied with its margin, the whole-bitmap
// operation on the copy, its inner part painted by the Effect mask), return what it returned,
// and do so at any thread count.
TEST(BlurPatch, BrushFormsPaintWhatTheCopyingPipelinePaintsAtEveryThreadCount) {
  constexpr int width = 300, height = 210;
  testing::Noise noise(23);
  const Picture rgb_source = noise.Picture_Of(width, height, true);
  const Picture rgb_base = noise.Picture_Of(width, height, true);
  const Picture grey_source = noise.Picture_Of(width, height, false);
  const Picture grey_base = noise.Picture_Of(width, height, false);
  const Picture small_source = Make_Noise(20, 20, true, 5);
  std::vector<std::uint16_t> effect =
      noise.Effect_Mask(static_cast<std::size_t>(width) * height, 50);
  // A third at full strength, as inside a whole selection.
  std::fill(effect.begin(), effect.begin() + static_cast<std::ptrdiff_t>(effect.size() / 3),
            std::uint16_t{65535});
  // Returns the two forms of one operation with the same arguments bound: first the brush form
  // under test, second the whole-bitmap form that Run_Patch applies to the copied patch.
  const auto blur = [&](float radius, int weight, int flags) {
    return std::pair<Brush_Patch, Patch_Operation>{
        [=, &effect](const Bitmap_Object& s, Bitmap_Object& d, std::int32_t cx, std::int32_t cy,
                     std::int32_t w, std::int32_t h) {
          return Blur_Bitmap_Patch(s, d, cx, cy, w, h, effect, radius, weight, flags);
        },
        [=](const Bitmap_Object& p) { return Create_Blurred_Bitmap(p, radius, weight, flags); }};
  };
  const auto sharpen = [&](float lighten, float darken, float radius, int lighten_threshold,
                           int darken_threshold, int flags) {
    return std::pair<Brush_Patch, Patch_Operation>{
        [=, &effect](const Bitmap_Object& s, Bitmap_Object& d, std::int32_t cx, std::int32_t cy,
                     std::int32_t w, std::int32_t h) {
          return Unsharp_Mask_Bitmap_Patch(s, d, cx, cy, w, h, effect, lighten, darken, radius,
                                           lighten_threshold, darken_threshold, flags);
        },
        [=](const Bitmap_Object& p) {
          return Create_Unsharp_Masked_Bitmap(p, lighten, darken, radius, lighten_threshold,
                                              darken_threshold, flags);
        }};
  };
  // The margin handed to Run_Patch has to be the one the brush form works with, or the patch edges
  // would renormalise at different places. For a blur it is twice the whole part of the radius
  // plus 1, so 1.5 gives 4 and 25 gives 52; for sharpening it is that sum once, so 1.5 gives 2.
  // Refused arguments are listed too, since both forms must return the same failure.
  const struct {
    const char* name;
    bool rgb;
    std::pair<Brush_Patch, Patch_Operation> forms;
    std::int32_t margin;
  } operations[] = {
      {"blur_as_the_wand_sets_it_up", true, blur(1.5f, 255, 7), 4},
      {"blur_half_weight", true, blur(6.0f, 128, 7), 14},
      {"blur_with_the_widest_kernel", false, blur(25.0f, 200, 7), 52},
      {"blur_grey", false, blur(2.0f, 255, kChannel_Blue), 6},
      {"blur_rgb_and_luminance", true, blur(2.0f, 255, 7 | kChannel_Luminance), 6},
      {"blur_green", true, blur(2.0f, 255, kChannel_Green), 6},
      {"blur_red_then_blue", true, blur(2.0f, 255, kChannel_Red | kChannel_Blue), 6},
      {"blur_luminance", true, blur(2.0f, 180, kChannel_Luminance), 6},
      {"blur_black_ink_as_the_wand_starts", true, blur(1.5f, 153, kChannel_Black), 4},
      {"blur_cyan", true, blur(3.0f, 255, kChannel_Cyan), 8},
      {"blur_magenta_then_yellow", true, blur(2.0f, 255, kChannel_Magenta | kChannel_Yellow), 6},
      {"blur_inks", true, blur(2.0f, 255, kChannel_Cyan | kChannel_Magenta | kChannel_Yellow), 6},
      {"blur_rgb_and_an_ink", true, blur(2.0f, 255, 7 | kChannel_Yellow), 6},
      {"blur_ink_flags_beside_a_channel", true, blur(2.0f, 255, kChannel_Red | kChannel_Black), 6},
      {"blur_refused_radius", true, blur(26.0f, 255, 7), 0},
      {"sharpen", true, sharpen(2.0f, 0.5f, 1.5f, 4, 20, 7), 2},
      {"sharpen_grey", false, sharpen(1.5f, 1.5f, 3.0f, 0, 0, kChannel_Red), 4},
      {"sharpen_luminance", true, sharpen(1.0f, 1.0f, 2.0f, 2, 2, kChannel_Luminance), 3},
      {"sharpen_black_ink", true, sharpen(0.75f, 0.75f, 1.5f, 1, 1, kChannel_Black), 2},
      {"sharpen_yellow", true, sharpen(2.0f, 0.5f, 1.0f, 4, 20, kChannel_Yellow), 2},
      {"sharpen_blue", true, sharpen(2.0f, 0.5f, 1.0f, 4, 20, kChannel_Blue), 2},
      {"sharpen_refused_amount", true, sharpen(5.5f, 1.0f, 2.0f, 0, 0, 7), 3},
  };
  // The first rectangle is 2 larger than the picture each way, so its unclipped edges lie one
  // pixel outside on each side: columns -1 to 300 for a width of 300. The last case reads and
  // writes one bitmap, where rows painted early would spoil the blur of the rows below if their
  // original pixels were not kept.
  const struct {
    const char* name;
    std::int32_t cx, cy, w, h;
    bool small_source;
    bool source_is_the_destination;
  } rectangles[] = {
      {"whole_picture", width / 2, height / 2, width + 2, height + 2, false, false},
      {"inside", 100, 80, 61, 33, false, false},
      {"cut_by_the_corner", 2, 3, 40, 40, false, false},
      {"cut_by_the_far_corner", width - 3, height - 1, 50, 44, false, false},
      {"outside", -100, -100, 10, 10, false, false},
      {"source_smaller_than_the_picture", 50, 50, 30, 30, true, false},
      {"source_is_the_destination", 150, 100, 120, 90, false, true},
  };
  testing::Thread_Count_Setting thread_count;
  // hardware_concurrency may return 0 when the number is unknown, so at least one thread is asked
  // for.
  const std::string every = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  for (const std::string& threads : {std::string("1"), std::string("3"), every}) {
    thread_count.Set(threads.c_str());
    for (const auto& o : operations) {
      for (const auto& r : rectangles) {
        SCOPED_TRACE(::testing::Message() << o.name << " " << r.name << " threads " << threads);
        // The small source is RGB for all operations, so the grey ones meet a source of another
        // format as well as another size. Both forms must still agree on the result.
        const HBITMAP base = o.rgb ? rgb_base.Get() : grey_base.Get();
        const HBITMAP source_picture =
            r.small_source ? small_source.Get() : o.rgb ? rgb_source.Get() : grey_source.Get();
        const Picture painted(Copy_Bitmap(Bitmap_Object(
            r.source_is_the_destination ? source_picture : base)));
        // Copied from the first copy before anything is painted, so both destinations start from
        // the same pixels and a difference afterwards comes from the two forms alone.
        const Picture copied(Copy_Bitmap(Bitmap_Object(painted.Get())));
        Bitmap_Object to_painted(painted.Get()), to_copied(copied.Get());
        const Bitmap_Object source(source_picture);
        // When the source is the destination, the very same object is passed in both places, not a
        // second copy with equal pixels. Only then would a brush form that reads pixels it has
        // already painted be caught.
        const Bitmap_Object& painted_from = r.source_is_the_destination ? to_painted : source;
        const Bitmap_Object& copied_from = r.source_is_the_destination ? to_copied : source;
        const std::size_t live = Live_Bitmaps();
        EXPECT_EQ(o.forms.first(painted_from, to_painted, r.cx, r.cy, r.w, r.h),
                  Run_Patch(copied_from, to_copied, r.cx, r.cy, r.w, r.h, effect,
                            o.forms.second, o.margin));
        // Both calls have finished by now, so the count covers the temporary patches of the
        // copying form as well as anything the brush form made.
        EXPECT_EQ(Live_Bitmaps(), live);
        // Covers the pixels outside the rectangle too, so a row painted too far to either side
        // shows up even when the inner part is right.
        EXPECT_EQ(Bytes(painted.Get()), Bytes(copied.Get()));
      }
    }
  }
}

}  // namespace
}  // namespace pelorix::blur_test
