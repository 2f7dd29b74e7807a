// The Zoom View window's plain colour rules: the pick fields read back normalised, the colour
// shown for a qualified area, and the wand tolerances of a reference range.
#include <string>

#include <gtest/gtest.h>

#include "picture_ops/color_tables.h"
#include "zoom_view/zoom_view_colour_rules.h"

namespace korvo {
namespace {

// Each case is read as red, green and blue; the hue, saturation and value texts, all "0", must be
// replaced by values computed from the cleaned colour.
TEST(ZoomViewColourRules, PickFieldsAreClampedWrappedAndTheOtherModelFollows) {
  struct Case {
    std::array<std::string, 6> texts;
    bool rgb;
    Colour_Sample expected_rgb;  // R, G, B only
  };
  // 300 is cut to 255 and -5 to 0. Letters read as 0, and so does a number too large for 32 bits,
  // which is not cut to 255. Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14.
  const Case cases[] = {
      {{"300", "10", "20", "0", "0", "0"}, true, {255, 10, 20}},
      {{"120", "-5", "20", "0", "0", "0"}, true, {120, 0, 20}},
      {{"x", "10", "20", "0", "0", "0"}, true, {0, 10, 20}},
      {{"99999999999", "10", "20", "0", "0", "0"}, true, {0, 10, 20}},
      {{"12.5", "13.5", "20", "0", "0", "0"}, true, {12, 14, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0] + " " + c.texts[1]);
    const Colour_Sample read = Normalised_Pick(c.texts, c.rgb);
    EXPECT_EQ(read.R, c.expected_rgb.R);
    EXPECT_EQ(read.G, c.expected_rgb.G);
    EXPECT_EQ(read.B, c.expected_rgb.B);
    std::int32_t h = 0, s = 0, v = 0;
    RGB_To_HSV(read.R, read.G, read.B, h, s, v);
    EXPECT_EQ(read.H, h);
    EXPECT_EQ(read.S, s);
    EXPECT_EQ(read.V, v);
  }

  // Hue typed as -30: 330, and red, green and blue from it.
  const Colour_Sample hue = Normalised_Pick({"1", "2", "3", "-30", "200", "180"}, false);
  // Hue wraps instead of being cut: -30 + 360 = 330.
  EXPECT_EQ(hue.H, 330);
  EXPECT_EQ(hue.S, 200);
  EXPECT_EQ(hue.V, 180);
  std::int32_t r = 0, g = 0, b = 0;
  HSV_To_RGB(330, 200, 180, r, g, b);
  EXPECT_EQ(hue.R, r);
  EXPECT_EQ(hue.G, g);
  EXPECT_EQ(hue.B, b);
  const Colour_Sample letters = Normalised_Pick({"1", "2", "3", "h", "s", "999"}, false);
  EXPECT_EQ(letters.H, 0);
  EXPECT_EQ(letters.S, 0);
  EXPECT_EQ(letters.V, 255);
}

TEST(ZoomViewColourRules, TheQualifiedAreaShowsTheMiddleOfItsRanges) {
  // Here halves go up: (10 + 21) / 2 = 15.5 gives 16, and (0 + 1) / 2 = 0.5 gives 1, where
  // rounding to even would give 0.
  const Colour_Sample middle = Qualifying_Sample({10, 0, 255}, {21, 1, 255});
  EXPECT_EQ(middle.R, 16);
  EXPECT_EQ(middle.G, 1);
  EXPECT_EQ(middle.B, 255);
}

TEST(ZoomViewColourRules, ToleranceFromAReferenceRangeIsEightyFivePercentOfItsSpans) {
  const Reference_Color_Range range{"test", 10, 40, 63, 129, 100, 200};
  // The spans are 30, 66 and 100; 85 % of them is 25.5, 56.1 and 85, rounded to 26, 56 and 85.
  EXPECT_EQ(Range_Tolerances(range, true), (std::array<std::int32_t, 3>{26, 56, 85}));
  std::int32_t lr = 0, lg = 0, lb = 0, hr = 0, hg = 0, hb = 0;
  HSV_To_RGB(10, 63, 100, lr, lg, lb);
  HSV_To_RGB(40, 129, 200, hr, hg, hb);
  const auto rgb = Range_Tolerances(range, false);
  // For red, green and blue the spans run between the converted low and high corners; 0.5 allows
  // for rounding to whole numbers.
  EXPECT_NEAR(rgb[0], (hr - lr) * 0.85, 0.5);
  EXPECT_NEAR(rgb[1], (hg - lg) * 0.85, 0.5);
  EXPECT_NEAR(rgb[2], (hb - lb) * 0.85, 0.5);
}

}  // namespace
}  // namespace korvo
