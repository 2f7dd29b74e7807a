// The Retouch window's repair tools and paint colour on a real X server, opened from the main
// window's Edit › Retouch Selected menu on a photograph of a red disc on grey and used with
// the real pointer: under Redeye the criteria shown with their button and an ellipse drawn
// over the disc, which darkens its red pixels and leaves the grey; under Retouch the sample
// button clicked, a point of the disc clicked (the swatch takes its colour) and a stroke
// painted. Screenshots of the red-eye tool with its criteria and diagram and of Retouch with
// its paint settings go to the screenshot folder for a person to look at.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/retouch_x_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

using testing::Bitmap_Pixels;

constexpr int Width = 480, Height = 360, Disc_X = 240, Disc_Y = 180, Disc_Radius = 50;

bool In_Disc(int x, int y) {
  return (x - Disc_X) * (x - Disc_X) + (y - Disc_Y) * (y - Disc_Y) <= Disc_Radius * Disc_Radius;
}

void Write_Disc(const std::string& path) {
  platform::HBITMAP bitmap =
      testing::Make_Bitmap(Width, Height, 3, [](std::int32_t x, std::int32_t y) {
        return In_Disc(x, y) ? testing::RGB{220, 30, 30} : testing::RGB{128, 128, 128};
      });
  std::int32_t size = 0;
  const bool written =
      Save_Bitmap(bitmap, path, Image_Type_JPEG, "Disc", "", "", 72, 72, size, 95);
  Delete_Bitmap(bitmap);
  ASSERT_TRUE(written);
}

std::int32_t Red_Of(std::int32_t rgb) { return (rgb >> 16) & 255; }

std::int32_t At(const std::vector<std::int32_t>& pixels, int x, int y) {
  return pixels[1 + static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)];
}

class RetouchRepairOnX : public testing::RetouchOnX {
 protected:
  // The point of the view's surface that shows the picture's pixel.
  QPoint On_View(int x, int y) {
    zanZoom& view = *window().Preview_zanZoom;
    return {static_cast<int>(view.ControlX(static_cast<float>(x) + 0.5f)),
            static_cast<int>(view.ControlY(static_cast<float>(y) + 0.5f))};
  }
};

TEST_F(RetouchRepairOnX, UnderRedeyeAnEllipseOverTheDiscDarkensItsRedOnly) {
  KORVO_REQUIRE_X();
  Open_From_Menu(104, Write_Disc);
  if (HasFatalFailure()) return;
  Retouch_Form& retouch = window();
  ASSERT_EQ(retouch.Current_Function(), 4);
  zanZoom& view = *retouch.Preview_zanZoom;
  const std::vector<std::int32_t> fixture = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  ASSERT_EQ(fixture.size(), 1u + Width * Height);

  Click_Button(*retouch.Parameters_Visible_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the criteria shown", [&] {
    return retouch.Redeye_Blemish_Noise_Parameters_Frame->Visible() &&
           !retouch.Redeye_Brush_Frame->Visible();
  }));
  XDriver::screenshot("retouch_redeye_criteria", retouch.window_widget());

  x_.drag(view.surface(), On_View(Disc_X - 70, Disc_Y - 70), On_View(Disc_X + 70, Disc_Y + 70));
  ASSERT_TRUE(eventually("the repair recorded",
                         [&] { return retouch.Patches().Return_PatchCount() == 1; }));
  const std::vector<std::int32_t> repaired = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  EXPECT_LT(Red_Of(At(repaired, Disc_X, Disc_Y)), Red_Of(At(fixture, Disc_X, Disc_Y)) / 2);
  EXPECT_EQ(At(repaired, Disc_X - 62, Disc_Y), At(fixture, Disc_X - 62, Disc_Y)) << "grey stays";
  EXPECT_EQ(At(repaired, Disc_X, Disc_Y + 62), At(fixture, Disc_X, Disc_Y + 62)) << "grey stays";
  XDriver::screenshot("retouch_redeye_repaired", retouch.window_widget());
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(retouch.Close_Window());
}

TEST_F(RetouchRepairOnX, UnderRetouchASampledColourIsPainted) {
  KORVO_REQUIRE_X();
  Open_From_Menu(101, Write_Disc);
  if (HasFatalFailure()) return;
  Retouch_Form& retouch = window();
  ASSERT_EQ(retouch.Current_Function(), 1);
  zanZoom& view = *retouch.Preview_zanZoom;
  Click_Button(*retouch.Brush_Action_Parameters_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the paint settings shown",
                         [&] { return retouch.Paint_Settings_Frame->Visible(); }));
  Click_Button(*retouch.Paint_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("sampling", [&] { return view.ZoomViewAction() == 2; }));
  x_.click(view.surface(), On_View(Disc_X, Disc_Y));
  ASSERT_TRUE(eventually("the disc's colour taken", [&] { return retouch.Paint_Red() > 180; }));
  EXPECT_LT(retouch.Paint_Green(), 70);
  EXPECT_EQ(retouch.Paint_Sample_Label->BackColor() & 0xFFu,
            static_cast<std::uint32_t>(retouch.Paint_Red()))
      << "the swatch shows it";
  Click_Button(*retouch.Paint_Sample_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("painting", [&] { return view.ZoomViewAction() == 6; }));
  XDriver::screenshot("retouch_paint_settings", retouch.window_widget());

  const std::vector<std::int32_t> fixture = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  QWidget* surface = view.surface();
  const QPoint from = On_View(40, 40), to = On_View(200, 40);
  x_.move(surface, from);
  x_.drag(surface, from, to, 1, 16);
  ASSERT_TRUE(eventually("the stroke recorded",
                         [&] { return retouch.Patches().Return_PatchCount() == 1; }));
  const std::vector<std::int32_t> painted = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  EXPECT_GT(Red_Of(At(painted, 120, 40)), Red_Of(At(fixture, 120, 40)) + 40);
  XDriver::screenshot("retouch_paint_stroke", retouch.window_widget());
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(retouch.Close_Window());
}

}  // namespace
}  // namespace korvo
