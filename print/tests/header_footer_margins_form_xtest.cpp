// The page-settings window as a person meets it on a real X server, over a window of the
// program: a margin typed wrongly is named and the window stays for correcting, Enter and Esc
// close nothing, a typed gamma count comes back with OK, and the header and footer parts
// return what was picked. Screenshots go to the screenshot folder for a person to look at.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "foundation/windows/testing/dialog_over_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/header_footer_margins_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;
using Form = Header_Footer_Margins_Form;

class PageSettingsOnX : public Dialog_Over_Window<Form> {
 protected:
  // A real click into a text box, then its text replaced by typing.
  void Retype(platform::TextBox& box, std::string_view text) {
    Click_Centre(box);
    x_.key("ctrl+a");
    x_.type(text);
  }
};

TEST_F(PageSettingsOnX, AWrongMarginIsNamedAndEnterAndEscCloseNothing) {
  KORVO_REQUIRE_X();
  script().on_modal<Form>([this](Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    XDriver::screenshot("page_settings_margins", f.window_widget());
    Retype(*f.Binding_Margin_Text, "1,5");
    EXPECT_TRUE(eventually("the typed margin",
                           [&] { return f.Binding_Margin_Text->Text() == "1,5"; }));
    x_.key("Return");
    x_.key("Escape");
    XDriver::catch_up();
    EXPECT_TRUE(f.Visible()) << "Enter and Esc close nothing";
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the window hidden by OK", [&] { return !f.Visible(); }));
  });
  script().expect_msgbox("Binding Margin contains invalid characters,", platform::vbOK);
  script().on_modal<Form>([this](Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    EXPECT_EQ(f.Binding_Margin_Text->Text(), "1,5") << "kept for correcting";
    Retype(*f.Binding_Margin_Text, "1.5");
    EXPECT_TRUE(eventually("the corrected margin",
                           [&] { return f.Binding_Margin_Text->Text() == "1.5"; }));
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the window hidden by OK", [&] { return !f.Visible(); }));
  });
  float offset = 0.125f, binding = 0.75f, additional = 0.125f, picture = 0.125f;
  std::int32_t edge = 0;
  EXPECT_TRUE(form_.Margins_Dialog(offset, edge, binding, additional, picture));
  EXPECT_EQ(binding, 1.5f);
}

TEST_F(PageSettingsOnX, ATypedGammaCountComesBackWithOk) {
  KORVO_REQUIRE_X();
  script().on_modal<Form>([this](Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    Retype(*f.Series_Count_Text, "5");
    EXPECT_TRUE(
        eventually("the typed count", [&] { return f.Series_Count_Text->Text() == "5"; }));
    XDriver::screenshot("page_settings_gamma", f.window_widget());
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the window hidden by OK", [&] { return !f.Visible(); }));
  });
  std::int32_t count = 3;
  float minimum = 0.5f, maximum = 2.0f;
  EXPECT_TRUE(form_.Gamma_Series_Dialog(count, minimum, maximum));
  EXPECT_EQ(count, 5);
}

TEST_F(PageSettingsOnX, HeaderAndFooterPartsAreTypedAndPicked) {
  KORVO_REQUIRE_X();
  script().on_modal<Form>([this](Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    Click_Centre(*f.Header_Combo[0]);
    x_.key("ctrl+a");
    x_.type("Summer 2024");
    EXPECT_TRUE(eventually("the typed header",
                           [&] { return f.Header_Combo[0]->Text() == "Summer 2024"; }));
    XDriver::screenshot("page_settings_header_footer", f.window_widget());
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the window hidden by OK", [&] { return !f.Visible(); }));
  });
  std::array<std::int32_t, 3> header = {0, 7, 0}, footer = {0, 0, 6};
  std::array<std::string, 3> header_text, footer_text;
  EXPECT_TRUE(form_.Header_Footer_Dialog(header, header_text, footer, footer_text));
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header_text[0], "Summer 2024");
  EXPECT_EQ(header[1], 7);
  EXPECT_EQ(footer[2], 6);
}

}  // namespace
}  // namespace korvo
