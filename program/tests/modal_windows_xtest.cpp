// Every kind of modal window the program opens, on a real X server, under a window manager
// (openbox) and without one: a message box, the question window, the file chooser and a modal
// form (Save Options), each opened from the main window's menus with real clicks over a
// selected photograph. While it is open, a real click on the main window behind it leaves it in
// front: the X server stacks it above the main window, and it holds the keyboard, so Escape
// answers it. Once it has closed, the main window is active again, its X window has the
// keyboard focus and the control that had the focus before has it again.
// Screenshots of each window before and after the click go to the screenshot folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "main_window/saving/testing/saving_x_fixture.h"
#include "platform/forms/form.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/window_manager.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::input_focus;
using platform::xtest::stands_above;
using platform::xtest::x_window_of;
using platform::xtest::XDriver;

struct Modal_Row {
  const char* name;
  // The menu item that opens the window.
  const char* menu;
  const char* array;
  int index;
  // A part of the window's caption, which tells it is the window the row means.
  const char* caption;
};

const Modal_Row kModalRows[] = {
    {"message_box", "Options_Menu", "Options_Menu_Item", 501, "Korvo"},
    {"question", "File_Menu", "File_Menu_Item", 204, "Delete File Confirm"},
    {"file_chooser", "File_Menu", "File_Menu_Item", 901, "Configuration"},
    {"save_options", "File_Menu", "File_Menu_Item", 205, "Save Options"},
};

class ModalWindowsOnX : public testing::SavingOnX {
 protected:
  // The modal window open now: a message box, or a form in a modal showing; null while none is.
  static QWidget* Modal_Window() {
    if (QWidget* box = QApplication::activeModalWidget(); box != nullptr && box->isVisible()) {
      return box;
    }
    for (platform::Form* f : platform::Forms()) {
      if (f->shown_modal() && f->Visible()) return f->window_widget();
    }
    return nullptr;
  }

  // A point of the main window that the modal window does not cover, in the main window's
  // pixels.
  QPoint Uncovered_Point(const QWidget* modal) {
    QWidget* main = form().window_widget();
    const QRect box = modal->frameGeometry();
    const int w = main->width(), h = main->height();
    for (const QPoint at : {QPoint(12, h - 12), QPoint(w - 12, h - 12), QPoint(12, 30),
                            QPoint(w - 12, 30)}) {
      if (!box.contains(main->mapToGlobal(at))) return at;
    }
    return {12, h - 12};
  }

  // Opens the row's window from its menu and, while it is open, clicks the main window behind
  // it and answers it with Escape. `wm` names the case in the screenshots.
  void Open_Click_And_Answer(const Modal_Row& row, const std::string& wm,
                             platform::xtest::WindowManager* manager) {
    SCOPED_TRACE(row.name);
    QWidget* main = form().window_widget();
    ASSERT_TRUE(x_.bring_to_front(main));
    const QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "a control of the main window has the keyboard";
    ASSERT_EQ(focus->window(), main);

    bool ran = false;
    platform::xtest::When_Ready in_the_box(
        [] {
          QWidget* modal = Modal_Window();
          return modal != nullptr && XDriver::wait_placed(modal, 0);
        },
        [&] {
          ran = true;
          // A form's window goes once the form unloads.
          const QPointer<QWidget> modal = Modal_Window();
          EXPECT_TRUE(modal->windowTitle().contains(row.caption))
              << modal->windowTitle().toStdString();
          const unsigned long box = x_window_of(modal);
          EXPECT_TRUE(eventually("the window to have the keyboard as it opens",
                                 [&] { return input_focus() == box; }));
          XDriver::screenshot("modal_" + std::string(row.name) + "_" + wm + "_open");

          x_.click(main, Uncovered_Point(modal));
          // The window manager has done what the click asks of it, and this program has
          // heard of that and done what it does about it.
          if (manager != nullptr) {
            EXPECT_TRUE(manager->sync()) << "openbox did not answer";
          }
          XDriver::catch_up();
          EXPECT_TRUE(eventually("the window in front of the main window with the keyboard", [&] {
            return stands_above(modal, main) == true && input_focus() == box;
          })) << "stands above: "
              << (stands_above(modal, main) ? (*stands_above(modal, main) ? "yes" : "no") : "?")
              << ", focus " << input_focus() << ", the window " << box << ", the main window "
              << x_window_of(main);
          XDriver::screenshot("modal_" + std::string(row.name) + "_" + wm + "_after_click");

          x_.key("Escape");
          EXPECT_TRUE(eventually("Escape to close the window",
                                 [&] { return modal == nullptr || !modal->isVisible(); }));
          // The key went elsewhere: the window is closed here, so the test goes on.
          if (modal != nullptr && modal->isVisible()) modal->close();
        });
    ASSERT_TRUE(Choose(row.menu, row.array, row.index));
    ASSERT_TRUE(eventually("the window to open", [&] { return ran; }));

    EXPECT_TRUE(eventually("the main window active again with its focus", [&] {
      return input_focus() == x_window_of(main) && QApplication::activeWindow() == main &&
             QApplication::focusWidget() == focus;
    })) << "focus " << input_focus() << " (the root window " << platform::xtest::root_window()
        << ", the main window " << x_window_of(main) << ")";
  }

  void Run_Table(const std::string& wm, platform::xtest::WindowManager* manager) {
    testing::Write_Picture(Folder() + "a.jpg", 480, 360, Image_Type_JPEG, "Photo", "");
    ASSERT_NO_FATAL_FAILURE(Start_And_Pick(1));
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
    ASSERT_TRUE(Choose("Select_Menu", "Select_Menu_Item", 102));
    ASSERT_TRUE(eventually("the picture selected", [&] { return list().Selected_Count == 1; }));
    const platform::xtest::Real_Message_Boxes real_boxes;
    for (const Modal_Row& row : kModalRows) Open_Click_And_Answer(row, wm, manager);
    EXPECT_TRUE(fs::exists(Folder() + "a.jpg")) << "Escape deleted nothing";
  }
};

TEST_F(ModalWindowsOnX, EachStaysInFrontAndGivesTheKeyboardBackWithoutAWindowManager) {
  KORVO_REQUIRE_X();
  ASSERT_FALSE(platform::xtest::window_manager_running());
  Run_Table("no_wm", nullptr);
}

TEST_F(ModalWindowsOnX, EachStaysInFrontAndGivesTheKeyboardBackUnderAWindowManager) {
  KORVO_REQUIRE_X();
  platform::xtest::WindowManager manager;
  ASSERT_TRUE(manager.running()) << "openbox did not start";
  Run_Table("openbox", &manager);
}

}  // namespace
}  // namespace korvo
