/*
 * Checks the colour arithmetic of the image library: RGB bytes to HSV and back, hue ranges and
 * blends, wrapping addition, luminance and the CMYK settings. Tables of named rows pin exact
 * integers for the edge cases. Full sweeps compare the library with plain divisions and a sector
 * switch written out in the tests, so its faster forms must agree to the last unit. The CMYK test
 * works on settings shared through CMYK_Values, so it sets its own starting state first.
 */
#include "imagelib/colour_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "imagelib/tests/small_pictures.h"

namespace pelorix {
namespace {

TEST(ColourModels, RgbToHsvRoundsHueAwayFromTheSectorLine) {
  const struct {
    const char* name;
    int red, green, blue;
    HSV_Value hsv;
  } cases[] = {
      {"red", 255, 0, 0, {0, 255, 255}},
      {"black", 0, 0, 0, {0, 0, 0}},
      {"white", 255, 255, 255, {0, 0, 255}},
      {"orange_hue_rounds_up", 255, 128, 0, {30, 255, 255}},
      {"negative_part_truncates_to_0", 255, 0, 1, {0, 255, 255}},
      {"blue_maximum", 0, 1, 255, {240, 255, 255}},
      {"green_maximum", 0, 255, 0, {120, 255, 255}},
      {"red_wins_a_tie_with_green", 255, 255, 0, {60, 255, 255}},
      {"saturation_truncates", 200, 100, 100, {0, 127, 200}},
      {"negative_hue_gets_360", 200, 100, 150, {330, 127, 200}},
      {"small_negative_part_truncates_to_0", 255, 0, 2, {0, 255, 255}},
      {"larger_negative_part_wraps_to_359", 255, 0, 6, {359, 255, 255}},
      {"inputs_clamped_to_bytes", 300, -5, 0, {0, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RGB_Bytes_To_HSV(c.red, c.green, c.blue), c.hsv);
  }
}

// The conversion divides by multiplying; every one of the 16.7 million byte colours must
// still give what the divisions of the definition give.
TEST(ColourModels, EveryByteColourConvertsAsTheDivisionsDefineIt) {
  const auto defined = [](int red, int green, int blue) {
    const int max = std::max({red, green, blue});
    const int diff = max - std::min({red, green, blue});
    const int half = diff / 2;
    HSV_Value hsv;
    hsv.value = max;
    // Half of diff, not of max, is added before the division, which then truncates: (200, 100,
    // 100) gives (100 * 255 + 50) / 200 = 127.
    hsv.saturation = max == 0 ? 0 : (diff * 255 + half) / max;
    // Saturation is 0 just when diff is 0, since a diff of 1 already gives at least 255 / 255 = 1.
    // Leaving here keeps part from dividing by 0.
    if (hsv.saturation == 0) return hsv;
    const auto part = [&](int a, int b) {
      const int n = (a - b) * 60;
      // Half of diff moves the numerator away from 0 and integer division cuts back toward 0. For
      // (255, 0, 6) that is (-360 - 127) / 255 = -1, later wrapped to 359; for (255, 0, 2) it is
      // (-120 - 127) / 255 = 0, which needs no wrap.
      return a > b ? (n + half) / diff : (n - half) / diff;
    };
    int hue = red == max ? part(green, blue) : green == max ? 120 + part(blue, red)
                                                            : 240 + part(red, green);
    if (hue < 0) hue += 360;
    if (hue == 360) hue = 0;
    hsv.hue = hue;
    return hsv;
  };
  const testing::Disagreeing_Colours wrong = testing::Colours_Disagreeing(
      [&](int red, int green, int blue) {
        return RGB_Bytes_To_HSV(red, green, blue) == defined(red, green, blue);
      });
  EXPECT_EQ(wrong.count, 0) << wrong.first;
}

TEST(ColourModels, HsvToRgbFoldsAnyHueAndClampsTheRest) {
  const struct {
    const char* name;
    int hue, saturation, value;
    RGB_Value rgb;
  } cases[] = {
      {"red", 0, 255, 255, {255, 0, 0}},
      {"green", 120, 255, 255, {0, 255, 0}},
      {"blue", 240, 255, 255, {0, 0, 255}},
      {"minus_1_is_359", -1, 255, 255, {255, 0, 4}},
      {"no_saturation_clamps_value", 400, 0, 300, {255, 255, 255}},
      {"negative_saturation_is_grey", 10, -4, 77, {77, 77, 77}},
      {"saturation_above_255_counts_as_255", 0, 999, 255, {255, 0, 0}},
      {"hue_above_359_folds", 480, 255, 255, {0, 255, 0}},
      {"hue_minus_360_is_0", -360, 255, 255, {255, 0, 0}},
      {"hue_minus_361_is_359", -361, 255, 255, {255, 0, 4}},
      {"negative_value_is_black", 200, 255, -10, {0, 0, 0}},
      {"most_negative_hue_folds_to_232", INT_MIN, 255, 255, {0, 34, 255}},
      {"half_saturated_orange", 30, 128, 200, {200, 150, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HSV_To_RGB_Bytes(c.hue, c.saturation, c.value), c.rgb);
  }
}

// The way back picks V, p, q and t by the hue's sector without branching; every hue,
// saturation and value must still give what the sector switch of the definition gives.
TEST(ColourModels, EveryInRangeHsvConvertsBackAsTheSectorSwitchDefinesIt) {
  const auto defined = [](int h, int s, int v) {
    if (s == 0) return RGB_Value{v, v, v};
    const int p = ((255 - s) * v + 127) / 255;
    // Worked for hue 30, saturation 128 and value 200: p = 25527 / 255 = 100, f = 3870 / 60 = 64
    // and t = (191 * 200 + 127) / 255 = 150, so sector 0 gives (200, 150, 100), the last row of
    // the table above.
    const int f = (s * (h % 60) + 30) / 60;
    const int q = ((255 - f) * v + 127) / 255;
    const int t = ((f - s + 255) * v + 127) / 255;
    switch (h / 60) {
      case 0: return RGB_Value{v, t, p};
      case 1: return RGB_Value{q, v, p};
      case 2: return RGB_Value{p, v, t};
      case 3: return RGB_Value{p, q, v};
      case 4: return RGB_Value{t, p, v};
      default: return RGB_Value{v, p, q};
    }
  };
  int wrong = 0;
  for (int hue = 0; hue < 360; ++hue) {
    for (int saturation = 0; saturation < 256; ++saturation) {
      for (int value = 0; value < 256; ++value) {
        const RGB_Value expected = defined(hue, saturation, value);
        // The function for in-range input and the one that also folds and clamps must both agree
        // with the definition. At most five of the 360 * 256 * 256 inputs are printed, while wrong
        // counts every miss.
        if (HSV_In_Range_To_RGB(hue, saturation, value) == expected &&
            HSV_To_RGB_Bytes(hue, saturation, value) == expected)
          continue;
        if (++wrong <= 5) ADD_FAILURE() << hue << ", " << saturation << ", " << value;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// An end that crosses the 0 line is carried one hue further: 10 - 20 is 350 on the circle, but the
// interval starts at 349, and 350 + 20 ends at 11 instead of 10. A range that does not wrap fills
// both intervals.
TEST(ColourModels, HueRangeGivesTwoIntervalsOneHueWiderWhenWrapping) {
  const struct {
    const char* name;
    int centre, half_width;
    Hue_Intervals intervals;
  } cases[] = {
      {"wraps_below_0", 10, 20, {0, 30, 349, 359}},
      {"wraps_above_359", 350, 20, {330, 359, 0, 11}},
      {"inside_given_twice", 100, 20, {80, 120, 80, 120}},
      {"half_width_500_counts_as_180", 100, 500, {0, 280, 279, 359}},
      {"zero_width", 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hue_Range(c.centre, c.half_width), c.intervals);
  }
}

// The span counts both ends, high - low + 1, so 0 to 255 wraps by 256 and 250 + 10 gives 4. The
// row with two INT_MAX has a sum of 4294967294, too wide for int, which leaves 254 modulo 360.
TEST(ColourModels, WrapAddStaysInsideTheInterval) {
  const struct {
    const char* name;
    int value, step, low, high, result;
  } cases[] = {
      {"over_the_top", 250, 10, 0, 255, 4},
      {"under_the_bottom", 5, -10, 0, 255, 251},
      {"inside", 100, 10, 0, 255, 110},
      {"top_itself", 250, 5, 0, 255, 255},
      {"many_spans_over", 0, 1000, 0, 255, 1000 - 3 * 256},
      {"many_spans_under", 0, -1000, 0, 255, 4 * 256 - 1000},
      {"hue_circle", 350, 20, 0, 359, 10},
      {"single_value_interval", 7, 12345, 3, 3, 3},
      {"extreme_step_ends", INT_MAX, INT_MAX, 0, 359, static_cast<int>((2LL * INT_MAX) % 360)},
      {"empty_interval_left_alone", 5, 5, 10, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Wrap_Add(c.value, c.step, c.low, c.high), c.result);
  }
}

// When the hues lie more than 180 apart, the smaller one gets 360 before the weighted mean: 350
// and 10 with weights 1 and 3 give (350 + 3 * 370) / 4 = 365, which wraps to 5. A total of 0
// leaves nothing to divide by, so the first hue comes back.
TEST(ColourModels, BlendHuesAcrossTheShorterArc) {
  const struct {
    const char* name;
    int hue1, weight1, hue2, weight2, total, result;
  } cases[] = {
      {"across_0_lands_on_360_and_wraps", 350, 1, 10, 1, 2, 0},
      {"across_0_weighted_below", 350, 3, 10, 1, 4, 355},
      {"across_0_weighted_above", 350, 1, 10, 3, 4, 5},
      {"short_arc_plain_mean", 100, 1, 200, 1, 2, 150},
      {"exactly_half_circle_is_plain", 0, 1, 180, 1, 2, 90},
      {"smaller_second_hue_gets_360", 10, 1, 300, 1, 2, 335},
      {"zero_total_keeps_the_first", 40, 0, 80, 0, 0, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Blend_Hues(c.hue1, c.weight1, c.hue2, c.weight2, c.total), c.result);
  }
}

TEST(ColourModels, LuminanceRoundsWith32767) {
  EXPECT_EQ(Luminance(0, 0, 0), 0);
  // The weights sum to 65535, so without the added 32767 white would give 255 * 65535 / 65536,
  // which truncates to 254.
  EXPECT_EQ(Luminance(255, 255, 255), 255);
  // 19660 + 38666 + 7209 = 65535: one short of 65536, so the rounding term decides.
  EXPECT_EQ(Luminance(1, 1, 1), 1);
  EXPECT_EQ(Luminance(255, 0, 0), (19660 * 255 + 32767) / 65536);
  EXPECT_EQ(Round_Half_Up(2.5), 3);
  EXPECT_EQ(Round_Half_Up(2.4999), 2);
  EXPECT_EQ(Round_Half_Up(-0.7), 0) << "truncation toward zero after adding 0.5";
}

TEST(ColourModels, CmykValuesMarkTheTablesStale) {
  // Set to true first, so that the false expected below shows that Set_CMYK_Values cleared it.
  CMYK_Values().tables_current = true;
  Set_CMYK_Values(0.5f, 0, 765);
  const CMYK_Parameters& p = CMYK_Values();
  EXPECT_DOUBLE_EQ(p.gamma, 0.5);
  EXPECT_EQ(p.black_level, 0);
  EXPECT_EQ(p.grey_component_level, 765);
  EXPECT_FALSE(p.tables_current);
}

// The multiplication that stands in for a division in the per-pixel loops (the HSV mapping,
// the luminance written back after a blur) gives the division's quotient for every numerator
// below 65536 and every divisor from 1 to 255, and 0 for the divisor 0.
TEST(ColourModels, SmallQuotientIsTheDivisionOverTheWholeRangeItServes) {
  // The largest numerator in the HSV definition above is 255 * 255 + 127 = 65152, which lies
  // inside the range swept here.
  for (int d = 1; d < 256; ++d) {
    for (int n = 0; n < 65536; ++n) {
      if (Small_Quotient(n, d) != n / d) {
        ADD_FAILURE() << n << " / " << d << " gave " << Small_Quotient(n, d);
        // The first miss ends the test, since a wrong multiplier could otherwise print millions of
        // lines.
        return;
      }
    }
  }
  EXPECT_EQ(Small_Quotient(65025, 0), 0);
}

}  // namespace
}  // namespace pelorix
