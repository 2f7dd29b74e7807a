// A control laid over a form's others (a view that fills the window): while it covers them, the
// controls under it, those inside a covered frame too, hold no focus and take no keys; when it
// goes, the focus returns where it was, also when a modal window holds the form at that moment.
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

class Panes_Form : public Form {
 public:
  Panes_Form() : Form("Panes_Form") {}
  Ctl<TextBox> Name_Text;
  Ctl<Frame> Pane_Frame;
  Ctl<TextBox> Pattern_Text;
  Ctl<PictureBox> View_Picture;
  std::string keys;

  void create_controls() override {
    Move(0, 0, 6000, 4500);
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(300, 300, 1800, 300);
    Pane_Frame = add<Frame>(*this, "Pane_Frame");
    Pane_Frame->Move(300, 900, 3000, 1500);
    Pattern_Text = add<TextBox>(*Pane_Frame, "Pattern_Text");
    Pattern_Text->Move(150, 300, 1800, 300);
    View_Picture = add<PictureBox>(*this, "View_Picture");
    View_Picture->Move(0, 0, 5000, 3500);
    for (TextBox* box : {Name_Text.get(), Pattern_Text.get()}) {
      box->KeyDown.connect([this, box](int& key, int) {
        keys += box->Name() + ":" + std::to_string(key) + " ";
      });
    }
  }
};

class Dialog_Form : public Form {
 public:
  Dialog_Form() : Form("Dialog_Form") {}
};

class FormCoverTest : public test::FormsTest {
 protected:
  FormCoverTest() {
    form.Show();
    test::process_events();
  }
  // A key as the window system delivers it: to the widget that has the focus in the window.
  void press(int vk) {
    QWidget* target = form.window_widget()->focusWidget();
    if (!target) target = form.window_widget();
    QKeyEvent down(QEvent::KeyPress, qt_key_from_vk(vk), Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, qt_key_from_vk(vk), Qt::NoModifier);
    QApplication::sendEvent(target, &up);
  }
  Control* focused() { return form.ActiveControl(); }

  Panes_Form form;
};

TEST_F(FormCoverTest, CoveredControlsHoldNoFocusAndTakeNoKeysUntilTheCoverGoes) {
  ASSERT_TRUE(form.Name_Text->SetFocus());
  press(VK_DOWN);
  EXPECT_EQ(form.keys, "Name_Text:40 ");

  form.set_cover(form.View_Picture.get());
  EXPECT_EQ(focused(), form.View_Picture.get()) << "the cover takes the focus";
  for (Control* under : {static_cast<Control*>(form.Name_Text.get()),
                         static_cast<Control*>(form.Pane_Frame.get()),
                         static_cast<Control*>(form.Pattern_Text.get())}) {
    SCOPED_TRACE(under->Name());
    EXPECT_TRUE(under->covered());
    EXPECT_FALSE(under->SetFocus());
    EXPECT_TRUE(under->Enabled()) << "what the program set stays as it was";
  }
  EXPECT_FALSE(form.View_Picture->covered());
  press(VK_DOWN);
  SendKeys("{TAB}");
  press(VK_DOWN);
  EXPECT_EQ(focused(), form.View_Picture.get()) << "Tab finds nothing under the cover";
  EXPECT_EQ(form.keys, "Name_Text:40 ") << "no key reached a covered control";

  // Shown again after it was hidden (moved while hidden), the cover takes the focus again.
  form.View_Picture->set_Visible(false);
  form.View_Picture->set_Visible(true);
  form.set_cover(form.View_Picture.get());
  EXPECT_EQ(focused(), form.View_Picture.get());

  form.set_cover(nullptr);
  EXPECT_EQ(focused(), form.Name_Text.get()) << "the focus returns where it was";
  press(VK_DOWN);
  EXPECT_EQ(form.keys, "Name_Text:40 Name_Text:40 ");
  EXPECT_TRUE(form.Pattern_Text->SetFocus());
}

TEST_F(FormCoverTest, EnablingUnderTheCoverTakesEffectWhenItGoes) {
  form.set_cover(form.View_Picture.get());
  form.Name_Text->set_Enabled(false);
  form.Pattern_Text->set_Enabled(false);
  form.Pattern_Text->set_Enabled(true);
  EXPECT_FALSE(form.Pattern_Text->SetFocus());
  form.set_cover(nullptr);
  EXPECT_FALSE(form.Name_Text->widget()->isEnabled()) << "disabled by the program meanwhile";
  EXPECT_FALSE(form.Name_Text->SetFocus());
  EXPECT_TRUE(form.Pattern_Text->widget()->isEnabled());
  EXPECT_TRUE(form.Pattern_Text->SetFocus());
}

TEST_F(FormCoverTest, TheFocusReturnsWhenAModalWindowLetsTheFormGo) {
  ASSERT_TRUE(form.Pattern_Text->SetFocus());
  form.set_cover(form.View_Picture.get());
  Dialog_Form dialog;
  bool ran = false;
  script().on_modal<Dialog_Form>([&](Dialog_Form& shown) {
    ran = true;
    // The cover goes while the dialog holds the form, as when a show's bar stops the show.
    form.set_cover(nullptr);
    EXPECT_FALSE(form.Pattern_Text->covered());
    shown.Unload();
  });
  dialog.Show(vbModal);
  ASSERT_TRUE(ran);
  EXPECT_EQ(focused(), form.Pattern_Text.get());
}

TEST_F(FormCoverTest, UnloadingEndsTheCover) {
  form.set_cover(form.View_Picture.get());
  form.Unload();
  form.Show();
  EXPECT_FALSE(form.Name_Text->covered());
  EXPECT_TRUE(form.Name_Text->SetFocus());
}

}  // namespace
}  // namespace platform
