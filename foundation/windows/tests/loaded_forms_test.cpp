/*
 * Checks switching a window to stay on top and unloading every loaded form in reverse order of
 * loading. Logged_Form writes its name to a log shared by a test's forms whenever it is asked to
 * unload, and can refuse. The tests compare that log, and the platform's list of loaded forms,
 * with the order in which the forms were loaded.
 */
#include "foundation/windows/loaded_forms.h"

#include <string>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

class Logged_Form : public platform::Form {
 public:
  Logged_Form(std::string name, std::vector<std::string>& log, bool refuse = false)
      : Form(std::move(name)), log_(log), refuse_(refuse) {}
  platform::Ctl<platform::TextBox> Name_Text;
  void create_controls() override { Name_Text = add<platform::TextBox>(*this, "Name_Text"); }
  // The name is logged before the refusal is set, so the log records attempts to unload, including
  // refused ones.
  void Form_Unload(bool& Cancel) override {
    log_.push_back(Name());
    Cancel = refuse_;
  }

 private:
  // Held by reference, so the log must outlive the form; the tests declare it first.
  std::vector<std::string>& log_;
  bool refuse_;
};

class LoadedForms : public platform::test::FormsTest {};

bool Stays_On_Top(const platform::Form& form) {
  return form.window_widget() &&
         form.window_widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST_F(LoadedForms, TopmostAnswersTrueOnlyWhenSwitchedOnForAForm) {
  std::vector<std::string> log;
  Logged_Form form("Progress_Form", log);
  form.Show();
  EXPECT_TRUE(Set_Window_Topmost(form.hWnd(), true));
  EXPECT_TRUE(Stays_On_Top(form));
  EXPECT_FALSE(Set_Window_Topmost(form.hWnd(), false)) << "off answers false even when it worked";
  EXPECT_FALSE(Stays_On_Top(form));

  EXPECT_FALSE(Set_Window_Topmost(form.Name_Text->hWnd(), true)) << "a control is no window";
  EXPECT_FALSE(Stays_On_Top(form));
  EXPECT_FALSE(Set_Window_Topmost(nullptr, true));
  form.Unload();
}

TEST_F(LoadedForms, UnloadingAllGoesFromTheLastLoadedToTheFirst) {
  std::vector<std::string> log;
  // Declared in a different order from the loading below, so the expected log can only follow the
  // order of loading. Show loads the second form last, which puts it first in the log.
  Logged_Form first("First_Form", log), second("Second_Form", log), third("Third_Form", log);
  first.Load();
  third.Load();
  second.Show();
  Unload_All_Forms();
  EXPECT_EQ(log, (std::vector<std::string>{"Second_Form", "Third_Form", "First_Form"}));
  EXPECT_TRUE(platform::Forms().empty());
}

TEST_F(LoadedForms, AWindowThatRefusesToUnloadStaysAndTheOthersGo) {
  std::vector<std::string> log;
  // The refusing form is loaded between the others, which shows that a refusal does not stop the
  // run before it reaches the first form.
  Logged_Form first("First_Form", log), stubborn("Stubborn_Form", log, true),
      last("Last_Form", log);
  first.Load();
  stubborn.Load();
  last.Load();
  Unload_All_Forms();
  EXPECT_EQ(log, (std::vector<std::string>{"Last_Form", "Stubborn_Form", "First_Form"}));
  EXPECT_EQ(platform::Forms(), (std::vector<platform::Form*>{&stubborn}));
}

}  // namespace
}  // namespace korvo
