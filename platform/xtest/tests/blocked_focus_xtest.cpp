// A window that a modal window blocks never keeps the keyboard, on a real X server without a
// window manager and under openbox: while the forms layer's message box or a form shown modally
// waits, another program (a window manager acting late, on a click long past) gives the X
// keyboard focus to the blocked window with the server's own time, later than any time the
// program has heard. The modal window takes the keyboard back: the X server has the focus in
// it and Qt counts it active, so the key that answers it reaches it.
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/core/prompter.h"
#include "platform/forms/form.h"
#include "platform/forms/prompts.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/message_box_answer.h"
#include "platform/xtest/window_manager.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

using xtest::eventually;
using xtest::input_focus;
using xtest::When_Ready;
using xtest::x_window_of;
using xtest::XDriver;

// Gives `window` the X keyboard focus from a connection of its own, as another program does,
// with the server's time at that moment, and waits until this program has read what followed.
void focus_from_another_program(unsigned long window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window),
                      XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  XDriver::catch_up();
}

class BlockedFocusOnX : public test::FormsTest {};

// The modal window over the blocked window: the forms layer's message box (a modal window to
// Qt, which blocks every other window) or a form shown modally (which disables the other forms'
// windows).
struct Modal_Case {
  const char* what;
  bool form;
};

TEST_F(BlockedFocusOnX, TheModalWindowTakesTheKeyboardBackFromTheWindowItBlocks) {
  KORVO_REQUIRE_X();
  for (const bool managed : {false, true}) {
    for (const Modal_Case& c : {Modal_Case{"a message box", false}, Modal_Case{"a modal form", true}}) {
      SCOPED_TRACE(std::string(c.what) + (managed ? ", under openbox" : ", without a window manager"));
      std::unique_ptr<xtest::WindowManager> manager;
      if (managed) {
        manager = std::make_unique<xtest::WindowManager>();
        ASSERT_TRUE(manager->running()) << "openbox did not start";
      }
      Form main("Blocked window");
      main.Show();
      QWidget* window = main.window_widget();
      XDriver x;
      ASSERT_TRUE(x.bring_to_front(window));
      const xtest::Real_Message_Boxes real_boxes;
      Form dialog("Modal form");

      bool seen = false;
      bool took_back = false;
      When_Ready in_the_modal(
          [&] {
            QWidget* modal = c.form ? (dialog.Visible() ? dialog.window_widget() : nullptr)
                                    : QApplication::activeModalWidget();
            return modal != nullptr && XDriver::wait_placed(modal, 0);
          },
          [&] {
            seen = true;
            const QPointer<QWidget> shown =
                c.form ? dialog.window_widget() : QApplication::activeModalWidget();
            const unsigned long modal = x_window_of(shown);
            EXPECT_TRUE(eventually("the modal window to have the keyboard as it opens",
                                   [&] { return input_focus() == modal; }));
            focus_from_another_program(x_window_of(window));
            took_back = eventually("the modal window to take the keyboard back", [&] {
              return input_focus() == modal && QApplication::activeWindow() == shown;
            });
            EXPECT_TRUE(took_back) << "the X focus on " << input_focus() << ", the modal window "
                                   << modal << ", the window it blocks " << x_window_of(window);
            if (c.form) {
              dialog.Hide();
            } else if (took_back) {
              // A person's answer: the box has the keyboard, so the key reaches it.
              x.key_and_go_on("Escape");
            } else {
              shown->close();
            }
          });
      if (c.form) {
        dialog.Show(vbModal);
        dialog.Unload();
      } else {
        const int answer = prompter().msg_box("Go on?", vbOKCancel | vbQuestion, "Blocked focus");
        if (took_back) {
          EXPECT_EQ(answer, vbCancel) << "Escape answered the box";
        }
      }
      EXPECT_TRUE(seen) << "the modal window was never seen open";
      main.Unload();
    }
  }
}

}  // namespace
}  // namespace platform
