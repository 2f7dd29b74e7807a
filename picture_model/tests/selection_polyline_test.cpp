// Lines, polylines and polysplines under the mouse: built by clicks behind the rubber band,
// closed, and edited point by point and edge by edge, with the view's mouse events forwarded
// in image units as the editing view does.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_mouse_view.h"

namespace korvo {
namespace {

using Points_List = std::vector<std::pair<float, float>>;

constexpr int Left = 1;
constexpr int Right = 2;

// The cubic through P0 .. P3 at t.
std::pair<double, double> Bezier(const std::array<Selection_Point, 4>& p, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X,
          a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y};
}

// Image (x, y) shows at control (20 + x, 10 + y) at zoom 1; GrabDistance is 3.
class SelectionPolylineTest : public test::Selection_Mouse_View {
 protected:
  // One step of a person's mouse work: 'c' a left click, 'r' a right click, 'd' a double
  // click, 'm' a move without a button.
  struct Step {
    char what;
    float x, y;
  };
  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      switch (step.what) {
        case 'c':
          Press(step.x, step.y, Left);
          Release(step.x, step.y, Left);
          break;
        case 'r':
          Press(step.x, step.y, Right);
          Release(step.x, step.y, Right);
          break;
        case 'd':
          Double_Click(step.x, step.y);
          break;
        default:
          Move(step.x, step.y, 0);
          break;
      }
    }
  }
  // A drag with the button from (x0, y0) to (x1, y1) in two moves, after hovering at the start.
  void Drag_With(int button, float x0, float y0, float x1, float y1) {
    Move(x0, y0, 0);
    Press(x0, y0, button);
    Move((x0 + x1) / 2, (y0 + y1) / 2, button);
    Move(x1, y1, button);
    Release(x1, y1, button);
  }
  const Selection_Point& At(std::int32_t i) const {
    return s.State().Points[static_cast<std::size_t>(i)];
  }
  // The first edge as a cubic: a straight edge with its ends doubled, one control point
  // doubling as the third, as the edge is drawn.
  std::array<Selection_Point, 4> First_Edge() const {
    std::vector<Selection_Point> run = {At(1)};
    for (std::int32_t k = 2; k <= s.State().Point_Count; ++k) {
      run.push_back(At(k));
      if (At(k).Point_Kind == Anchor_Point) break;
    }
    if (run.size() == 2) return {run[0], run[0], run[1], run[1]};
    if (run.size() == 3) return {run[0], run[1], run[2], run[2]};
    return {run[0], run[1], run[2], run[3]};
  }
  // Hovers over the whole image position nearest the first edge's point at t; returns it.
  std::pair<float, float> Hover_First_Edge(double t) {
    const auto [cx, cy] = Bezier(First_Edge(), t);
    const float x = std::round(static_cast<float>(cx));
    const float y = std::round(static_cast<float>(cy));
    Move(x, y, 0);
    return {x, y};
  }
  std::string Kinds() const {
    std::string kinds;
    for (std::int32_t k = 1; k <= s.State().Point_Count; ++k)
      kinds += At(k).Point_Kind == Control_Point ? 'c' : 'a';
    return kinds;
  }
};

TEST_F(SelectionPolylineTest, ClicksBuildCloseAndTakeBackPoints) {
  struct Case {
    std::string name;
    std::int32_t shape;
    std::vector<Step> steps;
    Points_List points;
    std::int32_t closed;
    int last_event;  // Mode x 10 + Action
  };
  // Three fixed anchors, (20, 20), (60, 20) and (60, 60), then more steps.
  const auto three_then = [](std::vector<Step> more) {
    std::vector<Step> steps = {{'c', 20, 20}, {'m', 60, 20}, {'c', 60, 20}, {'m', 60, 60},
                               {'c', 60, 60}};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  const std::vector<Case> cases = {
      {"a second click at the same place adds nothing", Shape_Polyline,
       {{'c', 20, 20}, {'m', 60, 20}, {'c', 60, 20}, {'c', 60, 20}},
       {{20, 20}, {60, 20}, {60, 20}}, 0, 1},
      {"a right click away from the handles takes back the last fixed anchor", Shape_Polyline,
       three_then({{'m', 100, 90}, {'r', 100, 90}}),
       {{20, 20}, {60, 20}, {100, 90}}, 0, 1},
      {"a right click with one fixed anchor clears the selection", Shape_Polyline,
       {{'c', 20, 20}, {'m', 60, 20}, {'r', 60, 20}}, {}, 1, 42},
      {"a right click on the first anchor closes instead", Shape_Polyline,
       three_then({{'m', 21, 21}, {'r', 21, 21}}),
       {{20, 20}, {60, 20}, {60, 60}}, 1, 2},
      {"a click on the first anchor closes and drops the rubber band", Shape_Polyspline,
       three_then({{'m', 22, 19}, {'c', 22, 19}}),
       {{20, 20}, {60, 20}, {60, 60}}, 1, 2},
      {"a double click closes after adding its point", Shape_Polyline,
       {{'c', 20, 20}, {'m', 60, 20}, {'c', 60, 20}, {'m', 60, 60}, {'d', 60, 60}},
       {{20, 20}, {60, 20}, {60, 60}}, 1, 2},
      {"a line is complete after its second click", Shape_Line,
       {{'c', 20, 20}, {'m', 90, 50}, {'c', 90, 50}}, {{20, 20}, {90, 50}}, 1, 2},
      {"a double click leaves a line at its two points", Shape_Line,
       {{'c', 20, 20}, {'m', 90, 50}, {'d', 90, 50}}, {{20, 20}, {90, 50}}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(c.shape);
    s.ClearSelection(true);
    s.State().Shape_Closed = 1;
    Move(150, 110, 0);
    events.clear();
    Run(c.steps);
    EXPECT_EQ(Points(), c.points);
    EXPECT_EQ(s.State().Shape_Closed, c.closed);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), c.last_event);
    if (c.closed == 0) {
      // The rubber band still follows the mouse.
      Move(120, 100, 0);
      EXPECT_EQ(Points().back(), (std::pair<float, float>{120, 100}));
    }
  }
}

TEST_F(SelectionPolylineTest, ThePointerShowsWhereAClickWouldCloseThePolyline) {
  s.set_SelectionShape(Shape_Polyline);
  Run({{'c', 20, 20}, {'m', 60, 20}, {'c', 60, 20}, {'m', 80, 60}});
  EXPECT_EQ(s.CursorModifier(), 3);
  Move(22, 21, 0);
  EXPECT_EQ(s.CursorModifier(), 12);
  Move(30, 30, 0);
  EXPECT_EQ(s.CursorModifier(), 3);
}

TEST_F(SelectionPolylineTest, ARightDragPullsSymmetricHandlesOutOfAnAnchor) {
  struct Case {
    std::string name;
    float mouse_x, mouse_y;
    std::int32_t follower, mirror;  // the point on the mouse and its mirror
  };
  // Anchor 2 at (80, 20) between (20, 20) before it and (50, 80) after it.
  const std::vector<Case> cases = {
      {"towards the next anchor the point after follows", 90, 40, 4, 2},
      {"towards the previous anchor the point before follows", 60, 15, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Polyspline);
    test::Lay_Out_Shape(s, Shape_Polyspline, {{20, 20, 'a'}, {80, 20, 'a'}, {50, 80, 'a'}}, 1);
    Drag_With(Right, 80, 20, c.mouse_x, c.mouse_y);
    ASSERT_EQ(Kinds(), "acaca");
    EXPECT_EQ(At(3).X, 80);
    EXPECT_EQ(At(3).Y, 20);
    EXPECT_FLOAT_EQ(At(c.follower).X, c.mouse_x);
    EXPECT_FLOAT_EQ(At(c.follower).Y, c.mouse_y);
    EXPECT_FLOAT_EQ(At(c.mirror).X, 160 - c.mouse_x);
    EXPECT_FLOAT_EQ(At(c.mirror).Y, 40 - c.mouse_y);
    // Both belong to the anchor, so dragging it takes them along.
    EXPECT_TRUE(s.Is_Own_Control_Point(2, 3));
    EXPECT_TRUE(s.Is_Own_Control_Point(4, 3));
    EXPECT_TRUE(At(2).Has_Handle && At(4).Has_Handle);
  }
}

TEST_F(SelectionPolylineTest, DraggingAPolysplineAnchorTakesOnlyItsOwnControlPoints) {
  s.set_SelectionShape(Shape_Polyspline);
  test::Polyspline(s);  // anchor 3 owns point 4 only; point 2 belongs to anchor 1
  Drag_With(Left, 60, 20, 70, 30);
  EXPECT_EQ(Points(), (Points_List{{20, 20}, {40, 15}, {70, 30}, {80, 50}, {60, 60}, {40, 70},
                                   {25, 50}}));
  EXPECT_TRUE(s.Centre_Follows_Shape());
  EXPECT_FLOAT_EQ(s.State().Rotation_Centre.X, (20.0f + 70 + 40) / 3);
}

TEST_F(SelectionPolylineTest, ARightClickDeletesAPointWithTheControlPointsItOwns) {
  struct Case {
    std::string name;
    float x, y;
    Points_List points;
  };
  // The polyspline of test::Polyspline: anchors 1, 3, 6; point 2 belongs to anchor 1, 4 to
  // anchor 3, 5 and 7 to anchor 6.
  const std::vector<Case> cases = {
      {"the first anchor and the control point after it", 20, 20,
       {{60, 20}, {70, 40}, {60, 60}, {40, 70}, {25, 50}}},
      {"an anchor and its one own control point", 60, 20,
       {{20, 20}, {40, 15}, {60, 60}, {40, 70}, {25, 50}}},
      {"an anchor and the control points on both sides", 40, 70,
       {{20, 20}, {40, 15}, {60, 20}, {70, 40}}},
      {"a control point alone", 70, 40,
       {{20, 20}, {40, 15}, {60, 20}, {60, 60}, {40, 70}, {25, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Polyspline);
    test::Polyspline(s);
    Move(c.x, c.y, 0);
    events.clear();
    Press(c.x, c.y, Right);
    Release(c.x, c.y, Right);
    EXPECT_EQ(Points(), c.points);
    EXPECT_EQ(events, (std::vector<int>{10, 12}));
    EXPECT_EQ(s.State().Shape_Closed, 1);
  }
  // With two points left, a right click on one clears the selection.
  s.set_SelectionShape(Shape_Polyline);
  test::Lay_Out_Shape(s, Shape_Polyline, {{20, 20, 'a'}, {90, 60, 'a'}}, 1);
  Move(90, 60, 0);
  events.clear();
  Press(90, 60, Right);
  Release(90, 60, Right);
  EXPECT_EQ(s.State().Point_Count, 0);
  EXPECT_EQ(events, (std::vector<int>{10, 40, 42, 12}));
}

TEST_F(SelectionPolylineTest, ARightClickOnAStraightEdgeInsertsAnAnchorAtTheFoot) {
  struct Case {
    std::string name;
    float x, y;
    Points_List points;
  };
  // A closed polyline (20, 20), (100, 100), (20, 100); the first edge is diagonal.
  const std::vector<Case> cases = {
      {"on the edge", 60, 62, {{20, 20}, {61, 61}, {100, 100}, {20, 100}}},
      {"beyond the far end, on that end", 104, 100,
       {{20, 20}, {100, 100}, {100, 100}, {20, 100}}},
      {"before the near end, on that end", 16, 20, {{20, 20}, {20, 20}, {100, 100}, {20, 100}}},
      {"on the closing edge, after the last point", 20, 60,
       {{20, 20}, {100, 100}, {20, 100}, {20, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Polyline);
    test::Lay_Out_Shape(s, Shape_Polyline, {{20, 20, 'a'}, {100, 100, 'a'}, {20, 100, 'a'}}, 1);
    Move(c.x, c.y, 0);
    ASSERT_EQ(s.Grab().Grab_Kind, Grab_Edge);
    Press(c.x, c.y, Right);
    Release(c.x, c.y, Right);
    const Points_List got = Points();
    ASSERT_EQ(got.size(), c.points.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].first, c.points[k].first, 1e-4) << k;
      EXPECT_NEAR(got[k].second, c.points[k].second, 1e-4) << k;
    }
    EXPECT_EQ(Kinds(), "aaaa");
  }
}

// Two polysplines whose first edge is curved: by two control points, and by one.
const std::vector<test::Laid_Point> Two_Controls = {
    {20, 60, 'a'}, {40, 10, 'c'}, {100, 10, 'c'}, {120, 60, 'a'}, {70, 110, 'a'}};
const std::vector<test::Laid_Point> One_Control = {
    {20, 60, 'a'}, {70, 0, 'c'}, {120, 60, 'a'}, {70, 110, 'a'}};

TEST_F(SelectionPolylineTest, ARightClickOnACurvedEdgeSplitsItWithoutChangingTheCurve) {
  struct Case {
    std::string name;
    std::vector<test::Laid_Point> shape;
    double t;  // where on the first edge the click lands
  };
  const std::vector<Case> cases = {
      {"two control points", Two_Controls, 0.3},
      {"two control points, near the end", Two_Controls, 0.85},
      {"one control point", One_Control, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Polyspline);
    test::Lay_Out_Shape(s, Shape_Polyspline, c.shape, 1);
    const std::array<Selection_Point, 4> cubic = First_Edge();
    const auto [x, y] = Hover_First_Edge(c.t);
    ASSERT_EQ(s.Grab().Grab_Kind, Grab_Edge);
    Press(x, y, Right);
    Release(x, y, Right);

    ASSERT_EQ(Kinds(), "accaccaa");
    const Selection_Point m = At(4);
    EXPECT_LE(Get_Distance(m.X, m.Y, x, y), s.GrabDistance());
    // Where the split was made, read back from the first half's first control point.
    const double split_t = (At(2).X - cubic[0].X) / (cubic[1].X - cubic[0].X);
    const std::array<Selection_Point, 4> first = First_Edge();
    const std::array<Selection_Point, 4> second = {At(4), At(5), At(6), At(7)};
    for (int k = 0; k <= 20; ++k) {
      const double v = k / 20.0;
      const auto [ax, ay] = Bezier(first, v);
      const auto [ox, oy] = Bezier(cubic, v * split_t);
      EXPECT_NEAR(ax, ox, 0.01) << v;
      EXPECT_NEAR(ay, oy, 0.01) << v;
      const auto [bx, by] = Bezier(second, v);
      const auto [px, py] = Bezier(cubic, split_t + v * (1 - split_t));
      EXPECT_NEAR(bx, px, 0.01) << v;
      EXPECT_NEAR(by, py, 0.01) << v;
    }
    // The new anchor owns the control points beside it; the old ends keep theirs.
    EXPECT_TRUE(s.Is_Own_Control_Point(3, 4));
    EXPECT_TRUE(s.Is_Own_Control_Point(5, 4));
    EXPECT_TRUE(s.Is_Own_Control_Point(2, 1));
    EXPECT_TRUE(s.Is_Own_Control_Point(6, 7));
  }
}

// At half size a click hits an edge up to 6 image units away, farther than the halving's
// 3 units: the anchor still goes where the curve passes nearest the click, not to its start.
TEST_F(SelectionPolylineTest, AtASmallZoomAClickBesideACurvedEdgeSplitsItNearTheClick) {
  Show(0.5f, 100, 60);
  s.set_SelectionShape(Shape_Polyspline);
  test::Lay_Out_Shape(s, Shape_Polyspline, Two_Controls, 1);
  // The curve's top is (70, 22.5); the click is 4 image units above it.
  s.MouseMove(0, 0, 70, 18.5f);
  ASSERT_EQ(s.Grab().Grab_Kind, Grab_Edge);
  s.MouseDown(Right, 0, 70, 18.5f);
  s.MouseUp(Right, 0, 70, 18.5f);
  ASSERT_EQ(Kinds(), "accaccaa");
  EXPECT_NEAR(At(4).X, 70, 0.5);
  EXPECT_NEAR(At(4).Y, 22.5, 0.1);
}

TEST_F(SelectionPolylineTest, DraggingAnEdgeMovesTheCurvesPointUnderTheMouseWithIt) {
  struct Case {
    std::string name;
    std::int32_t shape;
    std::vector<test::Laid_Point> points;
    double t;  // where on the first edge the drag starts
    std::string kinds;  // after the drag
  };
  const std::vector<Case> cases = {
      {"two control points", Shape_Polyspline, Two_Controls, 0.4, "accaa"},
      {"one control point, which gets a second one", Shape_Polyspline, One_Control, 0.3,
       "accaa"},
      {"a straight edge", Shape_Polyline, {{20, 60, 'a'}, {120, 60, 'a'}, {70, 110, 'a'}}, 0.5,
       "aaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(c.shape);
    test::Lay_Out_Shape(s, c.shape, c.points, 1);
    const std::array<Selection_Point, 4> cubic = First_Edge();
    const auto [x, y] = Hover_First_Edge(c.t);
    ASSERT_EQ(s.Grab().Grab_Kind, Grab_Edge);
    const double t = s.Grab_Edge_Fraction();
    const auto [bx, by] = Bezier(cubic, t);
    Drag_With(Left, x, y, x + 6, y + 12);

    EXPECT_EQ(Kinds(), c.kinds);
    const auto [ax, ay] = Bezier(First_Edge(), t);
    EXPECT_NEAR(ax - bx, 6, 0.01);
    EXPECT_NEAR(ay - by, 12, 0.01);
  }
}

}  // namespace
}  // namespace korvo
