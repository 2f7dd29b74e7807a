// The Adjust window's tone functions on a real X server, opened from Edit › Adjust Selected
// › "Gamma..." with real clicks on three photographs: the grey target chosen and a point of
// the picture clicked make a colour match; the gamma mark of the original histogram dragged
// moves the labels while the button is held and changes the picture on the release. Under
// Contrast optimise a clip typed into the shadow box and a click on the highlight enable box
// make a new preview. The saturation slider's thumb dragged changes the picture only on the
// release; under Sharpen the darken amount follows the dragged lighten amount and the frame's
// button sharpens. Under Color Balance "Balance red and green" and then the grid's top-right
// variant clicked raise both scales one step, and the scale sliders and the reference view
// follow. Screenshots go to the screenshot folder for a person to look at.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/color_balance.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"
#include "adjust/saturation_value.h"
#include "adjust/sharpen_blur.h"
#include "controls/histogram.h"
#include "edit_view/zan_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/adjust_x_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::Bitmap_Pixels;

class AdjustTonesOnX : public testing::AdjustOnX {
 protected:
  Gamma_Function& Gamma() {
    return *dynamic_cast<Gamma_Function*>(window().Functions().Function(2));
  }
  Contrast_Optimize_Function& Contrast() {
    return *dynamic_cast<Contrast_Optimize_Function*>(window().Functions().Function(1));
  }
  std::vector<std::int32_t> Shown_Pixels() {
    return Bitmap_Pixels(window().Held_Pictures().Shown());
  }
  static QPoint Middle(const QWidget* widget) { return widget->rect().center(); }
  // Presses the slider's thumb and moves it by dx pixels, leaving the button down.
  void Hold_Thumb_Moved(zanSlider& slider, int dx) {
    const platform::RECT thumb = slider.ScrollBar().Thumb_Rect();
    const QPoint grip((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    x_.move(slider.surface(), grip);
    x_.press();
    x_.move(slider.surface(), grip + QPoint(dx / 2, 0));
    x_.move(slider.surface(), grip + QPoint(dx, 0));
  }
};

TEST_F(AdjustTonesOnX, GammaSamplesThePictureAndFollowsTheDraggedMark) {
  KORVO_REQUIRE_X();
  Open(102);
  ASSERT_EQ(window().Current_Function(), 2);
  ASSERT_TRUE(eventually("the gamma frame shown", [&] { return window().Gamma_Frame->Visible(); }));

  // The grey target, then a point of the picture.
  x_.click(Gamma().Gamma_Gray_Point_Option->button(), QPoint(6, 10));
  ASSERT_TRUE(eventually("the grey target chosen",
                         [&] { return Gamma().Gamma_Gray_Point_Option->Value(); }));
  zanZoom& view = *window().Preview_zanZoom;
  x_.click(view.surface(), Middle(view.surface()) + QPoint(-30, 20));
  ASSERT_TRUE(eventually("a colour match from the clicked point", [&] {
    return window().History().Depth() == 2 && Gamma().Channels[0].gamma != 1.0f;
  }));
  EXPECT_GE(Gamma().Sample_Color[0], 0);
  XDriver::screenshot("adjust_gamma_sampled", window().window_widget());

  // The gamma mark dragged to the right: the labels follow, the picture waits for the release.
  zanHistogram& original = *window().Original_zanHistogram;
  const std::int32_t column = original.Mark_Columns()[1];
  ASSERT_GE(column, 0);
  const std::string label = Gamma().Value_Labels[1][1]->Caption();
  const std::vector<std::int32_t> before = Shown_Pixels();
  x_.move(original.surface(), QPoint(column, 4));
  x_.press();
  x_.move(original.surface(), QPoint(column + 25, 4));
  x_.move(original.surface(), QPoint(column + 50, 4));
  ASSERT_TRUE(eventually("the gamma label follows the mark",
                         [&] { return Gamma().Value_Labels[1][1]->Caption() != label; }));
  EXPECT_EQ(Shown_Pixels(), before);
  EXPECT_EQ(window().History().Depth(), 2);
  XDriver::screenshot("adjust_gamma_dragging", window().window_widget());
  x_.release();
  ASSERT_TRUE(eventually("the picture changes on the release",
                         [&] { return window().History().Depth() == 3; }));
  EXPECT_NE(Shown_Pixels(), before);
  EXPECT_GT(Gamma().Channels[1].gamma, 1.0f);
  XDriver::screenshot("adjust_gamma_dragged", window().window_widget());
}

TEST_F(AdjustTonesOnX, ContrastTakesATypedClipAtTheNextPreview) {
  KORVO_REQUIRE_X();
  Open(101);
  ASSERT_EQ(window().Current_Function(), 1);
  ASSERT_TRUE(eventually("the contrast frame shown",
                         [&] { return window().Contrast_Optimize_Frame->Visible(); }));
  const std::int32_t previews = window().Held_Pictures().Preview_Count();

  QLineEdit* shadow = Contrast().Optimize_Shadow_Clip_Text->line_edit();
  x_.click(shadow, Middle(shadow));
  x_.key("ctrl+a");
  x_.type("2%");
  ASSERT_TRUE(eventually("the clip typed",
                         [&] { return Contrast().Optimize_Shadow_Clip_Text->Text() == "2%"; }));
  EXPECT_EQ(window().Held_Pictures().Preview_Count(), previews);

  QAbstractButton* highlight = Contrast().Highlight_Optimize_Enable_Check->button();
  x_.click(highlight, Middle(highlight));
  ASSERT_TRUE(eventually("a new preview with the typed clip and no highlight clip", [&] {
    return window().Held_Pictures().Preview_Count() == previews + 1;
  }));
  EXPECT_EQ(window().Functions().Current_Script_Item(1), "ConOpt(0.02,-1,LUM)");
  EXPECT_EQ(Contrast().Optimize_Shadow_Clip_Text->Text(), "2.0%");
  EXPECT_FALSE(Contrast().Optimize_Highlight_Clip_Text->Enabled());
  XDriver::screenshot("adjust_contrast", window().window_widget());
}

TEST_F(AdjustTonesOnX, SaturationFollowsTheReleaseAndSharpenItsButton) {
  KORVO_REQUIRE_X();
  Open(105);
  ASSERT_EQ(window().Current_Function(), 5);
  auto& saturation = dynamic_cast<Saturation_Value_Function&>(*window().Functions().Function(5));
  zanSlider& slider = *saturation.SatVal_Saturation_zanSlider;
  const std::int32_t previews = window().Held_Pictures().Preview_Count();
  const std::int32_t depth = window().History().Depth();
  Hold_Thumb_Moved(slider, 40);
  ASSERT_TRUE(eventually("the thumb moved", [&] { return slider.Value() > 0; }));
  EXPECT_EQ(window().Held_Pictures().Preview_Count(), previews);
  EXPECT_EQ(window().History().Depth(), depth);
  x_.release();
  ASSERT_TRUE(eventually("one preview and one state on the release", [&] {
    return window().Held_Pictures().Preview_Count() == previews + 1 &&
           window().History().Depth() == depth + 1;
  }));
  EXPECT_GT(saturation.Saturation_Factor, 1.0f);
  XDriver::screenshot("adjust_saturation", window().window_widget());

  script().expect_msgbox("There have been uncommitted adjustments", platform::vbYes);
  Click_Button(*window().Adjust_Function_zanButtonPanel, 7);
  ASSERT_TRUE(eventually("sharpen started", [&] { return window().Current_Function() == 7; }));
  auto& sharpen = dynamic_cast<Sharpen_Blur_Function&>(*window().Functions().Function(7));
  Sharpen_Blur_Frame& frame = sharpen.Frame();
  Hold_Thumb_Moved(*frame.Lighten_Amount_zanSlider, 30);
  x_.release();
  ASSERT_TRUE(eventually("the darken amount follows the lighten amount", [&] {
    return frame.Lighten_Amount_zanSlider->Value() > 75 &&
           frame.Darken_Amount_zanSlider->Value() == frame.Lighten_Amount_zanSlider->Value();
  }));
  const std::int32_t counted = window().Held_Pictures().Preview_Count();
  QAbstractButton* command = frame.Unsharp_Blur_Command->button();
  x_.click(command, Middle(command));
  ASSERT_TRUE(eventually("the command sharpens and counts", [&] {
    return window().Held_Pictures().Preview_Count() == counted + 1;
  }));
  EXPECT_EQ(window().History().Depth(), 2);
  XDriver::screenshot("adjust_sharpen", window().window_widget());
}

TEST_F(AdjustTonesOnX, ColourBalanceTakesTheClickedVariant) {
  KORVO_REQUIRE_X();
  Open(106);
  ASSERT_EQ(window().Current_Function(), 6);
  auto& balance = dynamic_cast<Color_Balance_Function&>(*window().Functions().Function(6));
  platform::PictureBox& grid = *window().ColorBalance_Picture;
  ASSERT_TRUE(eventually("the grid shown in the preview's place",
                         [&] { return grid.Visible() && !window().Preview_zanZoom->Visible(); }));
  Click_Button(*window().ColorBalance_Select_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("red and green chosen", [&] { return balance.Balance_Axes == 3; }));
  XDriver::screenshot("adjust_balance_pair", window().window_widget());

  QWidget* surface = grid.surface();
  x_.click(surface, QPoint(surface->width() * 5 / 6, surface->height() / 6));
  ASSERT_TRUE(eventually("the top-right variant chosen", [&] {
    return balance.Red_Balance > 1.0f && balance.Green_Balance > 1.0f;
  }));
  EXPECT_FLOAT_EQ(balance.Red_Balance, 1.05f);
  EXPECT_FLOAT_EQ(balance.Green_Balance, 1.05f);
  EXPECT_FLOAT_EQ(balance.Blue_Balance, 1.0f);
  EXPECT_EQ(balance.Red_Scale_zanSlider->Value(), 2);
  EXPECT_EQ(balance.Green_Scale_zanSlider->Value(), 2);
  EXPECT_EQ(balance.Red_Scale_zanSlider->Legend().Caption(), "Red:  1.05");
  EXPECT_EQ(window().History().Depth(), 2);
  EXPECT_EQ(window().Held_Pictures().Uncommitted_Count(), 1);

  // The reference view shows the adjusted picture once "Preview adjusted" is pressed.
  Click_Button(*window().Preview_zanButtonPanel, 2);
  zanZoom& reference = *window().ColorBalance_Reference_zanZoom;
  ASSERT_TRUE(eventually("the reference view shows the result", [&] {
    return !reference.ShowOriginal() &&
           reference.BitmapHandle(Image_Layer_ID) == window().Held_Pictures().Adjusted();
  }));
  EXPECT_NE(window().Held_Pictures().Adjusted(), window().Held_Pictures().Original());
  XDriver::screenshot("adjust_balance_chosen", window().window_widget());
}

}  // namespace
}  // namespace korvo
