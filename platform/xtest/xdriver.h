// Real input for tests of windows on a real X server: pointer and key events that go through
// the X server (the XTEST extension, driven by the xdotool program), so a window meets them the
// way it meets a user, with its own hit testing, capture, focus and timers. Tests built with
// korvo_add_x11_tests run in a virtual X server of their own with QT_QPA_PLATFORM=xcb; on any other platform
// available() is false and the tests skip (KORVO_REQUIRE_X in xdriver_gtest.h).
//
// Positions are widget-relative pixels, turned into screen positions through the widget's
// mapping. For a container (a form, picture box or user control) pass its surface() (from
// platform/forms/surface.h), whose pixels are the client pixels its events report; its widget()
// includes the border. Before an action aims at a widget it waits until the X server reports
// the widget's window at the place and size Qt has for it, so the pointer goes where the widget
// really stands. Every action then waits for the X server to carry it out and for Qt to have
// read and handled every event it made (a marker sent through the server behind them), however
// slowly the machine runs, so a test can check state straight after it; only the "go on"
// actions, and click_unheard, return before the program has handled their input, for input
// that a modal window's own loop is to handle as it handles a person's.
//
// Nothing here decides by time: every wait is for a condition, with a deadline of kPatience_ms
// unless the caller gives one. What the driver cannot do (a window that never stood at its
// place, an xdotool run that failed, a server that stopped answering) goes to the failure
// reporter, which xdriver_gtest.h makes a test failure. On the tests' own server
// (KORVO_X11_REQUIRED=1) keys do not auto-repeat, so a stalled xdotool types no extra key.
// Screenshots go to $KORVO_SCREENSHOT_DIR, by default xtest-shots/ in the build folder (each
// build's runs their own), for a person to look at; a test that reads one back gets a whole
// file, never one being written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QTimer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform::xtest {

// How long anything real-X waits by default: long for a machine busy with other work, well
// short of ctest's limit for a whole test executable.
inline constexpr int kPatience_ms = 30000;

// True when a real X server can be driven: the Qt platform is xcb, DISPLAY is set and xdotool
// is on the PATH.
bool available();

class XDriver {
 public:
  // Shows nothing itself; waits until the window of `widget` is mapped, exposed and placed
  // (wait_placed), raises it and gives it the keyboard focus, asking again each second until
  // it has it. False after timeout_ms.
  bool bring_to_front(QWidget* widget, int timeout_ms = kPatience_ms);
  // Under the tests' window manager: asks it to activate the window of `widget` as a pager
  // does, on the person's behalf, and waits until it has, handling none of the program's events
  // meanwhile: what the program asked of the server before comes first, and the program hears
  // of both at once. False without a window manager (a pager asks one), or when xdotool
  // failed or did not finish within the patience.
  static bool activate_as_pager(const QWidget* widget);
  // Waits until the window of `widget` is visible and exposed and the X server reports it at
  // the screen place and size Qt has for it: a window, dialog or popup shown or moved just now
  // may not stand there yet. False after timeout_ms.
  static bool wait_placed(const QWidget* widget, int timeout_ms = kPatience_ms);
  // Where the X server has a window of any program (its id, as the program reports it): its
  // inside on the screen; nothing when the server knows no such window.
  static std::optional<QRect> window_on_screen(unsigned long window_id);

  // The screen position of a point given relative to a widget (through Qt's mapping; the
  // actions below first make sure that mapping matches the server's).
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
  // Sizes the top-level window of `widget` to width x height pixels through the X server, the
  // request a window manager makes while the person drags the window's corner (the tests'
  // server runs no window manager, so there is no frame to drag), and waits until the window
  // has handled the new size and anything it did about it. A window that keeps a minimum size
  // may answer with a size of its own.
  void resize_window(const QWidget* widget, int width, int height);

  // A screen point a data drag goes through, and what shows that the program under it has
  // taken the pointer there. Needed where another program is the drag's source or target: the
  // X drag protocol lets a source skip a move that comes while it still waits for the
  // target's answer to the last one, and a release before the answer came drops nothing.
  // A stop may also carry what a test does there while the button is still held (look at the
  // drop place the program shows, take a screenshot): it runs once, as soon as `taken` holds,
  // and the drag goes on when it has returned.
  struct Stop {
    Stop(QPoint at) : screen(at) {}  // NOLINT: a plain point is a stop that waits for nothing
    Stop(QPoint at, std::string what, std::function<bool()> taken_when,
         std::function<void()> then_there = {})
        : screen(at),
          taken(std::move(taken_when)),
          waited_for(std::move(what)),
          there(std::move(then_there)) {}
    QPoint screen;
    std::function<bool()> taken;  // empty: the next step follows once this program handled it
    std::string waited_for;       // for the failure report
    std::function<void()> there;  // empty: nothing to do at the stop
  };
  // Presses at the first stop, moves through the others and releases at the last. Each step
  // goes out when the one before has been carried out, this program has handled what it made,
  // that stop's `taken` holds and its `there` has run. The steps run from a timer, so they go
  // on inside the event loop that a data drag started here runs from the move that starts it
  // until the release.
  // True when every stop was taken; otherwise reports the stop it waited for in vain,
  // releases the button and returns false. Returns when the release has been handled.
  bool drag_through(const std::vector<Stop>& stops, int button = 1);
  // A stop in one of this program's windows, taken once this program has been told of the
  // drag at that very point: for drags from another program.
  static Stop told_here(QPoint screen);
  // Moves the pointer to a screen position (for windows of other programs).
  void move_on_screen(QPoint global);
  // Held modifier keys ("ctrl", "shift", "alt") around the next pointer actions.
  void key_down(std::string_view keysym);
  void key_up(std::string_view keysym);

  // Presses and releases keys by X keysym names, as xdotool spells them: "Tab", "Return",
  // "ctrl+c", "Page_Down".
  void key(std::string_view keysyms);

  // As a person's input: sent once what the program asked of the server is carried out, and
  // then the call returns at once, without handling an event, so that the loop running the
  // caller (a modal window's own) handles the input with nothing of the driver's in between.
  // key() and click() wait there until the program has handled the input, and meanwhile
  // handle later events too: a modal window closed by the input would then hand the keyboard
  // back only after them, with the X server's time of the driver's last marker, not of the
  // input. The next action of the driver, or catch_up(), first waits for this input to have
  // gone out and been handled; what it made is for the test to wait for.
  void key_and_go_on(std::string_view keysyms);
  // Moves the pointer there (waiting as move() does), then sends the click as key_and_go_on
  // sends a key.
  void click_and_go_on(const QWidget* widget, QPoint at, int button = 1);
  // The same as a program that is busy as the person clicks hears the click: sent as
  // click_and_go_on sends it, then waited for until the X server has made its press and its
  // release, handling none of the program's events meanwhile, and the call returns. The
  // program's loop then reads both at once, and what it asks of the server as it handles the
  // press (the activation Qt asks for a window clicked while another one has the keyboard)
  // comes after the release.
  void click_unheard(const QWidget* widget, QPoint at, int button = 1);
  // Types text through the keyboard, character by character.
  void type(std::string_view text);

  // Lets the X server carry out every request the program has made and Qt handle every event
  // and posted event queued up to now, and what handling them posts in turn (repaints,
  // zero-length timers): a condition, not a time, so it holds however slowly the machine runs.
  // Timers with a time of their own are not waited for; wait for what they do.
  static void catch_up();
  // The X window that has the keyboard, as a window manager the tests run tells it
  // (window_manager.h sets it while its openbox manages the screen, and clears it after):
  // bring_to_front then also asks that manager as a pager does and waits for the keyboard.
  // Null while none runs: the driver sets the focus itself.
  using Input_Focus = unsigned long (*)();
  static void set_managed_focus(Input_Focus input_focus);
  // Lets Qt handle events until pred() holds; false after timeout_ms.
  static bool wait_until(const std::function<bool()>& pred, int timeout_ms = kPatience_ms);
  // Lets Qt handle events until a timer of `ms` milliseconds started now has fired. Every timer
  // of the program due before it has fired by then too, however late a busy machine runs them,
  // so a test can then check that something did not happen within that time.
  static void let_timers_run(int ms);

  // The popup menu open now, once it stands at its place; null while none does.
  static QMenu* shown_popup_menu();
  // Opens a menu of a menu bar with a real click on its title; its drop-down once that stands
  // at its place, null when it never did.
  QMenu* open_menu(QMenuBar* bar, QAction* title);
  // Clicks an item of a shown menu.
  void choose(QMenu* menu, QAction* item);

  // Saves the screen area of the widget's window (or the whole screen for nullptr) as
  // <name>.png in the screenshot folder, after catch_up(), and returns the path; "" when the
  // grab failed.
  static std::string screenshot(const std::string& name, const QWidget* widget = nullptr);

  // Where the driver reports what it could not do; by default the standard error.
  static void set_failure_reporter(std::function<void(const std::string&)> report);

 private:
  static void report_failure(const std::string& what);
  // Runs xdotool with these arguments (no shell), handling Qt's events meanwhile, then waits
  // for the program to have handled what it made; false when it failed.
  static bool xdotool(const std::vector<std::string>& args);
  // Starts xdotool once the server has carried out the program's requests, and returns;
  // false when it could not.
  static bool xdotool_and_go_on(const std::vector<std::string>& args);
  // Waits for the input xdotool_and_go_on sent to have gone out and been handled, handling
  // Qt's events meanwhile; false when it failed. True at once when none was sent.
  static bool settle_sent_input();
  // xdotool's arguments for a pointer move between two screen points.
  static std::vector<std::string> move_args(QPoint from, QPoint to);
  // Waits for the widget's window to stand at its place and gives the screen position of
  // `at` in it; reports a failure when it never did.
  static QPoint aim(const QWidget* widget, QPoint at);
};

// Runs `step` once, as soon as `ready` holds, from whatever event loop runs then: a popup
// menu's, a modal dialog's or a data drag's own loop, which a test cannot otherwise step into.
// Looks every 20 ms while it lives.
class When_Ready {
 public:
  When_Ready(std::function<bool()> ready, std::function<void()> step);
  When_Ready(const When_Ready&) = delete;
  When_Ready& operator=(const When_Ready&) = delete;
  bool done() const { return done_; }

 private:
  std::function<bool()> ready_;
  std::function<void()> step_;
  QTimer timer_;
  bool done_ = false;
};

}  // namespace platform::xtest
