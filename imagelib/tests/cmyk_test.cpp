/*
 * Checks how colours are separated into cyan, magenta, yellow and black ink. Two 256-entry tables
 * steer this: one gives the black generated for a grey component, the other the further ink moved
 * into black. The first tests compare tables built from explicit parameters, the next run single
 * pixels through them, and the last work on the library's shared parameters. Setting those marks
 * the shared tables stale, and the next request for them rebuilds them.
 */
#include "imagelib/cmyk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix {
namespace {

using testing::Make_Picture;
using testing::Picture;
using testing::Pixels;

// The names here follow what the tests show: black_level is where the black curve starts, and
// grey_component_level sets where removal begins.
CMYK_Tables Tables(float gamma, int black_start, int removal_threshold) {
  CMYK_Parameters p;
  p.gamma = gamma;
  p.black_level = black_start;
  p.grey_component_level = removal_threshold;
  return Build_CMYK_Tables(p);
}

// A gamma of 0.5 gives the exponent 2: entry 128 is 16384 / 255 = 64.25, so 64. Removal starts
// past 765 / 4 = 191 and rises by 2 per step, reaching 128 at entry 255.
TEST(CmykTables, DefaultParametersSquareTheBlackAndRemoveAboveAQuarterOf765) {
  const CMYK_Tables t = Tables(0.5f, 0, 765);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.black[i], (2 * i * i + 255) / 510);  // i^2 / 255 rounded
    EXPECT_EQ(t.removal[i], i <= 191 ? 0 : 2 * (i - 191));
  }
}

// With gamma 1 and start 100, entry 200 is 255 x 100 / 155 = 164.5, rounded to 165. The removal
// table does not depend on the start: entry 200 stays 2 x (200 - 191) = 18. A threshold of 100
// begins removal after entry 25.
TEST(CmykTables, BlackStartStretchesTheCurveAboveItAndCutsBelow) {
  const struct {
    const char* name;
    float gamma;
    int black_start, removal_threshold;
    int index;
    int black, removal;
  } cases[] = {
      {"top_keeps_its_value", 1.0f, 100, 765, 255, 255, 128},
      {"stretched_middle", 1.0f, 100, 765, 200, 165, 18},
      {"first_entry_above_the_start", 1.0f, 100, 765, 101, 2, 0},
      {"the_start_itself_is_cut", 1.0f, 100, 765, 100, 0, 0},
      {"start_254_leaves_only_the_top", 1.0f, 254, 765, 254, 0, 126},
      {"start_255_gives_no_black", 1.0f, 255, 765, 255, 0, 128},
      {"removal_threshold_100", 0.5f, 0, 100, 26, 3, 2},
      {"removal_threshold_100_below_its_quarter", 0.5f, 0, 100, 25, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CMYK_Tables t = Tables(c.gamma, c.black_start, c.removal_threshold);
    EXPECT_EQ(t.black[c.index], c.black);
    EXPECT_EQ(t.removal[c.index], c.removal);
  }
}

// The black start is limited to 0..255 and the removal threshold to 0..1023. Comparing whole
// tables with those of the limited values avoids spelling out their entries.
TEST(CmykTables, ParametersOutsideTheirRangeActAsTheNearestAllowedOnes) {
  const struct {
    const char* name;
    float gamma;
    int black_start, removal_threshold;
    int as_black_start, as_removal_threshold;
  } cases[] = {
      {"negative_black_start", 0.5f, -50, 765, 0, 765},
      {"black_start_past_a_byte", 0.5f, 300, 765, 255, 765},
      {"huge_removal_threshold", 0.5f, 0, 5000, 0, 1023},
      {"negative_removal_threshold", 0.5f, 0, -7, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CMYK_Tables t = Tables(c.gamma, c.black_start, c.removal_threshold);
    const CMYK_Tables as = Tables(c.gamma, c.as_black_start, c.as_removal_threshold);
    EXPECT_EQ(t.black, as.black);
    EXPECT_EQ(t.removal, as.removal);
  }
  // Gammas that make no curve still give bytes.
  for (float gamma : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), 1e-30f}) {
    SCOPED_TRACE(gamma);
    // Only the range is checked, because no particular curve is promised for these gammas.
    for (int v : Tables(gamma, 0, 765).black) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 255);
    }
  }
}

// For (10, 60, 200) the full inks are 245, 195, 55; the smallest gives black 55 x 55 / 255 = 12,
// which is taken off each. With threshold 100, a quarter of 233 + 183 + 43 + 12 is 117, so 2 x
// (117 - 25) = 184 more moves to black: 196 in all, cyan 49, the others stopped at 0.
TEST(CmykSeparation, InksAfterBlackGenerationAndRemoval) {
  const struct {
    const char* name;
    float gamma;
    int removal_threshold;
    int red, green, blue;
    Ink_Values inks;
  } cases[] = {
      {"white_has_no_ink", 0.5f, 765, 255, 255, 255, {0, 0, 0, 0}},
      {"black_is_all_black_ink", 0.5f, 765, 0, 0, 0, {0, 0, 0, 255}},
      {"pure_red", 0.5f, 765, 255, 0, 0, {0, 255, 255, 0}},
      {"middle_grey", 0.5f, 765, 128, 128, 128, {64, 64, 64, 63}},
      {"a_colour", 0.5f, 765, 10, 60, 200, {233, 183, 43, 12}},
      {"low_removal_threshold_adds_black", 0.5f, 100, 10, 60, 200, {49, 0, 0, 196}},
      // With a gamma above 1 the removal index would fall below the table.
      {"gamma_above_1_keeps_the_index_inside", 2.0f, 765, 245, 245, 245, {0, 0, 0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CMYK_Tables t = Tables(c.gamma, 0, c.removal_threshold);
    EXPECT_EQ(Separate_Pixel(t, c.red, c.green, c.blue), c.inks);
  }
}

// The round trip is exact because these tables remove nothing further and the squared black never
// exceeds the smallest ink, so no ink is cut off at 0. Lower removal thresholds lose this
// property.
TEST(CmykSeparation, DefaultInksCombineBackToEveryColour) {
  const CMYK_Tables t = Tables(0.5f, 0, 765);
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 7) {
        const Ink_Values v = Separate_Pixel(t, r, g, b);
        ASSERT_EQ(Combine_Ink(v.cyan, v.black), r);
        ASSERT_EQ(Combine_Ink(v.magenta, v.black), g);
        ASSERT_EQ(Combine_Ink(v.yellow, v.black), b);
      }
    }
  }
}

// The parameters and tables are shared by the process, so the test sets its own starting values.
// Setting new ones only clears tables_current; the rebuild waits until Current_CMYK_Tables is
// called.
TEST(CmykParameters, EachChangeRebuildsTheTablesOnce) {
  Set_CMYK_Values(0.5f, 0, 765);
  EXPECT_EQ(Current_CMYK_Tables().black[128], 64);
  EXPECT_TRUE(CMYK_Values().tables_current);
  Set_CMYK_Values(1.0f, 0, 765);
  EXPECT_FALSE(CMYK_Values().tables_current);
  EXPECT_EQ(Current_CMYK_Tables().black[128], 128);
  EXPECT_TRUE(CMYK_Values().tables_current);
}

TEST(CmykParameters, TheExportTakesEffectOnTheNextInkOperation) {
  // A black start of 255 generates no black: blurring the black ink then changes nothing.
  std::uint32_t seed = 3;
  // A fixed seed gives the same noise on each run, and noise leaves a blur something to change.
  // Red is the largest channel, so the grey component is 255 - v and the black ink varies from
  // pixel to pixel.
  const Picture picture = Make_Picture(16, 12, true, [&seed](int, int) {
    seed = seed * 1664525u + 1013904223u;
    const auto v = static_cast<std::uint8_t>(seed >> 24);
    return Color_Bytes{v, static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(v / 3)};
  });
  const std::vector<Color_Bytes> original = Pixels(picture.Get());
  // Returning to 255 after 0 shows that the tables follow a change in both directions and are not
  // kept from an earlier call.
  for (const int black_start : {255, 0, 255}) {
    SCOPED_TRACE(black_start);
    Set_CMYK_Parameters_CPP(0.5f, black_start, 765);
    const Picture blurred(Create_Blurred_Bitmap_CPP(picture.Get(), 2.0f, 255, 128));
    ASSERT_TRUE(blurred);
    EXPECT_EQ(Pixels(blurred.Get()) == original, black_start == 255);
  }
}

}  // namespace
}  // namespace pelorix
