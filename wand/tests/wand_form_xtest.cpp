// The Wand window shown with a photo in its view, under the real pointer: clicks on the
// function buttons of masked paint, contrast and colour shift swap the parameter frames, and
// the parameters toggle lays the colour-shift frame over the tool area and takes it away
// again. Screenshots of each go to the screenshot folder for a person to look at.
#include <gtest/gtest.h>

#include <QPoint>

#include <cstdint>

#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "wand/wand_form.h"

namespace korvo::test {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

QPoint Button_Centre(zanButtonPanel& panel, std::int32_t id) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(id, left, top, right, bottom);
  return QPoint((left + right) / 2, (top + bottom) / 2);
}

class WandFormReal : public platform::test::FormsTest {
 protected:
  WandFormReal() { Set_Design_Size(800, 600, 12); }
  ~WandFormReal() override {
    if (form->Loaded()) form->Unload();
  }
  void Click(zanButtonPanel& panel, std::int32_t id) {
    x.click(panel.surface(), Button_Centre(panel, id));
  }

  korvo::testing::Window_Test_Host program{
      env().temp_dir(), {{.name = "photo.jpg", .width = 900, .height = 600},
                         {.name = "second.jpg", .width = 600, .height = 900}}};
  platform::FormPtr<Wand_Form> form = platform::New<Wand_Form>(program.form);
  XDriver x;
};

TEST_F(WandFormReal, FunctionButtonsAndTheToggleSwapTheParameterFrames) {
  KORVO_REQUIRE_X();
  form->Wand_Dialog(1, program.Keys());
  ASSERT_TRUE(x.bring_to_front(form->window_widget()));
  platform::Frame& paint = *form->paint.Paint_Settings_Frame;
  platform::Frame& tone = *form->tone.Burn_Dodge_Saturation_Contrast_Frame;
  platform::Frame& shift = *form->qualify.ColorShift_Noise_Frame;
  zanButtonPanel& functions = *form->Wand_Function_zanButtonPanel;
  zanButtonPanel& toggle = *form->tools.Parameters_Visible_zanButtonPanel;
  ASSERT_TRUE(eventually("the masked paint frame", [&] { return paint.Visible(); }));
  XDriver::screenshot("wand_form_masked_paint", form->window_widget());

  Click(functions, 2);
  ASSERT_TRUE(eventually("the contrast frame in place of the paint frame", [&] {
    return tone.Visible() && !paint.Visible() && form->Current_Function() == 2;
  }));
  EXPECT_EQ(form->Caption(), "Korvo Contrast (1 of 2) - photo.jpg");
  EXPECT_FALSE(toggle.Visible());
  XDriver::screenshot("wand_form_contrast", form->window_widget());

  Click(functions, 4);
  ASSERT_TRUE(eventually("colour shift with its frame waiting", [&] {
    return form->Current_Function() == 4 && toggle.Visible() && !shift.Visible() &&
           !tone.Visible();
  }));
  XDriver::screenshot("wand_form_color_shift", form->window_widget());

  Click(toggle, 1);
  ASSERT_TRUE(eventually("the colour-shift frame over the tools", [&] {
    return shift.Visible() && !form->tools.Select_Tool_zanButtonPanel->Enabled(1);
  }));
  XDriver::screenshot("wand_form_color_shift_parameters", form->window_widget());

  Click(toggle, 1);
  ASSERT_TRUE(eventually("the tools again", [&] {
    return !shift.Visible() && form->tools.Select_Tool_zanButtonPanel->Enabled(1);
  }));

  Click(functions, 1);
  ASSERT_TRUE(eventually("the paint frame again", [&] {
    return paint.Visible() && !toggle.Visible() && form->Current_Function() == 1;
  }));
}

}  // namespace
}  // namespace korvo::test
