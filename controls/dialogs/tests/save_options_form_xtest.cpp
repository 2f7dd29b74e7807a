// The save options as a new user meets them on a real X server, over a window of the program:
// options clicked in three frames, the check box cleared and a quality typed, then Save; and a
// second opening that shows the starting states again and is left by Esc. Screenshots go to
// the screenshot folder for a person to look at.
#include <string>

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "controls/dialogs/save_options_form.h"
#include "foundation/windows/testing/dialog_over_window.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class SaveOptionsOnX : public Dialog_Over_Window<Save_Options_Form> {
 protected:
  // A click on the round or square box in front of an option's caption.
  void Click_Box(platform::ButtonControl& option) {
    QAbstractButton* b = option.button();
    x_.click(b, {7, b->height() / 2});
  }
};

TEST_F(SaveOptionsOnX, ChoicesClickedAndTypedAreReturnedBySave) {
  KORVO_REQUIRE_X();
  script().on_modal<Save_Options_Form>([this](Save_Options_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    XDriver::screenshot("save_options_opened", nullptr);
    Click_Box(*f.Run_Scripts_And_Save_Option);
    Click_Box(*f.Save_Rotations_Flips_Check);
    Click_Box(*f.Save_As_Prompted_Copy_Option);
    Click_Box(*f.JPEG_File_Type_Option);
    EXPECT_TRUE(f.Run_Scripts_And_Save_Option->Value());
    EXPECT_FALSE(f.Save_With_Scripts_Option->Value());
    EXPECT_EQ(f.Save_Rotations_Flips_Check->Value(), platform::vbUnchecked);
    EXPECT_TRUE(f.Save_As_Prompted_Copy_Option->Value());
    EXPECT_FALSE(f.Save_As_Auto_Copy_Option->Value());
    EXPECT_TRUE(f.JPEG_File_Type_Option->Value());
    Click_Centre(*f.JPEG_Quality_Text);
    x_.type("085");
    EXPECT_EQ(f.JPEG_Quality_Text->Text(), "085");
    XDriver::screenshot("save_options_chosen", f.window_widget());
    Click_Centre(*f.Save_Command);
    EXPECT_TRUE(eventually("the dialog closed by Save", [&] { return !f.Loaded(); }));
  });
  std::int32_t script_option = -1, save_option = -1, type = -1, quality = -1;
  bool rotations = true;
  EXPECT_TRUE(form_.Save_Options_Dialog(script_option, rotations, save_option, type, quality));
  EXPECT_EQ(script_option, Run_Scripts_And_Save);
  EXPECT_FALSE(rotations);
  EXPECT_EQ(save_option, Save_As_Prompted_Copy);
  EXPECT_EQ(type, JPEG_File_Type);
  EXPECT_EQ(quality, 85);

  script().on_modal<Save_Options_Form>([this](Save_Options_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    EXPECT_TRUE(f.Save_With_Scripts_Option->Value()) << "every opening starts afresh";
    EXPECT_EQ(f.JPEG_Quality_Text->Text(), "");
    Click_Box(*f.TIFF_File_Type_Option);
    XDriver::screenshot("save_options_again", f.window_widget());
    x_.key("Escape");
    EXPECT_TRUE(eventually("the dialog closed by Esc", [&] { return !f.Loaded(); }));
  });
  EXPECT_FALSE(form_.Save_Options_Dialog(script_option, rotations, save_option, type, quality));
  EXPECT_EQ(type, JPEG_File_Type) << "Esc leaves the caller's choice";
}

}  // namespace
}  // namespace korvo
