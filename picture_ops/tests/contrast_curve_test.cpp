/*
 * Checks the 256-entry map that a contrast curve gives for a tonal range, a contrast and a value.
 * Value_Map builds one map for each setting, and the tests compare it with chosen points, with a
 * table of reference maps, and with rules that hold over the full travel of the sliders. The tonal
 * range places the centre of the curve, the value moves that centre up or down, and the contrast
 * steepens the curve around it.
 */
#include "picture_ops/contrast_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "picture_ops/tests/contrast_curve_golden.h"

namespace korvo {
namespace {

using Map = std::array<std::int32_t, 256>;

Map Value_Map(std::int32_t range, std::int32_t contrast, std::int32_t value) {
  Map map{};
  Build_Contrast_Value_Map(range, contrast, value, map);
  return map;
}

TEST(ContrastCurve, MidtonesCurveIsAnSThroughItsCentre) {
  struct Case {
    const char* name;
    std::int32_t contrast, index, entry;
  };
  const Case cases[] = {
      {"black stays", 0, 0, 0},          {"flat start", 0, 32, 13},
      {"lower shoulder", 0, 64, 45},     {"centre", 0, 128, 128},
      {"upper shoulder", 0, 192, 212},   {"flat end", 0, 224, 243},
      {"white stays", 0, 255, 255},      {"steeper below", 50, 64, 38},
      {"steeper above", 50, 192, 219},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value_Map(2, c.contrast, 0)[static_cast<std::size_t>(c.index)], c.entry) << c.name;
  }
}

TEST(ContrastCurve, ValueMovesTheCentreByItsShareOfTheRoom) {
  struct Case {
    const char* name;
    std::int32_t range, value;
    Contrast_Curve_Centre centre;
  };
  // The value is a percentage of the room left in its direction: from 128, half of the 127 levels
  // above is 63.5, which gives 192. With range 0 the centre starts at level 0, so 40 percent of
  // 255 gives 102.
  const Case cases[] = {
      {"midtones at rest", 2, 0, {128, 128}},   {"half way up", 2, 50, {128, 192}},
      {"all the way up", 2, 100, {128, 255}},   {"all the way down", 2, -100, {128, 0}},
      {"shadows", 1, 0, {64, 64}},              {"highlights", 3, 0, {191, 191}},
      {"no tonal button", 0, 40, {0, 102}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Contrast_Curve_Centre_Point(c.range, c.value), c.centre) << c.name;
    const Map map = Value_Map(c.range, 0, c.value);
    // The curve has to pass exactly through its centre, so the map is read at the centre's x.
    EXPECT_EQ(map[static_cast<std::size_t>(c.centre.x)], c.centre.y) << c.name;
  }
}

TEST(ContrastCurve, MatchesTheReferenceModel) {
  for (const Contrast_Golden& golden : Contrast_Goldens) {
    EXPECT_EQ(Value_Map(golden.tonal_range, golden.contrast, golden.value), golden.map)
        << "range " << golden.tonal_range << ", contrast " << golden.contrast << ", value "
        << golden.value;
  }
}

TEST(ContrastCurve, NoSettingOfTheSlidersLeavesAnEntryUnreachedOrMovesWhite) {
  // Every setting the sliders and the tonal buttons allow. Black stays black too under a tonal
  // button; without one the centre stands on level 0 and the curve rises from there.
  for (std::int32_t range = 0; range <= 3; ++range) {
    for (std::int32_t contrast = -100; contrast <= 100; ++contrast) {
      for (std::int32_t value = -100; value <= 100; ++value) {
        const Map map = Value_Map(range, contrast, value);
        // An entry of -1 is one that the curve did not reach. The loops build 4 x 201 x 201 =
        // 161604 maps, so a plain condition is tested and FAIL leaves at the first bad setting.
        if (std::count(map.begin(), map.end(), -1) != 0 || map[255] != 255 ||
            (range != 0 && map[0] != 0)) {
          FAIL() << "range " << range << ", contrast " << contrast << ", value " << value;
        }
      }
    }
  }
}

TEST(ContrastCurve, SteepestContrastStaysAGraphInsideTheSquare) {
  const Map map = Value_Map(2, 100, 0);
  EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
  EXPECT_EQ(map[128], 128);
  // The identity would rise by 2 over these two steps.
  EXPECT_GE(map[129] - map[127], 20) << "nearly vertical at the centre";
}

}  // namespace
}  // namespace korvo
