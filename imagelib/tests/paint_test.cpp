/*
 * Checks the brush effects that read a source picture and write into a destination of the same
 * size and depth, weighted per pixel by a 16-bit effect mask. For dodging and burning,
 * Dodge_Burn_Curve maps a level, Dodge_Burn_Table mixes that curve with the identity by strength,
 * and the bitmap call moves the source's value toward the table by the effect. Colour painting
 * blends the source toward three given values, read as RGB or HSV. Source and destination start
 * with different contents in most tests, so a pixel that was skipped can be told from one that was
 * written with no change. The last tests compare whole pictures with a plain per-pixel definition
 * and across thread counts.
 */
#include "imagelib/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix::paint_test {
namespace {

using testing::Make_Grey;
using testing::Make_Plain;
using testing::Picture;
using testing::Pixel;
using testing::Pixels;

std::vector<std::uint16_t> Effect(int width, int height, std::uint16_t e) {
  // The cast comes before the multiplication, so the element count is computed in std::size_t and
  // not in int.
  return std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height, e);
}

// The inputs sit at the ends of the curves and where their segments meet, since an off-by-one
// shows there first. Dodge 1 halves the distance to white: 101 becomes 128 + 50 = 178. Burn 1
// takes 200 to 2 x 200 - 255 = 145, and dodge 3 caps 2 x 128 at 255. A curve number outside 1 to 3
// gives 0 for either direction.
TEST(BrushDodgeBurn, CurvesGiveTheirTabledLevels) {
  const struct {
    const char* name;
    bool dodge;
    int curve, input, expected;
  } cases[] = {
      {"dodge_1_lifts_black_to_mid_grey", true, 1, 0, 128},
      {"dodge_1_keeps_white", true, 1, 255, 255},
      {"dodge_1_halves_the_distance", true, 1, 101, 178},
      {"dodge_2_first_segment_end", true, 2, 11, 39},
      {"dodge_2_second_segment_starts_before_its_start", true, 2, 12, 40},
      {"dodge_2_at_the_second_start", true, 2, 13, 42},
      {"dodge_2_fourth_segment_divides_by_13", true, 2, 49, 112},
      {"dodge_2_mid_grey", true, 2, 128, 180},
      {"dodge_2_white", true, 2, 255, 255},
      {"dodge_3_doubles", true, 3, 100, 200},
      {"dodge_3_saturates_from_128", true, 3, 128, 255},
      {"burn_1_below_128_is_black", false, 1, 100, 0},
      {"burn_1_stretches_the_top_half", false, 1, 200, 145},
      {"burn_2_flat_start", false, 2, 49, 0},
      {"burn_2_third_segment_end", false, 2, 99, 6},
      {"burn_2_mid_grey", false, 2, 128, 17},
      {"burn_2_white", false, 2, 255, 255},
      {"burn_3_halves_rounding_up", false, 3, 255, 128},
      {"burn_3_odd_level", false, 3, 3, 2},
      {"unknown_curve_is_black", true, 4, 200, 0},
      {"curve_0_is_black", false, 0, 200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dodge_Burn_Curve(c.dodge, c.curve, c.input), c.expected);
  }
}

TEST(BrushDodgeBurn, EveryCurveRisesWithinTheByteRange) {
  for (const bool dodge : {true, false}) {
    for (int curve = 1; curve <= 3; ++curve) {
      SCOPED_TRACE(std::string(dodge ? "dodge " : "burn ") + std::to_string(curve));
      // Starting at -1 lets input 0 pass with a level of 0.
      int previous = -1;
      for (int i = 0; i < 256; ++i) {
        const int level = Dodge_Burn_Curve(dodge, curve, i);
        // Levels may repeat, as in the flat black stretch of the burn curves, but must not fall; a
        // drop would reverse the order of neighbouring tones.
        EXPECT_GE(level, previous) << "input " << i;
        EXPECT_LE(level, 255) << "input " << i;
        if (dodge) {
          EXPECT_GE(level, i) << "dodging never darkens, input " << i;
        } else {
          EXPECT_LE(level, i) << "burning never lightens, input " << i;
        }
        previous = level;
      }
    }
  }
}

TEST(BrushDodgeBurn, StrengthMixesTheCurveWithTheIdentity) {
  for (int curve = 1; curve <= 3; ++curve) {
    const auto none = Dodge_Burn_Table(true, curve, 0);
    const auto full = Dodge_Burn_Table(false, curve, 255);
    // 256 + 255 = 511 has a low byte of 255, so this table must equal the full-strength one.
    const auto low_byte = Dodge_Burn_Table(false, curve, 256 + 255);
    for (int i = 0; i < 256; ++i) {
      // At strength 0 the table is the identity for each curve, so the curve's shape has no
      // influence.
      EXPECT_EQ(none[i], i);
      EXPECT_EQ(full[i], Dodge_Burn_Curve(false, curve, i));
      EXPECT_EQ(low_byte[i], full[i]) << "strength is taken as a byte";
    }
  }
  // (128 + 100 / 2) x 51 + 100 x 204) / 255 = 115.6
  EXPECT_EQ(Dodge_Burn_Table(true, 1, 51)[100], 115);
}

TEST(BrushDodgeBurn, GreyLevelsMoveTowardTheTableByTheEffect) {
  const struct {
    const char* name;
    bool dodge;
    int curve, strength;
    std::uint16_t effect;
    std::uint8_t source, expected;
  } cases[] = {
      {"full_dodge_1_of_black", true, 1, 255, 65535, 0, 128},
      {"half_effect_goes_half_way", true, 1, 255, 32768, 0, 64},
      // 200 + (145 - 200) x 32768 / 65535 = 200 - 27.5: truncated toward zero.
      {"burn_steps_truncate_toward_zero", false, 1, 255, 32768, 200, 173},
      {"strength_0_changes_nothing", true, 1, 0, 65535, 77, 77},
      {"full_burn_3_halves", false, 3, 255, 65535, 255, 128},
      {"zero_effect_keeps_the_destination", true, 1, 255, 0, 0, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Grey(2, 2, c.source);
    // The destination starts at 9, a level that no source here has. Effect 0 leaves that 9 in
    // place, whereas strength 0 with a full effect still writes the source's 77.
    const Picture destination = Make_Grey(2, 2, 9);
    std::vector<std::uint16_t> effect = Effect(2, 2, c.effect);
    // The position is the rectangle's centre: 4 x 4 around (0, 0) starts at -2 and reaches 1,
    // which covers the whole 2 x 2 picture after clipping. The dodge flag is passed as -1 for true
    // and 0 for false.
    Dodge_Or_Burn_Bitmap_CPP(source.Get(), destination.Get(), 0, 0, 4, 4, effect.data(),
                             c.strength, c.dodge ? -1 : 0, c.curve);
    // Red stands for the grey level, so checking one channel is enough.
    for (const Color_Bytes& p : Pixels(destination.Get())) EXPECT_EQ(p.red, c.expected);
  }
}

TEST(BrushDodgeBurn, ColourKeepsTheDestinationsHueWithTheSourcesValue) {
  // Source value 100 dodged by curve 1 becomes 178; the destination's pure blue gives the hue
  // and saturation.
  const Picture source = Make_Plain(1, 1, true, {100, 50, 50});
  const Picture destination = Make_Plain(1, 1, true, {0, 0, 200});
  // At full effect the value lands exactly on the table's level, so the result shows the colour
  // handling without any blending.
  std::vector<std::uint16_t> effect = Effect(1, 1, 65535);
  Dodge_Or_Burn_Bitmap_CPP(source.Get(), destination.Get(), 0, 0, 1, 1, effect.data(), 255, -1, 1);
  EXPECT_EQ(Pixel(destination.Get(), 0, 0), (Color_Bytes{0, 0, 178}));

  // Outside the brush rectangle nothing changes.
  const Picture wide_source = Make_Plain(3, 1, true, {100, 100, 100});
  const Picture wide = Make_Plain(3, 1, true, {100, 100, 100});
  std::vector<std::uint16_t> wide_effect = Effect(3, 1, 65535);
  // A flag of 0 burns, and burn curve 1 sends a value of 100 to 0. The 1 x 1 rectangle thus turns
  // the first pixel black, and the next two keep 100.
  Dodge_Or_Burn_Bitmap_CPP(wide_source.Get(), wide.Get(), 0, 0, 1, 1, wide_effect.data(), 255, 0,
                           1);
  EXPECT_EQ(Pixel(wide.Get(), 0, 0), (Color_Bytes{0, 0, 0}));
  EXPECT_EQ(Pixel(wide.Get(), 1, 0), (Color_Bytes{100, 100, 100}));
}

// The effect counts in steps of 256: k is its high byte, so 255 gives k = 0 and the destination
// keeps its 9. That differs from weight 0, where the pixel is written with the unchanged source.
// For green at half effect the sum is (32385 x 100 + 120 x 32640) / 65025 = 110.04, which gives
// 110.
TEST(BrushColourPaint, RGBBytesBlendTowardTheValuesByWeightAndEffect) {
  const struct {
    const char* name;
    bool rgb;
    std::uint16_t effect;
    std::int32_t weight;
    Color_Bytes expected;
  } cases[] = {
      {"effect_below_256_does_nothing", true, 255, 255, {9, 9, 9}},
      {"full_effect_and_weight_sets_the_values", true, 65535, 255, {0, 120, 250}},
      // k = 128, A = 32640: ((65025 - A) x 100 + value x A) / 65025
      {"half_effect_half_way", true, 32768, 255, {49, 110, 175}},
      {"weight_zero_copies_the_source", true, 65535, 0, {100, 100, 100}},
      {"weight_taken_as_a_byte", true, 65535, 256 + 255, {0, 120, 250}},
      {"grey_uses_the_first_value", false, 65535, 255, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(2, 2, c.rgb, {100, 100, 100});
    const Picture destination = Make_Plain(2, 2, c.rgb, {9, 9, 9});
    std::vector<std::uint16_t> effect = Effect(2, 2, c.effect);
    // Each value is followed by its own weight. Centre (1, 1) with size 2 x 2 starts at 0 and
    // covers the picture exactly.
    Paint_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(), 1, 1, 2, 2, 0, c.weight,
                          120, c.weight, 250, c.weight, -1);
    for (const Color_Bytes& p : Pixels(destination.Get())) EXPECT_EQ(p, c.expected);
  }
}

// The mode is compared as a full 32-bit number: 0xFFFF shares its low 16 bits with -1 but is
// 65535, so it paints HSV.
TEST(BrushColourPaint, OnlyMinusOneSelectsRGBValues) {
  // Full strength: RGB mode sets red 120, green 255, blue 200; HSV mode sets hue 120,
  // saturation 255 and value 200, which is pure green at 200.
  const struct {
    const char* name;
    std::int32_t mode;
    Color_Bytes expected;
  } cases[] = {
      {"minus_one_paints_rgb", -1, {120, 255, 200}},
      {"one_paints_hsv", 1, {0, 200, 0}},
      {"low_16_bits_set_paints_hsv", 0xFFFF, {0, 200, 0}},
      {"zero_paints_hsv", 0, {0, 200, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(1, 1, true, {50, 50, 200});
    const Picture destination = Make_Plain(1, 1, true, {9, 9, 9});
    std::vector<std::uint16_t> effect = Effect(1, 1, 65535);
    Paint_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(), 0, 0, 1, 1, 120, 255, 255,
                          255, 200, 255, c.mode);
    EXPECT_EQ(Pixel(destination.Get(), 0, 0), c.expected);
  }
}

// Hue is an angle, so 480 - 360 and -240 + 360 both give 120. The other values stop at the ends of
// the byte range: 999 acts as 255, and -5 as 0.
TEST(BrushColourPaint, ValuesOffTheirRangeAreBroughtBackIntoIt) {
  // Full strength over source (50, 50, 200): hues wrap onto the circle, bytes are limited.
  const struct {
    const char* name;
    std::int32_t mode, value1, value2, value3;
    Color_Bytes expected;
  } cases[] = {
      {"hue_480_is_120", 0, 480, 255, 200, {0, 200, 0}},
      {"hue_minus_240_is_120", 0, -240, 255, 200, {0, 200, 0}},
      {"saturation_and_value_limited", 0, 120, 999, 300, {0, 255, 0}},
      {"rgb_values_limited", -1, -5, 300, 255, {0, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture source = Make_Plain(1, 1, true, {50, 50, 200});
    const Picture destination = Make_Plain(1, 1, true, {9, 9, 9});
    std::vector<std::uint16_t> effect = Effect(1, 1, 65535);
    Paint_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(), 0, 0, 1, 1, c.value1,
                          255, c.value2, 255, c.value3, 255, c.mode);
    EXPECT_EQ(Pixel(destination.Get(), 0, 0), c.expected);
  }
}

TEST(BrushColourPaint, HueBlendsAcrossRedAndGreyStaysInHSVMode) {
  // A pixel of hue 350 painted half way toward hue 10 passes through red, not through cyan.
  const RGB_Value start = HSV_To_RGB_Bytes(350, 255, 255);
  const Picture source = Make_Plain(1, 1, true,
                                    {static_cast<std::uint8_t>(start.red),
                                     static_cast<std::uint8_t>(start.green),
                                     static_cast<std::uint8_t>(start.blue)});
  // Conversion to bytes rounds, so this confirms that hue 350 survives it before the blend relies
  // on it.
  ASSERT_EQ(RGB_Bytes_To_HSV(start.red, start.green, start.blue).hue, 350);
  const Picture destination = Make_Plain(1, 1, true, {0, 0, 0});
  // k = 255 and weight 128: the hue weights are 65025 - 32640 and 32640.
  std::vector<std::uint16_t> effect = Effect(1, 1, 65535);
  // Saturation and value have weight 0 and stay those of the source, so hue alone moves. The short
  // way from 350 to 10 is 20 degrees; 32640 / 65025 of that is about 10, ending near 360, which is
  // 0. A plain average of 350 and 10 would give 180.
  Paint_Into_Bitmap_CPP(source.Get(), destination.Get(), effect.data(), 0, 0, 1, 1, 10, 128, 0, 0,
                        0, 0, 0);
  const Color_Bytes p = Pixel(destination.Get(), 0, 0);
  const HSV_Value painted = RGB_Bytes_To_HSV(p.red, p.green, p.blue);
  // Red lies where the hue scale wraps, so values just below 360 and just above 0 both count, with
  // two degrees left for byte rounding.
  EXPECT_TRUE(painted.hue >= 358 || painted.hue <= 2) << painted.hue;

  const Picture grey_source = Make_Grey(1, 1, 50);
  const Picture grey = Make_Grey(1, 1, 9);
  Paint_Into_Bitmap_CPP(grey_source.Get(), grey.Get(), effect.data(), 0, 0, 1, 1, 120, 255, 255,
                        255, 200, 255, 0);
  // A grey picture in HSV mode keeps its destination even at full effect and weight.
  EXPECT_EQ(Pixel(grey.Get(), 0, 0).red, 9);
}

// The inputs here are otherwise able to paint: the 4 x 4 rectangle covers the picture, the effect
// is full, and both painting with 0 and burning 100 by curve 1 would give black. A destination
// still at 9 therefore shows that the call was refused. The refused inputs are a null source, a
// null effect, a source of another depth and a source of another size.
TEST(BrushColourPaint, MissingOrMismatchedInputsPaintNothing) {
  const Picture source = Make_Plain(2, 2, true, {100, 100, 100});
  const Picture grey_source = Make_Grey(2, 2, 100);
  const Picture small_source = Make_Plain(1, 2, true, {100, 100, 100});
  const Picture destination = Make_Plain(2, 2, true, {9, 9, 9});
  std::vector<std::uint16_t> effect = Effect(2, 2, 65535);
  Paint_Into_Bitmap_CPP(nullptr, destination.Get(), effect.data(), 0, 0, 4, 4, 0, 255, 0, 255, 0,
                        255, -1);
  Paint_Into_Bitmap_CPP(source.Get(), destination.Get(), nullptr, 0, 0, 4, 4, 0, 255, 0, 255, 0,
                        255, -1);
  Paint_Into_Bitmap_CPP(grey_source.Get(), destination.Get(), effect.data(), 0, 0, 4, 4, 0, 255, 0,
                        255, 0, 255, -1);
  Paint_Into_Bitmap_CPP(small_source.Get(), destination.Get(), effect.data(), 0, 0, 4, 4, 0, 255,
                        0, 255, 0, 255, -1);
  Dodge_Or_Burn_Bitmap_CPP(small_source.Get(), destination.Get(), 0, 0, 4, 4, effect.data(), 255,
                           0, 1);
  Dodge_Or_Burn_Bitmap_CPP(source.Get(), destination.Get(), 0, 0, 4, 4, nullptr, 255, 0, 1);
  for (const Color_Bytes& p : Pixels(destination.Get())) EXPECT_EQ(p, (Color_Bytes{9, 9, 9}));
}

// The definition of a colour dodge or burn: the destination's pixel `under` with its hue and
// saturation and the value V of the source's pixel `from` moved to V + (T(V) - V) x e / 65535;
// nothing changes where e is 0.
Color_Bytes Dodged(Color_Bytes from, Color_Bytes under, std::int64_t e,
                   const std::array<std::uint8_t, 256>& table) {
  // This case needs its own return: the formula at e = 0 would still replace the destination's
  // value with the source's V.
  if (e == 0) return under;
  const HSV_Value hsv = RGB_Bytes_To_HSV(under.red, under.green, under.blue);
  // The value of an HSV colour is its largest channel, so the source's hue and saturation play no
  // part.
  const int v = std::max({from.red, from.green, from.blue});
  // The step is truncated toward zero by the integer division. With V = 200, a table level of 145
  // and e = 32768, -55 x 32768 / 65535 is -27.5, taken as -27, and the new value is 173.
  const RGB_Value rgb = HSV_To_RGB_Bytes(
      hsv.hue, hsv.saturation,
      static_cast<int>(v + (table[static_cast<std::size_t>(v)] - v) * e / 65535));
  return {static_cast<std::uint8_t>(rgb.red), static_cast<std::uint8_t>(rgb.green),
          static_cast<std::uint8_t>(rgb.blue)};
}

// The colour form works runs of pixels on vector registers, without tables or branches; over
// each of the 16.7 million byte colours (the source) laid on another one (the destination) it
// must give what its definition gives.
TEST(BrushDodgeBurn, EveryColourMovesAsTheDefinitionSays) {
  constexpr int side = testing::kEvery_Colour_Side;
  // The effects include 0, which must leave the pixel alone, full strength, and 1, which is too
  // small to move a byte value by a whole step but still writes the pixel.
  const std::vector<std::uint16_t> effect =
      testing::Every_Colour_Effect({65535, 65535, 40000, 1, 0, 65535, 32768});
  const Picture source = testing::Make_Every_Colour();
  const struct {
    const char* name;
    bool dodge;
    int curve, strength;
  } cases[] = {
      {"dodge_curve_2_at_full_strength", true, 2, 255},
      {"burn_curve_1_at_a_third", false, 1, 85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The destination holds the same colours in the opposite order, so source and destination
    // differ in hue, saturation and value over the picture. The expected colour below reads it at
    // (side - 1 - x, side - 1 - y) for that reason.
    const Picture destination = testing::Make_Every_Colour(true);
    Dodge_Or_Burn_Bitmap_CPP(source.Get(), destination.Get(), side / 2, side / 2, side, side,
                             effect.data(), c.strength, c.dodge ? -1 : 0, c.curve);
    // The expectation uses the tested library's own table. The tests above pin the table down, so
    // a mismatch here points at the pixel arithmetic.
    const std::array<std::uint8_t, 256> table = Dodge_Burn_Table(c.dodge, c.curve, c.strength);
    const Bitmap_Object result(destination.Get());
    int wrong = 0;
    for (int y = 0; y < side; ++y) {
      const std::uint8_t* row = result.Pixel_Address(0, y);
      for (int x = 0; x < side; ++x) {
        const Color_Bytes expected =
            Dodged(testing::Every_Colour_At(x, y),
                   testing::Every_Colour_At(side - 1 - x, side - 1 - y),
                   effect[static_cast<std::size_t>(y) * side + x], table);
        // A pixel is three bytes stored as blue, green, red, hence the reversed indices below.
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        if (Color_Bytes{p[2], p[1], p[0]} == expected) continue;
        // Reports the first five positions and counts the rest, since one arithmetic error could
        // otherwise print millions of lines.
        if (++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Runs of pixels are worked a fixed number at a time, in vector registers: a rectangle that
// starts inside a row and whose rows end in a short run, or in none, changes its own pixels as
// the definition says and no others, under every mask value that turns the arithmetic.
TEST(BrushDodgeBurn, ARectangleOfAnyWidthChangesItsPixelsAndNoOthers) {
  constexpr int width = 613, height = 5;
  testing::Noise noise(11);
  const Picture source = noise.Picture_Of(width, height, true);
  // Kept unchanged as the reference; each case paints on a copy of it.
  const Picture before = noise.Picture_Of(width, height, true);
  std::vector<std::uint16_t> effect = noise.Effect_Mask(static_cast<std::size_t>(width) * height, 40);
  // Where the effect rounds, and full strength's own path.
  constexpr std::uint16_t kEdges[] = {1, 255, 256, 32767, 65534, 65535};
  // Every fifth element gets the next of the six edge values, so the pattern repeats after 30
  // elements. As 613 is not a multiple of 5, the edges fall in other columns on each row and so
  // meet different places within a run.
  for (std::size_t i = 0; i < effect.size(); i += 5) effect[i] = kEdges[(i / 5) % std::size(kEdges)];
  const std::vector<Color_Bytes> from = Pixels(source.Get()), under = Pixels(before.Get());
  // Rectangles by their first column and width: one pixel, short of a run, a run and a pixel
  // either side of it, several runs and a short one.
  const struct {
    int left, columns;
    bool dodge;
    int curve, strength;
  } cases[] = {{3, 595, false, 2, 200}, {0, 1, true, 1, 255},  {5, 7, false, 3, 255},
               {1, 255, true, 2, 255},  {2, 256, false, 1, 90}, {7, 257, true, 3, 170},
               {100, 512, true, 2, 255}, {0, 613, false, 1, 255}};
  // The call takes a centre, so left + columns / 2 undoes the halving: for left 3 and 595 columns
  // the centre is 300, and 300 - 297 is 3 again. Centre row 2 with three rows covers rows 1 to 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << " columns from " << c.left);
    const Picture destination(Copy_Bitmap(Bitmap_Object(before.Get())));
    // Rows 1 to 3.
    Dodge_Or_Burn_Bitmap_CPP(source.Get(), destination.Get(), c.left + c.columns / 2, 2, c.columns,
                             3, effect.data(), c.strength, c.dodge ? -1 : 0, c.curve);
    const std::array<std::uint8_t, 256> table = Dodge_Burn_Table(c.dodge, c.curve, c.strength);
    const std::vector<Color_Bytes> result = Pixels(destination.Get());
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        // The right end is exclusive and the rows are inclusive, matching the rectangle passed to
        // the call.
        const bool inside = x >= c.left && x < c.left + c.columns && y >= 1 && y <= 3;
        // Outside the rectangle the effect mask is mostly non-zero too, so a run that writes past
        // its end would change pixels that must equal the original.
        const Color_Bytes expected = inside ? Dodged(from[i], under[i], effect[i], table) : under[i];
        if (result[i] == expected) continue;
        if (++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Pictures of a few hundred rows are shared among threads row by row; every effect must give
// the bytes one thread gives, whatever the number of threads.
TEST(BrushEffects, ABigPictureComesOutTheSameAtEveryThreadCount) {
  constexpr int width = 400, height = 260;
  testing::Noise noise(3);
  const Picture source = noise.Picture_Of(width, height, true);
  const Picture base = noise.Picture_Of(width, height, true);
  const Picture patch = noise.Picture_Of(width, height, true);
  const Picture grey_source = noise.Picture_Of(width, height, false);
  const Picture grey_base = noise.Picture_Of(width, height, false);
  std::vector<std::uint16_t> effect = noise.Effect_Mask(static_cast<std::size_t>(width) * height, 60);
  const struct {
    const char* name;
    bool rgb;
    // Wrapping each call in a function with the same signature lets one loop run effects that take
    // different arguments. The lambdas capture by reference, so the pictures and the mask must
    // outlive the table, as they do here.
    std::function<void(HBITMAP destination)> paint;
  } effects[] = {
      {"dodge", true,
       [&](HBITMAP d) {
         // 380 x 250 around (200, 130) covers columns 10 to 389 and rows 5 to 254, leaving a
         // border that must stay untouched at each thread count.
         Dodge_Or_Burn_Bitmap_CPP(source.Get(), d, 200, 130, 380, 250, effect.data(), 200, -1, 2);
       }},
      {"burn", true,
       [&](HBITMAP d) {
         Dodge_Or_Burn_Bitmap_CPP(source.Get(), d, 190, 120, 360, 240, effect.data(), 230, 0, 3);
       }},
      {"burn_grey", false,
       [&](HBITMAP d) {
         // The grey source needs a grey destination, since pictures of different depths paint
         // nothing; the rgb flag picks the matching base in the loop.
         Dodge_Or_Burn_Bitmap_CPP(grey_source.Get(), d, 200, 130, 400, 260, effect.data(), 255, 0,
                                  1);
       }},
      {"paint_rgb", true,
       [&](HBITMAP d) {
         Paint_Into_Bitmap_CPP(source.Get(), d, effect.data(), 190, 120, 300, 240, 200, 180, 40,
                               90, 10, 255, -1);
       }},
      {"paint_hsv", true,
       [&](HBITMAP d) {
         Paint_Into_Bitmap_CPP(source.Get(), d, effect.data(), 200, 130, 400, 260, 350, 200, 100,
                               120, 90, 255, 0);
       }},
      {"weighted_patch", true,
       [&](HBITMAP d) {
         Paint_Weighted_Bitmap_Into_Bitmap_CPP(source.Get(), d, effect.data(), patch.Get(), 0, 0);
       }},
  };
  testing::Thread_Count_Setting thread_count;
  for (const auto& e : effects) {
    SCOPED_TRACE(e.name);
    std::vector<Color_Bytes> one_thread;
    // One thread has to come first, because its result becomes the reference for the other counts.
    for (const char* threads : {"1", "3", "8"}) {
      thread_count.Set(threads);
      // Each run starts from a fresh copy; painting over the previous result would compound the
      // effect and make the counts differ.
      const Picture destination(Copy_Bitmap(Bitmap_Object(e.rgb ? base.Get() : grey_base.Get())));
      e.paint(destination.Get());
      if (one_thread.empty()) {
        one_thread = Pixels(destination.Get());
        // Without this check an effect that painted nothing would agree with itself at every
        // thread count and pass.
        EXPECT_NE(one_thread, Pixels(e.rgb ? base.Get() : grey_base.Get())) << "it painted";
      } else {
        EXPECT_EQ(Pixels(destination.Get()), one_thread) << threads << " threads";
      }
    }
  }
}

}  // namespace
}  // namespace pelorix::paint_test
