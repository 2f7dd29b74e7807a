// A picture shown in a real window at 25 %, 100 % and 250 %, with the border in the back
// colour, repainted when the window asks and scrolled by dragging it with the real pointer.
// Screenshots go to the screenshot folder for a person to look at.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;

constexpr int Picture_Width = 600;
constexpr int Picture_Height = 400;
constexpr COLORREF Back = RGB(64, 64, 72);

// A gradient with a black line every 50 pixels and a white frame, so that scale, position and
// edges show in a screenshot.
COLORREF Scene_Color(int x, int y) {
  if (x == 0 || y == 0 || x == Picture_Width - 1 || y == Picture_Height - 1) return RGB(255, 255, 255);
  if (x % 50 == 0 || y % 50 == 0) return RGB(0, 0, 0);
  return RGB(static_cast<std::uint8_t>(60 + x * 195 / Picture_Width),
             static_cast<std::uint8_t>(40 + y * 180 / Picture_Height),
             static_cast<std::uint8_t>(200 - (x + y) * 150 / (Picture_Width + Picture_Height)));
}

platform::HBITMAP Make_Scene() {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, Picture_Width, -Picture_Height, 1, 24,
                                              platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP bitmap = platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  auto* p = static_cast<std::uint8_t*>(bits);
  const int stride = (Picture_Width * 3 + 3) & ~3;
  for (int y = 0; y < Picture_Height; ++y) {
    for (int x = 0; x < Picture_Width; ++x) {
      const COLORREF c = Scene_Color(x, y);
      std::uint8_t* px = p + y * stride + 3 * x;
      px[0] = platform::GetBValue(c);
      px[1] = platform::GetGValue(c);
      px[2] = platform::GetRValue(c);
    }
  }
  return Count_New_Bitmap(bitmap);
}

// The host: a form whose picture box shows the picture, repaints it when asked and scrolls it
// while the left button drags over it.
class Picture_Window : public platform::Form {
 public:
  Picture_Window() : Form("Picture_Window") {}
  platform::Ctl<platform::PictureBox> View_Picture;
  zanPicture picture;
  float drag_x = 0, drag_y = 0;
  int drag_center_x = 0, drag_center_y = 0;
  bool dragging = false;

  void create_controls() override {
    set_Caption("Picture view");
    View_Picture = add<platform::PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->set_ScaleMode(platform::vbPixels);
    View_Picture->Move(300, 300, 420 * 15, 300 * 15);
    View_Picture->Paint.connect([this] { picture.Refresh(Default_Layer_ID); });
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
  void Form_Load() override {
    Move(0, 0, 470 * 15, 380 * 15);
    picture.set_ImageHandle(Image_Layer_ID, Make_Scene());
    picture.set_BackColor(static_cast<std::int32_t>(Back));
    picture.set_hWnd(View_Picture->hWnd());
    picture.Move(0, 0, 420, 300);
    picture.set_Visible(true);
  }
  COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*View_Picture, x, y); }
};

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
  platform::xtest::XDriver::settle();
  EXPECT_EQ(window.Shown(5, 5), Back);
  EXPECT_EQ(window.Shown(415, 295), Back);
  EXPECT_EQ(window.Shown(210, 150), Scene_Color(static_cast<int>(picture.ImageX(210)) / 4 * 4 + 2,
                                                static_cast<int>(picture.ImageY(150)) / 4 * 4 + 2));
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("picture_view_25", window.window_widget()).empty());

  // 100 % and 250 %: the view is filled from the picture's top-left corner on.
  for (const float ratio : {1.0f, 2.5f}) {
    SCOPED_TRACE(ratio);
    picture.set_ZoomRatio(ratio);
    picture.set_ZoomLeft(0);
    picture.set_ZoomTop(0);
    picture.Refresh(Default_Layer_ID);
    platform::xtest::XDriver::settle();
    EXPECT_EQ(window.Shown(0, 0), Scene_Color(0, 0));
    EXPECT_EQ(window.Shown(419, 299),
              Scene_Color(static_cast<int>(picture.ImageX(419.5f)), static_cast<int>(picture.ImageY(299.5f))));
    EXPECT_FALSE(platform::xtest::XDriver::screenshot(ratio == 1.0f ? "picture_view_100" : "picture_view_250",
                                                      window.window_widget())
                     .empty());
  }

  // Dragging 100 pixels left and 50 up with the real pointer scrolls 40 and 20 image pixels.
  const int center_x = picture.ZoomCenterX(), center_y = picture.ZoomCenterY();
  x.drag(window.View_Picture->surface(), {300, 200}, {200, 150}, 1, 5);
  ASSERT_TRUE(platform::xtest::XDriver::wait_until([&] { return !window.dragging; }));
  EXPECT_EQ(picture.ZoomCenterX(), center_x + 40);
  EXPECT_EQ(picture.ZoomCenterY(), center_y + 20);
  platform::xtest::XDriver::settle();
  EXPECT_EQ(window.Shown(210, 150),
            Scene_Color(static_cast<int>(picture.ImageX(210.5f)), static_cast<int>(picture.ImageY(150.5f))));
  EXPECT_FALSE(platform::xtest::XDriver::screenshot("picture_view_250_scrolled", window.window_widget()).empty());

}

}  // namespace
}  // namespace korvo
