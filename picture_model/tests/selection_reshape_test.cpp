// Editing a complete shape with the mouse: moving after the threshold, dropping the rotation
// centre, turning by a spoke, reshaping rectangles (also turned ones, also at the picture's
// edge), ellipses, circles and quadrilaterals under their locks, and the events at the end.
// The mouse members get image positions, as the editing view forwards them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/geometry.h"
#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"
#include "picture_model/zan_picture.h"

namespace korvo {
namespace {

using XY = std::pair<float, float>;
using Corners = std::vector<XY>;

constexpr double Degree = Pi / 180;

// A 400 x 300 picture at zoom 1: one image unit is one control pixel.
class SelectionReshapeTest : public test::Selection_View {
 protected:
  SelectionReshapeTest() {
    s.set_SelectionPicture(&picture());
    s.SelectionBeingModified.connect(
        [this](std::int16_t&, std::int16_t&, std::int32_t& mode, std::int32_t& action) {
          events.push_back(mode * 10 + action);
        });
  }
  // The mouse hovers over the start (so the press grabs what lies there), presses, moves
  // through the positions with the button held and comes up at the last one.
  void Drag(XY from, const std::vector<XY>& path, std::int16_t button = 1, std::int16_t shift = 0) {
    s.MouseMove(0, 0, from.first, from.second);
    s.MouseDown(button, shift, from.first, from.second);
    for (const XY& to : path) s.MouseMove(button, shift, to.first, to.second);
    const XY end = path.empty() ? from : path.back();
    s.MouseUp(button, shift, end.first, end.second);
  }
  void Rectangle(float x1, float y1, float x2, float y2) {
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle(x1, y1, x2, y2);
  }
  XY P(std::int32_t i) const {
    const Selection_Point& p = s.State().Points[static_cast<std::size_t>(i)];
    return {p.X, p.Y};
  }
  Corners Points() const {
    Corners all;
    for (std::int32_t i = 1; i <= s.State().Point_Count; ++i) all.push_back(P(i));
    return all;
  }
  // The grab a press at (x, y) would take.
  std::int32_t Grab_At(float x, float y) { return s.Selection_Hit_Test(x, y).Grab_Kind; }
  // Another picture, held until the selection has let go of it.
  std::unique_ptr<test::Shown_Picture> wide;
  zanGeometricSelection s;
  std::vector<int> events;
};

::testing::AssertionResult Near(const Corners& got, const Corners& want, float tolerance = 1e-3f) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " points for " << want.size();
  for (std::size_t k = 0; k < got.size(); ++k)
    if (std::fabs(got[k].first - want[k].first) > tolerance ||
        std::fabs(got[k].second - want[k].second) > tolerance)
      return ::testing::AssertionFailure()
             << "point " << k + 1 << " at (" << got[k].first << ", " << got[k].second
             << ") for (" << want[k].first << ", " << want[k].second << ")";
  return ::testing::AssertionSuccess();
}

Corners Shifted(const Corners& points, float dx, float dy) {
  Corners moved = points;
  for (XY& p : moved) {
    p.first += dx;
    p.second += dy;
  }
  return moved;
}

// (x, y) turned about the centre by the angle.
XY Turned(XY p, XY centre, double angle) {
  const double dx = p.first - centre.first, dy = p.second - centre.second;
  return {static_cast<float>(centre.first + dx * std::cos(angle) - dy * std::sin(angle)),
          static_cast<float>(centre.second + dx * std::sin(angle) + dy * std::cos(angle))};
}

const Corners Box = {{100, 100}, {160, 100}, {160, 140}, {100, 140}};

TEST_F(SelectionReshapeTest, AMoveGrabFollowsTheMouseOnlyOnceItLeavesTheThreshold) {
  struct Case {
    std::string name;
    std::vector<XY> path;
    float dx, dy;
  };
  // GrabDistance 3 at zoom 1: the press is at (115, 130), inside, away from the centre.
  const std::vector<Case> cases = {
      {"3 pixels right does nothing", {{118, 130}}, 0, 0},
      {"3 pixels on both axes does nothing", {{112, 127}}, 0, 0},
      {"4 pixels right moves by 4", {{119, 130}}, 4, 0},
      {"4 pixels up moves by 4", {{115, 126}}, 0, -4},
      {"then it keeps the press offset", {{119, 130}, {130, 140}, {125, 120}}, 10, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle(100, 100, 160, 140);
    ASSERT_EQ(Grab_At(115, 130), Grab_Move);
    Drag({115, 130}, c.path);
    EXPECT_TRUE(Near(Points(), Shifted(Box, c.dx, c.dy)));
  }
}

TEST_F(SelectionReshapeTest, ASpokeTurnsTheShapeSnappingToRightAnglesWhenAsked) {
  const XY centre{130, 120};
  // Corner 2 lies at atan2(-20, 30) from the centre; the spoke runs on past it.
  const double corner = std::atan2(-20.0, 30.0);
  const auto on_spoke = [&](double angle, float radius) {
    return XY{static_cast<float>(centre.first + radius * std::cos(angle)),
              static_cast<float>(centre.second + radius * std::sin(angle))};
  };
  struct Case {
    std::string name;
    bool snap;
    double turn;      // how far the mouse turns from the corner
    double expected;  // how far the shape turns
  };
  const std::vector<Case> cases = {
      {"snapped through 50 degrees turns by 90", true, 50 * Degree, 90 * Degree},
      {"snapped through 40 degrees stays", true, 40 * Degree, 0},
      {"snapped back through -50 degrees turns by -90", true, -50 * Degree, -90 * Degree},
      {"free through 25 degrees turns by 25", false, 25 * Degree, 25 * Degree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle(100, 100, 160, 140);
    s.set_ForceRotationsTo90Degrees(c.snap);
    const XY press = on_spoke(corner, 45);
    ASSERT_EQ(Grab_At(press.first, press.second), Grab_Rotate);
    Drag(press, {on_spoke(corner + c.turn, 50)});
    Corners want;
    for (const XY& p : Box) want.push_back(Turned(p, centre, c.expected));
    EXPECT_TRUE(Near(Points(), want, 2e-3f));
  }
  // Free, the held corner stays on the ray from the centre through the mouse, move by move.
  Rectangle(100, 100, 160, 140);
  s.set_ForceRotationsTo90Degrees(false);
  const XY press = on_spoke(corner, 45);
  s.MouseMove(0, 0, press.first, press.second);
  s.MouseDown(1, 0, press.first, press.second);
  for (double turn : {10.0, 33.0, 71.0, 140.0, -20.0}) {
    const XY mouse = on_spoke(corner + turn * Degree, 70);
    s.MouseMove(1, 0, mouse.first, mouse.second);
    const XY held = P(2);
    const double cross = (held.first - centre.first) * (mouse.second - centre.second) -
                         (held.second - centre.second) * (mouse.first - centre.first);
    const double dot = (held.first - centre.first) * (mouse.first - centre.first) +
                       (held.second - centre.second) * (mouse.second - centre.second);
    EXPECT_NEAR(cross / (36.0555 * 70), 0, 1e-4) << turn;
    EXPECT_GT(dot, 0) << turn;
  }
  s.MouseUp(1, 0, 0, 0);
}

TEST_F(SelectionReshapeTest, ADroppedRotationCentreStaysThroughLaterReshapes) {
  struct Case {
    std::string name;
    std::int32_t shape;
    XY grab, to;
  };
  const std::vector<Case> cases = {
      {"rectangle corner", Shape_Rectangle, {160, 140}, {180, 170}},
      {"rectangle side", Shape_Rectangle, {100, 120}, {80, 120}},
      {"ellipse anchor", Shape_Ellipse, {160, 120}, {175, 120}},
      {"circle anchor", Shape_Circle, {130, 100}, {130, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(c.shape);
    if (c.shape == Shape_Rectangle) {
      s.Set_Rectangle(100, 100, 160, 140);
    } else if (c.shape == Shape_Ellipse) {
      s.Set_Ellipse(100, 100, 160, 140);
    } else {
      s.Set_Ellipse(110, 100, 150, 140);
    }
    ASSERT_TRUE(s.Centre_Follows_Shape());
    const Selection_Point centre = s.State().Rotation_Centre;
    ASSERT_EQ(Grab_At(centre.X, centre.Y), Grab_Centre);
    Drag({centre.X, centre.Y}, {{centre.X + 30, centre.Y + 60}});
    EXPECT_FALSE(s.Centre_Follows_Shape());
    const XY dropped{centre.X + 30, centre.Y + 60};
    EXPECT_TRUE(Near({{s.State().Rotation_Centre.X, s.State().Rotation_Centre.Y}}, {dropped}));
    const Corners before = Points();
    ASSERT_NE(Grab_At(c.grab.first, c.grab.second), Grab_None);
    Drag(c.grab, {c.to});
    EXPECT_FALSE(Near(Points(), before));  // reshaped
    EXPECT_TRUE(
        Near({{s.State().Rotation_Centre.X, s.State().Rotation_Centre.Y}}, {dropped}, 1e-3f));
    EXPECT_FALSE(s.Centre_Follows_Shape());
  }
}

TEST_F(SelectionReshapeTest, ATurnedRectangleIsReshapedInItsOwnFrame) {
  Rectangle(100, 100, 160, 140);
  s.Rotate_All_Points(130, 120, 30 * Degree);
  const Corners turned = Points();
  struct Case {
    std::string name;
    std::int32_t corner, opposite;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"corner 3 outward", 3, 1, 12, 8},
      {"corner 3 inward", 3, 1, -9, -4},
      {"corner 1 outward", 1, 3, -6, -11},
      {"corner 2 sideways", 2, 4, 15, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle(100, 100, 160, 140);
    s.Rotate_All_Points(130, 120, 30 * Degree);
    const XY g = P(c.corner);
    ASSERT_EQ(Grab_At(g.first, g.second), Grab_Point);
    const XY mouse{g.first + c.dx, g.second + c.dy};
    Drag(g, {mouse});
    // The grabbed corner is at the mouse, the opposite one where it was, the sides square.
    EXPECT_TRUE(Near({P(c.corner)}, {mouse}, 2e-3f));
    EXPECT_TRUE(Near({P(c.opposite)}, {turned[static_cast<std::size_t>(c.opposite - 1)]}, 2e-3f));
    for (std::int32_t k = 1; k <= 4; ++k) {
      const XY a = P(k), b = P(k % 4 + 1), d = P((k + 1) % 4 + 1);
      const double dot = (b.first - a.first) * (d.first - b.first) +
                         (b.second - a.second) * (d.second - b.second);
      EXPECT_NEAR(dot / 1000, 0, 1e-3) << "corner " << k % 4 + 1;
    }
    // The first side keeps the turn.
    EXPECT_NEAR(Get_Vector_Angle(P(1).first, P(1).second, P(2).first, P(2).second), 30 * Degree,
                1e-4);
  }
}

TEST_F(SelectionReshapeTest, ACornerDraggedOutOfThePictureStopsAtTheLastPlaceThatFits) {
  struct Case {
    std::string name;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"right", 1, 0},      {"down right", 1, 1}, {"down", 0, 1},  {"down left", -1, 1},
      {"left", -1, 0},      {"up left", -1, -1},  {"up", 0, -1},   {"up right", 1, -1},
  };
  for (bool turned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (turned ? ", turned by 30 degrees" : ", square to the axes"));
      Rectangle(170, 120, 230, 170);
      if (turned) s.Rotate_All_Points(200, 145, 30 * Degree);
      // The corner lying furthest in the direction of the drag.
      std::int32_t corner = 1;
      for (std::int32_t k = 2; k <= 4; ++k)
        if (P(k).first * c.dx + P(k).second * c.dy > P(corner).first * c.dx + P(corner).second * c.dy)
          corner = k;
      const XY g = P(corner);
      ASSERT_EQ(Grab_At(g.first, g.second), Grab_Point);
      // The mouse stops at the picture's border.
      const XY mouse{std::clamp(g.first + 500 * c.dx, 0.0f, 400.0f),
                     std::clamp(g.second + 500 * c.dy, 0.0f, 300.0f)};
      Drag(g, {{g.first + 500 * c.dx, g.second + 500 * c.dy}});
      float l = 0, t = 0, r = 0, b = 0;
      s.GetSelectionBoundingBox(l, t, r, b);
      EXPECT_GE(l, 0);
      EXPECT_GE(t, 0);
      EXPECT_LE(r, 400);
      EXPECT_LE(b, 300);
      // As far as a step of the walk still fitted: the box within two units of an edge.
      const float gap = std::min({l, t, 400 - r, 300 - b});
      EXPECT_LE(gap, 2) << l << ", " << t << ", " << r << ", " << b;
      // On the way from the press to the mouse, well on from the press.
      const XY moved = P(corner);
      const float way = Get_Distance(g.first, g.second, mouse.first, mouse.second);
      const float off_the_way = std::fabs((moved.first - g.first) * (mouse.second - g.second) -
                                          (moved.second - g.second) * (mouse.first - g.first)) /
                                way;
      EXPECT_LE(off_the_way, 0.01f);
      EXPECT_GT((moved.first - g.first) * c.dx + (moved.second - g.second) * c.dy, 20);
      if (!turned) {
        EXPECT_TRUE(Near({moved}, {mouse}));
      }
    }
  }
}

TEST_F(SelectionReshapeTest, ACornerFollowsTheMouseOnASlantInEveryDirection) {
  struct Case {
    std::string name;
    std::int32_t corner;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"up and left, mostly left", 1, -10, -5}, {"up and left, mostly up", 1, -5, -10},
      {"up and right", 2, 10, -5},              {"down and left", 4, -10, 5},
      {"down and right", 3, 10, 5},             {"down and right, mostly down", 3, 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle(100, 100, 160, 140);
    const XY g = P(c.corner);
    const XY mouse{g.first + c.dx, g.second + c.dy};
    Drag(g, {mouse});
    EXPECT_TRUE(Near({P(c.corner)}, {mouse}));
    // The rotation centre followed the shape to its new centroid.
    float cx = 0, cy = 0;
    s.GetSelectionCenter(cx, cy);
    EXPECT_TRUE(Near({{s.State().Rotation_Centre.X, s.State().Rotation_Centre.Y}}, {{cx, cy}}));
  }
  // A move whose longer offset is not whole stops within one step of the mouse; the next
  // move starts from the mouse.
  Rectangle(100, 100, 160, 140);
  s.MouseMove(0, 0, 100, 100);
  s.MouseDown(1, 0, 100, 100);
  s.MouseMove(1, 0, 92.5f, 96.5f);
  EXPECT_LE(Get_Distance(P(1).first, P(1).second, 92.5f, 96.5f), 1.2f);
  s.MouseMove(1, 0, 80.5f, 90.5f);
  EXPECT_TRUE(Near({P(1)}, {{80.5f, 90.5f}}));
  s.MouseUp(1, 0, 80.5f, 90.5f);
}

TEST_F(SelectionReshapeTest, TheBracketKeepsMovesAndTurnsInsideThePicture) {
  // Moved partly off the left, the shape is pushed back to touch the border.
  Rectangle(20, 100, 80, 140);
  Drag({40, 130}, {{10, 110}});
  EXPECT_TRUE(Near(Points(), {{0, 80}, {60, 80}, {60, 120}, {0, 120}}));
  // A shape wider than the picture is not pushed sideways.
  s.set_AllowPointsOutsideImage(true);
  Rectangle(-20, 100, 420, 140);
  s.set_AllowPointsOutsideImage(false);
  Drag({40, 130}, {{60, 120}});
  float l = 0, t = 0, r = 0, b = 0;
  s.GetSelectionBoundingBox(l, t, r, b);
  EXPECT_EQ(l, -20);
  EXPECT_EQ(r, 419);
  // A turn that would take a corner off the picture leaves the shape as it was, until a turn
  // that fits.
  Rectangle(10, 5, 110, 25);
  const Corners flat = Points();
  const XY centre{60, 15};
  const double corner = std::atan2(-10.0, 50.0);
  const auto on_spoke = [&](double angle) {
    return XY{static_cast<float>(centre.first + 55 * std::cos(angle)),
              static_cast<float>(centre.second + 55 * std::sin(angle))};
  };
  const XY press = on_spoke(corner);
  ASSERT_EQ(Grab_At(press.first, press.second), Grab_Rotate);
  s.MouseMove(0, 0, press.first, press.second);
  s.MouseDown(1, 0, press.first, press.second);
  const XY steep = on_spoke(corner + 45 * Degree);
  s.MouseMove(1, 0, steep.first, steep.second);
  EXPECT_TRUE(Near(Points(), flat));
  const XY slight = on_spoke(corner + 5 * Degree);
  s.MouseMove(1, 0, slight.first, slight.second);
  Corners want;
  for (const XY& p : flat) want.push_back(Turned(p, centre, 5 * Degree));
  EXPECT_TRUE(Near(Points(), want, 2e-3f));
  s.MouseUp(1, 0, slight.first, slight.second);
}

TEST_F(SelectionReshapeTest, ASideDraggedInProportionDrivesBothSides) {
  s.set_DrawProportional(true);
  s.set_DrawProportionalWidth(4);
  s.set_DrawProportionalHeight(3);
  struct Case {
    std::string name;
    XY grab, to;
    Corners want;
  };
  // 60 x 45 is 4 : 3. The corner opposite the grab's first corner stays: the right side's
  // first corner is the top right one, the bottom's the bottom left, the left's the top left.
  const std::vector<Case> cases = {
      {"right side out", {160, 120}, {180, 120}, {{100, 85}, {180, 85}, {180, 145}, {100, 145}}},
      {"bottom side out", {130, 145}, {130, 160}, {{80, 100}, {160, 100}, {160, 160}, {80, 160}}},
      {"left side in", {100, 120}, {120, 120}, {{120, 115}, {160, 115}, {160, 145}, {120, 145}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rectangle(100, 100, 160, 145);
    ASSERT_EQ(Grab_At(c.grab.first, c.grab.second), Grab_Edge);
    Drag(c.grab, {c.to});
    EXPECT_TRUE(Near(Points(), c.want));
  }
}

TEST_F(SelectionReshapeTest, EllipsesAndCirclesAreReshapedAboutTheirCentre) {
  struct Case {
    std::string name;
    std::int32_t shape;
    XY grab, to;
    Corners anchors;  // top, right, bottom, left (points 1, 4, 7, 10)
  };
  // The ellipse (100, 100)-(180, 140) has its centre at (140, 120).
  const std::vector<Case> cases = {
      {"right anchor out: wider only", Shape_Ellipse, {180, 120}, {190, 135},
       {{140, 100}, {190, 120}, {140, 140}, {90, 120}}},
      {"top anchor up: taller only", Shape_Ellipse, {140, 100}, {150, 90},
       {{140, 90}, {180, 120}, {140, 150}, {100, 120}}},
      {"left anchor across the centre mirrors", Shape_Ellipse, {100, 120}, {160, 120},
       {{140, 100}, {120, 120}, {140, 140}, {160, 120}}},
      {"bottom anchor across the centre mirrors", Shape_Ellipse, {140, 140}, {140, 110},
       {{140, 130}, {180, 120}, {140, 110}, {100, 120}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Ellipse);
    s.Set_Ellipse(100, 100, 180, 140);
    ASSERT_EQ(Grab_At(c.grab.first, c.grab.second), Grab_Point);
    Drag(c.grab, {c.to});
    EXPECT_TRUE(Near({P(1), P(4), P(7), P(10)}, c.anchors));
  }
  // A circle passes through the mouse, about the same centre; its right anchor dragged across
  // the centre carries it over to the left.
  s.set_SelectionShape(Shape_Circle);
  s.Set_Ellipse(110, 90, 170, 150);
  struct Circle_Case {
    XY to;
    float right_anchor_x;  // less the centre's x, in radii
  };
  for (const Circle_Case& c : {Circle_Case{{160, 150}, 1}, Circle_Case{{150, 125}, 1},
                               Circle_Case{{100, 80}, -1}}) {
    SCOPED_TRACE(c.to.first);
    const XY right = P(4);
    ASSERT_EQ(Grab_At(right.first, right.second), Grab_Point);
    Drag(right, {c.to});
    const float r = Get_Distance(140, 120, c.to.first, c.to.second);
    EXPECT_TRUE(Near({P(1), P(4), P(7), P(10)},
                     {{140, 120 - r}, {140 + c.right_anchor_x * r, 120}, {140, 120 + r},
                      {140 - c.right_anchor_x * r, 120}},
                     2e-3f));
    s.Set_Ellipse(110, 90, 170, 150);
  }
}

TEST_F(SelectionReshapeTest, QuadrilateralsKeepTheirLocks) {
  struct Case {
    std::string name;
    bool top_bottom_parallel, horizontal;
    XY grab, to;
    Corners want;
  };
  const Corners quad = {{100, 100}, {160, 100}, {160, 140}, {100, 140}};
  const std::vector<Case> cases = {
      {"free corner", false, false, {160, 100}, {170, 95}, {{100, 100}, {170, 95}, {160, 140}, {100, 140}}},
      {"top and bottom parallel: corner 2 along the top", true, false, {160, 100}, {170, 120},
       {{100, 100}, {170, 100}, {160, 140}, {100, 140}}},
      {"horizontal: the left side past the right one stops on it", false, true, {100, 120},
       {190, 130}, {{160, 100}, {160, 100}, {160, 140}, {160, 140}}},
      {"horizontal: a corner moves sideways only", false, true, {100, 140}, {90, 160},
       {{100, 100}, {160, 100}, {160, 140}, {90, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(Shape_Quadrilateral);
    s.set_KeepQuadrilateralTopBottomParallel(c.top_bottom_parallel);
    s.set_KeepQuadrilateralHorizontal(c.horizontal);
    s.Set_Quadrilateral(100, 140, 100, 160, 100, 160);
    ASSERT_EQ(Points(), quad);
    ASSERT_NE(Grab_At(c.grab.first, c.grab.second), Grab_None);
    Drag(c.grab, {c.to});
    EXPECT_TRUE(Near(Points(), c.want));
  }
  // On a slanted top side, corner 2 keeps to that side's line.
  s.set_KeepQuadrilateralHorizontal(false);
  s.set_KeepQuadrilateralTopBottomParallel(true);
  s.Set_Quadrilateral(100, 140, 100, 160, 90, 170);
  s.State().Points[2].Y = 110;
  Drag({160, 110}, {{175, 140}});
  const XY p1 = P(1), p2 = P(2);
  EXPECT_NEAR((p2.second - p1.second) * 60 - (p2.first - p1.first) * 10, 0, 1e-2);
  EXPECT_GT(p2.first, 165);
  EXPECT_TRUE(Near({P(1), P(3), P(4)}, {{100, 100}, {170, 140}, {90, 140}}));
}

TEST_F(SelectionReshapeTest, AQuadrilateralLockedToThePictureRightStaysOnItWhateverIsDragged) {
  wide = std::make_unique<test::Shown_Picture>(host_, 640, 480, 20, 10, 160, 120);
  s.set_SelectionPicture(&wide->picture);
  s.set_SelectionShape(Shape_Quadrilateral);
  s.set_LockQuadrilateralToImageRight(true);
  s.MouseDown(1, 0, 560, 200);
  s.MouseMove(1, 0, 600, 260);
  s.MouseUp(1, 0, 600, 260);
  ASSERT_TRUE(Near(Points(), {{560, 200}, {640, 200}, {640, 260}, {560, 260}}));
  struct Case {
    std::string name;
    std::vector<XY> drag;  // the press, then the moves
  };
  const std::vector<Case> cases = {
      {"corner 2", {{640, 200}, {610, 180}}},
      {"corner 3", {{640, 260}, {600, 300}}},
      {"the right side", {{640, 230}, {590, 250}}},
      {"the top side", {{600, 200}, {620, 170}}},
      {"the left side", {{560, 230}, {500, 250}}},
      {"the inside", {{580, 240}, {540, 250}}},
      {"a spoke", {{520, 170}, {540, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Set_Quadrilateral(200, 260, 560, 640, 560, 640);
    ASSERT_NE(s.Selection_Hit_Test(c.drag[0].first, c.drag[0].second).Grab_Kind, Grab_None);
    const Corners before = Points();
    Drag(c.drag[0], {c.drag.begin() + 1, c.drag.end()});
    EXPECT_NE(Points(), before);
    EXPECT_EQ(P(2).first, 640);
    EXPECT_EQ(P(3).first, 640);
  }
}

TEST_F(SelectionReshapeTest, TheEndOfAnEditTellsTheHostWhatHappened) {
  struct Case {
    std::string name;
    std::int32_t shape;
    std::int16_t button;
    XY press;
    std::vector<XY> moves;
    std::vector<int> events;
    std::int32_t points;  // left afterwards
  };
  const std::vector<Case> cases = {
      {"a click inside", Shape_Rectangle, 1, {115, 130}, {}, {22}, 4},
      {"a drag of a corner", Shape_Rectangle, 1, {160, 140}, {{170, 150}}, {11, 11, 12}, 4},
      {"a move", Shape_Rectangle, 1, {115, 130}, {{125, 135}}, {11, 11, 12}, 4},
      {"a right click on a point shape's point", Shape_Point, 2, {130, 120}, {}, {40, 42}, 0},
      {"a right drag of a point shape's point", Shape_Point, 2, {130, 120}, {{140, 125}}, {11, 11}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.set_SelectionShape(c.shape);
    if (c.shape == Shape_Point) {
      s.Set_Point(130, 120);
    } else {
      s.Set_Rectangle(100, 100, 160, 140);
    }
    events.clear();
    Drag(c.press, c.moves, c.button);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(s.State().Point_Count, c.points);
    EXPECT_EQ(s.Mouse_State(), Mouse_Idle);
  }
}

}  // namespace
}  // namespace korvo
