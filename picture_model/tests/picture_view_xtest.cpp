// A picture shown in a real window at 25 %, 100 % and 250 %, with the border in the back
// colour, repainted when the window asks and scrolled by dragging it with the real pointer.
// Screenshots go to the screenshot folder for a person to look at.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "picture_model/tests/picture_scene_xtest_support.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr int Grid_Picture_Width = 600;
constexpr int Grid_Picture_Height = 400;
constexpr COLORREF Back = RGB(64, 64, 72);

// A gradient with a black line every 50 pixels and a white frame, so that scale, position and
// edges show in a screenshot.
COLORREF Grid_Scene_Color(int x, int y) {
  if (x == 0 || y == 0 || x == Grid_Picture_Width - 1 || y == Grid_Picture_Height - 1)
    return RGB(255, 255, 255);
  if (x % 50 == 0 || y % 50 == 0) return RGB(0, 0, 0);
  return RGB(
      static_cast<std::uint8_t>(60 + x * 195 / Grid_Picture_Width),
      static_cast<std::uint8_t>(40 + y * 180 / Grid_Picture_Height),
      static_cast<std::uint8_t>(200 - (x + y) * 150 / (Grid_Picture_Width + Grid_Picture_Height)));
}

// The host: a form whose picture box shows the picture, repaints it when asked and scrolls it
// while the left button drags over it.
class Picture_Window : public test::Picture_Scene_Window {
 public:
  Picture_Window() : Picture_Scene_Window("Picture_Window", {"Picture view", 20, 20, 420, 300, 470, 380}) {}
  float drag_x = 0, drag_y = 0;
  int drag_center_x = 0, drag_center_y = 0;
  bool dragging = false;

 protected:
  void Connect_View() override {
    View_Picture->MouseDown.connect([this](int button, int, float x, float y) {
      if (button != 1) return;
      dragging = true;
      drag_x = x;
      drag_y = y;
      drag_center_x = picture.ZoomCenterX();
      drag_center_y = picture.ZoomCenterY();
    });
    View_Picture->MouseMove.connect([this](int button, int, float x, float y) {
      if (!dragging || button != 1) return;
      picture.SetAutoPaint(false);
      picture.set_ZoomCenterX(drag_center_x - static_cast<int>(std::lround(picture.ImageDeltaX(x - drag_x))));
      picture.set_ZoomCenterY(drag_center_y - static_cast<int>(std::lround(picture.ImageDeltaY(y - drag_y))));
      picture.Refresh(Default_Layer_ID);
    });
    View_Picture->MouseUp.connect([this](int, int, float, float) { dragging = false; });
  }
  void Set_Up_Picture() override {
    picture.set_ImageHandle(
        Image_Layer_ID,
        test::Make_Scene_Bitmap(Grid_Picture_Width, Grid_Picture_Height, Grid_Scene_Color));
    picture.set_BackColor(static_cast<std::int32_t>(Back));
    picture.set_Visible(true);
  }
};

using platform::xtest::eventually;

class PictureView : public platform::test::FormsTest {};

TEST_F(PictureView, APictureShowsAtEachZoomWithItsBorderAndScrollsUnderTheRealPointer) {
  KORVO_REQUIRE_X();
  Picture_Window window;
  window.Show();
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  zanPicture& picture = window.picture;

  // 25 %: the whole picture, 150 x 100, in the middle of the border.
  picture.set_ZoomRatio(0.25f);
  picture.Refresh(Default_Layer_ID);
  EXPECT_TRUE(eventually("the border drawn round the whole picture",
                         [&] { return window.Shown(5, 5) == Back && window.Shown(415, 295) == Back; }));
  EXPECT_EQ(window.Shown(210, 150),
            Grid_Scene_Color(static_cast<int>(picture.ImageX(210)) / 4 * 4 + 2,
                             static_cast<int>(picture.ImageY(150)) / 4 * 4 + 2));
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("picture_view_25", window.window_widget()).empty());

  // 100 % and 250 %: the view is filled from the picture's top-left corner on.
  for (const float ratio : {1.0f, 2.5f}) {
    SCOPED_TRACE(ratio);
    picture.set_ZoomRatio(ratio);
    picture.set_ZoomLeft(0);
    picture.set_ZoomTop(0);
    picture.Refresh(Default_Layer_ID);
    EXPECT_TRUE(eventually("the view filled from the picture's corner", [&] {
      return window.Shown(0, 0) == Grid_Scene_Color(0, 0) &&
             window.Shown(419, 299) == Grid_Scene_Color(static_cast<int>(picture.ImageX(419.5f)),
                                                        static_cast<int>(picture.ImageY(299.5f)));
    }));
    EXPECT_FALSE(platform::xtest::XDriver::screenshot(ratio == 1.0f ? "picture_view_100" : "picture_view_250",
                                                      window.window_widget())
                     .empty());
  }

  // Dragging 100 pixels left and 50 up with the real pointer scrolls 40 and 20 image pixels.
  const int center_x = picture.ZoomCenterX(), center_y = picture.ZoomCenterY();
  x.drag(window.View_Picture->surface(), {300, 200}, {200, 150}, 1, 5);
  ASSERT_TRUE(eventually("the drag's release", [&] { return !window.dragging; }));
  EXPECT_EQ(picture.ZoomCenterX(), center_x + 40);
  EXPECT_EQ(picture.ZoomCenterY(), center_y + 20);
  EXPECT_TRUE(eventually("the scrolled picture drawn", [&] {
    return window.Shown(210, 150) == Grid_Scene_Color(static_cast<int>(picture.ImageX(210.5f)),
                                                      static_cast<int>(picture.ImageY(150.5f)));
  }));
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("picture_view_250_scrolled", window.window_widget()).empty());

}

}  // namespace
}  // namespace korvo
