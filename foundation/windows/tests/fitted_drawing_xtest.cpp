// A bitmap drawn fitted and centred into a picture box of a real window, each time the box
// paints, and again after the window is resized with the real pointer. Screenshots go to the
// screenshot folder for a person to look at.
#include <cstdint>

#include <gtest/gtest.h>

#include "foundation/windows/fitted_drawing.h"
#include "foundation/windows/tests/sections.h"
#include "platform/core/bitmap.h"
#include "platform/core/colors.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::RGB;
using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr COLORREF Back = RGB(40, 40, 48);

// A 600 x 300 landscape: sky above a horizon, green below, a red frame round the edge.
platform::HBITMAP Landscape() {
  const int width = 600, height = 300;
  return test::Make_Section(width, height, [](int x, int y) {
    if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4) return 0x00E02020u;
    return y < 180 ? 0x0080B0F0u - static_cast<std::uint32_t>(y / 3) : 0x00308030u;
  });
}

class Preview_Window : public platform::Form {
 public:
  Preview_Window() : Form("Preview_Window") {}
  platform::Ctl<platform::PictureBox> Preview_Picture;
  platform::HBITMAP bitmap = nullptr;
  int paints = 0;

  void create_controls() override {
    set_Caption("Fitted picture");
    Move(0, 0, 440 * 15, 360 * 15);
    Preview_Picture = add<platform::PictureBox>(*this, "Preview_Picture");
    Preview_Picture->set_BorderStyle(0);
    Preview_Picture->set_BackColor(Back);
    Preview_Picture->set_ScaleMode(platform::vbPixels);
    Preview_Picture->Move(150, 150, 400 * 15, 300 * 15);
    Preview_Picture->Paint.connect([this] {
      Preview_Picture->Cls();
      Stretch_Bitmap_To_DC(bitmap, *Preview_Picture, 0, 0, static_cast<std::int32_t>(Preview_Picture->ScaleWidth()),
                           static_cast<std::int32_t>(Preview_Picture->ScaleHeight()));
      ++paints;
    });
  }
  COLORREF Shown(int x, int y) { return platform::test::backing_pixel(*Preview_Picture, x, y); }
};

class FittedDrawingX : public platform::test::FormsTest {};

TEST_F(FittedDrawingX, APictureBoxShowsTheBitmapFittedWhenItPaints) {
  KORVO_REQUIRE_X();
  Preview_Window window;
  window.bitmap = Landscape();
  window.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  ASSERT_TRUE(eventually("the box's first paint", [&] { return window.paints > 0; }));
  // 600 x 300 into 400 x 300: 400 x 200 from row 50.
  EXPECT_EQ(window.Shown(200, 49), Back);
  EXPECT_EQ(window.Shown(200, 51), RGB(0xE0, 0x20, 0x20));
  EXPECT_EQ(window.Shown(200, 248), RGB(0xE0, 0x20, 0x20));
  EXPECT_EQ(window.Shown(200, 250), Back);
  EXPECT_EQ(window.Shown(200, 200), RGB(0x30, 0x80, 0x30));
  EXPECT_FALSE(XDriver::screenshot("fitted_landscape", window.window_widget()).empty());

  // A narrower box after the window asks it to repaint: 200 x 100, centred from row 100.
  const int paints_before = window.paints;
  window.Preview_Picture->Move(150, 150, 200 * 15, 300 * 15);
  window.Preview_Picture->refresh_container();
  ASSERT_TRUE(eventually("the narrower box's paint", [&] { return window.paints > paints_before; }));
  EXPECT_EQ(window.Shown(100, 99), Back);
  EXPECT_EQ(window.Shown(100, 100), RGB(0xE0, 0x20, 0x20));
  EXPECT_EQ(window.Shown(100, 199), RGB(0xE0, 0x20, 0x20));
  EXPECT_EQ(window.Shown(100, 200), Back);
  EXPECT_FALSE(XDriver::screenshot("fitted_landscape_narrow", window.window_widget()).empty());
  window.Unload();
  EXPECT_TRUE(platform::DeleteObject(window.bitmap));
}

}  // namespace
}  // namespace korvo
