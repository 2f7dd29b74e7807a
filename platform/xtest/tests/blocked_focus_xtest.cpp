// A window that the forms layer's message box blocks never keeps the keyboard, on a real X
// server without a window manager and under openbox: while the box waits for its answer,
// another program (a window manager acting late, on a click long past) gives the X keyboard
// focus to the blocked window with the server's own time, later than any time the program has
// heard. The box takes the keyboard back: the X server has the focus in it and Qt counts it
// active, so the key that answers it reaches it.
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/core/prompter.h"
#include "platform/forms/modal_owner.h"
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

TEST_F(BlockedFocusOnX, TheMessageBoxTakesTheKeyboardBackFromTheWindowItBlocks) {
  KORVO_REQUIRE_X();
  for (const bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "under openbox" : "without a window manager");
    std::unique_ptr<xtest::WindowManager> manager;
    if (managed) {
      manager = std::make_unique<xtest::WindowManager>();
      ASSERT_TRUE(manager->running()) << "openbox did not start";
    }
    QWidget window;
    window.setWindowTitle("Blocked window");
    window.setGeometry(40, 60, 400, 300);
    window.show();
    XDriver x;
    ASSERT_TRUE(x.bring_to_front(&window));
    ModalOwner::follow_input();
    const xtest::Real_Message_Boxes real_boxes;

    bool seen = false;
    bool took_back = false;
    When_Ready in_the_box(
        [] {
          QWidget* box = QApplication::activeModalWidget();
          return box != nullptr && XDriver::wait_placed(box, 0);
        },
        [&] {
          seen = true;
          const QPointer<QWidget> shown = QApplication::activeModalWidget();
          const unsigned long box = x_window_of(shown);
          EXPECT_TRUE(eventually("the box to have the keyboard as it opens",
                                 [&] { return input_focus() == box; }));
          focus_from_another_program(x_window_of(&window));
          took_back = eventually("the box to take the keyboard back", [&] {
            return input_focus() == box && QApplication::activeWindow() == shown;
          });
          EXPECT_TRUE(took_back) << "the X focus on " << input_focus() << ", the box " << box
                                 << ", the window it blocks " << x_window_of(&window);
          if (took_back) {
            // A person's answer: the box has the keyboard, so the key reaches it.
            x.key_and_go_on("Escape");
          } else {
            shown->close();
          }
        });
    const int answer = prompter().msg_box("Go on?", vbOKCancel | vbQuestion, "Blocked focus");
    EXPECT_TRUE(seen) << "the box was never seen open";
    if (took_back) EXPECT_EQ(answer, vbCancel) << "Escape answered the box";
  }
}

}  // namespace
}  // namespace platform
