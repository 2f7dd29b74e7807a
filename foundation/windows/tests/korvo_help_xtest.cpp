// The help window opened from a window's Help button with a real click shows the contents
// page the program ships; the screenshot is for a person to look at.
#include <string>

#include <QTextBrowser>

#include <gtest/gtest.h>

#include "foundation/windows/korvo_help.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/help_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

using platform::xtest::XDriver;

class Options_Form : public platform::Form {
 public:
  Options_Form() : Form("Options_Form") {}
  platform::Ctl<platform::CommandButton> Help_Command;
  void create_controls() override {
    set_Caption("Korvo Save Options");
    Move(0, 0, 6000, 3000);
    Help_Command = add<platform::CommandButton>(*this, "Help_Command");
    Help_Command->Move(4500, 2000, 1200, 375);
    Help_Command->set_Caption("Help");
    Help_Command->Click.connect([] { Show_Help_Topic(0); });
  }
};

class KorvoHelpX : public platform::test::FormsTest {};

TEST_F(KorvoHelpX, TheHelpButtonOpensTheContents) {
  KORVO_REQUIRE_X();
  platform::set_help_folder(platform::test::source_path() + "/resources/help");
  Options_Form form;
  form.Show();
  Init_Help(form.hWnd());
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  x.click(form.Help_Command->widget(), {20, 10});
  ASSERT_TRUE(platform::xtest::eventually("the help window shown", [] {
    return platform::help_window() && platform::help_window()->isVisible();
  }));
  EXPECT_EQ(platform::help_page(), platform::test::source_path() + "/resources/help/index.html");
  EXPECT_NE(platform::help_window()->toPlainText().toStdString().find("Korvo Help"),
            std::string::npos);
  ASSERT_TRUE(x.bring_to_front(platform::help_window()));
  XDriver::screenshot("help_contents", platform::help_window());
  EXPECT_TRUE(Close_Help());
  platform::set_help_folder("");
  form.Unload();
}

}  // namespace
}  // namespace korvo
