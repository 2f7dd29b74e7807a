// A person builds a polyline and a polyspline with the real pointer over a picture in a
// window, closes them, and edits them: points dragged, anchors inserted with a right click,
// smooth handles pulled out of an anchor with a right drag, and a curved edge bent. The view's
// mouse events go to the shape converted to image units, as the editing view forwards them.
// Screenshots go to the screenshot folder for a person to look at.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/testing/picture_host.h"
#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// The point at t of the edge that starts at anchor `first`: its one or two control points
// (one doubling as the third), or a straight edge.
QPoint Edge_Point(const zanGeometricSelection& s, std::int32_t first, double t) {
  const auto& pts = s.State().Points;
  std::vector<Selection_Point> run = {pts[static_cast<std::size_t>(first)]};
  for (std::int32_t k = first + 1;; ++k) {
    const std::int32_t i = k > s.State().Point_Count ? k - s.State().Point_Count : k;
    run.push_back(pts[static_cast<std::size_t>(i)]);
    if (pts[static_cast<std::size_t>(i)].Point_Kind == Anchor_Point) break;
  }
  if (run.size() == 2) run = {run[0], run[0], run[1], run[1]};
  if (run.size() == 3) run = {run[0], run[1], run[2], run[2]};
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {static_cast<int>(std::lround(a * run[0].X + b * run[1].X + c * run[2].X + d * run[3].X)),
          static_cast<int>(std::lround(a * run[0].Y + b * run[1].Y + c * run[2].Y + d * run[3].Y))};
}

class SelectionPolyline : public platform::test::FormsTest {};

TEST_F(SelectionPolyline, APersonBuildsAndEditsAPolylineAndAPolysplineWithThePointer) {
  KORVO_REQUIRE_X();
  // At zoom 1 from the picture's corner, image and view positions are the same.
  test::Shape_Scene_Window window("Lines and curves",
                                  [] { return test::Make_Pattern_Bitmap(400, 300); });
  window.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.picture.Refresh(Default_Layer_ID);
  QWidget* view = window.View();

  // A polyline: four clicks, then a click on the first anchor closes it.
  zanGeometricSelection& line = window.Add(Shape_Polyline);
  for (const QPoint p : {QPoint(40, 40), QPoint(160, 50), QPoint(150, 140), QPoint(60, 130)})
    x.click(view, p);
  EXPECT_EQ(line.State().Point_Count, 5);  // with the rubber-band point
  x.click(view, {41, 41});
  ASSERT_TRUE(eventually("the polyline closed", [&] { return line.State().Shape_Closed == 1; }));
  EXPECT_EQ(line.State().Point_Count, 4);
  // A right click on the second edge inserts an anchor there; a drag moves the last one.
  x.move(view, {155, 95});
  x.click(view, {155, 95}, 3);
  ASSERT_TRUE(eventually("the anchor inserted by the right click", [&] { return line.State().Point_Count == 5; }));
  EXPECT_NEAR(line.State().Points[3].X, 155, 1.5);
  x.drag(view, {60, 130}, {30, 170});
  EXPECT_EQ(line.State().Points[5].X, 30);
  EXPECT_EQ(line.State().Points[5].Y, 170);
  EXPECT_FALSE(XDriver::screenshot("polyline_built_and_edited", window.window_widget()).empty());

  // A polyspline: three clicks and a double click that adds its point and closes it.
  zanGeometricSelection& spline = window.Add(Shape_Polyspline);
  for (const QPoint p : {QPoint(230, 40), QPoint(360, 60), QPoint(340, 170)}) x.click(view, p);
  x.double_click(view, {250, 160});
  ASSERT_TRUE(eventually("the polyspline closed by the double click", [&] { return spline.State().Shape_Closed == 1; }));
  ASSERT_EQ(spline.State().Point_Count, 4);
  // A right drag pulls two handles out of the second anchor; it turns smooth.
  x.drag(view, {360, 60}, {385, 100}, 3);
  ASSERT_EQ(spline.State().Point_Count, 6);
  EXPECT_EQ(spline.State().Points[3].Point_Kind, Anchor_Point);
  EXPECT_EQ(spline.State().Points[2].Point_Kind, Control_Point);
  EXPECT_EQ(spline.State().Points[4].Point_Kind, Control_Point);
  EXPECT_FALSE(XDriver::screenshot("polyspline_handles_pulled", window.window_widget()).empty());
  // Bending the first edge, curved by one handle, gives it a second one.
  const QPoint on_first_edge = Edge_Point(spline, 1, 0.5);
  x.move(view, on_first_edge);
  ASSERT_EQ(spline.Grab().Grab_Kind, Grab_Edge);
  x.drag(view, on_first_edge, on_first_edge + QPoint(0, -25));
  EXPECT_EQ(spline.State().Point_Count, 7);
  // A right click on the curved edge after the smooth anchor splits it at a new anchor.
  const QPoint on_second_edge = Edge_Point(spline, 4, 0.5);
  x.move(view, on_second_edge);
  ASSERT_EQ(spline.Grab().Grab_Kind, Grab_Edge);
  x.click(view, on_second_edge, 3);
  ASSERT_TRUE(eventually("the curved edge split", [&] { return spline.State().Point_Count == 11; }));
  x.move(view, {200, 280});
  EXPECT_FALSE(XDriver::screenshot("polyspline_built_and_edited", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
