// Shapes set by code over a picture in a real window: a rectangle, a turned rectangle with its
// centre cross, an ellipse and a polyspline with magenta handles. The screenshot goes to the
// screenshot folder for a person to look at.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

class Selection_Window : public platform::Form {
 public:
  Selection_Window() : Form("Selection_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;
  std::vector<std::unique_ptr<zanGeometricSelection>> shapes;

  void create_controls() override {
    set_Caption("Shapes");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(0, 0, 400 * 15, 300 * 15);
    View_Picture->Paint.connect([this] {
      picture.Refresh(Default_Layer_ID);
      for (auto& s : shapes) {
        s->SelectionObscured();
        s->DrawSelection(0);
      }
    });
  }
  void Form_Load() override {
    Move(0, 0, 430 * 15, 360 * 15);
    picture.set_PictureOwnsHandles(true);
    picture.set_ImageHandle(Image_Layer_ID, Create_Empty_Bitmap(400, 300, 3));
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, 400, 300);
    picture.set_ZoomRatio(1.0f);
    picture.set_ZoomLeft(0);
    picture.set_ZoomTop(0);
    picture.set_Visible(true);
  }
  zanGeometricSelection& Add(std::int32_t shape) {
    shapes.push_back(std::make_unique<zanGeometricSelection>());
    zanGeometricSelection& s = *shapes.back();
    s.set_SelectionPicture(&picture);
    s.set_SelectionShape(shape);
    return s;
  }
  COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*View_Picture, x, y); }
};

class SelectionView : public platform::test::FormsTest {};

TEST_F(SelectionView, ShapesSetByCodeShowOverThePicture) {
  KORVO_REQUIRE_X();
  Selection_Window window;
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
  platform::xtest::XDriver::settle();

  // The picture is black, so exclusive-or pens show their own colours.
  EXPECT_EQ(window.Shown(90, 20), RGB(255, 255, 255));         // the rectangle's top edge
  EXPECT_EQ(window.Shown(300 - 6, 70), RGB(0, 255, 255));      // the turned one's centre cross
  EXPECT_EQ(window.Shown(300 - 3, 150 - 3), RGB(255, 0, 255));  // a spline control handle
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("selection_shapes", window.window_widget()).empty());
}

}  // namespace
}  // namespace korvo
