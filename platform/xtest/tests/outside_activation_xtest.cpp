// What other programs do to this program's windows, as a real X server reports it: a request
// that the window manager activate a window counts when a pager sent it (or a tool of the kind
// older than the request's source field), never when it says it comes from an application, as
// this program's own requests do; a keyboard grab, as a window manager's key binding makes,
// counts as it begins. No window manager runs: the requests reach the program all the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/forms/outside_activation.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

using xtest::XDriver;

// A second connection to the X server: another program.
class Other_Program {
 public:
  Other_Program() : c_(xcb_connect(nullptr, nullptr)) {}
  ~Other_Program() { xcb_disconnect(c_); }
  Other_Program(const Other_Program&) = delete;
  Other_Program& operator=(const Other_Program&) = delete;

  bool connected() const { return xcb_connection_has_error(c_) == 0; }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  // Sends the window manager the request `name` for `window`, as EWMH sends it: to the root
  // window, for those that hear its substructure.
  void request(const char* name, std::uint32_t source, xcb_window_t window) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom->atom;
    message.data.data32[0] = source;
    std::free(atom);
    xcb_send_event(c_, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    settle();
  }
  bool grab_keyboard() {
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c_,
        xcb_grab_keyboard(c_, 1, root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool grabbed = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    settle();
    return grabbed;
  }
  void ungrab_keyboard() {
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    settle();
  }

 private:
  // The server has carried out everything sent so far; this program then reads the events it
  // queued before its driver's marker.
  void settle() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    XDriver::catch_up();
  }

  xcb_connection_t* c_;
};

class OutsideActivationOnX : public test::FormsTest {};

TEST_F(OutsideActivationOnX, CountsAPagersRequestAndAKeyboardGrabButNeverAnApplicationsRequest) {
  KORVO_REQUIRE_X();
  QWidget window;
  window.setWindowTitle("Outside activation probe");
  window.setGeometry(40, 40, 200, 120);
  window.show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(&window));
  watch_outside_activation();
  Other_Program other;
  ASSERT_TRUE(other.connected());
  const auto id = static_cast<xcb_window_t>(window.winId());

  struct Case {
    const char* what;
    const char* request;
    std::uint32_t source;
    bool counted;
  };
  for (const Case& c : {
           Case{"an application's activation request", "_NET_ACTIVE_WINDOW", 1, false},
           Case{"a pager's activation request", "_NET_ACTIVE_WINDOW", 2, true},
           Case{"an activation request of the kind without a source", "_NET_ACTIVE_WINDOW", 0,
                true},
           Case{"a request of another kind from a pager", "_NET_CLOSE_WINDOW", 2, false},
       }) {
    SCOPED_TRACE(c.what);
    const unsigned before = outside_activations();
    other.request(c.request, c.source, id);
    EXPECT_EQ(outside_activations() - before, c.counted ? 1u : 0u);
  }

  // The keyboard taken from the window, then given back: the grab counts once.
  ASSERT_TRUE(x.bring_to_front(&window));
  const unsigned before = outside_activations();
  ASSERT_TRUE(other.grab_keyboard());
  EXPECT_EQ(outside_activations() - before, 1u);
  other.ungrab_keyboard();
  EXPECT_EQ(outside_activations() - before, 1u);

  // Watching again changes nothing: one watch per application.
  watch_outside_activation();
  const unsigned again = outside_activations();
  other.request("_NET_ACTIVE_WINDOW", 2, id);
  EXPECT_EQ(outside_activations() - again, 1u);
}

}  // namespace
}  // namespace platform
