// A form unloaded from inside one of its own handlers: a menu item's Click, a button's Click,
// a key handler. Qt is still inside the menu, button or widget that delivered the event when
// the handler unloads the form, so nothing of the form that Qt holds may be freed under it:
// every Qt object of the form goes once the handler has returned and control is back in the
// event loop, and the form's QueryUnload and Unload run as for any other unload. Each Qt object
// of the form is watched (a guarded pointer reads null once it is freed), so one freed too
// early is seen even where Qt would only read freed memory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

class Closing_Form : public Form {
 public:
  Closing_Form() : Form("Closing_Form") {}
  Menu* File = nullptr;
  Ctl<CommandButton> Close_Command;
  Ctl<TextBox> Name_Text;
  std::string log;
  // Runs inside the handler, right after the form unloaded itself.
  std::function<void()> after_unload;

  void create_controls() override {
    File = &add_menu("File_Menu", "&File");
    File->add("File_Item", "&Open...", 101);
    File->add("File_Item", "E&xit", 999);
    File->on_items("File_Item", [this](int index) {
      if (index == 999) Close("Exit");
    });
    Close_Command = add<CommandButton>(*this, "Close_Command");
    Close_Command->Move(600, 600, 1200, 400);
    Close_Command->Click.connect([this] { Close("Close_Command"); });
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(600, 1200, 1800, 300);
    Name_Text->KeyDown.connect([this](int& key, int) {
      if (key == VK_ESCAPE) Close("Name_Text");
    });
  }
  void Form_KeyDown(int& key, int) override {
    if (key == VK_DELETE) Close("form");
  }
  void Form_QueryUnload(bool&, int) override { log += "QueryUnload "; }
  void Form_Unload(bool&) override { log += "Unload "; }

 private:
  void Close(const std::string& from) {
    log += from + " ";
    Unload();
    log += "unloaded ";
    if (after_unload) after_unload();
  }
};

class UnloadFromHandlerTest : public test::FormsTest {
 protected:
  UnloadFromHandlerTest() {
    form.Show();
    test::process_events();
    QWidget* window = form.window_widget();
    watched.emplace_back(window);
    for (QObject* o : window->findChildren<QObject*>()) watched.emplace_back(o);
    form.after_unload = [this] {
      in_handler_gone = gone();
      in_handler_loaded = form.Loaded();
    };
  }

  std::size_t gone() const {
    std::size_t n = 0;
    for (const auto& o : watched) n += o.isNull();
    return n;
  }
  // Every Qt object of the form lived through the handler and is gone once events ran.
  void expect_freed_only_after_the_handler(const std::string& log) {
    EXPECT_EQ(form.log, log);
    EXPECT_FALSE(in_handler_loaded);
    EXPECT_EQ(in_handler_gone, 0u)
        << "of the form's " << watched.size()
        << " Qt objects, these were freed while the handler that unloaded it still ran";
    test::process_events();
    EXPECT_EQ(gone(), watched.size()) << "every Qt object of the form goes afterwards";
    EXPECT_FALSE(form.Loaded());
  }

  Closing_Form form;
  std::vector<QPointer<QObject>> watched;
  std::size_t in_handler_gone = 1000;
  bool in_handler_loaded = true;
};

// The drop-down of the menu bar, opened, with the pointer moved onto the item and clicked
// there, as Qt gets it from the window system.
void click_menu_item(Menu& menu, Menu& item) {
  QMenu* drop = menu.submenu();
  ASSERT_NE(drop, nullptr);
  drop->popup(QPoint(40, 40));
  test::process_events();
  const QPoint at = drop->actionGeometry(item.action()).center();
  QPointer<QMenu> guard(drop);
  for (QEvent::Type type :
       {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    ASSERT_TRUE(guard) << "the menu was freed while it handled the click";
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(drop->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(drop, &event);
  }
}

TEST_F(UnloadFromHandlerTest, AMenuItemThatUnloadsItsFormIsFreedAfterItsClick) {
  click_menu_item(*form.File, *form.File->item("File_Item", 999));
  expect_freed_only_after_the_handler("Exit QueryUnload Unload unloaded ");
}

TEST_F(UnloadFromHandlerTest, AButtonThatUnloadsItsFormIsFreedAfterItsClick) {
  test::click(*form.Close_Command);
  expect_freed_only_after_the_handler("Close_Command QueryUnload Unload unloaded ");
}

TEST_F(UnloadFromHandlerTest, AKeyHandlerThatUnloadsItsFormIsFreedAfterTheKey) {
  test::key(*form.Name_Text, VK_ESCAPE);
  expect_freed_only_after_the_handler("Name_Text QueryUnload Unload unloaded ");
}

TEST_F(UnloadFromHandlerTest, TheFormsOwnKeyHandlerUnloadingItIsFreedAfterTheKey) {
  test::key(form, VK_DELETE);
  expect_freed_only_after_the_handler("form QueryUnload Unload unloaded ");
}

TEST_F(UnloadFromHandlerTest, AChosenPopupItemOutlivesTheClickThatUnloadedItsForm) {
  // The popup returns the item chosen, which must still be there to read.
  script().expect_popup(999);
  Menu* chosen = form.PopupMenu(*form.File);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Index(), 999);
  EXPECT_EQ(chosen->Caption(), "E&xit");
  expect_freed_only_after_the_handler("Exit QueryUnload Unload unloaded ");
}

}  // namespace
}  // namespace platform
