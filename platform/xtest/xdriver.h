// Real input for tests of windows on a real X server: pointer and key events that go through
// the X server (the XTEST extension, driven by the xdotool program), so a window meets them the
// way it meets a user, with its own hit testing, capture, focus and timers. Tests built with
// korvo_add_x11_tests run under xvfb-run with QT_QPA_PLATFORM=xcb; on any other platform
// available() is false and the tests skip (KORVO_REQUIRE_X in xdriver_gtest.h).
//
// Positions are widget-relative pixels, turned into screen positions through the widget's
// mapping. For a container (a form, picture box or user control) pass its surface() (from
// platform/forms/surface.h), whose pixels are the client pixels its events report; its widget()
// includes the border. Every action waits for the X server to carry it out and for Qt to have
// read and handled every event it made (a marker sent through the server behind them), however
// slowly the machine runs, so a test can check state straight after it. On the tests' own
// server (KORVO_X11_REQUIRED=1) keys do not auto-repeat, so a stalled xdotool types no extra key. Screenshots go to $KORVO_SCREENSHOT_DIR
// (default /tmp/korvo-shots) for a person to look at; tests never compare them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QPoint>

class QWidget;

namespace platform::xtest {

// True when a real X server can be driven: the Qt platform is xcb, DISPLAY is set and xdotool
// is on the PATH.
bool available();

class XDriver {
 public:
  // Shows nothing itself; waits until the window of `widget` is mapped and exposed, raises it and
  // gives it the keyboard focus. Fails (returns false) after timeout_ms.
  bool bring_to_front(QWidget* widget, int timeout_ms = 20000);

  // The screen position of a point given relative to a widget.
  static QPoint to_screen(const QWidget* widget, QPoint at);

  void move(const QWidget* widget, QPoint at);
  void press(int button = 1);
  void release(int button = 1);
  // Press and release go out together, so the button is never held long enough to repeat.
  void click(const QWidget* widget, QPoint at, int button = 1);
  void double_click(const QWidget* widget, QPoint at, int button = 1);
  // Presses at `from`, moves in `steps` even steps to `to`, letting the window handle each
  // move, and releases there.
  void drag(const QWidget* widget, QPoint from, QPoint to, int button = 1, int steps = 8);
  // Presses at the first screen point, moves through the others step_ms apart and releases at
  // the last, in one run of xdotool that goes on by itself while the program handles events.
  // A data drag runs an event loop of its own from the move that starts it until the release,
  // so drag() would wait inside that loop for a move it has not sent yet; this one does not.
  // Returns when the release has been handled.
  void drag_through(const std::vector<QPoint>& screen_points, int button = 1, int step_ms = 40);
  // Moves the pointer to a screen position (for windows of other programs).
  void move_on_screen(QPoint global);
  // Held modifier keys ("ctrl", "shift", "alt") around the next pointer actions.
  void key_down(std::string_view keysym);
  void key_up(std::string_view keysym);

  // Presses and releases keys by X keysym names, as xdotool spells them: "Tab", "Return",
  // "ctrl+c", "Page_Down".
  void key(std::string_view keysyms);
  // Types text through the keyboard, character by character.
  void type(std::string_view text);

  // Lets Qt handle events for ms milliseconds of real time.
  static void settle(int ms = 60);
  // Lets Qt handle events until pred() holds; false after timeout_ms.
  static bool wait_until(const std::function<bool()>& pred, int timeout_ms = 15000);

  // Saves the screen area of the widget's window (or the whole screen for nullptr) as
  // <name>.png in the screenshot folder and returns the path; "" when the grab failed.
  static std::string screenshot(const std::string& name, const QWidget* widget = nullptr);

 private:
  // Runs xdotool with these arguments (no shell) and waits for it; false when it failed.
  static bool xdotool(const std::vector<std::string>& args);
  // xdotool's arguments for a pointer move between two screen points.
  static std::vector<std::string> move_args(QPoint from, QPoint to);
};

}  // namespace platform::xtest
