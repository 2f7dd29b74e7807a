/*
 * Checks what a geometric selection answers about its shape: how its points change when it is
 * converted to another kind, the outline and box it reports, whether it counts as turned, which
 * cursor code a hover gives, and where the stamp rectangle lies. Many tests run a table of cases,
 * in which a row sets up a selection and the answer is compared with values worked out by hand.
 * Points are read through State(), where they are numbered from 1 to Point_Count. Some tests write
 * into State() directly, so the queries have to answer from the state as it stands at the call.
 */
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"

namespace korvo {
namespace {

using test::Lay_Out_Shape;
using Coordinates = std::vector<std::int32_t>;

// Holds one selection bound to the base class's picture. Tests with a table mostly build their own
// zanGeometricSelection per row instead, so that what a selection remembers across conversions
// cannot pass from one row to the next.
class SelectionQueriesTest : public test::Selection_View {
 protected:
  SelectionQueriesTest() { s.set_SelectionPicture(&picture()); }
  void Rectangle(float x1, float y1, float x2, float y2) {
    // The kind goes first: setting it converts whatever points are still held, and Set_Rectangle
    // then replaces them with the wanted corners.
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle(x1, y1, x2, y2);
  }
  std::vector<float> Box() {
    // The -1 values show whether the call wrote anything, since a selection without points leaves
    // the four arguments as they were.
    float l = -1, t = -1, r = -1, b = -1;
    s.GetSelectionBoundingBox(l, t, r, b);
    return {l, t, r, b};
  }
  zanGeometricSelection s;
};

TEST_F(SelectionQueriesTest, RectangleAndEllipseConvertIntoEachOtherThroughTheirBox) {
  // The ellipse has 12 points: anchors at 1, 4, 7 and 10, starting at the top and going round by
  // the right, with two control points after each. The box (10, 20)-(70, 50) has its middle at x =
  // 40 and y = 35, so the top anchor is (40, 20) and the right one (70, 35).
  Rectangle(10, 20, 70, 50);
  s.set_SelectionShape(Shape_Ellipse);
  ASSERT_EQ(s.State().Point_Count, 12);
  EXPECT_EQ(s.State().Points[1], (Selection_Point{40, 20, Anchor_Point, true}));
  EXPECT_EQ(s.State().Points[4], (Selection_Point{70, 35, Anchor_Point, true}));
  EXPECT_EQ(s.State().Shape_Closed, 1);
  s.set_SelectionShape(Shape_Rectangle);
  ASSERT_EQ(s.State().Point_Count, 4);
  EXPECT_EQ(s.State().Points[1], (Selection_Point{10, 20, Anchor_Point, true}));
  EXPECT_EQ(s.State().Points[3], (Selection_Point{70, 50, Anchor_Point, true}));
  EXPECT_EQ(s.Last_Converted_Shape(), Shape_Rectangle);
  EXPECT_TRUE(s.Selection_Drawn());  // the rectangle is set as Set_Rectangle sets it

  // A state restored meanwhile: going back to the kind last converted to keeps its points.
  s.set_SelectionShape(Shape_Ellipse);
  // Rectangle() makes the rectangle the kind last converted to, and the push saves that state. The
  // next conversion makes it the ellipse, and the pop brings back the rectangle's points but not
  // the remembered kind. Asking for an ellipse now finds it already remembered, so the count stays
  // 4 instead of becoming 12.
  Rectangle(0, 0, 30, 30);
  s.Push_Selection(1);
  s.set_SelectionShape(Shape_Ellipse);
  s.Pop_Selection(1);
  EXPECT_EQ(s.SelectionShape(), Shape_Rectangle);
  s.set_SelectionShape(Shape_Ellipse);
  EXPECT_EQ(s.State().Point_Count, 4);
  // Setting the code it has changes nothing; 0 only stores the code.
  s.set_SelectionShape(Shape_Ellipse);
  s.set_SelectionShape(Shape_None);
  EXPECT_EQ(s.State().Point_Count, 4);
}

TEST_F(SelectionQueriesTest, ConversionsByKind) {
  // Anchors are points 1, 3 and 6; a curve may have one control point or two between its anchors,
  // and the last one belongs to the closing curve. Dropping the control points therefore leaves
  // (20, 20), (60, 20) and (40, 70).
  const auto polyspline = [](zanGeometricSelection& z) {
    Lay_Out_Shape(z, Shape_Polyspline,
                  {{20, 20, 'a'}, {40, 5, 'c'}, {60, 20, 'a'}, {70, 40, 'c'}, {60, 60, 'c'},
                   {40, 70, 'a'}, {25, 50, 'c'}},
                  1);
  };
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set;
    std::int32_t to;
    // Left empty for the circle, which is checked by its four anchors in a branch of its own.
    std::vector<Selection_Point> points;  // what remains, from point 1
  };
  const std::vector<Case> cases = {
      {"polyspline to polyline drops the control points", polyspline, Shape_Polyline,
       {{20, 20, Anchor_Point, true}, {60, 20, Anchor_Point, true}, {40, 70, Anchor_Point, true}}},
      {"polyspline to line keeps the first two anchors", polyspline, Shape_Line,
       {{20, 20, Anchor_Point, true}, {60, 20, Anchor_Point, true}}},
      {"200 x 100 rectangle to a circle of radius 50 in its middle",
       [](auto& z) {
         // The circle takes half the shorter side as its radius, min(200, 100) / 2 = 50, about the
         // centre (100, 50). Its right anchor is then at x = 150, well inside the rectangle's 200.
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle_Points(0, 0, 200, 100);
       },
       Shape_Circle, {}},
      {"rectangle to point on its centre",
       [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle_Points(10, 10, 30, 50);
       },
       Shape_Point, {{20, 30, Anchor_Point, true}}},
      {"polyline to quadrilateral takes its box",
       [](auto& z) {
         // The x values run from 10 to 50 and the y values from 10 to 60. The box's corners are
         // stored from the top left by the top right and bottom right to the bottom left.
         Lay_Out_Shape(z, Shape_Polyline, {{10, 40, 'a'}, {50, 10, 'a'}, {30, 60, 'a'}}, 1);
       },
       Shape_Quadrilateral,
       {{10, 10, Anchor_Point, true}, {50, 10, Anchor_Point, true},
        {50, 60, Anchor_Point, true}, {10, 60, Anchor_Point, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection z;
    z.set_SelectionPicture(&picture());
    c.set(z);
    z.set_SelectionShape(c.to);
    EXPECT_EQ(z.SelectionShape(), c.to);
    if (c.to == Shape_Circle) {
      ASSERT_EQ(z.State().Point_Count, 12);
      const std::vector<std::pair<float, float>> anchors = {{100, 0}, {150, 50}, {100, 100}, {50, 50}};
      for (std::size_t k = 0; k < 4; ++k) {
        // 1 + 3k picks points 1, 4, 7 and 10, the anchors; the points between them are control
        // points, which carry no handle.
        EXPECT_FLOAT_EQ(z.State().Points[1 + 3 * k].X, anchors[k].first);
        EXPECT_FLOAT_EQ(z.State().Points[1 + 3 * k].Y, anchors[k].second);
      }
      EXPECT_TRUE(z.State().Points[2].Has_Handle == false);
      continue;
    }
    // The count has to be asserted before the loop, which indexes Points by the expected size.
    ASSERT_EQ(z.State().Point_Count, static_cast<std::int32_t>(c.points.size()));
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const Selection_Point& p = z.State().Points[k + 1];
      EXPECT_FLOAT_EQ(p.X, c.points[k].X);
      EXPECT_FLOAT_EQ(p.Y, c.points[k].Y);
      // Has_Handle is not compared here, so a wrong flag in a row of the table would go unnoticed.
      EXPECT_EQ(p.Point_Kind, c.points[k].Point_Kind);
    }
  }
}

TEST_F(SelectionQueriesTest, ConvertingAShapeWithoutWidthOrHeightClearsIt) {
  for (const std::int32_t to : {Shape_Rectangle, Shape_Ellipse, Shape_Circle, Shape_Quadrilateral}) {
    SCOPED_TRACE(to);
    zanGeometricSelection z;
    // The three points share x = 10, so the box is 50 high but has no width, and none of the four
    // target kinds can be built from it.
    Lay_Out_Shape(z, Shape_Polyline, {{10, 10, 'a'}, {10, 40, 'a'}, {10, 60, 'a'}}, 1);
    std::vector<std::int32_t> modes;
    // Connected after the shape is laid out, so only events of the conversion are recorded. Mode
    // and action are packed as mode * 10 + action: 40 and 42 are mode 4 with action 0, then mode 4
    // with action 2.
    z.SelectionBeingModified.connect(
        [&](std::int16_t&, std::int16_t&, std::int32_t& mode, std::int32_t& action) {
          modes.push_back(mode * 10 + action);
        });
    z.set_SelectionShape(to);
    EXPECT_EQ(z.State().Point_Count, 0);
    EXPECT_EQ(modes, (std::vector<std::int32_t>{40, 42}));
  }
  // A line needs two anchors.
  zanGeometricSelection z;
  Lay_Out_Shape(z, Shape_Point, {{10, 10, 'a'}}, 1);
  z.set_SelectionShape(Shape_Line);
  EXPECT_EQ(z.State().Point_Count, 0);
}

TEST_F(SelectionQueriesTest, ReturnSelectionPointsGivesTheOutlineAsWholePoints) {
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set;
    Coordinates points;
    std::vector<float> box;
  };
  // Only the axis-aligned rectangle is pixel-inclusive. The other shapes have their coordinates
  // rounded with halves to even: 10.5 gives 10, while 9.5 gives 10 and 11.5 gives 12. Closed
  // shapes repeat their first point at the end; a line does not, even when laid out as closed.
  const std::vector<Case> cases = {
      {"axis-aligned rectangle, pixel-inclusive",
       [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle_Points(0, 0, 100, 50);
       },
       {0, 0, 99, 0, 99, 49, 0, 49, 0, 0}, {0, 0, 99, 49}},
      {"rectangle given from its far corner",
       [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         // The corners are put in order first. The near edges lose their fraction, 10.2 to 10 and
         // 5.2 to 5; the far ones lose it and one pixel more, 20.5 to 19 and 10.7 to 9.
         z.Set_Rectangle_Points(20.5f, 10.7f, 10.2f, 5.2f);
       },
       {10, 5, 19, 5, 19, 9, 10, 9, 10, 5}, {10, 5, 19, 9}},
      {"a one-pixel rectangle", [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         // Taking a pixel off the far edge would give 2, left of the near edge at 3, so the far
         // edge is held at the near one and all five points coincide.
         z.Set_Rectangle_Points(3, 3, 3.5f, 3.5f);
       },
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3}},
      {"closed triangle, first point repeated",
       [](auto& z) { Lay_Out_Shape(z, Shape_Polyline, {{0, 0, 'a'}, {10.5f, 0, 'a'}, {5, 9.5f, 'a'}}, 1); },
       {0, 0, 10, 0, 5, 10, 0, 0}, {0, 0, 10, 10}},
      {"open polyline, anchors only",
       [](auto& z) { Lay_Out_Shape(z, Shape_Polyline, {{0, 0, 'a'}, {11.5f, 0, 'a'}, {5, 9, 'a'}}, 0); },
       {0, 0, 12, 0, 5, 9}, {0, 0, 12, 9}},
      {"line", [](auto& z) { Lay_Out_Shape(z, Shape_Line, {{1, 2, 'a'}, {30, 40, 'a'}}, 1); },
       {1, 2, 30, 40}, {1, 2, 30, 40}},
      {"quadrilateral, not pixel-inclusive",
       [](auto& z) {
         z.set_SelectionShape(Shape_Quadrilateral);
         // The arguments are the top and bottom y, then the left and right x of the top side, then
         // those of the bottom side.
         z.Set_Quadrilateral_Points(0, 50, 0, 100, 0, 100);
       },
       {0, 0, 100, 0, 100, 50, 0, 50, 0, 0}, {0, 0, 100, 50}},
      {"polyspline with a flat curve",
       [](auto& z) {
         // Even a flat curve contributes its middle: (0 + 3 * 10 + 3 * 20 + 30) / 8 = 15. The
         // control points themselves are not reported, and the straight sides add only their
         // anchors.
         Lay_Out_Shape(z, Shape_Polyspline,
                       {{0, 0, 'a'}, {10, 0, 'c'}, {20, 0, 'c'}, {30, 0, 'a'}, {0, 30, 'a'}}, 1);
       },
       {0, 0, 15, 0, 30, 0, 0, 30, 0, 0}, {0, 0, 30, 30}},
      {"no points", [](auto& z) { z.set_SelectionShape(Shape_Rectangle); }, {}, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection z;
    c.set(z);
    // Filled beforehand to show that the call replaces the vector's contents rather than
    // appending, and empties it when there are no points.
    Coordinates points = {7, 7, 7};
    // The return value counts points, not coordinates, hence half the vector's length.
    EXPECT_EQ(z.ReturnSelectionPoints(points), static_cast<std::int32_t>(c.points.size() / 2));
    EXPECT_EQ(points, c.points);
    float l = -1, t = -1, r = -1, b = -1;
    z.GetSelectionBoundingBox(l, t, r, b);
    EXPECT_EQ((std::vector<float>{l, t, r, b}), c.box);
  }
}

TEST_F(SelectionQueriesTest, APointIsReportedAsThePixelItLiesOnOtherShapesAsTheirOutline) {
  // The point tool puts its point at the centre of the pixel clicked; rounding halves to even
  // took every odd coordinate to the next pixel.
  const std::vector<std::array<float, 2>> centres = {{40.5f, 30.5f}, {41.5f, 31.5f}, {0.5f, 0.5f}};
  for (const auto& [x, y] : centres) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    zanGeometricSelection z;
    Lay_Out_Shape(z, Shape_Point, {{x, y, 'a'}}, 1);
    Coordinates reported;
    Coordinates outline;
    EXPECT_EQ(z.Return_Reported_Points(reported), z.ReturnSelectionPoints(outline));
    // Without this an empty result would pass, because the loop below would have nothing to
    // compare.
    ASSERT_FALSE(reported.empty());
    for (std::size_t k = 0; k + 1 < reported.size(); k += 2) {
      EXPECT_EQ(reported[k], static_cast<std::int32_t>(x));
      EXPECT_EQ(reported[k + 1], static_cast<std::int32_t>(y));
    }
  }
  // Any other shape is its outline as ReturnSelectionPoints gives it.
  zanGeometricSelection line;
  // Of these coordinates 1.5 is the telling one: rounding gives 2 where taking the pixel would
  // give 1. The other three come out the same either way.
  Lay_Out_Shape(line, Shape_Line, {{1.5f, 2.5f, 'a'}, {30.5f, 40.5f, 'a'}}, 1);
  Coordinates reported;
  Coordinates outline;
  line.Return_Reported_Points(reported);
  line.ReturnSelectionPoints(outline);
  EXPECT_EQ(reported, outline);
}

TEST_F(SelectionQueriesTest, TheBoxFollowsEveryChangeOfTheShape) {
  // The steps run in order on one selection, each starting from what the previous one left.
  // Several change State() without any setter, and some alter only the kind of the shape or of a
  // point and no coordinate, so the box must not depend on being told of a change.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"a rectangle", [&] { Rectangle(10, 10, 70, 50); }},
      {"moved", [&] { s.Translate_All_Points(5.5f, -3); }},
      {"turned", [&] { s.Rotate_All_Points(40, 30, 0.3); }},
      {"a corner moved", [&] { s.State().Points[3].X = 120; }},
      {"taken as a quadrilateral", [&] { s.State().SelectionShape = Shape_Quadrilateral; }},
      {"an axis-aligned rectangle again", [&] { s.Set_Rectangle_Points(0, 0, 100, 50); }},
      {"as a rectangle", [&] { s.State().SelectionShape = Shape_Rectangle; }},
      {"a curve",
       [&] {
         Lay_Out_Shape(s, Shape_Polyspline, {{0, 0, 'a'}, {10, 40, 'c'}, {20, 40, 'c'}, {30, 0, 'a'}},
                       0);
       }},
      {"a control point becomes an anchor", [&] { s.State().Points[2].Point_Kind = Anchor_Point; }},
      {"cleared", [&] { s.ClearSelection(true); }},
  };
  for (const auto& [name, change] : steps) {
    SCOPED_TRACE(name);
    change();
    // A new selection given the same state has no earlier box to fall back on, so its answer is
    // the measure. Asking s at every step means that a box kept from the step before would show up
    // as a difference.
    zanGeometricSelection fresh;
    fresh.State() = s.State();
    float l = -1, t = -1, r = -1, b = -1;
    fresh.GetSelectionBoundingBox(l, t, r, b);
    EXPECT_EQ(Box(), (std::vector<float>{l, t, r, b}));
  }
}

TEST_F(SelectionQueriesTest, CurvedAndTurnedShapesReturnTheirWalkedOutline) {
  s.set_SelectionShape(Shape_Ellipse);
  s.Set_Ellipse(10, 10, 90, 50);
  Coordinates points;
  const std::int32_t n = s.ReturnSelectionPoints(points);
  // More points than the 12 stored ones shows that the curves were walked and not just their
  // points listed.
  ASSERT_GT(n, 12);
  EXPECT_EQ(points[0], 50);  // starts on the top anchor and ends on it again
  EXPECT_EQ(points[1], 10);
  EXPECT_EQ(points[2 * n - 2], 50);
  EXPECT_EQ(points[2 * n - 1], 10);
  for (std::int32_t k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    // Scaled by the half axes 40 and 20 about the centre (50, 30), a point on the ellipse lies at
    // distance 1. Rounding to whole points can move y by 0.5, which is 0.025 on this scale, so the
    // tolerance has to allow for it.
    const double x = (points[2 * k] - 50) / 40.0, y = (points[2 * k + 1] - 30) / 20.0;
    EXPECT_NEAR(std::hypot(x, y), 1.0, 0.06);
  }
  EXPECT_EQ(Box(), (std::vector<float>{10, 10, 90, 50}));

  // A turned rectangle is walked corner by corner, halves to even.
  s.set_SelectionShape(Shape_Rectangle);
  // Gives the selection its four points, whose corners are then overwritten one by one. As the
  // first side now slopes, the shape counts as turned and no pixel is taken off its far edges.
  s.Set_Rectangle_Points(0, 0, 10, 10);
  s.State().Points[1] = {0.5f, 0, Anchor_Point, true};
  s.State().Points[2] = {10.5f, 2.5f, Anchor_Point, true};
  s.State().Points[3] = {8.5f, 12.5f, Anchor_Point, true};
  s.State().Points[4] = {-1.5f, 10.5f, Anchor_Point, true};
  ASSERT_TRUE(s.ShapeRotated());
  EXPECT_EQ(s.ReturnSelectionPoints(points), 5);
  EXPECT_EQ(points, (Coordinates{0, 0, 10, 2, 8, 12, -2, 10, 0, 0}));
}

TEST_F(SelectionQueriesTest, ShapeRotatedReadsTheFirstSideOrTheAxis) {
  struct Case {
    std::string name;
    std::int32_t shape;
    double turn;
    bool rotated;
  };
  const std::vector<Case> cases = {
      {"rectangle", Shape_Rectangle, 0, false},
      {"rectangle at 30 degrees", Shape_Rectangle, Pi / 6, true},
      {"ellipse", Shape_Ellipse, 0, false},
      {"ellipse at 30 degrees", Shape_Ellipse, Pi / 6, true},
      {"circle at 30 degrees", Shape_Circle, Pi / 6, false},
      {"quadrilateral at 30 degrees", Shape_Quadrilateral, Pi / 6, false},
      {"polyline at 30 degrees", Shape_Polyline, Pi / 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection z;
    z.set_SelectionShape(c.shape);
    if (c.shape == Shape_Ellipse || c.shape == Shape_Circle) {
      z.Set_Ellipse_Points(0, 0, 40, 20);
    } else {
      // Quadrilaterals and polylines get their four points from the rectangle's setter too; the
      // test needs only points that can be turned.
      z.Set_Rectangle_Points(0, 0, 40, 20);
    }
    z.Rotate_All_Points(20, 10, c.turn);
    EXPECT_EQ(z.ShapeRotated(), c.rotated);
  }
  // Turned by right angles: the first side runs along an axis again.
  const std::vector<std::vector<float>> corners = {
      {0, 0, 0, 40},   // point 2 below point 1
      {0, 40, 0, 0},   // above
      {40, 0, 0, 0}};  // to the left
  for (const auto& c : corners) {
    zanGeometricSelection z;
    z.set_SelectionShape(Shape_Rectangle);
    z.Set_Rectangle_Points(0, 0, 40, 20);
    // Points 3 and 4 stay where they were, so the figure is no rectangle any more. The answer is
    // still false because only the side from point 1 to point 2 is looked at.
    z.State().Points[1].X = c[0];
    z.State().Points[1].Y = c[1];
    z.State().Points[2].X = c[2];
    z.State().Points[2].Y = c[3];
    EXPECT_FALSE(z.ShapeRotated());
  }
}

TEST_F(SelectionQueriesTest, CursorModifierFollowsTheDrawingAndTheHover) {
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set;
    float x, y;  // the hover
    std::int32_t modifier;
  };
  // The centre is (50, 40). The spoke's hover at (5, 10) lies on the line from there through
  // corner (20, 20): the offsets (-30, -20) and (-45, -30) have the same ratio.
  const auto complete_rectangle = [](zanGeometricSelection& z) {
    z.set_SelectionShape(Shape_Rectangle);
    z.Set_Rectangle_Points(20, 20, 80, 60);
    z.State().Shape_Closed = 1;
  };
  const std::vector<Case> cases = {
      {"a rectangle being drawn",
       [&](auto& z) {
         complete_rectangle(z);
         // While the shape is not closed the drawing code 5 is given even for a hover inside it,
         // where the complete rectangle gives 10.
         z.State().Shape_Closed = 0;
       },
       50, 50, 5},
      {"inside a complete shape", complete_rectangle, 50, 50, 10},
      {"over nothing", complete_rectangle, 150, 20, 5},
      {"over a handle", complete_rectangle, 20, 20, 11},
      {"over an edge", complete_rectangle, 50, 60, 11},
      {"over the centre", complete_rectangle, 50, 40, 11},
      {"over a spoke", complete_rectangle, 5, 10, 9},
      {"inside a shape over the whole picture, drawing when full",
       [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle(0, 0, 400, 300);
         // The rectangle fills the 400 x 300 picture, leaving no free place to start a new one.
         // With this flag a hover inside offers drawing, 5, instead of moving, 10.
         z.set_DrawWhenFull(true);
       },
       20, 20, 5},
      {"the same without drawing when full",
       [](auto& z) {
         z.set_SelectionShape(Shape_Rectangle);
         z.Set_Rectangle(0, 0, 400, 300);
       },
       20, 20, 10},
      {"a polyline being drawn, over its first anchor",
       [](auto& z) {
         Lay_Out_Shape(z, Shape_Polyline, {{10, 10, 'a'}, {50, 10, 'a'}}, 0);
         z.set_Over_Closing_Point(true);
       },
       10, 10, 12},
      {"a point to draw", [](auto& z) { z.set_SelectionShape(Shape_Point); }, 10, 10, 1},
      {"no shape", [](auto&) {}, 10, 10, 0},
      {"the stamp point, stamp operations on",
       [&](auto& z) {
         complete_rectangle(z);
         z.State().Stamp_Sampled = true;
         z.State().Stamp_Point = {100, 40};
         z.set_AllowStampOperations(true);
       },
       100, 40, 13},
      {"the stamp point, stamp operations off",
       [&](auto& z) {
         complete_rectangle(z);
         z.State().Stamp_Sampled = true;
         // The result is 0 and not the 5 that an empty place gives, so the stamp point is still
         // recognised when its operations are off.
         z.State().Stamp_Point = {100, 40};
       },
       100, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanGeometricSelection z;
    z.set_SelectionPicture(&picture());
    c.set(z);
    // The hover has to be worked out before the modifier is read, since CursorModifier takes no
    // position itself.
    z.Update_Grab(c.x, c.y);
    EXPECT_EQ(z.CursorModifier(), c.modifier);
  }
  // Each shape's drawing code while it is drawn.
  const std::vector<std::pair<std::int32_t, std::int32_t>> codes = {
      {Shape_Point, 1},     {Shape_Line, 2},   {Shape_Polyline, 3},     {Shape_Polyspline, 4},
      {Shape_Rectangle, 5}, {Shape_Circle, 6}, {Shape_Ellipse, 7}, {Shape_Quadrilateral, 8}};
  for (const auto& [shape, code] : codes) {
    zanGeometricSelection z;
    // Written straight into the state, so that no conversion runs and there is neither a point nor
    // a hover to influence the code.
    z.State().SelectionShape = shape;
    EXPECT_EQ(z.CursorModifier(), code) << shape;
  }
}

TEST_F(SelectionQueriesTest, SelectionCoversImageOnlyWhenPointsMustStayInside) {
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(0, 0, 400, 300);  // box (0, 0, 399, 299): the whole picture
  EXPECT_TRUE(s.Selection_Covers_Image());
  // The box is unchanged and still spans the whole picture; the permission alone turns the answer
  // to false.
  s.set_AllowPointsOutsideImage(true);
  EXPECT_FALSE(s.Selection_Covers_Image());
  s.set_AllowPointsOutsideImage(false);
  // One unit narrower, the box ends at 398 and misses the picture's last column.
  s.Set_Rectangle_Points(0, 0, 399, 300);
  EXPECT_FALSE(s.Selection_Covers_Image());
}

TEST_F(SelectionQueriesTest, TheStampRectangleTravelsWithTheBox) {
  float l = -1, t = -1, r = -1, b = -1;
  Rectangle(-10, 5, 20, 30);
  s.Get_Stamp_Rectangle(l, t, r, b);
  EXPECT_EQ((std::vector<float>{l, t, r, b}), (std::vector<float>{-1, -1, -1, -1}));  // none held
  // As sampled: the patch starts at the picture's left edge, 10 right of the box.
  s.State().Stamp_Sampled = true;
  // The rectangle's left is the box's left plus the offset, -10 + 10 = 0. Width and height count
  // pixels, so the right is 0 + 21 - 1 = 20 and the bottom 5 + 25 - 1 = 29.
  s.State().Stamp_Offset_X = 10;
  s.State().Stamp_Width = 21;
  s.State().Stamp_Height = 25;
  s.set_AllowPointsOutsideImage(true);
  s.Get_Stamp_Rectangle(l, t, r, b);
  EXPECT_EQ((std::vector<float>{l, t, r, b}), (std::vector<float>{0, 5, 20, 29}));
  // The box's left goes from -10 to 30, and the offset of 10 puts the stamp rectangle at 40.
  s.Translate_All_Points(40, 0);
  s.Get_Stamp_Rectangle(l, t, r, b);
  EXPECT_FLOAT_EQ(l, 40);
}

TEST_F(SelectionQueriesTest, DeletingPointsMovesTheLaterOnesDown) {
  Lay_Out_Shape(s, Shape_Polyline, {{1, 1, 'a'}, {2, 2, 'a'}, {3, 3, 'a'}}, 0);
  // Points are numbered from 1, so with three of them both 0 and 4 are out of range and are
  // ignored.
  s.Delete_Point(0);
  s.Delete_Point(4);
  EXPECT_EQ(s.State().Point_Count, 3);
  s.Delete_Point(2);
  ASSERT_EQ(s.State().Point_Count, 2);
  EXPECT_FLOAT_EQ(s.State().Points[2].X, 3);
  s.Delete_Point(1);
  s.Delete_Point(1);
  EXPECT_EQ(s.State().Point_Count, 0);
  // Element 0 holds no point, and element 1 stays in the vector after the last deletion.
  // Point_Count, not the vector's size, tells how many points there are.
  EXPECT_EQ(s.State().Points.size(), 2u);  // one element, not in use
}

}  // namespace
}  // namespace korvo
