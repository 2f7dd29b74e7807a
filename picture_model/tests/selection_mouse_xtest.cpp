// A person draws shapes with the real pointer over a picture in a window: the view's mouse
// events go to the shape selection converted to image units, as the editing view forwards
// them. Each finished shape is kept on the view so that one screenshot shows them all.
#include <cstdint>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/testing/picture_host.h"
#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

// A new shape over the pattern, sampling stamps at full opacity; the earlier ones stay drawn.
zanGeometricSelection& Next(test::Shape_Scene_Window& window, std::int32_t shape) {
  zanGeometricSelection& s = window.Add(shape);
  s.set_AllowStampOperations(true);
  s.set_StampOpacity(255);
  s.set_StampHardness(160);
  return s;
}

using platform::xtest::eventually;

class SelectionMouse : public platform::test::FormsTest {};

TEST_F(SelectionMouse, APersonDrawsShapesAndSamplesAStampWithThePointer) {
  KORVO_REQUIRE_X();
  test::Shape_Scene_Window window("Drawing shapes", [] { return test::Make_Pattern_Bitmap(400, 300); });
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.picture.Refresh(Default_Layer_ID);
  QWidget* view = window.View_Picture->surface();

  Next(window, Shape_Rectangle);
  x.drag(view, {20, 20}, {140, 100});
  ASSERT_TRUE(eventually("the rectangle closed", [&] { return window.Current().State().Shape_Closed == 1; }));
  EXPECT_EQ(window.Current().State().Point_Count, 4);
  EXPECT_NEAR(window.Current().State().Points[3].X, 140, 1);

  Next(window, Shape_Ellipse);
  x.drag(view, {170, 20}, {260, 90});
  zanGeometricSelection& centred = Next(window, Shape_Ellipse);
  centred.set_DrawEllipsesFromCenter(true);
  x.drag(view, {330, 60}, {380, 90});
  ASSERT_TRUE(eventually("the centred ellipse closed", [&] { return centred.State().Shape_Closed == 1; }));
  EXPECT_NEAR(centred.State().Points[10].X, 280, 1);  // the left anchor mirrors the mouse

  Next(window, Shape_Circle);
  x.drag(view, {70, 200}, {110, 200});
  Next(window, Shape_Quadrilateral);
  x.drag(view, {160, 150}, {250, 230});
  zanGeometricSelection& point = Next(window, Shape_Point);
  x.click(view, {300, 250});
  ASSERT_TRUE(eventually("the point set", [&] { return point.State().Shape_Closed == 1; }));
  EXPECT_EQ(point.State().Point_Count, 1);

  // A stamp: a shape, an Alt-click inside it, then the shape dragged away shows the preview.
  zanGeometricSelection& stamp = Next(window, Shape_Rectangle);
  x.drag(view, {300, 140}, {360, 190});
  x.move(view, {320, 160});
  x.key_down("alt");
  x.click(view, {320, 160});
  x.key_up("alt");
  ASSERT_TRUE(eventually("the stamp sampled by the Alt-click", [&] { return stamp.State().Stamp_Sampled; }));
  stamp.Displace_Selection(-30, 80);
  EXPECT_FALSE(
      platform::xtest::XDriver::screenshot("selection_mouse_shapes", window.window_widget())
          .empty());
}

}  // namespace
}  // namespace korvo
