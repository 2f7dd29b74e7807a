/*
 * Runs the geometry functions on fixed inputs and compares the answers with values worked out by
 * hand or by a formula in the table. The ground covered goes from angles and points through
 * perpendicular feet, hit tests and transform lists to the mapping of slider positions to values
 * and legends. Most tests walk a table of rows and put the row's name into the failure trace, so a
 * new case is one more row. Outputs that must stay untouched are preset to 99 and compared
 * afterwards. Exact comparison is used where the very bits matter, a tolerance where rounding is
 * expected.
 */
#include "foundation/geometry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

struct AngleCase {
  const char* name;
  double in;
  double expected;
};

// The range is closed at both ends: 2 pi stays 2 pi, while -2 pi becomes 0. An angle of 7.0 loses
// one turn and gives about 0.717. The expected values are written as the additions and
// subtractions that lead there, so they carry nearly the same rounding as the result.
TEST(GeometryAngles, NormalizedAnglesLieInZeroToTwoPi) {
  const AngleCase rows[] = {
      {"negative_gets_two_pi_added", -0.5, -0.5 + Two_Pi},
      {"above_two_pi_loses_it", 7.0, 7.0 - Two_Pi},
      {"two_pi_itself_stays", Two_Pi, Two_Pi},
      {"zero_stays", 0.0, 0.0},
      {"minus_two_pi_becomes_zero", -Two_Pi, 0.0},
      {"several_turns", 3 * Two_Pi + 1.0, 3 * Two_Pi + 1.0 - Two_Pi - Two_Pi - Two_Pi},
  };
  for (const AngleCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(Normalize_Angle(c.in), c.expected);
  }
  // The table uses Two_Pi on both sides, so a wrong constant could cancel out there; this plain
  // number pins it.
  EXPECT_NEAR(Normalize_Angle(-0.5), 5.78318530717958, 1e-14);

  // Angles no loop of 2 pi steps could finish still come back at once.
  const double huge = Normalize_Angle(1e300);
  // Doubles near 1e300 lie far more than a turn apart, so the test asks for the range and for no
  // particular angle.
  EXPECT_GE(huge, 0.0);
  EXPECT_LE(huge, Two_Pi);
  // Neither input has a direction. NaN equals nothing, itself included, hence isnan and no
  // comparison.
  EXPECT_TRUE(std::isnan(Normalize_Angle(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(Normalize_Angle(std::numeric_limits<double>::quiet_NaN())));
}

struct VectorCase {
  const char* name;
  float x2, y2;  // from (0, 0)
  double expected;
};

// The y axis points down, so (1, 1) is down right and gives pi/4, and straight up is three
// quarters of a turn. A vector of no length has no direction of its own and is given the answer
// for straight up.
TEST(GeometryAngles, VectorDirectionsTurnClockwiseOnAScreen) {
  const VectorCase rows[] = {
      {"down_right", 1, 1, Pi / 4},
      {"down_left", -1, 1, 3 * Pi / 4},
      {"up_left", -1, -1, 5 * Pi / 4},
      {"up_right", 1, -1, 7 * Pi / 4},
      {"straight_up", 0, -1, 9.42477796076937 / 2},
      {"straight_down", 0, 1, Pi / 2},
      {"left", -1, 0, Pi},
      {"right", 1, 0, 0.0},
      {"no_vector", 0, 0, 9.42477796076937 / 2},
  };
  for (const VectorCase& c : rows) {
    SCOPED_TRACE(c.name);
    // The tolerance leaves room for rounding in the diagonal directions; two axis directions are
    // held to exact equality after the loop.
    EXPECT_NEAR(Get_Vector_Angle(0, 0, c.x2, c.y2), c.expected, 1e-13);
  }
  // The axis directions are the program's constants exactly.
  EXPECT_EQ(Get_Vector_Angle(3, 3, 3, 0), 9.42477796076937 / 2);
  // The vector here is (-3, 0), left. Unlike the table, which starts at (0, 0), this pair shows
  // that the start point is subtracted.
  EXPECT_EQ(Get_Vector_Angle(3, 3, 0, 3), Pi);
}

struct DifferenceCase {
  const char* name;
  double a, b;
  double expected;
};

// For 0.1 and 6.2 the plain gap is 6.1, more than half a turn, so the answer is 2 pi - 6.1, about
// 0.183. The order of the two angles makes no difference, half a turn stays pi, and 0 against a
// whole turn counts as the same direction.
TEST(GeometryAngles, DifferenceTakesTheShortWayRound) {
  const DifferenceCase rows[] = {
      {"across_zero", 0.1, 6.2, 0.1 + Two_Pi - 6.2},
      {"across_zero_the_other_order", 6.2, 0.1, 0.1 + Two_Pi - 6.2},
      {"plain", 1.0, 2.0, 1.0},
      {"plain_the_other_order", 2.0, 1.0, 1.0},
      {"opposite", 0.0, Pi, Pi},
      {"same_direction_is_no_way_at_all", 4.0, 4.0, 0.0},
      {"same_direction_at_zero", 0.0, 0.0, 0.0},
      {"zero_and_a_whole_turn", 0.0, Two_Pi, 0.0},
  };
  for (const DifferenceCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Get_Angle_Difference(c.a, c.b), c.expected, 1e-12);
  }
  EXPECT_NEAR(Get_Angle_Difference(0.1, 6.2), 0.1832, 1e-4);
}

TEST(GeometryPoints, PolarInterpolatedAndLinePoints) {
  float x = 0, y = 0;
  Get_Polar_Point(1, 2, 0, 3, x, y);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 2);
  Get_Polar_Point(1, 2, Pi / 2, 3, x, y);
  // The cosine of a rounded pi/2 is tiny but not zero, so x gets a tolerance.
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_FLOAT_EQ(y, 5);

  Interpolate_Point(0, 0, 10, 20, 0.25, x, y);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 5);
  // The fraction is not clamped to 0..1: -1 goes the whole length backwards from the first point.
  Interpolate_Point(0, 0, 10, 20, -1, x, y);
  EXPECT_FLOAT_EQ(x, -10);
  EXPECT_FLOAT_EQ(y, -20);

  y = 99;
  EXPECT_TRUE(Get_Line_Y_At_X(0, 0, 2, 4, 1, y));
  EXPECT_FLOAT_EQ(y, 2);
  y = 99;
  EXPECT_FALSE(Get_Line_Y_At_X(3, 0, 3, 4, 1, y));
  EXPECT_EQ(y, 99) << "a vertical line leaves y alone";

  // Arguments come as point and slope, twice. Two slopes of 2 never meet, so the answer is false
  // and x keeps its 99. The second pair is y = x and y = 2 - x, which cross at (1, 1).
  x = y = 99;
  EXPECT_FALSE(Intersect_Slope_Lines(0, 0, 2, 5, 5, 2, x, y));
  EXPECT_EQ(x, 99);
  EXPECT_TRUE(Intersect_Slope_Lines(0, 0, 1, 0, 2, -1, x, y));
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 1);
}

// A line through two points, the point to drop onto it, then the expected foot and distance.
struct FootCase {
  const char* name;
  float x1, y1, x2, y2, px, py;
  float fx, fy, distance;
};

// The line runs on past its two points: the foot (5, 5) lies beyond (1, 1) and is still accepted.
// When both points are the same the line is taken as vertical through them, so (4, 6) against x =
// 1 has its foot at (1, 6), 3 away.
TEST(GeometryFeet, FootOfThePerpendicularAndItsDistance) {
  const FootCase rows[] = {
      {"vertical_line", 2, 0, 2, 5, 7, 3, 2, 3, 5},
      {"horizontal_line", 0, 1, 5, 1, 3, 9, 3, 1, 8},
      {"diagonal_line", 0, 0, 4, 4, 0, 4, 2, 2, std::sqrt(8.0f)},
      {"point_on_the_line", 0, 0, 4, 2, 2, 1, 2, 1, 0},
      {"foot_beyond_the_points", 0, 0, 1, 1, 5, 5, 5, 5, 0},
      {"same_two_points_count_as_vertical", 1, 1, 1, 1, 4, 6, 1, 6, 3},
  };
  for (const FootCase& c : rows) {
    SCOPED_TRACE(c.name);
    float fx = 0, fy = 0;
    const float d = Get_Point_Line_Distance(c.x1, c.y1, c.x2, c.y2, c.px, c.py, fx, fy);
    EXPECT_NEAR(fx, c.fx, 1e-5);
    EXPECT_NEAR(fy, c.fy, 1e-5);
    EXPECT_NEAR(d, c.distance, 1e-5);
    float gx = 0, gy = 0;
    Get_Perpendicular_Foot(c.x1, c.y1, c.x2, c.y2, c.px, c.py, gx, gy);
    // Both functions must give the same foot to the last bit, so no tolerance here.
    EXPECT_EQ(gx, fx);
    EXPECT_EQ(gy, fy);
  }
}

struct NearCase {
  const char* name;
  float x1, y1, x2, y2, px, py, tolerance;
  bool near;
};

// Two conditions must hold: the distance to the line is within the tolerance, and the foot lies in
// the segment's box widened by it. With a segment ending at x = 10 and a tolerance of 1, a foot at
// 11 passes and one at 12 fails although its distance is 0. Both limits are inclusive, and a
// negative tolerance works as 0.
TEST(GeometryHitTest, PointNearSegmentWithinTheWidenedBox) {
  const NearCase rows[] = {
      {"beside_the_middle", 0, 0, 10, 0, 5, 0.5f, 1, true},
      {"foot_beyond_the_end", 0, 0, 10, 0, 12, 0, 1, false},
      {"foot_within_tolerance_of_the_end", 0, 0, 10, 0, 10.5f, 0, 1, true},
      {"foot_exactly_on_the_widened_end", 0, 0, 10, 0, 11, 0, 1, true},
      {"distance_exactly_the_tolerance", 0, 0, 10, 0, 5, 1, 1, true},
      {"too_far_from_the_line", 0, 0, 10, 0, 5, 1.5f, 1, false},
      {"negative_tolerance_on_the_line", 0, 0, 10, 0, 5, 0, -3, true},
      {"negative_tolerance_counts_as_zero", 0, 0, 10, 0, 5, 0.1f, -3, false},
      {"beside_a_diagonal", 0, 0, 4, 4, 2, 2.5f, 0.5f, true},
      {"beyond_a_diagonal_end", 0, 0, 4, 4, 5, 5, 0.5f, false},
      {"vertical_segment", 3, 0, 3, 10, 3.5f, 9, 1, true},
  };
  for (const NearCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Point_Near_Segment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, c.tolerance), c.near);
  }
}

// The fields are filled by position: kind, centre x and y, a pair holding either the offsets or
// the factors, then the angle. Fields a kind has no use for are 0.
Transform_Entry translate(float dx, float dy) { return {Transform_Translate, 0, 0, dx, dy, 0}; }
Transform_Entry rotate(float cx, float cy, double angle) { return {Transform_Rotate, cx, cy, 0, 0, angle}; }
Transform_Entry scale(float cx, float cy, float fx, float fy) { return {Transform_Scale, cx, cy, fx, fy, 0}; }

// count is kept apart from the length of entries so that a row can ask for fewer entries than the
// list has, or for more.
struct TransformCase {
  const char* name;
  std::vector<Transform_Entry> entries;
  std::int32_t count;
  bool inverse;
  float x, y;
  float want_x, want_y;
};

// Order matters: (1, 1) moved by (1, 0) is (2, 1), and doubled is (4, 2). The way back halves
// first and then moves, giving (1, 1) again. A factor of 0 cannot be divided out, so undoing it
// leaves x at 5, while y still becomes 1 + (5 - 1) / 2 = 3.
TEST(GeometryTransforms, PointsMoveThroughTheListOrBackThroughItInReverse) {
  const TransformCase rows[] = {
      {"quarter_turn", {rotate(0, 0, Pi / 2)}, 1, false, 1, 0, 0, 1},
      {"quarter_turn_undone", {rotate(0, 0, Pi / 2)}, 1, true, 0, 1, 1, 0},
      {"half_turn_about_a_centre", {rotate(1, 1, Pi)}, 1, false, 2, 1, 0, 1},
      {"translation", {translate(3, 4)}, 1, false, 1, 2, 4, 6},
      {"translation_undone", {translate(3, 4)}, 1, true, 1, 2, -2, -2},
      {"scaling_about_a_centre", {scale(1, 1, 2, 3)}, 1, false, 2, 2, 3, 4},
      {"scaling_undone", {scale(1, 1, 2, 3)}, 1, true, 3, 4, 2, 2},
      {"zero_factor_undone_leaves_the_coordinate", {scale(1, 1, 0, 2)}, 1, true, 5, 5, 5, 3},
      {"list_in_order", {translate(1, 0), scale(0, 0, 2, 2)}, 2, false, 1, 1, 4, 2},
      {"list_undone_in_reverse", {translate(1, 0), scale(0, 0, 2, 2)}, 2, true, 4, 2, 1, 1},
      {"count_takes_the_first_entries", {translate(1, 0), scale(0, 0, 2, 2)}, 1, false, 1, 1, 2, 1},
      {"count_zero_does_nothing", {translate(1, 0)}, 0, false, 1, 1, 1, 1},
      {"count_beyond_the_list_stops_at_its_end", {translate(1, 0)}, 5, false, 1, 1, 2, 1},
      {"unknown_kind_does_nothing", {{7, 1, 1, 5, 5, 1.0}}, 1, false, 1, 1, 1, 1},
  };
  for (const TransformCase& c : rows) {
    SCOPED_TRACE(c.name);
    // The point is changed in place, so the row's constant coordinates are copied first.
    float x = c.x, y = c.y;
    Apply_Transform_List(x, y, c.entries, c.count, c.inverse);
    EXPECT_NEAR(x, c.want_x, 1e-5);
    EXPECT_NEAR(y, c.want_y, 1e-5);
  }
}

TEST(GeometryTransforms, ZeroAngleLeavesThePointsBitsAlone) {
  // Through the polar form the point would come back rounded; a zero turn must not touch it.
  const Transform_Entry list[] = {rotate(0.3f, 0.9f, 0.0)};
  float x = 0.1f, y = 0.7f;
  Apply_Transform_List(x, y, list, 1, false);
  EXPECT_EQ(x, 0.1f);
  EXPECT_EQ(y, 0.7f);
}

// Mixes the three kinds with centres away from the origin, where a wrong order on the way back
// would show. Both factors are nonzero; a factor of 0 would lose the coordinate and no inverse
// could restore it.
TEST(GeometryTransforms, ListThenItsInverseGivesThePointBack) {
  const Transform_Entry list[] = {translate(2.5f, -1), rotate(3, 4, 0.7), scale(-1, 2, 1.5f, 0.25f),
                                  rotate(0, 0, -2.1)};
  for (const float start : {-7.25f, 0.5f, 13.0f}) {
    SCOPED_TRACE(start);
    float x = start, y = 2 * start + 1;
    Apply_Transform_List(x, y, list, 4, false);
    Apply_Transform_List(x, y, list, 4, true);
    EXPECT_NEAR(x, start, 1e-4);
    EXPECT_NEAR(y, 2 * start + 1, 1e-4);
  }
}

TEST(GeometryValueMapping, MinimaAndMaximaOfEqualValuesTakeTheirSide) {
  // -0 and +0 are equal, which shows which argument comes back.
  EXPECT_TRUE(std::signbit(Min_Single(-0.0f, 0.0f)));
  // For equal values the minimum returns its first argument and the maximum its second.
  EXPECT_FALSE(std::signbit(Max_Single(-0.0f, 0.0f)));
  EXPECT_EQ(Min_Single(2.5f, -1), -1);
  EXPECT_EQ(Max_Single(2.5f, -1), 2.5f);
  EXPECT_EQ(Min_Long(3, -2), -2);
  EXPECT_EQ(Min_Long(-2, 3), -2);
}

TEST(GeometryValueMapping, WholeNumberTimesFactor) {
  EXPECT_FLOAT_EQ(Long_Times_Single(3, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(Long_Times_Single(-7, 2.5f), -17.5f);
  EXPECT_FLOAT_EQ(Long_Times_Single(0, 1e30f), 0);
  // The product, about 6.4e47, is beyond the largest Single, roughly 3.4e38, although the factor
  // itself still fits. It must raise error 6 and not return infinity.
  try {
    Long_Times_Single(2147483647, 3e38f);
    ADD_FAILURE() << "no overflow";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.Number, 6);
  }
}

struct PowerCase {
  const char* name;
  std::int32_t minimum, maximum, value, low, high;
  double expected;
};

// The curve is low + (high - low) ^ t, with t the slider's share of its range: 15 in 10..20 gives
// 10 + 100 ^ 0.5 = 20. At t = 0 the power would be 1, so a value not above low answers low
// directly. That test compares the value with low and not with the minimum: 10 in 0..100 with low
// 10 gives 10, where the curve would give about 11.7.
TEST(GeometryValueMapping, SliderPowerCurveRunsFromLowToHigh) {
  const PowerCase rows[] = {
      {"minimum_gives_low", 0, 100, 0, 0, 255, 0},
      {"middle_gives_the_square_root", 0, 100, 50, 0, 255, std::sqrt(255.0)},
      {"maximum_gives_high", 0, 100, 100, 0, 255, 255},
      {"just_above_the_minimum_is_about_low_plus_one", 0, 100, 1, 0, 255, std::pow(255.0, 0.01)},
      {"value_not_above_low_gives_low", 0, 100, 10, 10, 265, 10},
      {"offset_range", 10, 20, 15, 10, 110, 10 + std::sqrt(100.0)},
      {"slider_without_a_range_gives_high", 5, 5, 7, 0, 255, 255},
  };
  for (const PowerCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Slider_Power_Value(c.minimum, c.maximum, c.value, c.low, c.high),
                    static_cast<float>(c.expected));
  }
}

// text is produced while the table is being built, so an error raised by a formatter would surface
// before the row's name is in the trace.
struct LegendCase {
  const char* name;
  std::string text;
  const char* expected;
};

// The legends the editing windows' sliders show; the factor, scaled and power texts each with
// their own rounding and pattern.
TEST(GeometryValueMapping, SliderLegendsFormatTheirScales) {
  // Half way up, the factor is 9.9 ^ 0.5, about 3.146, shown as 3.15; half way down it is 0.1 ^
  // 0.5, shown as 0.32. The power legend rounds to whole numbers: 255 ^ (128 / 255) is about 16.1
  // and shows as 16.
  const LegendCase rows[] = {
      {"factor_at_zero", Format_Slider_Factor(-100, 100, 0), "1.0"},
      {"factor_at_maximum_is_9.9_not_10", Format_Slider_Factor(-100, 100, 100), "9.9"},
      {"factor_at_minimum", Format_Slider_Factor(-100, 100, -100), "0.1"},
      {"factor_half_way_up", Format_Slider_Factor(-100, 100, 50), "3.15"},
      {"factor_half_way_down", Format_Slider_Factor(-100, 100, -50), "0.32"},
      {"factor_one_step_up", Format_Slider_Factor(-100, 100, 1), "1.02"},
      {"factor_one_step_down", Format_Slider_Factor(-100, 100, -1), "0.98"},
      {"power_at_zero", Format_Slider_Power(0, 255, 0, 0, 255), "0"},
      {"power_one_step_up", Format_Slider_Power(0, 255, 1, 0, 255), "1"},
      {"power_half_way", Format_Slider_Power(0, 255, 128, 0, 255), "16"},
      {"power_at_maximum", Format_Slider_Power(0, 255, 255, 0, 255), "255"},
      {"scaled_radius", Format_Slider_Scaled(5, 0.5f), "2.5"},
      {"scaled_keeps_its_leading_zero", Format_Slider_Scaled(1, 0.5f), "0.5"},
      {"scaled_zero", Format_Slider_Scaled(0, 0.5f), "0.0"},
  };
  for (const LegendCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

struct FactorCase {
  const char* name;
  std::int32_t minimum, maximum, value;
  double expected;
};

// Each side is a power of its own end's share: 9.9 ^ (value / maximum) above 0 and 0.1 ^ (value /
// minimum) below. So -25 of -50 gives 0.1 ^ 0.5, about 0.316, whatever the maximum is.
TEST(GeometryValueMapping, SliderFactorScalesEachSideByItsOwnEnd) {
  const FactorCase rows[] = {
      {"short_lower_side", -50, 100, -25, std::pow(0.1, 0.5)},
      {"long_lower_side", -100, 100, -50, std::pow(0.1, 0.5)},
      {"short_upper_side", -100, 40, 40, 9.9},
      {"zero", -100, 100, 0, 1},
      // A side whose end is 0 has no length to divide by: it answers 1 instead of failing.
      {"zero_maximum_above", -100, 0, 30, 1},
      {"zero_minimum_below", 0, 100, -30, 1},
      {"zero_maximum_leaves_the_lower_side", -100, 0, -100, 0.1},
      {"zero_minimum_leaves_the_upper_side", 0, 100, 100, 9.9},
  };
  for (const FactorCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Slider_Factor(c.minimum, c.maximum, c.value), static_cast<float>(c.expected));
  }
  // Both positions are exactly half of their lower side, so even the bits must agree.
  EXPECT_EQ(Slider_Factor(-50, 100, -25), Slider_Factor(-100, 100, -50));
  // The other windows' names are the same functions, not copies.
  EXPECT_EQ(&Slider_Position_To_Factor, &Slider_Factor);
  EXPECT_EQ(&Format_Factor_Legend, &Format_Slider_Factor);
  EXPECT_EQ(&Format_Scaled_Legend, &Format_Slider_Scaled);
  EXPECT_EQ(&Format_Level_Legend, &Format_Slider_Power);
}

// Input first, expected value second. The two ends of the 32-bit range are included because a
// clamp working through a negation or a difference could overflow there.
TEST(GeometryValueMapping, ClampToTwoHundred) {
  const std::int32_t rows[][2] = {{-350, -200}, {199, 199},   {200, 200}, {201, 200},
                                  {-200, -200}, {0, 0},       {INT32_MIN, -200}, {INT32_MAX, 200}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    EXPECT_EQ(Clamp_To_200(r[0]), r[1]);
  }
}

struct KeyCase {
  const char* name;
  std::int32_t count;
  std::int32_t key;
  std::int32_t expected;
};

// Positions count from 1, which leaves 0 free to mean not found. The key 7 stands at 1 and 3 and
// the first wins. A count of 2 hides the 12 in fourth place, and a count of 10 must not read past
// the four entries.
TEST(GeometryValueMapping, PictureKeyIndexIsTheFirstOneBasedPosition) {
  const std::int32_t keys[] = {7, 9, 7, 12};
  const KeyCase rows[] = {
      {"first_of_two_equal_keys", 4, 7, 1},
      {"last_key", 4, 12, 4},
      {"absent_key", 4, 5, 0},
      {"key_beyond_the_count", 2, 12, 0},
      {"count_zero", 0, 7, 0},
      {"negative_count", -1, 7, 0},
      {"count_beyond_the_list_stops_at_its_end", 10, 12, 4},
  };
  for (const KeyCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find_Picture_Key_Index(keys, c.count, c.key), c.expected);
  }
}

}  // namespace
}  // namespace korvo
