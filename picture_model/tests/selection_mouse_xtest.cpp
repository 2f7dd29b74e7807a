// A person draws shapes with the real pointer over a picture in a window: the view's mouse
// events go to the shape selection converted to image units, as the editing view forwards
// them. Each finished shape is kept on the view so that one screenshot shows them all.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/geometric_selection.h"
#include "picture_model/tests/picture_host.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

class Drawing_Window : public platform::Form {
 public:
  Drawing_Window() : Form("Drawing_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;
  std::vector<std::unique_ptr<zanGeometricSelection>> shapes;

  void create_controls() override {
    set_Caption("Drawing shapes");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(0, 0, 400 * 15, 300 * 15);
    View_Picture->Paint.connect([this] {
      picture.Refresh(Default_Layer_ID);
      for (auto& s : shapes) {
        s->SelectionObscured();
        s->DrawSelection(nullptr);
      }
    });
    View_Picture->MouseDown.connect([this](int b, int sh, float x, float y) {
      Current().MouseDown(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh),
                          picture.ImageX(x), picture.ImageY(y));
    });
    View_Picture->MouseMove.connect([this](int b, int sh, float x, float y) {
      Current().MouseMove(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh),
                          picture.ImageX(x), picture.ImageY(y));
    });
    View_Picture->MouseUp.connect([this](int b, int sh, float x, float y) {
      Current().MouseUp(static_cast<std::int16_t>(b), static_cast<std::int16_t>(sh),
                        picture.ImageX(x), picture.ImageY(y));
    });
  }
  void Form_Load() override {
    Move(0, 0, 430 * 15, 360 * 15);
    picture.set_PictureOwnsHandles(true);
    picture.set_ImageHandle(Image_Layer_ID, test::Make_Pattern_Bitmap(400, 300));
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, 400, 300);
    picture.set_ZoomRatio(1.0f);
    picture.set_ZoomLeft(0);
    picture.set_ZoomTop(0);
    picture.set_Visible(true);
  }
  // A new selection for the next shape; the earlier ones stay drawn.
  zanGeometricSelection& Next(std::int32_t shape) {
    shapes.push_back(std::make_unique<zanGeometricSelection>());
    zanGeometricSelection& s = *shapes.back();
    s.set_SelectionPicture(&picture);
    s.set_AllowStampOperations(true);
    s.set_StampOpacity(255);
    s.set_StampHardness(160);
    s.set_SelectionShape(shape);
    return s;
  }
  zanGeometricSelection& Current() { return *shapes.back(); }
};

class SelectionMouse : public platform::test::FormsTest {};

TEST_F(SelectionMouse, APersonDrawsShapesAndSamplesAStampWithThePointer) {
  KORVO_REQUIRE_X();
  Drawing_Window window;
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  window.picture.Refresh(Default_Layer_ID);
  QWidget* view = window.View_Picture->surface();

  window.Next(Shape_Rectangle);
  x.drag(view, {20, 20}, {140, 100});
  ASSERT_TRUE(platform::xtest::XDriver::wait_until(
      [&] { return window.Current().State().Shape_Closed == 1; }));
  EXPECT_EQ(window.Current().State().Point_Count, 4);
  EXPECT_NEAR(window.Current().State().Points[3].X, 140, 1);

  window.Next(Shape_Ellipse);
  x.drag(view, {170, 20}, {260, 90});
  zanGeometricSelection& centred = window.Next(Shape_Ellipse);
  centred.set_DrawEllipsesFromCenter(true);
  x.drag(view, {330, 60}, {380, 90});
  ASSERT_TRUE(platform::xtest::XDriver::wait_until(
      [&] { return centred.State().Shape_Closed == 1; }));
  EXPECT_NEAR(centred.State().Points[10].X, 280, 1);  // the left anchor mirrors the mouse

  window.Next(Shape_Circle);
  x.drag(view, {70, 200}, {110, 200});
  window.Next(Shape_Quadrilateral);
  x.drag(view, {160, 150}, {250, 230});
  zanGeometricSelection& point = window.Next(Shape_Point);
  x.click(view, {300, 250});
  ASSERT_TRUE(platform::xtest::XDriver::wait_until(
      [&] { return point.State().Shape_Closed == 1; }));
  EXPECT_EQ(point.State().Point_Count, 1);

  // A stamp: a shape, an Alt-click inside it, then the shape dragged away shows the preview.
  zanGeometricSelection& stamp = window.Next(Shape_Rectangle);
  x.drag(view, {300, 140}, {360, 190});
  x.move(view, {320, 160});
  x.key_down("alt");
  x.click(view, {320, 160});
  x.key_up("alt");
  ASSERT_TRUE(platform::xtest::XDriver::wait_until([&] { return stamp.State().Stamp_Sampled; }));
  stamp.Displace_Selection(-30, 80);
  platform::xtest::XDriver::settle(200);
  EXPECT_FALSE(
      platform::xtest::XDriver::screenshot("selection_mouse_shapes", window.window_widget())
          .empty());
}

}  // namespace
}  // namespace korvo
