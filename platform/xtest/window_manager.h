// A window manager on the tests' X server, for real-X tests of what one does with the program's
// windows (which window stands above which, where the keyboard goes after a click): openbox,
// the window manager of a plain Debian desktop, started by the test that needs it and stopped
// when that test is done, never left running as a service. And what the X server says about
// the windows' order and the keyboard focus, with a window manager or without one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/xtest/xdriver.h"

class QWidget;

namespace platform::xtest {

class WindowManager {
 public:
  // Starts openbox on the test's display (its configuration the system's, its session manager
  // off) and waits until it manages the screen, the windows already shown included, and has
  // ended its start: it answers requests, a window shown next included. running() is false
  // when it could not be started, or did not get there within timeout_ms.
  explicit WindowManager(int timeout_ms = kPatience_ms);
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  // Stops it and waits until it has ended and handed every window back to the root window.
  ~WindowManager();

  bool running() const { return managing_; }
  // Waits until the window manager has handled every event the X server had for it before now
  // (a click it acts on, a window shown): it answers a request for the frame of a window of
  // the tests, which it reads after them. False when it did not answer within timeout_ms.
  bool sync(int timeout_ms = kPatience_ms);

 private:
  // How long an unanswered request waits before it is asked again while openbox starts.
  static constexpr int kAskAgain_ms = 200;
  // Asks openbox for the frame of a window of the tests; answered() once it has set it.
  void ask_frame_extents();
  bool answered() const;

  pid_t pid_ = -1;
  bool managing_ = false;
  unsigned long probe_ = 0;  // the window whose frame is asked for
};

// Whether a window manager manages the screen now (it names itself on the root window).
bool window_manager_running();

// The X window that has the keyboard focus: a window's id, the root window's id when the focus
// fell back to the root window, 0 when no window has it.
unsigned long input_focus();
// The root window of the screen.
unsigned long root_window();
// The X window of a widget's top-level window (0 before it has one).
unsigned long x_window_of(const QWidget* widget);

// The window a top-level window is transient for, as its WM_TRANSIENT_FOR property on the X
// server names it: 0 when it has none (or the window is gone).
unsigned long transient_for(unsigned long window);

// Whether the top-level window of `upper` stands above that of `lower` in the X server's
// stacking order: compared by the children of the root window that hold them, the window
// manager's frames where one runs. Nothing when either window is not on the server.
std::optional<bool> stands_above(const QWidget* upper, const QWidget* lower);

}  // namespace platform::xtest
