/*
 * Checks the point arithmetic of a selection on its own, with no picture attached and nothing
 * drawn. Points are numbered from 1 and are either anchors, which lie on the outline, or control
 * points, which bend the curve between two anchors. The tests start with how an ellipse is laid
 * out, then cover the index wrapping and anchor search, and then the edges that join one anchor to
 * the next. The rest deal with values derived from the points, such as centroid and rotation
 * centre, and with flags, transforms and grab matching. Shapes come from the selection's own
 * setters or, where just the order of point kinds matters, from a string such as "acca".
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"

namespace korvo {
namespace {

using Edge = std::pair<std::int32_t, std::int32_t>;

// Lays out a list of anchors (a) and control points (c) at made-up positions.
void Lay_Out(zanGeometricSelection& s, std::int32_t shape, const std::string& kinds,
             std::int32_t closed) {
  // Character i becomes point i + 1 at (10 * i, i % 2), so "acca" puts its anchors, points 1 and
  // 4, at (0, 0) and (30, 1).
  std::vector<test::Laid_Point> points;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    points.push_back({static_cast<float>(10 * i), static_cast<float>(i % 2), kinds[i]});
  test::Lay_Out_Shape(s, shape, points, closed);
}

TEST(SelectionGeometryTest, EllipseInABoxHasItsAnchorsOnTheSidesAndKappaControlPoints) {
  zanGeometricSelection s;
  s.State().SelectionShape = Shape_Ellipse;
  s.Set_Ellipse(0, 0, 100, 50);
  const auto& p = s.State().Points;
  // Stops the test if the count is wrong, because the checks below index up to point 12.
  ASSERT_EQ(s.State().Point_Count, 12);
  struct Case {
    int index;
    float x, y;
    std::int32_t kind;
  };
  // The anchors are the middles of the top, right, bottom and left sides, in that order, with two
  // control points after each. A control point lies 0.552285 of the way from its anchor to the box
  // corner: 50 + 50 * 0.552285 = 77.6142 across and 25 - 25 * 0.552285 = 11.1929 down. Points 11
  // and 12 belong to the curve that closes the ellipse from 10 back to 1.
  const std::vector<Case> cases = {
      {1, 50, 0, Anchor_Point},         {4, 100, 25, Anchor_Point},
      {7, 50, 50, Anchor_Point},        {10, 0, 25, Anchor_Point},
      {2, 77.6142f, 0, Control_Point},  {12, 22.3858f, 0, Control_Point},
      {3, 100, 11.1929f, Control_Point}, {5, 100, 38.8071f, Control_Point},
      {6, 77.6142f, 50, Control_Point}, {8, 22.3858f, 50, Control_Point},
      {9, 0, 38.8071f, Control_Point},  {11, 0, 11.1929f, Control_Point},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("point " + std::to_string(c.index));
    EXPECT_NEAR(p[c.index].X, c.x, 1e-3);
    EXPECT_NEAR(p[c.index].Y, c.y, 1e-3);
    EXPECT_EQ(p[c.index].Point_Kind, c.kind);
    // Control points of an ellipse carry no handle, so the user can take hold of its four anchors
    // but not of the points between them.
    EXPECT_EQ(p[c.index].Has_Handle, c.kind == Anchor_Point);
  }
  EXPECT_TRUE(s.State().Rotation_Centre.Has_Handle);
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.X, 50);
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.Y, 25);
  EXPECT_EQ(s.State().Rotation_Centre.Point_Kind, Centre_Point);
}

TEST(SelectionGeometryTest, EllipseInAShearedParallelogramKeepsItsControlPointsOnTheSides) {
  zanGeometricSelection s;
  s.State().SelectionShape = Shape_Ellipse;
  // C1 (0, 0), C2 (100, 20), C3 (130, 80), C4 (30, 60).
  s.Set_Ellipse_Points_From_Corners(0, 0, 100, 20, 130, 80, 30, 60);
  const auto& p = s.State().Points;
  // Each control point lies on the side through its corner: on the line from the anchor to
  // the corner, which is half a side.
  struct Case {
    int control, anchor;
    float cx, cy;
  };
  // Each corner serves two control points, one on either side that meets there. For corner (100,
  // 20), point 2 lies on the top side next to anchor 1 and point 3 on the right side next to
  // anchor 4.
  const std::vector<Case> cases = {{2, 1, 100, 20}, {3, 4, 100, 20}, {5, 4, 130, 80},
                                   {6, 7, 130, 80}, {8, 7, 30, 60},  {9, 10, 30, 60},
                                   {11, 10, 0, 0},  {12, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("control point " + std::to_string(c.control));
    const auto& a = p[c.anchor];
    const auto& q = p[c.control];
    // The cross product of anchor-to-corner and anchor-to-control is zero when the three points
    // are in line. The tolerance is there because the coordinates are floats.
    const double cross = (c.cx - a.X) * (q.Y - a.Y) - (c.cy - a.Y) * (q.X - a.X);
    EXPECT_NEAR(cross, 0.0, 1e-2);
    // The distance from the anchor as a share of the half side. It has to equal the same constant
    // as in an upright box, although the sides here are slanted and of different lengths.
    const double along = std::hypot(q.X - a.X, q.Y - a.Y) / std::hypot(c.cx - a.X, c.cy - a.Y);
    EXPECT_NEAR(along, Ellipse_Kappa, 1e-5);
  }
  // Anchors remain the middles of the sides: (0, 0) to (100, 20) gives (50, 10), and (100, 20) to
  // (130, 80) gives (115, 50).
  EXPECT_FLOAT_EQ(p[1].X, 50);
  EXPECT_FLOAT_EQ(p[1].Y, 10);
  EXPECT_FLOAT_EQ(p[4].X, 115);
  EXPECT_FLOAT_EQ(p[4].Y, 50);
}

TEST(SelectionGeometryTest, FindAnchorPointWalksToTheNextOnCurvePoint) {
  zanGeometricSelection s;
  s.State().SelectionShape = Shape_Ellipse;
  s.Set_Ellipse(0, 0, 100, 50);
  struct Case {
    std::string name;
    std::int32_t index, step, expected;
  };
  // The anchors are 1, 4, 7 and 10 of 12 points. The starting index counts as a candidate once it
  // is wrapped, so 13 gives 1 itself, and 0 going backward becomes 12 and walks over 11 to 10.
  // Step 0 tests the index as it stands, without wrapping, so 13 fails there. For 1000, one wrap
  // gives 988 and each further step moves up 1 and wraps down 12; that arrives at 9, a control
  // point, and then at 10, whereas a plain modulo would give 4.
  const std::vector<Case> cases = {
      {"past the end wraps to the first", 13, 1, 1},
      {"forward from a control point", 2, 1, 4},
      {"backward from a control point", 2, -1, 1},
      {"backward from the first wraps to the last control point's anchor", 0, -1, 10},
      {"step 0 on an anchor", 4, 0, 4},
      {"step 0 on a control point", 2, 0, -1},
      {"step 0 outside the points", 13, 0, -1},
      {"an index far outside wraps down step by step", 1000, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.Find_Anchor_Point(c.index, c.step), c.expected);
  }
}

TEST(SelectionGeometryTest, FindAnchorPointEndsWithoutAnchorsAndOnASinglePointFarAway) {
  zanGeometricSelection s;
  // With no anchor to find, the walk could circle for ever, so it has to give up and return -1.
  Lay_Out(s, Shape_Polyspline, "ccc", 1);
  EXPECT_EQ(s.Find_Anchor_Point(1, 1), -1);
  EXPECT_EQ(s.Find_Anchor_Point(2, -1), -1);
  Lay_Out(s, Shape_Point, "a", 1);
  EXPECT_EQ(s.Find_Anchor_Point(1, 1), 1);
  // With a single point a wrap takes off 1 and the step adds 1 back, so the index makes no
  // progress and the search must end by itself. The negative case mirrors this.
  EXPECT_EQ(s.Find_Anchor_Point(1000000, 1), -1);
  EXPECT_EQ(s.Find_Anchor_Point(-1000000, -1), -1);
  Lay_Out(s, Shape_None, "", 0);
  EXPECT_EQ(s.Find_Anchor_Point(1, 1), -1);
  // An empty shape has nothing to wrap to. The result is 0, which is no valid point number.
  EXPECT_EQ(s.Wrap_Point_Index(5), 0);
}

TEST(SelectionGeometryTest, WrapPointIndexWrapsOnceOnly) {
  zanGeometricSelection s;
  Lay_Out(s, Shape_Polyline, "aaaa", 1);
  // Valid numbers are 1 to 4, and the point count is added or taken off at most once. So 9 becomes
  // 5 and -5 becomes -1, both still outside: a caller cannot assume the result is a usable index.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {0, 4}, {-1, 3}, {1, 1}, {4, 4}, {5, 1}, {9, 5}, {-5, -1}};
  for (auto [index, expected] : cases) {
    SCOPED_TRACE(index);
    EXPECT_EQ(s.Wrap_Point_Index(index), expected);
  }
}

TEST(SelectionGeometryTest, SegmentsJoinConsecutiveAnchorsAndCloseOnlyClosedShapes) {
  struct Case {
    std::string name;
    std::int32_t shape;
    std::string kinds;
    std::int32_t closed;
    std::int32_t i, j;
    bool segment;
    std::int32_t kind;
  };
  // Kind 0 is no edge, 1 a straight one and 2 a Bezier. Both ends must be anchors with no other
  // anchor between them, and an edge from the last anchor to the first needs a closed shape. A
  // line lacks that edge even when it is marked closed. The shape also decides the kind: "aca" is
  // curved in a polyspline but straight in a polyline.
  const std::vector<Case> cases = {
      {"open polyline has no closing edge", Shape_Polyline, "aaaa", 0, 4, 1, false, 0},
      {"closed polyline has the closing edge", Shape_Polyline, "aaaa", 1, 4, 1, true, 1},
      {"polyline neighbours", Shape_Polyline, "aaaa", 0, 1, 2, true, 1},
      {"polyline points two apart", Shape_Polyline, "aaaa", 1, 1, 3, false, 0},
      {"a line never has the edge 2-1", Shape_Line, "aa", 1, 2, 1, false, 0},
      {"a line has the edge 1-2", Shape_Line, "aa", 1, 1, 2, true, 1},
      {"two control points make a Bezier", Shape_Polyspline, "acca", 0, 1, 4, true, 2},
      {"one control point makes a Bezier", Shape_Polyspline, "aca", 0, 1, 3, true, 2},
      {"a control point as an end", Shape_Polyspline, "acca", 0, 1, 2, false, 0},
      {"an anchor between is no edge", Shape_Polyspline, "aaca", 0, 1, 4, false, 0},
      {"closing Bezier of a closed polyspline", Shape_Polyspline, "acacc", 1, 3, 1, true, 2},
      {"the same kinds straight in a polyline", Shape_Polyline, "aca", 0, 1, 3, true, 1},
      {"outside the points", Shape_Polyline, "aaaa", 1, 4, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    Lay_Out(s, c.shape, c.kinds, c.closed);
    // The two queries must agree: in this table the kind is 0 exactly where there is no segment.
    EXPECT_EQ(s.Is_Segment(c.i, c.j), c.segment);
    EXPECT_EQ(s.Segment_Kind(c.i, c.j), c.kind);
  }
}

TEST(SelectionGeometryTest, TheEdgeWalkOfEachShapeKind) {
  struct Case {
    std::string name;
    std::int32_t shape;
    std::string kinds;
    std::int32_t closed;
    std::vector<Edge> edges;
  };
  const std::string ellipse = "accaccaccacc";
  // The order and direction of the edges are compared too. In "acacca" the anchors are 1, 3 and 6,
  // which gives 1-3 and 3-6, and closing the shape adds 6-1. A single point yields the edge 1-1,
  // so its walk is not empty.
  const std::vector<Case> cases = {
      {"rectangle", Shape_Rectangle, "aaaa", 1, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}},
      {"quadrilateral", Shape_Quadrilateral, "aaaa", 1, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}},
      {"ellipse", Shape_Ellipse, ellipse, 1, {{1, 4}, {4, 7}, {7, 10}, {10, 1}}},
      {"circle", Shape_Circle, ellipse, 1, {{1, 4}, {4, 7}, {7, 10}, {10, 1}}},
      {"line", Shape_Line, "aa", 1, {{1, 2}}},
      {"polyline being drawn", Shape_Polyline, "aaa", 0, {{1, 2}, {2, 3}}},
      {"closed polyline", Shape_Polyline, "aaa", 1, {{1, 2}, {2, 3}, {3, 1}}},
      {"closed polyspline", Shape_Polyspline, "acacca", 1, {{1, 3}, {3, 6}, {6, 1}}},
      {"polyspline being drawn", Shape_Polyspline, "acacca", 0, {{1, 3}, {3, 6}}},
      {"point", Shape_Point, "a", 1, {{1, 1}}},
      {"nothing", Shape_None, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    Lay_Out(s, c.shape, c.kinds, c.closed);
    EXPECT_EQ(s.Edges(), c.edges);
  }
}

TEST(SelectionGeometryTest, TheCentroidIsTheMeanOfTheAnchorsOnly) {
  zanGeometricSelection s;
  Lay_Out(s, Shape_Polyspline, "acca", 1);  // anchors at x 0 and 30, y 0 and 1
  // The values start at -1 so that outputs left unwritten would fail the checks.
  float x = -1, y = -1;
  s.GetSelectionCenter(x, y);
  EXPECT_FLOAT_EQ(x, 15);
  EXPECT_FLOAT_EQ(y, 0.5f);
  std::int32_t count = 0;
  Selection_Point centre;
  s.Get_Anchor_Centroid(count, centre);
  EXPECT_EQ(count, 2);
  Lay_Out(s, Shape_None, "", 0);
  // Both outputs still hold the previous result, so the call has to overwrite them with zero and a
  // default point even when there is no anchor to average.
  s.Get_Anchor_Centroid(count, centre);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(centre, Selection_Point{});
}

TEST(SelectionGeometryTest, TheRotationCentreHasAHandleOnlyWhereRotationIsPossible) {
  struct Case {
    std::string name;
    std::int32_t shape;
    bool allow_rotation, keep_horizontal, keep_vertical;
    bool handle;
  };
  // The two keep settings block rotation for a quadrilateral alone; a rectangle with the same
  // setting can still turn.
  const std::vector<Case> cases = {
      {"rectangle", Shape_Rectangle, true, false, false, true},
      {"rectangle without rotation", Shape_Rectangle, false, false, false, false},
      {"quadrilateral", Shape_Quadrilateral, true, false, false, true},
      {"quadrilateral kept horizontal", Shape_Quadrilateral, true, true, false, false},
      {"quadrilateral kept vertical", Shape_Quadrilateral, true, false, true, false},
      {"rectangle ignores the quadrilateral's constraint", Shape_Rectangle, true, true, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection s;
    s.State().SelectionShape = c.shape;
    s.set_AllowRotation(c.allow_rotation);
    s.set_KeepQuadrilateralHorizontal(c.keep_horizontal);
    s.set_KeepQuadrilateralVertical(c.keep_vertical);
    // Starts from true, so a case that expects false passes only if placing the points really
    // clears the flag. The settings above have to be in place before that call.
    s.State().Rotation_Centre.Has_Handle = true;
    s.Set_Rectangle_Points(0, 0, 40, 20);
    EXPECT_EQ(s.State().Rotation_Centre.Has_Handle, c.handle);
    // The getter reports whether rotation is possible for this shape, not simply the value that
    // was set: a quadrilateral kept horizontal returns false although true was passed in.
    EXPECT_EQ(s.AllowRotation(), c.handle);
    EXPECT_TRUE(s.Centre_Follows_Shape());
  }
}

TEST(SelectionGeometryTest, ResizingKeepsTheFlagsOfKeptPointsAndRebuildsAPoint) {
  zanGeometricSelection s;
  s.State().SelectionShape = Shape_Rectangle;
  s.Set_Rectangle_Points(0, 0, 10, 10);
  s.State().Points[2].Redraw_Flag = true;
  s.State().Points[2].Owner_Is_Next = true;
  // The shape has four points before and after, so the coordinates change in place and the flags
  // set above survive.
  s.Set_Rectangle_Points(5, 5, 20, 20);
  EXPECT_TRUE(s.State().Points[2].Redraw_Flag);
  EXPECT_TRUE(s.State().Points[2].Owner_Is_Next);
  EXPECT_FLOAT_EQ(s.State().Points[2].X, 20);
  // Going from four points to one rebuilds the point, with a handle and no redraw mark.
  s.Set_Point_Points(3, 4);
  EXPECT_EQ(s.State().Point_Count, 1);
  EXPECT_FALSE(s.State().Points[1].Redraw_Flag);
  EXPECT_TRUE(s.State().Points[1].Has_Handle);
}

TEST(SelectionGeometryTest, TransformsMoveEveryPointTheCentreAndTheStampPoint) {
  zanGeometricSelection s;
  s.State().SelectionShape = Shape_Rectangle;
  s.Set_Rectangle_Points(0, 0, 40, 20);
  // Placed away from the centre at (20, 10), so the checks can tell whether the stamp point is
  // moved in its own right.
  s.State().Stamp_Point.X = 10;
  s.State().Stamp_Point.Y = 10;
  s.Translate_All_Points(2.5f, -1);
  EXPECT_FLOAT_EQ(s.State().Points[1].X, 2.5f);
  EXPECT_FLOAT_EQ(s.State().Points[3].Y, 19);
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.X, 22.5f);
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.Y, 9);
  EXPECT_FLOAT_EQ(s.State().Stamp_Point.X, 12.5f);
  EXPECT_FLOAT_EQ(s.State().Stamp_Point.Y, 9);

  // A quarter turn about (0, 0) sends (x, y) to (-y, x) on a screen whose y grows downward.
  s.Rotate_All_Points(0, 0, Pi / 2);
  // Positions now start from the translated ones: (42.5, -1) becomes (1, 42.5), the centre (22.5,
  // 9) becomes (-9, 22.5) and the stamp point (12.5, 9) becomes (-9, 12.5). The cosine of a
  // rounded quarter turn is not exactly zero, hence the tolerance.
  EXPECT_NEAR(s.State().Points[2].X, 1, 1e-4);  // was (42.5, -1)
  EXPECT_NEAR(s.State().Points[2].Y, 42.5, 1e-4);
  EXPECT_NEAR(s.State().Rotation_Centre.X, -9, 1e-4);
  EXPECT_NEAR(s.State().Rotation_Centre.Y, 22.5, 1e-4);
  EXPECT_NEAR(s.State().Stamp_Point.X, -9, 1e-4);
  EXPECT_NEAR(s.State().Stamp_Point.Y, 12.5, 1e-4);
}

TEST(SelectionGeometryTest, GrabbedEdgesAndPointsMatchEitherEnd) {
  zanGeometricSelection s;
  // The test sets the two indices and no grab kind. An edge matches in either direction but needs
  // both ends, so 3-5 fails, while a point matches if it is one of the two.
  s.Grab().First_Index = 3;
  s.Grab().Last_Index = 4;
  EXPECT_TRUE(s.Is_Grabbed_Edge(3, 4));
  EXPECT_TRUE(s.Is_Grabbed_Edge(4, 3));
  EXPECT_FALSE(s.Is_Grabbed_Edge(3, 5));
  EXPECT_TRUE(s.Is_Grabbed_Point(3));
  EXPECT_TRUE(s.Is_Grabbed_Point(4));
  EXPECT_FALSE(s.Is_Grabbed_Point(5));
}

}  // namespace
}  // namespace korvo
