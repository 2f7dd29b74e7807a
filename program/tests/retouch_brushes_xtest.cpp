// The Retouch window's brushes on a real X server, opened from the main window's Edit ›
// Retouch Selected menu on a photograph and used with the real pointer and keyboard: under
// Burn a brush size clicked, the hardness slider dragged, a stroke painted across the picture
// and Undo clicked; under Color mix the matrix opened with its button, 250 typed into a
// contribution box (marked red) and a stroke painted. Screenshots of the brush frame, the
// stroke and the matrix go to the screenshot folder for a person to look at.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>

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

class RetouchBrushesOnX : public testing::RetouchOnX {
 protected:
  // A stroke dragged across the middle of the picture.
  void Paint_Stroke() {
    QWidget* surface = window().Preview_zanZoom->surface();
    const QPoint from(surface->width() * 3 / 10, surface->height() / 2);
    const QPoint to(surface->width() * 7 / 10, surface->height() / 2);
    x_.move(surface, from);
    x_.drag(surface, from, to, 1, 24);
  }
};

TEST_F(RetouchBrushesOnX, UnderBurnASizeTheHardnessAndAStrokeArePaintedAndUndone) {
  KORVO_REQUIRE_X();
  Open_From_Menu(111);
  if (HasFatalFailure()) return;
  Retouch_Form& retouch = window();
  ASSERT_EQ(retouch.Current_Function(), 11);
  zanZoom& view = *retouch.Preview_zanZoom;
  const std::vector<std::int32_t> fixture = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));
  ASSERT_FALSE(fixture.empty());

  Click_Button(*retouch.Brush_Size_zanButtonPanel, 17);
  ASSERT_TRUE(eventually("the 17-pixel brush chosen", [&] {
    return retouch.Brush_Size_zanButtonPanel->Get_Selected_Button_ID() == 17;
  }));
  // The hardness slider's thumb dragged to the left.
  zanSlider& hardness = *retouch.Brush_Hardness_zanSlider;
  const platform::RECT thumb = hardness.ScrollBar().Thumb_Rect();
  const QPoint grip((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  x_.drag(hardness.surface(), grip, grip - QPoint(hardness.surface()->width() / 3, 0));
  ASSERT_TRUE(eventually("the hardness lowered", [&] { return hardness.Value() < 75; }));
  EXPECT_TRUE(eventually("the view's hardness follows", [&] {
    return view.BrushHardness() ==
           static_cast<std::uint8_t>(std::lround(hardness.Value() * 255.0 / 100.0));
  }));
  XDriver::screenshot("retouch_burn_brush_frame", retouch.window_widget());

  Paint_Stroke();
  ASSERT_TRUE(eventually("the stroke recorded",
                         [&] { return retouch.Patches().Return_PatchCount() == 1; }));
  EXPECT_NE(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), fixture);
  XDriver::screenshot("retouch_burn_stroke", retouch.window_widget());

  Click_Button(*retouch.Save_Undo_zanButtonPanel, 5);
  ASSERT_TRUE(eventually("the stroke undone",
                         [&] { return retouch.Patches().Return_PatchIndex() == 0; }));
  EXPECT_EQ(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), fixture);
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(retouch.Close_Window());
}

TEST_F(RetouchBrushesOnX, UnderColorMixATypedOutOfRangeNumberIsMarkedAndAStrokePaints) {
  KORVO_REQUIRE_X();
  Open_From_Menu(110);
  if (HasFatalFailure()) return;
  Retouch_Form& retouch = window();
  ASSERT_EQ(retouch.Current_Function(), 10);
  zanZoom& view = *retouch.Preview_zanZoom;
  const std::vector<std::int32_t> fixture = Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID));

  Click_Button(*retouch.Brush_Action_Parameters_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the matrix shown", [&] { return retouch.Retouch_ColorMix_Frame->Visible(); }));
  platform::TextBox& green_into_red = *retouch.Color_Mix.Mix_Green_Text[1];
  QWidget* box = green_into_red.line_edit();
  x_.click(box, {box->width() / 2, box->height() / 2});
  ASSERT_TRUE(eventually("the box has the focus", [&] { return box->hasFocus(); }));
  x_.type("25x0");
  ASSERT_TRUE(eventually("250 typed", [&] { return green_into_red.Text() == "250"; }));
  EXPECT_EQ(green_into_red.ForeColor(), 255u) << "out of range, marked";
  XDriver::screenshot("retouch_color_mix_matrix", retouch.window_widget());

  Paint_Stroke();
  ASSERT_TRUE(eventually("the stroke recorded",
                         [&] { return retouch.Patches().Return_PatchCount() == 1; }));
  EXPECT_NE(Bitmap_Pixels(view.BitmapHandle(Image_Layer_ID)), fixture);
  XDriver::screenshot("retouch_color_mix_stroke", retouch.window_widget());
  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(retouch.Close_Window());
}

}  // namespace
}  // namespace korvo
