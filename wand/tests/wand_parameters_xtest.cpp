// The Wand window's parameter frames beside the real editing view over a photo, under the real
// pointer and keyboard: the paint colour sampled from the picture with the sample button, the
// coupled darken amount following a dragged lighten amount, and a colour-mix box marked out of
// range while its limit is read. Screenshots of the frames go to the screenshot folder for a
// person to look at.
#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>

#include "controls/scroll_bar_geometry.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "wand/testing/wand_photo_view.h"

namespace korvo::test::wand_parameters_xtest {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

constexpr int Photo_Width = 1200, Photo_Height = 900;

// Four quarters of known colours, so that a click anywhere in one samples its colour.
platform::COLORREF Quarter_Colour(int x, int y) {
  const bool right = x >= Photo_Width / 2, lower = y >= Photo_Height / 2;
  if (!right && !lower) return platform::RGB(200, 60, 40);
  if (right && !lower) return platform::RGB(40, 150, 70);
  if (!right) return platform::RGB(50, 70, 190);
  return platform::RGB(230, 210, 90);
}

platform::HBITMAP Make_Photo() {
  return Count_New_Bitmap(platform::test::make_bitmap(Photo_Width, Photo_Height, Quarter_Colour));
}

QPoint Button_Centre(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  return QPoint((left + right) / 2, (top + bottom) / 2);
}

QPoint Pointer_Centre(zanSlider& slider) {
  const platform::RECT pointer = slider.ScrollBar().Area_Rectangle(Thumb_Area);
  return QPoint((pointer.left + pointer.right) / 2, (pointer.top + pointer.bottom) / 2);
}

class WandParametersReal : public platform::test::FormsTest {
 protected:
  WandParametersReal() { Set_Design_Size(800, 600, 12); }
  ~WandParametersReal() override {
    if (form->Loaded()) form->Unload();
  }

  korvo::testing::Window_Test_Host program{env().temp_dir()};
  platform::FormPtr<Wand_Form> form = platform::New<Wand_Form>(program.form);
  XDriver x;
};

TEST_F(WandParametersReal, ThePaintSampleButtonTakesTheClickedPixelsColour) {
  KORVO_REQUIRE_X();
  Open_On_Photo(*form, 1, program.Key(1), Make_Photo());
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  zanZoom& view = *form->Preview_zanZoom;
  const std::int32_t selection_tool = view.ZoomViewTool();

  zanButtonPanel& sample = *form->paint.Paint_Sample_zanButtonPanel;
  x.click(sample.surface(), Button_Centre(sample, 1));
  ASSERT_TRUE(eventually("sampling in the view",
                         [&] { return view.ZoomViewAction() == 2 && view.ZoomViewTool() == 1; }));

  // The photo fills the view's width; its upper right quarter lies right of the middle and
  // above it.
  const QPoint in_upper_right(view.Width() > 0 ? view.surface()->width() * 3 / 4 : 0,
                              view.surface()->height() / 2 - 40);
  x.click(view.surface(), in_upper_right);
  ASSERT_TRUE(eventually("the swatch in the sampled colour", [&] {
    return form->paint.Paint_Sample_Label->BackColor() == 40 + 256 * 150 + 65536 * 70;
  })) << form->paint.Paint_Red() << ", " << form->paint.Paint_Green() << ", "
      << form->paint.Paint_Blue();
  XDriver::screenshot("wand_paint_sampled", form->window_widget());

  x.click(sample.surface(), Button_Centre(sample, 1));
  ASSERT_TRUE(eventually("the selection tool again", [&] {
    return view.ZoomViewAction() == 4 && view.ZoomViewTool() == selection_tool;
  }));
}

TEST_F(WandParametersReal, TheDarkenAmountFollowsADraggedLightenAmount) {
  KORVO_REQUIRE_X();
  Open_On_Photo(*form, 9, program.Key(1), Make_Photo());
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  XDriver::screenshot("wand_sharpen_frame", form->window_widget());
  zanSlider& lighten = *form->tone.Lighten_Amount_zanSlider;
  zanSlider& darken = *form->tone.Darken_Amount_zanSlider;
  ASSERT_EQ(lighten.Value(), 75);
  const QPoint grab = Pointer_Centre(lighten);
  x.move(lighten.surface(), grab);
  x.press();
  x.move(lighten.surface(), grab + QPoint(40, 0));
  ASSERT_TRUE(eventually("the lighten amount dragged up", [&] { return lighten.Value() > 150; }));
  EXPECT_EQ(darken.Value(), lighten.Value()) << "the darken pointer moves while dragging";
  x.release();
  ASSERT_TRUE(eventually("the darken pointer with it", [&] {
    return darken.Value() == lighten.Value() && form->tone.Darken_Amount_Offset() == 0;
  }));
  XDriver::screenshot("wand_sharpen_coupled", form->window_widget());

  form->Wand_Function_ButtonPressed(10);
  XDriver::screenshot("wand_blur_frame", form->window_widget());
  form->Wand_Function_ButtonPressed(2);
  XDriver::screenshot("wand_contrast_frame", form->window_widget());
  form->Wand_Function_ButtonPressed(7);
  XDriver::screenshot("wand_burn_frame", form->window_widget());
}

TEST_F(WandParametersReal, ATypedMixBeyondTheRangeIsMarkedAndReadAtItsLimit) {
  KORVO_REQUIRE_X();
  Open_On_Photo(*form, 6, program.Key(1), Make_Photo());
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  // The colour mix shows over the tools while its toggle is down.
  zanButtonPanel& toggle = *form->tools.Parameters_Visible_zanButtonPanel;
  x.click(toggle.surface(), Button_Centre(toggle, 1));
  ASSERT_TRUE(eventually("the colour-mix frame", [&] { return form->mix.ColorMix_Frame->Visible(); }));
  platform::TextBox& box = *form->mix.boxes.Mix_Green_Text[1];
  x.click(box.widget(), QPoint(10, 8));
  ASSERT_TRUE(eventually("the box's focus colour", [&] { return box.BackColor() == 0x80000005u; }));
  x.type("25x0");
  ASSERT_TRUE(eventually("the typed number", [&] { return box.Text() == "250"; })) << box.Text();
  EXPECT_EQ(box.ForeColor(), 255u);
  EXPECT_TRUE(box.FontBold());
  EXPECT_EQ(form->mix.boxes.Read_Color_Mix()[1], 200);
  x.key("Tab");
  ASSERT_TRUE(eventually("the green tint again", [&] { return box.BackColor() == 0x80FF80u; }));
  XDriver::screenshot("wand_colour_mix", form->window_widget());
}

}  // namespace
}  // namespace korvo::test::wand_parameters_xtest
