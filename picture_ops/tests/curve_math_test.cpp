/*
 * Checks the Bezier helpers behind a curve: appending points, flattening a segment by halving or
 * at equal parameter steps, and fitting one segment to a run of points. Bezier_At evaluates the
 * cubic directly in double precision and serves as the independent reference for the flattening
 * and fitting tests. The halving form replaces the list it is given, whereas the uniform form adds
 * to it and keeps its own count, because the list may be longer than the points in use.
 */
#include "picture_ops/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvo {
namespace {

Curve_Point Bezier_At(const Bezier_Control_Points& c, double t) {
  const double s = 1.0 - t;
  // These are the cubic Bernstein weights, which add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8
  // and 1/8.
  const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * t * t * s, w3 = t * t * t;
  return {static_cast<float>(w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x),
          static_cast<float>(w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y)};
}

// ---- appending ----

TEST(CurvePointAppend, FirstAppendRestartsTheListLaterOnesAddAtTheEnd) {
  // The old points are there to be dropped: a false flag makes the first append clear the list and
  // set the flag, which later appends rely on.
  Curve_Point_List list{{1, 1}, {2, 2}, {3, 3}};
  bool started = false;
  Append_Curve_Point(list, {7, 8}, started);
  EXPECT_TRUE(started);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (Curve_Point{7, 8}));
  Append_Curve_Point(list, {9, 10}, started);
  EXPECT_EQ(list, (Curve_Point_List{{7, 8}, {9, 10}}));
}

// ---- adaptive flattening ----

TEST(AdaptiveFlattening, StraightDiagonalBecomes257PointsEvenlySpaced) {
  Curve_Point_List list;
  bool started = false;
  Flatten_Bezier({0, 0}, {85, 85}, {170, 170}, {255, 255}, list, started);
  // Halving goes on until a piece is at most one unit wide in x. Seven halvings of 255 leave 1.99
  // and eight leave 0.996, so there are 256 pieces and 257 points.
  ASSERT_EQ(list.size(), 257u);
  EXPECT_TRUE(started);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Control points at the thirds make x and y linear in the parameter, so equal parameter steps
    // are also equal distances.
    const float expected = 255.0f * static_cast<float>(i) / 256.0f;
    EXPECT_NEAR(list[i].x, expected, 1e-3) << i;
    EXPECT_NEAR(list[i].y, expected, 1e-3) << i;
  }
  EXPECT_EQ(list.front(), (Curve_Point{0, 0}));
  EXPECT_EQ(list.back(), (Curve_Point{255, 255}));
}

TEST(AdaptiveFlattening, PointsStayWithinOneUnitInXFromStartToEnd) {
  const struct {
    const char* name;
    // The first row has a vertical tangent half way, where x stands still while y climbs; the last
    // spans one unit in x over a large swing in y.
    Curve_Point p0, p1, p2, p3;
  } rows[] = {
      {"s_shape", {0, 0}, {255, 0}, {0, 255}, {255, 255}},
      {"falling", {0, 255}, {40, 10}, {200, 250}, {255, 0}},
      {"burn_curve", {0, 0}, {64, 20}, {128, 100}, {255, 255}},
      {"narrow_in_the_middle", {100, 0}, {100, 255}, {101, 0}, {101, 255}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Curve_Point_List list;
    bool started = false;
    Flatten_Bezier(row.p0, row.p1, row.p2, row.p3, list, started);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front(), row.p0);
    EXPECT_EQ(list.back(), row.p3);
    for (std::size_t i = 1; i < list.size(); ++i) {
      // The limit applies to x alone, so a steep piece may still jump by many levels in y.
      EXPECT_LE(std::fabs(list[i].x - list[i - 1].x), 1.0f) << i;
    }
  }
}

TEST(AdaptiveFlattening, SegmentWithinOneUnitGivesStartMidpointAndEnd) {
  const Bezier_Control_Points c{{{10, 0}, {10.5f, 300}, {10.2f, -50}, {11, 255}}};
  Curve_Point_List list;
  bool started = false;
  Flatten_Bezier(c[0], c[1], c[2], c[3], list, started);
  // Even a segment that is narrow enough from the outset is split once, so its midpoint is kept: y
  // there is (3 x 300 - 3 x 50 + 255) / 8 = 125.6, far from the straight line.
  ASSERT_EQ(list.size(), 3u);
  const Curve_Point middle = Bezier_At(c, 0.5);
  EXPECT_FLOAT_EQ(list[1].x, middle.x);
  EXPECT_FLOAT_EQ(list[1].y, middle.y);
  EXPECT_EQ(list[2], c[3]);
}

TEST(AdaptiveFlattening, SecondCallReplacesTheFirstList) {
  Curve_Point_List list;
  bool started = false;
  Flatten_Bezier({0, 0}, {85, 85}, {170, 170}, {255, 255}, list, started);
  // The flag is still true from the first call, and the list must be replaced even so.
  Flatten_Bezier({0, 5}, {0.2f, 5}, {0.4f, 6}, {0.6f, 7}, list, started);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.front(), (Curve_Point{0, 5}));
  EXPECT_EQ(list.back(), (Curve_Point{0.6f, 7}));
}

TEST(AdaptiveFlattening, WideOrUnboundedSegmentsEndWithABoundedList) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    // A width of 1e30 would take about a hundred halvings to reach one unit, and an infinite or
    // undefined width does not shrink at all, so the width test alone cannot end the work.
    Curve_Point p3;
  } rows[] = {{"huge_span", {1e30f, 0}}, {"infinite_end", {inf, 0}}, {"nan_end", {nan, 0}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Curve_Point_List list;
    bool started = false;
    Flatten_Bezier({0, 0}, {1, 1}, {2, 2}, row.p3, list, started);
    EXPECT_GE(list.size(), 2u);
    // 65537 is 2 to the power 16, plus 1: the number of points that sixteen rounds of halving
    // give.
    EXPECT_LE(list.size(), 65537u);
  }
}

// ---- uniform flattening ----

TEST(UniformFlattening, AppendsSixtyFourPointsAtEqualParameterSteps) {
  const Bezier_Control_Points c{{{0, 0}, {30, 200}, {220, 40}, {255, 255}}};
  Curve_Point_List list{{1, 1}, {2, 2}};
  std::int32_t count = 2;
  Flatten_Bezier_Uniform(c, list, count);
  EXPECT_EQ(count, 66);
  // The size is room rather than length, so it may exceed the count.
  ASSERT_GE(list.size(), 66u);
  EXPECT_EQ(list[0], (Curve_Point{1, 1}));
  EXPECT_EQ(list[1], (Curve_Point{2, 2}));
  for (int k = 1; k <= 64; ++k) {
    const Curve_Point expected = Bezier_At(c, k / 64.0);
    // Step k lands at index k + 1, behind the two points already there. The start of the segment,
    // at parameter 0, is not added.
    EXPECT_NEAR(list[static_cast<std::size_t>(k + 1)].x, expected.x, 1e-3) << k;
    EXPECT_NEAR(list[static_cast<std::size_t>(k + 1)].y, expected.y, 1e-3) << k;
  }
  EXPECT_EQ(list[65], c[3]);
}

TEST(UniformFlattening, CapacityRunsTenAheadWhenItGrows) {
  const Bezier_Control_Points c{{{0, 0}, {85, 85}, {170, 170}, {255, 255}}};
  Curve_Point_List list(10);
  std::int32_t count = 2;
  Flatten_Bezier_Uniform(c, list, count);
  EXPECT_EQ(count, 66);
  // The list grew at the eleventh point to 21, and so on: the last growth made it 76.
  EXPECT_EQ(list.size(), 76u);
}

// ---- fitting ----

TEST(BezierFit, EvenlySpacedDiagonalGivesInnerPointsAtThirds) {
  const std::vector<Curve_Point> points{{0, 0}, {85, 85}, {170, 170}, {255, 255}};
  Bezier_Control_Points c{};
  // The first point is numbered from 1, so this run is the whole list. Its chords are equal, which
  // puts the inner points at parameters 1/3 and 2/3.
  Fit_Bezier_To_Points(points, 1, 4, c);
  EXPECT_EQ(c[0], (Curve_Point{0, 0}));
  EXPECT_EQ(c[1], (Curve_Point{85, 85}));
  EXPECT_EQ(c[2], (Curve_Point{170, 170}));
  EXPECT_EQ(c[3], (Curve_Point{255, 255}));
}

TEST(BezierFit, CurvePassesThroughBothInnerPointsAtTheirChordParameters) {
  const struct {
    const char* name;
    std::vector<Curve_Point> points;
  } rows[] = {
      {"lifted_shadows", {{20, 0}, {60, 100}, {180, 200}, {230, 255}}},
      {"s_curve", {{0, 0}, {64, 30}, {192, 225}, {255, 255}}},
      {"darkened", {{0, 0}, {128, 60}, {200, 150}, {255, 255}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bezier_Control_Points c{};
    Fit_Bezier_To_Points(row.points, 1, 4, c);
    // Chord lengths are rounded to whole numbers before the parameters are formed, and the test
    // has to do the same. In the first row they are 108, 156 and 74, in total 338, so the inner
    // points lie at 108 / 338 = 0.320 and 264 / 338 = 0.781.
    double chord[4] = {0, 0, 0, 0};
    for (int i = 1; i < 4; ++i) {
      chord[i] = std::nearbyint(
          std::hypot(row.points[i].x - row.points[i - 1].x, row.points[i].y - row.points[i - 1].y));
    }
    const double total = chord[1] + chord[2] + chord[3];
    const Curve_Point at1 = Bezier_At(c, chord[1] / total);
    const Curve_Point at2 = Bezier_At(c, (chord[1] + chord[2]) / total);
    // The solved control points are rounded to whole numbers, which moves the curve by less
    // than one level.
    EXPECT_NEAR(at1.x, row.points[1].x, 1.0);
    EXPECT_NEAR(at1.y, row.points[1].y, 1.0);
    EXPECT_NEAR(at2.x, row.points[2].x, 1.0);
    EXPECT_NEAR(at2.y, row.points[2].y, 1.0);
    for (const auto& p : c) {
      EXPECT_EQ(p.x, std::nearbyint(p.x));
      EXPECT_EQ(p.y, std::nearbyint(p.y));
    }
  }
}

TEST(BezierFit, RunIsTakenFromTheGivenFirstPoint) {
  const std::vector<Curve_Point> points{{0, 0},     {0, 0},     {85, 85},
                                        {170, 170}, {255, 255}, {255, 255}};
  Bezier_Control_Points c{};
  // Starting at the second point takes the four in the middle and leaves out the repeated ends,
  // which would add chords of length zero.
  Fit_Bezier_To_Points(points, 2, 4, c);
  EXPECT_EQ(c[0], (Curve_Point{0, 0}));
  EXPECT_EQ(c[1], (Curve_Point{85, 85}));
  EXPECT_EQ(c[2], (Curve_Point{170, 170}));
  EXPECT_EQ(c[3], (Curve_Point{255, 255}));
}

TEST(BezierFit, UnsolvableRunsTakeInnerPointsFromTheOppositeEnds) {
  std::vector<Curve_Point> too_many(static_cast<std::size_t>(Max_Fit_Points) + 1);
  for (std::size_t i = 0; i < too_many.size(); ++i) {
    too_many[i] = {static_cast<float>(i) / 4.0f, static_cast<float>(i) / 8.0f};
  }
  const struct {
    const char* name;
    std::vector<Curve_Point> points;
  } rows[] = {
      {"all_on_one_spot", {{40, 40}, {40, 40}, {40, 40}, {40, 40}}},
      {"chords_round_to_nothing", {{40, 40}, {40.2f, 40.2f}, {40.4f, 40.4f}, {40.6f, 40.6f}}},
      {"two_points_only", {{0, 0}, {255, 255}}},
      {"more_points_than_the_chord_table", too_many},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bezier_Control_Points c{};
    Fit_Bezier_To_Points(row.points, 1, static_cast<std::int32_t>(row.points.size()), c);
    EXPECT_EQ(c[0], row.points.front());
    // The inner control points are crossed: the second takes the last point and the third takes
    // the first.
    EXPECT_EQ(c[1], row.points.back());
    EXPECT_EQ(c[2], row.points.front());
    EXPECT_EQ(c[3], row.points.back());
  }
}

TEST(BezierFit, RunOutsideTheListLeavesTheControlPointsAlone) {
  const std::vector<Curve_Point> points{{0, 0}, {85, 85}, {170, 170}, {255, 255}};
  const struct {
    const char* name;
    // Starting at 2, four points would need a fifth entry in a list of four. A first of 0 is
    // outside as well, since numbering begins at 1.
    std::int32_t first, count;
  } rows[] = {
      {"first_zero", 0, 4}, {"past_the_end", 2, 4}, {"no_points", 1, 0}, {"negative_count", 1, -3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Eight different numbers make even a partial write visible.
    Bezier_Control_Points c{{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    const Bezier_Control_Points before = c;
    Fit_Bezier_To_Points(points, row.first, row.count, c);
    EXPECT_EQ(c, before);
  }
}

}  // namespace
}  // namespace korvo
