/*
 * Checks the whole-number conversions between RGB and HSV, the luminance weighting, and the
 * builders of gamma, gamma-range and scale tables against numbers fixed in the tests or computed
 * beside them. To_HSV and To_RGB gather the three output arguments into a Triple, so one
 * comparison covers a whole colour. The table builders fill a buffer owned by the caller and
 * return whether they accepted the settings. Hue comes back in 0 to 359, the other parts in 0 to
 * 255.
 */
#include "picture_ops/color_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

struct Triple {
  std::int32_t a, b, c;
  friend bool operator==(const Triple&, const Triple&) = default;
};

// GoogleTest finds this operator through the namespace of Triple and prints both colours with it
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Triple& t) {
  return out << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}

Triple To_HSV(std::int32_t r, std::int32_t g, std::int32_t b) {
  // The outputs start at -1, which lies outside the range of a component, so a part that the
  // conversion leaves unwritten fails the comparison.
  Triple t{-1, -1, -1};
  RGB_To_HSV(r, g, b, t.a, t.b, t.c);
  return t;
}

Triple To_RGB(std::int32_t h, std::int32_t s, std::int32_t v) {
  Triple t{-1, -1, -1};
  HSV_To_RGB(h, s, v, t.a, t.b, t.c);
  return t;
}

TEST(ColorConversions, RGBToHSV) {
  struct Case {
    const char* name;
    Triple rgb, hsv;
  };
  // Saturation of (200, 100, 100) is 255 x 100 / 200 = 127.5, which becomes 128. The hue of (255,
  // 0, 1) is 60 x (0 - 1) / 255 = -0.24, or 359.76 after the wrap; rounding makes that 360, which
  // must come back as 0.
  const Case cases[] = {
      {"red", {255, 0, 0}, {0, 255, 255}},
      {"green", {0, 255, 0}, {120, 255, 255}},
      {"blue", {0, 0, 255}, {240, 255, 255}},
      {"yellow: the tie goes to red", {255, 255, 0}, {60, 255, 255}},
      {"pink below red wraps to 330", {255, 0, 128}, {330, 255, 255}},
      {"grey has no hue", {128, 128, 128}, {0, 0, 128}},
      {"saturation rounds by half the maximum", {200, 100, 100}, {0, 128, 200}},
      {"black", {0, 0, 0}, {0, 0, 0}},
      {"cyan: green before blue", {0, 255, 255}, {180, 255, 255}},
      {"just below 360 becomes 0", {255, 0, 1}, {0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(To_HSV(c.rgb.a, c.rgb.b, c.rgb.c), c.hsv);
  }
}

TEST(ColorConversions, HSVToRGB) {
  struct Case {
    const char* name;
    Triple hsv, rgb;
  };
  // Hue 30 is half way through the first sixth of the circle, so green is at 127.5 and rounds to
  // 128. In the last row red and green are 100 x (255 - 128) / 255 = 49.8, hence 50.
  const Case cases[] = {
      {"yellow", {60, 255, 255}, {255, 255, 0}},
      {"cyan", {180, 255, 255}, {0, 255, 255}},
      {"red", {0, 255, 255}, {255, 0, 0}},
      {"magenta", {300, 255, 255}, {255, 0, 255}},
      {"no saturation is grey", {200, 0, 77}, {77, 77, 77}},
      {"orange in sector 0", {30, 255, 255}, {255, 128, 0}},
      {"dark half-saturated blue", {240, 128, 100}, {50, 50, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(To_RGB(c.hsv.a, c.hsv.b, c.hsv.c), c.rgb);
  }
}

TEST(ColorConversions, HSVToRGBTakesHueRoundTheCircleAndLimitsTheRest) {
  struct Case {
    const char* name;
    Triple given, same_as;
  };
  // The lowest 32-bit integer is written as a difference because 2147483648 does not fit an int.
  // The remainder keeps the sign of the dividend, here -128, and adding 360 gives hue 232.
  const Case cases[] = {
      {"negative hue", {-30, 255, 255}, {330, 255, 255}},
      {"two turns", {720, 255, 255}, {0, 255, 255}},
      {"far negative hue", {-2147483647 - 1, 255, 255}, {(-2147483647 - 1) % 360 + 360, 255, 255}},
      {"saturation past a byte", {100, 300, 200}, {100, 255, 200}},
      {"negative value", {100, 200, -4}, {100, 200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides go through the same conversion, so this proves that the two inputs are
    // equivalent, while the test above pins actual colours.
    EXPECT_EQ(To_RGB(c.given.a, c.given.b, c.given.c),
              To_RGB(c.same_as.a, c.same_as.b, c.same_as.c));
  }
}

TEST(ColorConversions, FullySaturatedHuesComeBackWithinOneDegree) {
  for (std::int32_t hue = 0; hue < 360; ++hue) {
    const Triple rgb = To_RGB(hue, 255, 255);
    const Triple hsv = To_HSV(rgb.a, rgb.b, rgb.c);
    const std::int32_t distance = std::abs(hsv.a - hue);
    // Distance is taken the short way round the circle: hue 359 coming back as 0 differs by 359,
    // and 360 - 359 = 1 is within the limit.
    EXPECT_LE(std::min(distance, 360 - distance), 1) << hue;
    EXPECT_EQ(hsv.b, 255);
    EXPECT_EQ(hsv.c, 255);
  }
}

TEST(ColorConversions, LuminanceRoundsWith32768) {
  struct Case {
    const char* name;
    Triple rgb;
    std::int32_t luminance;
  };
  // The pure channels give 76 + 150 + 28 = 254 while white gives 255, so the weighted channels
  // have to be summed before rounding.
  const Case cases[] = {{"white", {255, 255, 255}, 255},
                        {"black", {0, 0, 0}, 0},
                        {"exactly halfway rounds up", {0, 2, 12}, 3},
                        {"red", {255, 0, 0}, 76},
                        {"green", {0, 255, 0}, 150},
                        {"blue", {0, 0, 255}, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RGB_Luminance(c.rgb.a, c.rgb.b, c.rgb.c), c.luminance);
  }
}

TEST(LevelTables, GammaTable) {
  std::array<std::int32_t, 256> table{};
  ASSERT_TRUE(Build_Gamma_Table(1.0f, table));
  for (std::int32_t i = 0; i < 256; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)], i);

  // The exponent is 1 / gamma, so 0.5 squares the level: 128 x 128 / 255 = 64.25, hence 64.
  ASSERT_TRUE(Build_Gamma_Table(0.5f, table));
  EXPECT_EQ(table[128], 64);
  EXPECT_EQ(table[255], 255);
  for (std::int32_t i = 0; i < 256; ++i) {
    // A whole number divided by the odd 255 cannot end in exactly one half, so the rule for ties
    // plays no part here.
    EXPECT_EQ(table[static_cast<std::size_t>(i)],
              static_cast<std::int32_t>(std::nearbyint(i * i / 255.0)))
        << i;
  }

  ASSERT_TRUE(Build_Gamma_Table(2.0f, table));
  EXPECT_EQ(table[64], 128);  // sqrt(64 / 255) x 255 = 127.75
}

TEST(LevelTables, GammaRangeTable) {
  std::array<std::int32_t, 256> table{};
  ASSERT_TRUE(Build_Gamma_Range_Table(16, 1.0f, 235, table));
  for (std::int32_t i = 0; i <= 16; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)], 0) << i;
  for (std::int32_t i = 235; i <= 255; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)], 255) << i;
  // Levels between the ends are spread over 235 - 16 = 219 steps: (125 - 16) x 255 / 219 = 126.9,
  // hence 127.
  EXPECT_EQ(table[125], 127);
  EXPECT_EQ(table[17], 1);
  EXPECT_EQ(table[234], 254);

  // Black and white on one level: everything up to it black, everything above white.
  ASSERT_TRUE(Build_Gamma_Range_Table(100, 1.0f, 100, table));
  EXPECT_EQ(table[100], 0);
  EXPECT_EQ(table[101], 255);
}

TEST(LevelTables, ScaleTable) {
  std::array<std::int32_t, 256> table{};
  ASSERT_TRUE(Build_Scale_Table(1.5f, table));
  EXPECT_EQ(table[100], 150);
  EXPECT_EQ(table[1], 2);  // 1.5 rounds to the even 2
  EXPECT_EQ(table[3], 4);  // 4.5 rounds to the even 4
  EXPECT_EQ(table[200], 255);

  ASSERT_TRUE(Build_Scale_Table(0.0f, table));
  for (const std::int32_t entry : table) EXPECT_EQ(entry, 0);

  ASSERT_TRUE(Build_Scale_Table(-2.0f, table));
  EXPECT_EQ(table[10], 0);  // limited to the first index
}

TEST(LevelTables, TablesWithOtherBounds) {
  // A table for indexes 10 to 20: n = 10.
  std::vector<std::int32_t> table(11, -1);
  ASSERT_TRUE(Build_Scale_Table(3.0f, table, 10));
  EXPECT_EQ(table.front(), 20);  // 30 limited to the last index
  ASSERT_TRUE(Build_Scale_Table(0.5f, table, 10));
  EXPECT_EQ(table.front(), 10);  // 5 raised to the first index
  // The last entry stands for index 20, and 20 x 0.5 = 10 already lies inside the bounds.
  EXPECT_EQ(table.back(), 10);

  std::vector<std::int32_t> zero_based(11, -1);
  ASSERT_TRUE(Build_Gamma_Table(1.0f, zero_based));
  EXPECT_EQ(zero_based[5], 5);
}

TEST(LevelTables, UnusableGammasAndSizesLeaveTheTable) {
  struct Case {
    const char* name;
    float gamma;
    std::size_t size;
  };
  const Case cases[] = {
      {"gamma 0", 0.0f, 256}, {"negative gamma", -1.0f, 256}, {"a single entry", 1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The filler 7 shows that a refused call returns before it writes; both builders get the same
    // table, so one comparison at the end covers them.
    std::vector<std::int32_t> table(c.size, 7);
    EXPECT_FALSE(Build_Gamma_Table(c.gamma, table));
    EXPECT_FALSE(Build_Gamma_Range_Table(16, c.gamma, 235, table));
    EXPECT_EQ(table, std::vector<std::int32_t>(c.size, 7));
  }
}

}  // namespace
}  // namespace korvo
