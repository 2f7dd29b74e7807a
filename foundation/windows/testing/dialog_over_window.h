// For tests of dialogs on a real X server: a plain window of the program (a folder shown at
// its top) that the dialog opens over, as it does in use, and a fixture that shows that window
// in front before each test and unloads both windows after it.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/windows/form_scaling.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {

class Browser_Form : public platform::Form {
 public:
  Browser_Form() : Form("Browser_Form") {}
  platform::Ctl<platform::Label> Folder_Label;
  void create_controls() override {
    set_Caption("Korvo");
    Move(0, 0, 15000, 12000);
    Folder_Label = add<platform::Label>(*this, "Folder_Label");
    Folder_Label->Move(150, 150, 6000, 300);
    Folder_Label->set_Caption("/home/photos/2024 Summer");
  }
};

template <class Dialog>
class Dialog_Over_Window : public platform::test::FormsTest {
 protected:
  Dialog_Over_Window() { Set_Design_Size(800, 600, 12); }
  void SetUp() override {
    browser_.Show();
    ASSERT_TRUE(x_.bring_to_front(browser_.window_widget()));
  }
  ~Dialog_Over_Window() override {
    form_.Unload();
    browser_.Unload();
  }
  // A real click in the middle of a control's window.
  void Click_Centre(platform::Control& control) {
    QWidget* w = control.widget();
    x_.click(w, {w->width() / 2, w->height() / 2});
  }

  platform::xtest::XDriver x_;
  Browser_Form browser_;
  Dialog form_;
};

}  // namespace korvo
