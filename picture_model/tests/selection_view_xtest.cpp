// Shapes set by code over a picture in a real window: a rectangle, a turned rectangle with its
// centre cross, an ellipse and a polyspline with magenta handles. The screenshot goes to the
// screenshot folder for a person to look at.
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::RGB;

// An alias, not a class of its own: masks_view_xtest.cpp, compiled into the same
// program, has cases in this suite too, and a suite takes one fixture class.
using SelectionView = platform::test::FormsTest;

TEST_F(SelectionView, ShapesSetByCodeShowOverThePicture) {
  KORVO_REQUIRE_X();
  // The picture is black, so exclusive-or pens show their own colours; the shapes are set by
  // code only.
  test::Shape_Scene_Window window("Shapes", [] { return Create_Empty_Bitmap(400, 300, 3); });
  window.forward_mouse = false;
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.picture.Refresh(Default_Layer_ID);

  window.Add(Shape_Rectangle).Set_Rectangle(20, 20, 160, 120);
  zanGeometricSelection& turned = window.Add(Shape_Rectangle);
  turned.Set_Rectangle_Points(230, 30, 370, 110);
  turned.Rotate_All_Points(300, 70, 0.35);
  turned.DrawSelection(0);
  zanGeometricSelection& ellipse = window.Add(Shape_Ellipse);
  ellipse.Set_Ellipse(30, 160, 180, 270);
  ellipse.set_AllowRotation(false);
  ellipse.Reset_Rotation_Centre();
  ellipse.DrawSelection(0);
  zanGeometricSelection& spline = window.Add(Shape_Polyspline);
  auto& st = spline.State();
  const std::vector<Selection_Point> points = {
      {230, 170, Anchor_Point, true}, {300, 150, Control_Point, true},
      {370, 190, Anchor_Point, true}, {380, 250, Control_Point, true},
      {320, 280, Control_Point, true}, {260, 270, Anchor_Point, true},
      {220, 230, Control_Point, true}};
  st.Shape_Closed = 1;
  st.Point_Count = static_cast<std::int32_t>(points.size());
  st.Points.assign(1, Selection_Point{});
  st.Points.insert(st.Points.end(), points.begin(), points.end());
  spline.set_AllowRotation(false);
  spline.Reset_Rotation_Centre();
  spline.DrawSelection(0);
  EXPECT_TRUE(platform::xtest::eventually("the four shapes drawn", [&] {
    return window.Shown(90, 20) == RGB(255, 255, 255) && window.Shown(300 - 6, 70) == RGB(0, 255, 255) &&
           window.Shown(300 - 3, 150 - 3) == RGB(255, 0, 255);
  }));
  EXPECT_EQ(window.Shown(90, 20), RGB(255, 255, 255));         // the rectangle's top edge
  EXPECT_EQ(window.Shown(300 - 6, 70), RGB(0, 255, 255));      // the turned one's centre cross
  EXPECT_EQ(window.Shown(300 - 3, 150 - 3), RGB(255, 0, 255));  // a spline control handle
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("selection_shapes", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
