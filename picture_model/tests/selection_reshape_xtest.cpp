// A person edits finished shapes with the real pointer over a picture in a window: drags a
// rectangle's corner and side, turns it by a spoke and moves it; widens an ellipse, mirrors it
// across its centre and moves it; drags a quadrilateral's corner and side. The view's mouse
// events go to the newest shape converted to image units, as the editing view forwards them;
// the shapes stay drawn so that one screenshot shows them all.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/testing/picture_host.h"
#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class SelectionReshape : public platform::test::FormsTest {};

// The shape's points, for a failure message.
std::string Points_Of(const zanGeometricSelection& s) {
  std::string text;
  for (std::int32_t i = 1; i <= s.State().Point_Count; ++i)
    text += " (" + std::to_string(s.State().Points[static_cast<std::size_t>(i)].X) + ", " +
            std::to_string(s.State().Points[static_cast<std::size_t>(i)].Y) + ")";
  return text;
}

bool Near(const Selection_Point& p, float x, float y, float tolerance = 1.5f) {
  return std::fabs(p.X - x) <= tolerance && std::fabs(p.Y - y) <= tolerance;
}

TEST_F(SelectionReshape, APersonReshapesTurnsAndMovesShapesWithThePointer) {
  KORVO_REQUIRE_X();
  test::Shape_Scene_Window window("Reshaping shapes",
                                  [] { return test::Make_Pattern_Bitmap(400, 300); });
  window.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.picture.Refresh(Default_Layer_ID);
  QWidget* view = window.View();
  // The pointer leaves the shape where it was released before the next shape is set.
  const auto away = [&] { x.move(view, {395, 295}); };

  // A rectangle: its bottom-right corner out, its right side in, a turn by the spoke through
  // its top-right corner, and a move from inside.
  zanGeometricSelection& rectangle = window.Add(Shape_Rectangle);
  rectangle.Set_Rectangle(30, 30, 130, 90);
  x.drag(view, {130, 90}, {150, 110});
  ASSERT_TRUE(eventually("the corner dragged out", [&] { return Near(rectangle.State().Points[3], 150, 110); }))
      << Points_Of(rectangle);
  EXPECT_TRUE(Near(rectangle.State().Points[1], 30, 30, 0.01f));
  x.drag(view, {150, 70}, {140, 70});
  ASSERT_TRUE(eventually("the side dragged in", [&] { return Near(rectangle.State().Points[2], 140, 30); }))
      << Points_Of(rectangle);
  x.drag(view, {162, 14}, {175, 60});
  ASSERT_TRUE(eventually("the rectangle turned by its spoke", [&] { return rectangle.ShapeRotated(); }));
  const Selection_Point turned_corner = rectangle.State().Points[1];
  x.drag(view, {100, 80}, {120, 90});
  ASSERT_TRUE(eventually("the rectangle moved from inside", [&] {
    return Near(rectangle.State().Points[1], turned_corner.X + 20, turned_corner.Y + 10);
  }));
  away();

  // An ellipse: the right anchor out, the left one across the centre, then a move.
  zanGeometricSelection& ellipse = window.Add(Shape_Ellipse);
  ellipse.Set_Ellipse(200, 30, 300, 90);
  ellipse.SelectionObscured();
  ellipse.DrawSelection(nullptr);
  x.drag(view, {300, 60}, {330, 60});
  ASSERT_TRUE(eventually("the right anchor out", [&] { return Near(ellipse.State().Points[4], 330, 60); }))
      << Points_Of(ellipse);
  EXPECT_TRUE(Near(ellipse.State().Points[10], 170, 60));  // about the same centre
  x.drag(view, {170, 60}, {270, 60});
  ASSERT_TRUE(eventually("the left anchor across the centre", [&] { return Near(ellipse.State().Points[10], 270, 60); }))
      << Points_Of(ellipse);
  x.drag(view, {250, 75}, {250, 115});
  // Its centre follows the mouse. (Carried across its centre by a drag of several moves, the
  // ellipse ends turned half a turn, its top anchor at the bottom: the same outline.)
  ASSERT_TRUE(eventually("the ellipse's centre at the pointer", [&] {
    float cx = 0, cy = 0;
    ellipse.GetSelectionCenter(cx, cy);
    return std::fabs(cx - 250) < 1.5f && std::fabs(cy - 100) < 1.5f;
  })) << Points_Of(ellipse);
  away();

  // A quadrilateral: the top-right corner in and up, the bottom side down.
  zanGeometricSelection& quadrilateral = window.Add(Shape_Quadrilateral);
  quadrilateral.Set_Quadrilateral(170, 250, 60, 180, 40, 200);
  quadrilateral.SelectionObscured();
  quadrilateral.DrawSelection(nullptr);
  x.drag(view, {180, 170}, {165, 160});
  ASSERT_TRUE(eventually("the top-right corner in and up", [&] { return Near(quadrilateral.State().Points[2], 165, 160); }))
      << Points_Of(quadrilateral);
  x.drag(view, {120, 250}, {120, 275});
  ASSERT_TRUE(eventually("the bottom side down", [&] { return Near(quadrilateral.State().Points[4], 40, 275); }))
      << Points_Of(quadrilateral);
  EXPECT_TRUE(Near(quadrilateral.State().Points[3], 200, 275));
  away();

  EXPECT_FALSE(XDriver::screenshot("selection_reshape_shapes", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
