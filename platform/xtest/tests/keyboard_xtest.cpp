// The keyboard every window gets, with real keys through the X server: a window shown takes the
// keyboard itself, Tab and Shift+Tab walk its controls (into a window hosted in a picture box,
// which then takes the arrow keys, and out of it again), Enter presses the default button or
// the focused one, Esc the cancel button; and Esc closes the help window.
#include <string>
#include <vector>

#include <QTextBrowser>
#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

using xtest::eventually;
using xtest::XDriver;

// A window hosted in a picture box, as the folder tree is, keeping the keys it is sent.
class Keys_Window final : public RawWindow {
 public:
  std::vector<WPARAM> keys_down;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM) override {
    if (msg == WM_KEYDOWN) keys_down.push_back(wParam);
    return 0;
  }
};

class Keys_Probe : public Form {
 public:
  Keys_Probe() : Form("Keys_Probe") {}
  Ctl<TextBox> Name_Text;
  Ctl<Frame> Size_Frame;
  Ctl<TextBox> Width_Text;
  Ctl<PictureBox> Tree_Picture;
  Ctl<CommandButton> OK_Command;
  Ctl<CommandButton> Cancel_Command;
  Keys_Window tree;
  std::string log;

  void create_controls() override {
    set_Caption("Keyboard probe");
    Move(0, 0, 6000, 4500);
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(150, 150, 3000, 315);
    Size_Frame = add<Frame>(*this, "Size_Frame");
    Size_Frame->Move(150, 600, 3000, 900);
    Size_Frame->set_Caption("Size");
    Width_Text = add<TextBox>(*Size_Frame, "Width_Text");
    Width_Text->Move(150, 300, 1500, 315);
    Tree_Picture = add<PictureBox>(*this, "Tree_Picture");
    Tree_Picture->Move(150, 1650, 3000, 1500);
    OK_Command = add<CommandButton>(*this, "OK_Command");
    OK_Command->Move(3300, 3300, 1200, 375);
    OK_Command->set_Caption("OK");
    OK_Command->set_Default(true);
    OK_Command->Click.connect([this] { log += "OK "; });
    Cancel_Command = add<CommandButton>(*this, "Cancel_Command");
    Cancel_Command->Move(4600, 3300, 1200, 375);
    Cancel_Command->set_Caption("Cancel");
    Cancel_Command->set_Cancel(true);
    Cancel_Command->Click.connect([this] { log += "Cancel "; });
  }
  void Form_Load() override { tree.Create(Tree_Picture->hWnd(), RECT{0, 0, 200, 100}); }
  std::string Active() const {
    const Control* c = ActiveControl();
    return c ? c->Name() : std::string("nothing");
  }
};

class KeyboardOnX : public test::FormsTest {
 protected:
  xtest::XDriver x_;
};

TEST_F(KeyboardOnX, TabShiftTabEnterAndEscWorkWithRealKeys) {
  KORVO_REQUIRE_X();
  Keys_Probe probe;
  probe.Show();
  // No click and no raising: the window shown takes the keyboard itself.
  ASSERT_TRUE(eventually("the window shown with the keyboard", [&] {
    return XDriver::wait_placed(probe.window_widget(), 0) &&
           probe.window_widget()->isActiveWindow();
  }));
  x_.type("abc");
  EXPECT_EQ(probe.Name_Text->Text(), "abc");

  x_.key("Tab");
  EXPECT_TRUE(eventually("the box in the frame", [&] { return probe.Active() == "Width_Text"; }));
  x_.key("Tab");
  EXPECT_TRUE(eventually("the hosted window", [&] {
    return probe.window_widget()->focusWidget() == probe.tree.surface();
  }));
  x_.key("Down");
  EXPECT_EQ(probe.tree.keys_down, std::vector<WPARAM>{VK_DOWN});
  XDriver::screenshot("keyboard_probe_tree", probe.window_widget());
  x_.key("Tab");
  EXPECT_TRUE(
      eventually("out of the hosted window", [&] { return probe.Active() == "OK_Command"; }));
  // An arrow on a button moves on among the buttons, as the runtime's buttons do; it no longer
  // reaches the hosted window.
  x_.key("Down");
  EXPECT_EQ(probe.tree.keys_down.size(), 1u);
  EXPECT_NE(probe.Active(), "Tree_Picture");
  for (int i = 0; i < 4 && probe.Active() != "Width_Text"; ++i) x_.key("shift+Tab");
  EXPECT_EQ(probe.Active(), "Width_Text") << "Shift+Tab back through the hosted window";

  x_.key("Return");
  EXPECT_EQ(probe.log, "OK ") << "Enter in a box presses the default button";
  x_.key("Escape");
  EXPECT_EQ(probe.log, "OK Cancel ") << "Esc presses the cancel button";
  x_.key("Tab");
  x_.key("Tab");
  x_.key("Tab");
  ASSERT_TRUE(eventually("the cancel button", [&] { return probe.Active() == "Cancel_Command"; }));
  x_.key("Return");
  EXPECT_EQ(probe.log, "OK Cancel Cancel ") << "Enter on a button presses that button";
  probe.Unload();
}

TEST_F(KeyboardOnX, EscClosesTheHelpWindow) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(WinHelp(nullptr, "", HELP_CONTENTS, 0));
  QTextBrowser* help = help_window();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(eventually("the help window shown with the keyboard",
                         [&] { return XDriver::wait_placed(help, 0) && help->isActiveWindow(); }));
  XDriver::screenshot("keyboard_help", help);
  x_.key("Escape");
  EXPECT_TRUE(eventually("the help window closed",
                         [] { return help_window() == nullptr || !help_window()->isVisible(); }));
  WinHelp(nullptr, "", HELP_QUIT, 0);
}

}  // namespace
}  // namespace platform
