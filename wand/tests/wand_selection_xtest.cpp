// The Wand window's tool area beside the real editing view over a photo, under the real
// pointer: the ellipse tool chosen and an ellipse dragged on the picture, the feathering
// pointer dragged (the view hears of it only at the release), and the selection inverted.
// Screenshots of the tool area go to the screenshot folder for a person to look at.
#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>
#include <vector>

#include "controls/scroll_bar_geometry.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "wand/testing/wand_photo_view.h"

namespace korvo::test::wand_selection_xtest {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// The size is shared by the picture and by the expected pixel counts, which compare the selection
// with the whole area.
constexpr int Photo_Width = 1200, Photo_Height = 900;

// Makes a picture with visible structure for the screenshots: red rises from left to right and
// blue from top to bottom, while green alternates in squares of 150 pixels. Multiplying before
// dividing keeps the integer ramps smooth, and both end at 219, within a byte.
platform::HBITMAP Make_Photo() {
  return Count_New_Bitmap(platform::test::make_bitmap(Photo_Width, Photo_Height, [](int x, int y) {
    const bool band = (x / 150 + y / 150) % 2 == 0;
    return platform::RGB(static_cast<std::uint8_t>(40 + x * 180 / Photo_Width),
                         static_cast<std::uint8_t>(band ? 150 : 90),
                         static_cast<std::uint8_t>(60 + y * 160 / Photo_Height));
  }));
}

// How many pixels the view's selection holds.
std::int64_t Selected_Pixels(zanZoom& view) {
  std::vector<std::uint8_t> mask;
  std::int32_t width = 1, height = 1;
  // A view without a selection counts as 0 pixels selected, so the mask is not looked at.
  if (!view.GetSelection(mask, width, height)) return 0;
  std::int64_t selected = 0;
  for (const std::uint8_t m : mask) selected += (m & 1) != 0;  // the current state; higher bits are earlier ones
  return selected;
}

// Gives the middle of a button in its panel's own coordinates, which is what the driver expects
// together with the panel's surface.
QPoint Button_Centre(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  return QPoint((left + right) / 2, (top + bottom) / 2);
}

// Hosts the real window with the real editing view, so the tests see what pointer and keys do
// through the X server and not only what the controls report.
class WandSelectionReal : public platform::test::FormsTest {
 protected:
  WandSelectionReal() { Set_Design_Size(800, 600, 12); }
  // A test that stops early leaves the window open, so it is unloaded here while the host it was
  // built on still exists.
  ~WandSelectionReal() override {
    if (form->Loaded()) form->Unload();
  }

  // The host is declared before the form because the form is constructed on it; destruction then
  // runs the other way round, form first.
  korvo::testing::Window_Test_Host program{env().temp_dir()};
  platform::FormPtr<Wand_Form> form = platform::New<Wand_Form>(program.form);
  XDriver x;
};

TEST_F(WandSelectionReal, AnEllipseIsDraggedFeatheredAtTheReleaseAndInverted) {
  KORVO_REQUIRE_X();
  Open_On_Photo(*form, 10, program.Key(1), Make_Photo());
  // Real pointer events go to whatever window lies on top, so without this the clicks could land
  // elsewhere.
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  zanZoom& view = *form->Preview_zanZoom;
  Wand_Tool_Area& tools = form->tools;
  XDriver::screenshot("wand_tool_area", form->window_widget());

  zanButtonPanel& select = *tools.Select_Tool_zanButtonPanel;
  x.click(select.surface(), Button_Centre(select, 6));
  // Input arrives through the X server some time after it is sent, so each effect is waited for
  // before the next step relies on it.
  ASSERT_TRUE(eventually("the ellipse tool", [&] { return view.ZoomViewTool() == 8; }));

  const std::int64_t whole = std::int64_t{Photo_Width} * Photo_Height;
  x.drag(view.surface(), QPoint(120, 110), QPoint(360, 300), 1, 10);
  ASSERT_TRUE(eventually("the ellipse selected", [&] { return form->saving.Mask_Changed(); }));
  // Counted once, before feathering and inverting, as the reference for the last check. The bounds
  // below rule out an empty selection and one that took the whole picture.
  const std::int64_t ellipse = Selected_Pixels(view);
  EXPECT_GT(ellipse, 0);
  EXPECT_LT(ellipse, whole / 2);
  EXPECT_TRUE(view.ShowMarchingAnts());
  XDriver::screenshot("wand_ellipse", form->window_widget());

  zanSlider& feather = *tools.Mask_Feather_zanSlider;
  ASSERT_EQ(view.MaskFeathering(), 3);
  // The drag has to begin on the slider's pointer itself, so its rectangle is asked for and its
  // middle is taken.
  const platform::RECT pointer = feather.ScrollBar().Area_Rectangle(Thumb_Area);
  const QPoint grab((pointer.left + pointer.right) / 2, (pointer.top + pointer.bottom) / 2);
  x.move(feather.surface(), grab);
  x.press();
  x.move(feather.surface(), grab - QPoint(30, 0));
  // Waiting for the slider to reach 0 first gives the next check its meaning: the view still holds
  // 3 although the move has already been handled.
  ASSERT_TRUE(eventually("the pointer dragged to 0", [&] { return feather.Value() == 0; }));
  EXPECT_EQ(view.MaskFeathering(), 3) << "nothing reaches the view while dragging";
  x.release();
  ASSERT_TRUE(eventually("the feathering at the release", [&] { return view.MaskFeathering() == 0; }));

  zanButtonPanel& mask = *tools.Mask_Tool_zanButtonPanel;
  x.click(mask.surface(), Button_Centre(mask, 2));
  // Inverting must select exactly the pixels that were not selected before, so the two counts add
  // up to 1200 x 900 = 1,080,000. This also requires that the change of feathering left the
  // counted bits alone.
  ASSERT_TRUE(eventually("the selection inverted",
                         [&] { return Selected_Pixels(view) == whole - ellipse; }))
      << Selected_Pixels(view) << " of " << whole;
  XDriver::screenshot("wand_inverted", form->window_widget());
}

TEST_F(WandSelectionReal, TheParameterFramesShowAndAQualificationBoxTakesRealTyping) {
  KORVO_REQUIRE_X();
  // Opening on function 1 shows the paint settings frame at once, without a press of the parameter
  // toggle.
  Open_On_Photo(*form, 1, program.Key(1), Make_Photo());
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  EXPECT_TRUE(form->paint.Paint_Settings_Frame->Visible());
  form->paint.Set_Paint_Color(200, 120, 40);
  XDriver::screenshot("wand_paint_settings", form->window_widget());

  zanButtonPanel& toggle = *form->tools.Parameters_Visible_zanButtonPanel;
  for (const std::int32_t function : {4, 5}) {
    form->Wand_Function_ButtonPressed(function);
    // The overlay frame shows over the tools while its toggle is down.
    platform::Frame& frame = *form->qualify.ColorShift_Noise_Frame;
    x.click(toggle.surface(), Button_Centre(toggle, 1));
    ASSERT_TRUE(eventually("the qualification frame", [&] { return frame.Visible(); }));
    XDriver::screenshot(function == 4 ? "wand_colour_shift" : "wand_noise_reduction",
                        form->window_widget());
  }
  // Window box 1 is the hue minimum, the same index under which its number appears in the limits
  // below.
  platform::TextBox& minimum = *form->qualify.Window_Text[1];
  x.click(minimum.widget(), QPoint(10, 8));
  // The focus colour shows that the box has taken the keyboard; keys typed before that could go to
  // another control.
  ASSERT_TRUE(eventually("the box's focus colour",
                         [&] { return minimum.BackColor() == 0x80000005u; }));
  x.type("12");
  ASSERT_TRUE(eventually("the typed hue", [&] { return minimum.Text() == "12"; }));
  EXPECT_EQ(form->qualify.Read_HSV_Parameters().limits[1], 12);
  // The blend minimum box is empty, so its limit is derived: 12 - 30 = -18, which wraps to 342.
  EXPECT_EQ(form->qualify.Read_HSV_Parameters().limits[0], 342) << "the blend 30 below";
  XDriver::screenshot("wand_qualification_typed", form->window_widget());
}

}  // namespace
}  // namespace korvo::test::wand_selection_xtest
