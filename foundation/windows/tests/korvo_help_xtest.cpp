// The help window opened from a window's Help button with a real click shows the contents
// page the program ships, and its scroll bar's thumb stands where the page is, at the top and
// after a real drag to the end; the screenshots are for a person to look at.
#include <string>

#include <QImage>
#include <QScrollBar>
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

TEST_F(KorvoHelpX, TheHelpButtonOpensTheContentsWhoseScrollBarFollowsThePage) {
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

  // Its scroll bar, in a window too small for the page.
  QTextBrowser* help = platform::help_window();
  help->resize(420, 240);
  ASSERT_TRUE(x.bring_to_front(help));
  QScrollBar* bar = help->verticalScrollBar();
  ASSERT_TRUE(platform::xtest::eventually("the page longer than the window",
                                          [&] { return bar->isVisible() && bar->maximum() > 0; }));
  // What the screen shows of the bar: the raised thumb in the button face where the page is,
  // the light groove elsewhere.
  const auto shown = [&](int y) {
    const QImage shot(QString::fromStdString(XDriver::screenshot("help_scroll")));
    const QPoint at = bar->mapToGlobal(QPoint(bar->width() / 2, y));
    return shot.pixelColor(at).rgb() & 0xFFFFFFu;
  };
  const int near_top = bar->width() + 4, near_bottom = bar->height() - bar->width() - 5;
  constexpr QRgb Face = 0xC0C0C0, Groove = 0xDFDFDF;
  EXPECT_EQ(shown(near_top), Face);
  EXPECT_EQ(shown(near_bottom), Groove);
  // The end of the page, as the person gets there: the thumb dragged to the bottom.
  x.drag(bar, {bar->width() / 2, near_top}, {bar->width() / 2, bar->height() - 2});
  ASSERT_TRUE(platform::xtest::eventually("the end of the page",
                                          [&] { return bar->value() == bar->maximum(); }));
  EXPECT_EQ(shown(near_top), Groove);
  EXPECT_EQ(shown(near_bottom), Face);
  EXPECT_TRUE(Close_Help());
  platform::set_help_folder("");
  form.Unload();
}

}  // namespace
}  // namespace korvo
