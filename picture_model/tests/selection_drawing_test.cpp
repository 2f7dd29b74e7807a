/*
 * Checks how a selection's edges, handles and rotation centre reach the screen, by drawing into a
 * test view and reading its pixels back. Drawing inverts what is underneath, so drawing the same
 * state a second time erases it, and several tests rest on that. Shapes are given in image
 * coordinates but pixels are read in control coordinates, which lie 20 to the right and 10 down:
 * image (50, 50) is control (70, 60). Leftover ink would be inverted by the next drawing, so a
 * test refills the view with Marker or redraws to erase before it measures again. The last tests
 * cover the outline region and the lifetime of the pens, regions and device contexts.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/selection_view.h"
#include "platform/core/handles.h"
#include "platform/gdi/region.h"

namespace korvo {
namespace {

using platform::COLORREF;
using test::Cyan_Ink;
using test::Magenta_Ink;
using test::Marker;
using test::Polyspline;
using test::White_Ink;

class SelectionDrawingTest : public test::Selection_View {};

// Pairs a label for the failure trace with a function that turns a fresh selection into one kind
// of shape, so a test can loop over kinds without knowing how they are built.
struct Shape_Case {
  std::string name;
  std::function<void(zanGeometricSelection&)> set;
};

// The lambdas choose the shape kind before they place points. The line and the closed polyline
// write their points straight into State(), while the other kinds go through a helper that lays
// the points out.
std::vector<Shape_Case> Every_Shape_Kind() {
  return {
      {"rectangle",
       [](auto& s) {
         s.set_SelectionShape(Shape_Rectangle);
         s.Set_Rectangle_Points(10, 10, 70, 50);
       }},
      {"circle",
       [](auto& s) {
         s.set_SelectionShape(Shape_Circle);
         s.Set_Ellipse_Points(10, 10, 60, 60);
       }},
      {"ellipse",
       [](auto& s) {
         s.set_SelectionShape(Shape_Ellipse);
         s.Set_Ellipse_Points(10, 10, 90, 50);
       }},
      {"quadrilateral",
       [](auto& s) {
         s.set_SelectionShape(Shape_Quadrilateral);
         s.Set_Quadrilateral_Points(10, 60, 20, 70, 5, 90);
       }},
      {"line",
       [](auto& s) {
         s.set_SelectionShape(Shape_Line);
         auto& st = s.State();
         st.Point_Count = 2;
         // Points are numbered from 1, so the vector needs Point_Count + 1 entries and slot 0 is
         // filler. Two points therefore take three slots.
         st.Points.assign(3, Selection_Point{});
         st.Points[1] = {10, 10, Anchor_Point, true};
         st.Points[2] = {80, 55, Anchor_Point, true};
         // The points were written directly, so the rotation centre has to be recomputed from them
         // by hand, after the last one is in place.
         s.Reset_Rotation_Centre();
       }},
      {"closed polyline",
       [](auto& s) {
         s.set_SelectionShape(Shape_Polyline);
         auto& st = s.State();
         st.Shape_Closed = 1;
         st.Point_Count = 3;
         st.Points.assign(4, Selection_Point{});
         st.Points[1] = {10, 10, Anchor_Point, true};
         st.Points[2] = {80, 20, Anchor_Point, true};
         st.Points[3] = {30, 70, Anchor_Point, true};
         s.Reset_Rotation_Centre();
       }},
      {"polyspline", [](auto& s) { Polyspline(s); }},
      {"point",
       [](auto& s) {
         s.set_SelectionShape(Shape_Point);
         s.Set_Point_Points(40, 40);
       }},
  };
}

TEST_F(SelectionDrawingTest, DrawingAShapeTwiceLeavesEveryPixelAsItWas) {
  // Taken once for all combinations. It stays a valid reference because the second drawing of one
  // variant has to clear the view for the next, so one failure here can make later combinations
  // fail too.
  const std::vector<COLORREF> clean = Pixels();
  struct Variant {
    std::string name;
    bool rotated;
    Grab_Info grab;
  };
  // A grab holds its kind, the first and last point index, and a position that matters for the
  // rotation handle. Not all indices exist in all shapes: edge 1-4 is the closing side of a
  // rectangle and the first curve of an ellipse, but the line has no point 4, and drawing twice
  // must still cancel out.
  const std::vector<Variant> variants = {
      {"plain", false, {}},
      {"rotated", true, {}},
      {"grabbed point", false, {Grab_Point, 1, 1, {}}},
      {"grabbed edge, rotated", true, {Grab_Edge, 1, 4, {}}},
      {"grabbed centre", false, {Grab_Centre, -1, -1, {}}},
      {"rotation handle held", true, {Grab_Rotate, 1, 1, {90, 20, Anchor_Point, false}}},
  };
  for (const Shape_Case& shape : Every_Shape_Kind()) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(shape.name + ", " + v.name);
      zanGeometricSelection s;
      s.set_SelectionPicture(&picture());
      shape.set(s);
      if (v.rotated) s.Rotate_All_Points(45, 40, 0.5);
      s.Grab() = v.grab;
      s.Draw_Shape();
      // Without this check a selection that draws nothing at all would pass the comparison below.
      EXPECT_NE(Pixels(), clean);
      s.Draw_Shape();
      EXPECT_EQ(Pixels(), clean);
    }
  }
}

// Moves the view from state A to state B by redrawing changed parts alone, and demands the same
// pixels as B drawn whole on a clean view. Drawing A's changed parts again erases them, and
// drawing B's adds the new ones. A part marked on one side but not the other would leave stale ink
// or a gap.
TEST_F(SelectionDrawingTest, ChangedPartsRedrawLeavesExactlyTheNewShape) {
  struct Case {
    std::string name;
    std::function<void(zanGeometricSelection&)> set_a;
    std::function<void(zanGeometricSelection&)> change;
  };
  auto rectangle = [](zanGeometricSelection& s) {
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle_Points(10, 10, 70, 50);
  };
  auto ellipse = [](zanGeometricSelection& s) {
    // The box is centred on ((10 + 90) / 2, (10 + 60) / 2) = (50, 35), the point the cases below
    // turn it about, so the ellipse spins in place.
    s.set_SelectionShape(Shape_Ellipse);
    s.Set_Ellipse_Points(10, 10, 90, 60);
  };
  const std::vector<Case> cases = {
      {"nothing changes", rectangle, [](auto&) {}},
      {"one corner moves", rectangle,
       [](auto& s) {
         // Moves the upper right corner from x 70 to 80. That alters edges 1-2 and 2-3 and shifts
         // the mean x of the corners from 40 to 42.5, so the centre has to be recomputed as well.
         s.State().Points[2].X = 80;
         s.Reset_Rotation_Centre();
       }},
      {"the grab moves to another point", rectangle,
       [](auto& s) { s.Grab() = {Grab_Point, 3, 3, {}}; }},
      {"an edge is grabbed", rectangle, [](auto& s) { s.Grab() = {Grab_Edge, 2, 3, {}}; }},
      {"the centre is grabbed", ellipse, [](auto& s) { s.Grab() = {Grab_Centre, -1, -1, {}}; }},
      {"the ellipse turns", ellipse, [](auto& s) { s.Rotate_All_Points(50, 35, 0.3); }},
      {"a rotation handle is dragged", ellipse,
       [](auto& s) {
         s.Rotate_All_Points(50, 35, 0.2);
         s.Grab() = {Grab_Rotate, 4, 4, {100, 50, Anchor_Point, false}};
       }},
      {"points are added", rectangle,
       [](auto& s) {
         s.set_SelectionShape(Shape_Polyline);
         auto& st = s.State();
         // In a closed shape of five points the closing edge is 5-1 instead of 4-1, so one edge
         // has to vanish while 4-5 and 5-1 appear.
         st.Shape_Closed = 1;
         st.Point_Count = 5;
         st.Points.resize(6);
         st.Points[5] = {5, 30, Anchor_Point, true};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ends with its shape B still on the view, so the background is restored
    // before anything is drawn.
    test::Fill_Box(host_, Marker);
    zanGeometricSelection s;
    s.set_SelectionPicture(&picture());
    c.set_a(s);
    // State and grab are copied by value, so A survives the change made to the selection on the
    // next lines.
    Selection_State a = s.State();
    Grab_Info ga = s.Grab();
    c.change(s);
    Selection_State b = s.State();
    Grab_Info gb = s.Grab();

    // What B drawn once onto a clean view looks like.
    s.Draw_Shape();
    const std::vector<COLORREF> expected = Pixels();
    // Erases B again, because A has to be drawn onto a clean view.
    s.Draw_Shape();

    s.State() = a;
    s.Grab() = ga;
    s.Draw_Shape();  // A is on the view
    const std::vector<COLORREF> a_drawn = Pixels();
    zanGeometricSelection::Mark_Changed_Parts(a, ga, b, gb);
    // The marks were put on the local copies, after A had already been assigned to the selection.
    // Assigning A again brings its marks in; without this the next call would work from the
    // unmarked state.
    s.State() = a;
    s.Grab() = ga;
    s.Draw_Changed_Parts();
    s.State() = b;
    s.Grab() = gb;
    s.Draw_Changed_Parts();
    EXPECT_EQ(Pixels(), expected);
    // Here B equals A, so the partial redraw must leave A's own drawing untouched.
    if (c.name == "nothing changes") {
      EXPECT_EQ(Pixels(), a_drawn);
    }
  }
}

TEST_F(SelectionDrawingTest, HandleSquaresAndCentreArmsGrowWithTheGrabDistance) {
  struct Case {
    float grab_distance;
    int square, arm;
  };
  // A grab distance g gives a square of 2g + 1 pixels and arms of 2g: 3 gives 7 and 6, 5 gives 11
  // and 10.
  for (const Case& c : std::vector<Case>{{3, 7, 6}, {5, 11, 10}}) {
    SCOPED_TRACE(c.grab_distance);
    zanGeometricSelection s;
    s.set_SelectionPicture(&picture());
    s.set_GrabDistance(c.grab_distance);
    s.set_SelectionShape(Shape_Point);
    s.Set_Point_Points(50, 50);  // control (70, 60)
    test::Fill_Box(host_, Marker);
    s.Draw_Shape();
    // The right and bottom of the box are exclusive. For g = 3 the square covers x 67 to 73, so
    // left is 67, right is 74 and the width is 7.
    const platform::RECT box = Ink_Box();
    EXPECT_EQ(box.right - box.left, c.square);
    EXPECT_EQ(box.bottom - box.top, c.square);
    EXPECT_EQ(box.left, 70 - static_cast<int>(c.grab_distance));
    EXPECT_EQ(At(box.left, box.top), White_Ink);
    EXPECT_EQ(At(70, 60), Marker);  // hollow

    // The centre cross of a rectangle centred on image (50, 50): arms reach c.arm pixels.
    test::Fill_Box(host_, Marker);
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle_Points(30, 30, 70, 70);
    // Draws the cross without edges or handles, so the ink box below measures the arms alone.
    s.Draw_Rotation_Centre(false, nullptr);
    const platform::RECT cross = Ink_Box();
    EXPECT_EQ(cross.left, 70 - c.arm);
    EXPECT_EQ(cross.right, 70 + c.arm + 1);
    EXPECT_EQ(cross.top, 60 - c.arm);
    EXPECT_EQ(cross.bottom, 60 + c.arm + 1);
    EXPECT_EQ(At(70 - c.arm, 60), Cyan_Ink);
    EXPECT_EQ(At(70, 60 + c.arm), Cyan_Ink);
  }
}

TEST_F(SelectionDrawingTest, CurvesShowHandlesOnlyWhereTheirPointsHaveThem) {
  zanGeometricSelection s;
  s.set_SelectionPicture(&picture());
  s.set_SelectionShape(Shape_Ellipse);
  s.Set_Ellipse_Points(20, 20, 100, 60);
  s.set_AllowRotation(false);
  s.Reset_Rotation_Centre();
  // The view is refilled for each point, so the ink box tells whether this one handle was drawn; a
  // right edge of 0 means no ink. Anchors are points 1, 4, 7 and 10, where (k - 1) % 3 is 0.
  for (std::int32_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    test::Fill_Box(host_, Marker);
    s.Draw_Point_Handle(k, false, nullptr);
    const bool anchor = (k - 1) % 3 == 0;
    EXPECT_EQ(Ink_Box().right > 0, anchor);
  }
  // A polyspline's control points carry handles and show them in magenta.
  Polyspline(s);
  test::Fill_Box(host_, Marker);
  s.Draw_Point_Handle(2, false, nullptr);  // control point at image (40, 15)
  // Image (40, 15) is control (60, 25), and the upper left corner of its square is 3 pixels up and
  // left, at (57, 22). The corner is probed because the square is hollow.
  EXPECT_EQ(At(60 - 3, 25 - 3), Magenta_Ink);
  test::Fill_Box(host_, Marker);
  s.Draw_Point_Handle(1, false, nullptr);  // anchor at image (20, 20)
  EXPECT_EQ(At(40 - 3, 30 - 3), White_Ink);
}

TEST_F(SelectionDrawingTest, AnEdgeWithOneControlPointIsTheBezierEndingTwiceAtItsAnchor) {
  zanGeometricSelection s;
  s.set_SelectionPicture(&picture());
  auto& st = s.State();
  st.SelectionShape = Shape_Polyspline;
  st.Shape_Closed = 0;
  st.Point_Count = 3;
  st.Points.assign(4, Selection_Point{});
  st.Points[1] = {10, 80, Anchor_Point, false};
  st.Points[2] = {50, 0, Control_Point, false};
  st.Points[3] = {90, 80, Anchor_Point, false};
  // With one control point C between anchors A and B, the curve is the cubic Bezier A, C, B, B.
  // Halfway along, it passes image (65, 50).
  s.Draw_Segment(1, 3, false, false, nullptr);
  const std::vector<COLORREF> drawn = Pixels();

  // The same curve given with its end anchor as the third control point.
  test::Fill_Box(host_, Marker);
  st.Point_Count = 4;
  st.Points.assign(5, Selection_Point{});
  st.Points[1] = {10, 80, Anchor_Point, false};
  st.Points[2] = {50, 0, Control_Point, false};
  st.Points[3] = {90, 80, Control_Point, false};
  st.Points[4] = {90, 80, Anchor_Point, false};
  s.Draw_Segment(1, 4, false, false, nullptr);
  EXPECT_EQ(Pixels(), drawn);

  // And not the curve whose third control point is the one control point.
  test::Fill_Box(host_, Marker);
  // Now both control points are (50, 0), which puts the middle of the curve at (50, 20) instead of
  // (65, 50), so the pixels must differ.
  st.Points[3] = {50, 0, Control_Point, false};
  s.Draw_Segment(1, 4, false, false, nullptr);
  EXPECT_NE(Pixels(), drawn);
}

TEST_F(SelectionDrawingTest, ThePensInvertTheirChannels) {
  zanGeometricSelection s;
  s.set_SelectionPicture(&picture());
  s.set_SelectionShape(Shape_Rectangle);
  s.Set_Rectangle_Points(10, 10, 70, 50);
  // The top edge lies at image y 10, which is control y 20, and spans control x 30 to 90, so (50,
  // 20) is on it and clear of the corners.
  s.Draw_Segment(1, 2, false, false, nullptr);
  EXPECT_EQ(At(50, 20), White_Ink);
  // The thin line is deliberately left in place: the thick one covers rows 19 to 21 and inverts
  // row 20 a second time, back to Marker.
  s.Draw_Segment(1, 2, true, false, nullptr);  // thick: a three-pixel band, centre erased
  EXPECT_EQ(At(50, 19), White_Ink);
  EXPECT_EQ(At(50, 20), Marker);
  EXPECT_EQ(At(50, 21), White_Ink);
  test::Fill_Box(host_, Marker);
  s.Draw_Rotation_Centre(true, nullptr);  // centre at control (60, 40)
  EXPECT_EQ(At(55, 40), Cyan_Ink);
  EXPECT_EQ(At(55, 41), Cyan_Ink);
  EXPECT_EQ(At(60, 40), Marker);  // where the two arms cross, inverted twice
}

TEST_F(SelectionDrawingTest, TheOutlineRegionHoldsTheInsideAndNotTheBoxCorners) {
  for (std::int32_t shape : {Shape_Rectangle, Shape_Ellipse}) {
    SCOPED_TRACE(shape);
    zanGeometricSelection s;
    s.set_SelectionPicture(&picture());
    s.set_SelectionShape(shape);
    if (shape == Shape_Rectangle) {
      s.Set_Rectangle_Points(10, 10, 70, 50);
      // Unrotated, the rectangle would fill its box and contain the corners probed below. Turned
      // by 0.4 about its centre it leaves them out: control (31, 21) lies about 34 from the centre
      // along the long axis, where the half width is 30.
      s.Rotate_All_Points(40, 30, 0.4);
    } else {
      s.Set_Ellipse_Points(10, 10, 70, 50);
    }
    s.Build_Outline_Region();
    // Stops the test here if no region was built, since the checks below query it.
    ASSERT_NE(s.Outline_Region(), nullptr);
    EXPECT_TRUE(platform::PtInRegion(s.Outline_Region(), 60, 40));  // the centre
    // The box is 30 to 90 by 20 to 60 in control coordinates, so these three points lie one pixel
    // inside its corners.
    EXPECT_FALSE(platform::PtInRegion(s.Outline_Region(), 31, 21));
    EXPECT_FALSE(platform::PtInRegion(s.Outline_Region(), 89, 59));
    EXPECT_FALSE(platform::PtInRegion(s.Outline_Region(), 31, 59));
    s.Delete_Outline_Region();
    EXPECT_EQ(s.Outline_Region(), nullptr);
  }
}

TEST_F(SelectionDrawingTest, NothingIsLeftOrDrawnWithoutAPictureAndNothingOutlivesTheObject) {
  using platform::ObjectKind;
  // Counts are compared with these starting values, because the fixture may hold objects of its
  // own.
  const auto pens = platform::live_objects(ObjectKind::Pen);
  const auto regions = platform::live_objects(ObjectKind::Region);
  const auto dcs = platform::live_objects(ObjectKind::DC);
  const std::vector<COLORREF> clean = Pixels();
  {
    zanGeometricSelection s;
    s.set_SelectionShape(Shape_Rectangle);
    s.Set_Rectangle_Points(10, 10, 70, 50);
    s.Draw_Shape();
    s.Build_Outline_Region();
    EXPECT_EQ(platform::live_objects(ObjectKind::Pen), pens);  // no picture: no pens
    s.set_SelectionPicture(&picture());
    s.DrawSelection(0);
    s.Build_Outline_Region();
    EXPECT_EQ(platform::live_objects(ObjectKind::Pen), pens + 6);
    // The region was asked for twice, once without a picture, yet just one may be alive.
    EXPECT_EQ(platform::live_objects(ObjectKind::Region), regions + 1);
    s.EraseSelection(0);
    EXPECT_EQ(Pixels(), clean);
  }
  // The selection went out of scope at the brace above, so its destructor must have released the
  // pens and the region.
  EXPECT_EQ(platform::live_objects(ObjectKind::Pen), pens);
  EXPECT_EQ(platform::live_objects(ObjectKind::Region), regions);
  EXPECT_EQ(platform::live_objects(ObjectKind::DC), dcs);
}

}  // namespace
}  // namespace korvo
