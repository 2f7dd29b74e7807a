#include "platform/xtest/xdriver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include "platform/core/testing/build_tree.h"

extern char** environ;

namespace platform::xtest {

namespace {

using Clock = std::chrono::steady_clock;

bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

xcb_connection_t* qt_connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// A marker sent through the X server behind the input xdotool made: a property change on a
// window of our own, which the server reports to this connection only after every event it
// queued before. Seeing it come through Qt's event handling means Qt has read all that input.
// Sending it also sends every request the program still held, and the server carries them
// out before it.
class Sync_Marker : public QAbstractNativeEventFilter {
 public:
  // False when this is not an xcb application (then nothing can be synchronised).
  bool start() {
    if (connection_) return true;
    xcb_connection_t* c = qt_connection();
    if (!c) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    static constexpr char kName[] = "_KORVO_XTEST_SYNC";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (!atom) return false;
    atom_ = atom->atom;
    std::free(atom);
    window_ = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    // On the tests' own X server keys never repeat: a loaded machine can stall xdotool between
    // a key's press and release for longer than the repeat delay, which would type it twice.
    // (Never on a person's display, where the setting would outlive the tests.)
    if (const char* own = std::getenv("KORVO_X11_REQUIRED"); own && *own == '1') {
      const std::uint32_t repeat_off = XCB_AUTO_REPEAT_MODE_OFF;
      xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &repeat_off);
    }
    xcb_flush(c);
    connection_ = c;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A later application has a connection of its own; start again there.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                     [this] { connection_ = nullptr; });
    return true;
  }

  // Sends a marker; arrived() tells when it came back.
  std::uint32_t send() {
    const std::uint32_t serial = ++sent_;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom_, XCB_ATOM_CARDINAL, 32,
                        1, &serial);
    xcb_flush(connection_);
    return serial;
  }
  bool arrived(std::uint32_t serial) const { return seen_ >= serial; }

  // Sends a marker and handles Qt's events until it came back; false after timeout_ms.
  bool round_trip(int timeout_ms) {
    const std::uint32_t serial = send();
    return XDriver::wait_until([&] { return arrived(serial); }, timeout_ms);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != window_ || notify->atom != atom_) return false;
    // Markers come back in the order they were sent, so counting them is enough.
    ++seen_;
    return true;
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t atom_ = 0;
  std::uint32_t sent_ = 0;
  std::uint32_t seen_ = 0;
};

Sync_Marker& sync_marker() {
  static Sync_Marker* marker = new Sync_Marker;  // lives as long as the application's filters
  return *marker;
}

std::function<void(const std::string&)>& failure_reporter() {
  static std::function<void(const std::string&)> report = [](const std::string& what) {
    std::fprintf(stderr, "xdriver: %s\n", what.c_str());
  };
  return report;
}

// The build's own folder unless the environment names one: tests read some screenshots back,
// and a folder every run on the machine shared let one run read another's half-written file.
std::string shot_dir() {
  const char* dir = std::getenv("KORVO_SCREENSHOT_DIR");
  return dir && *dir ? dir : platform::test::build_path("xtest-shots");
}

std::string command_line(const std::vector<std::string>& args) {
  std::string text = "xdotool";
  for (const std::string& a : args) text += " " + a;
  return text;
}

// Starts xdotool with the arguments (no shell); -1 when it could not be started.
pid_t start_xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Whether a started xdotool has ended: nothing while it runs, then whether it succeeded.
std::optional<bool> ended(pid_t pid) {
  int status = 0;
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done == 0) return std::nullopt;
  return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends an xdotool that hangs.
void stop_xdotool(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Runs xdotool with the arguments and waits until it has ended, handling none of the
// program's events meanwhile, for at most the patience. Nothing when it could not be started
// or did not end in time (then it is stopped); else whether it succeeded.
std::optional<bool> xdotool_unheard(const std::vector<std::string>& args) {
  const pid_t pid = start_xdotool(args);
  if (pid < 0) return std::nullopt;
  const auto end = Clock::now() + std::chrono::milliseconds(kPatience_ms);
  std::optional<bool> ran;
  while (!(ran = ended(pid)).has_value()) {
    if (Clock::now() >= end) {
      stop_xdotool(pid);
      return std::nullopt;
    }
    QThread::msleep(2);
  }
  return ran;
}

// Handles events, and the events that handling them posts, until a pass finds nothing to do
// (or a hundred passes, against a timer that is always due).
void drain() {
  QCoreApplication::sendPostedEvents();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int pass = 0; dispatcher && pass < 100; ++pass) {
    if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
  }
  QCoreApplication::sendPostedEvents();
}

// Where this program was last told of a drag over one of its widgets, on the screen; nothing
// once the drag left or dropped.
class Drag_Over_Watch : public QObject {
 public:
  static Drag_Over_Watch& instance() {
    static Drag_Over_Watch* watch = [] {
      auto* w = new Drag_Over_Watch;
      QCoreApplication::instance()->installEventFilter(w);
      return w;
    }();
    return *watch;
  }
  std::optional<QPoint> last() const { return last_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
          last_ = widget->mapToGlobal(static_cast<QDropEvent*>(event)->position().toPoint());
        }
        break;
      case QEvent::DragLeave:
      case QEvent::Drop:
        if (qobject_cast<QWidget*>(watched)) last_.reset();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::optional<QPoint> last_;
};

// The steps of XDriver::drag_through, run from a timer so that they go on inside a drag's
// own event loop: each xdotool run is started, waited for, its stop's condition awaited and a
// marker sent through the server before the next.
class Drag_Steps {
 public:
  struct Step {
    std::vector<std::string> args;
    const XDriver::Stop* stop;  // the stop this step moves to; null for the press and release
  };
  Drag_Steps(std::vector<Step> steps, bool synced) : steps_(std::move(steps)), synced_(synced) {}

  // Moves the steps on as far as they can go now; never waits. A stop's `there` may let events
  // be handled (a screenshot does), which fires the timer that calls this again: that call
  // leaves the steps as they are until `there` has returned.
  void tick() {
    if (busy_) return;
    busy_ = true;
    while (phase_ != Phase::Done && advance()) {
    }
    busy_ = false;
  }
  bool done() const { return phase_ == Phase::Done; }
  const std::string& failure() const { return failure_; }

 private:
  enum class Phase { Start, Run, Take, Sync, Done };

  // One move forward; false while the current phase waits.
  bool advance() {
    if (phase_ == Phase::Done) return false;
    const bool late = Clock::now() - since_ > std::chrono::milliseconds(kPatience_ms);
    const Step& step = steps_[index_];
    switch (phase_) {
      case Phase::Start:
        pid_ = start_xdotool(step.args);
        if (pid_ < 0) return fail("xdotool could not be started");
        return enter(Phase::Run);
      case Phase::Run: {
        const std::optional<bool> ran = ended(pid_);
        if (!ran) {
          if (!late) return false;
          stop_xdotool(pid_);
          return fail(command_line(step.args) + " did not finish");
        }
        if (!*ran) return fail(command_line(step.args) + " failed");
        return enter(Phase::Take);
      }
      case Phase::Take:
        if (step.stop && step.stop->taken && !step.stop->taken()) {
          if (!late) return false;
          return fail("no sign of " + step.stop->waited_for);
        }
        if (step.stop && step.stop->there) step.stop->there();
        if (synced_) marker_ = sync_marker().send();
        return enter(Phase::Sync);
      case Phase::Sync:
        if (synced_ && !sync_marker().arrived(marker_)) {
          if (!late) return false;
          return fail("the X server did not answer the driver's marker");
        }
        if (++index_ == steps_.size()) return enter(Phase::Done);
        return enter(Phase::Start);
      case Phase::Done:
        return false;
    }
    return false;
  }
  bool enter(Phase phase) {
    phase_ = phase;
    since_ = Clock::now();
    return true;
  }
  // Notes the first failure and goes on with the release alone, so no button stays down.
  bool fail(const std::string& what) {
    if (failure_.empty()) failure_ = what + " (drag step " + std::to_string(index_ + 1) + ")";
    const std::size_t release = steps_.size() - 1;
    if (index_ >= release || index_ == 0) return enter(Phase::Done);
    index_ = release;
    return enter(Phase::Start);
  }

  std::vector<Step> steps_;
  bool synced_;
  std::size_t index_ = 0;
  Phase phase_ = Phase::Start;
  Clock::time_point since_ = Clock::now();
  pid_t pid_ = -1;
  std::uint32_t marker_ = 0;
  std::string failure_;
  bool busy_ = false;
};

}  // namespace

bool available() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  if (QGuiApplication::platformName() != "xcb") return false;
  return on_path("xdotool");
}

void XDriver::set_failure_reporter(std::function<void(const std::string&)> report) {
  failure_reporter() = std::move(report);
}

void XDriver::report_failure(const std::string& what) {
  if (failure_reporter()) failure_reporter()(what);
}

namespace {
// The xdotool run xdotool_and_go_on started and nothing has waited for yet; -1 when none.
struct Sent_Input {
  pid_t pid = -1;
  std::vector<std::string> args;
};
Sent_Input& sent_input() {
  static Sent_Input sent;
  return sent;
}
}  // namespace

bool XDriver::xdotool_and_go_on(const std::vector<std::string>& args) {
  settle_sent_input();
  // What the program asked of the server (a window shown, moved or raised) is carried out
  // before the input arrives.
  if (sync_marker().start() && !sync_marker().round_trip(kPatience_ms)) {
    report_failure("the X server did not answer before " + command_line(args));
    return false;
  }
  const pid_t pid = start_xdotool(args);
  if (pid < 0) {
    report_failure("xdotool could not be started");
    return false;
  }
  sent_input() = {pid, args};
  return true;
}

bool XDriver::settle_sent_input() {
  if (sent_input().pid < 0) return true;
  const Sent_Input sent = std::exchange(sent_input(), Sent_Input{});
  // Keep handling Qt's events while xdotool works: a --sync wait may need the window to answer.
  std::optional<bool> ran;
  if (!wait_until([&] { return (ran = ended(sent.pid)).has_value(); })) {
    stop_xdotool(sent.pid);
    report_failure(command_line(sent.args) + " did not finish");
    return false;
  }
  if (!*ran) report_failure(command_line(sent.args) + " failed");
  // xdotool closes its display with a sync, so the server has made every event it asked for;
  // the marker then shows Qt has read them, however slowly this machine runs.
  if (sync_marker().start() && !sync_marker().round_trip(kPatience_ms)) {
    report_failure("the X server did not answer after " + command_line(sent.args));
    return false;
  }
  // Let what the input started (posted events, repaints, zero-length timers) run too.
  drain();
  return *ran;
}

bool XDriver::xdotool(const std::vector<std::string>& args) {
  return xdotool_and_go_on(args) && settle_sent_input();
}

void XDriver::catch_up() {
  settle_sent_input();
  if (sync_marker().start() && !sync_marker().round_trip(kPatience_ms)) {
    report_failure("the X server did not answer the driver's marker");
  }
  drain();
}

bool XDriver::wait_until(const std::function<bool()>& pred, int timeout_ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!pred()) {
    if (Clock::now() >= end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

void XDriver::let_timers_run(int ms) {
  bool fired = false;
  QTimer probe;
  probe.setSingleShot(true);
  probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&probe, &QTimer::timeout, [&] { fired = true; });
  probe.start(ms);
  if (!wait_until([&] { return fired; }, ms + kPatience_ms)) {
    report_failure("a timer of " + std::to_string(ms) + " ms never fired");
  }
}

std::optional<QRect> XDriver::window_on_screen(unsigned long window_id) {
  xcb_connection_t* c = qt_connection();
  if (!c) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return std::nullopt;
  const auto window = static_cast<xcb_window_t>(window_id);
  // Errors come back here, not to Qt's handler: an unknown window is an answer, not a fault.
  xcb_generic_error_t* error = nullptr;
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error), &std::free);
  std::free(error);
  error = nullptr;
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error), &std::free);
  std::free(error);
  error = nullptr;
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, screen->root, 0, 0),
                                      &error),
      &std::free);
  std::free(error);
  if (!attributes || !geometry || !origin) return std::nullopt;
  if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool XDriver::wait_placed(const QWidget* widget, int timeout_ms) {
  const QWidget* window = widget->window();
  return wait_until(
      [&] {
        QWindow* handle = window->windowHandle();
        if (!window->isVisible() || !handle || !handle->isExposed()) return false;
        // The native window's own id: QWidget::winId() keeps naming the old X window after a
        // change of window flags made a new one.
        const std::optional<QRect> on_screen = window_on_screen(handle->winId());
        return on_screen && *on_screen == QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
      },
      timeout_ms);
}

QPoint XDriver::to_screen(const QWidget* widget, QPoint at) { return widget->mapToGlobal(at); }

QPoint XDriver::aim(const QWidget* widget, QPoint at) {
  if (!wait_placed(widget)) {
    report_failure("the window of " + widget->objectName().toStdString() + " (" +
                   widget->window()->windowTitle().toStdString() +
                   ") never stood shown at its place");
  }
  return to_screen(widget, at);
}

namespace {
XDriver::Input_Focus& managed_focus() {
  static XDriver::Input_Focus input_focus = nullptr;
  return input_focus;
}
}  // namespace

void XDriver::set_managed_focus(Input_Focus input_focus) { managed_focus() = input_focus; }

bool XDriver::bring_to_front(QWidget* widget, int timeout_ms) {
  QWidget* window = widget->window();
  // A window shown (or made anew, as a change of its flags does) just now may not even exist
  // on the server yet while Qt still reports the old one exposed: send what Qt queued and
  // handle what the server answered before trusting the exposure or naming the window.
  if (sync_marker().start() && !sync_marker().round_trip(timeout_ms)) return false;
  if (!wait_placed(window, timeout_ms)) return false;
  window->raise();
  window->activateWindow();
  const std::string id = std::to_string(window->windowHandle()->winId());
  xdotool({"windowraise", id});
  xdotool({"windowfocus", "--sync", id});
  // A window manager may take that raise and focus for focus stealing and hand the keyboard
  // back to the window it had; what a pager asks of it, it does: the window in front, active.
  const Input_Focus input_focus = managed_focus();
  const bool managed = input_focus != nullptr;
  if (managed) xdotool({"windowactivate", "--sync", id});
  // Without a window manager the pointer decides nothing; the focus is set explicitly above.
  // The program may still be giving the keyboard back to a window it was following (as a box
  // or window closed) when the request comes, and take it back once: the window is asked for
  // again, each second, until it is active or the patience runs out.
  auto asked = Clock::now();
  return wait_until(
      [&] {
        if (QGuiApplication::focusWindow() == window->windowHandle() &&
            (!managed || input_focus() == window->windowHandle()->winId())) {
          return true;
        }
        if (Clock::now() - asked >= std::chrono::seconds(1)) {
          window->activateWindow();
          xdotool({managed ? "windowactivate" : "windowfocus", id});
          asked = Clock::now();
        }
        return false;
      },
      timeout_ms);
}

bool XDriver::activate_as_pager(const QWidget* widget) {
  if (managed_focus() == nullptr) return false;
  xcb_connection_t* c = qt_connection();
  if (c == nullptr) return false;
  // What the program asked of the server so far reaches it before the pager's request.
  xcb_flush(c);
  return xdotool_unheard({"windowactivate", "--sync", std::to_string(widget->window()->winId())})
      .value_or(false);
}

void XDriver::move(const QWidget* widget, QPoint at) { move_on_screen(aim(widget, at)); }

void XDriver::press(int button) { xdotool({"mousedown", std::to_string(button)}); }
void XDriver::release(int button) { xdotool({"mouseup", std::to_string(button)}); }

void XDriver::click(const QWidget* widget, QPoint at, int button) {
  move(widget, at);
  // Press and release from one xdotool run: a slow machine would otherwise hold the button
  // down for as long as starting a second xdotool takes, long enough for a scroll bar arrow or
  // a spin button to start repeating.
  xdotool({"click", std::to_string(button)});
}

void XDriver::double_click(const QWidget* widget, QPoint at, int button) {
  move(widget, at);
  xdotool({"click", "--repeat", "2", "--delay", "60", std::to_string(button)});
}

void XDriver::drag(const QWidget* widget, QPoint from, QPoint to, int button, int steps) {
  move(widget, from);
  press(button);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    const QPoint p = from + (to - from) * i / steps;
    move(widget, p);
  }
  release(button);
}

void XDriver::resize_window(const QWidget* widget, int width, int height) {
  const QWidget* window = widget->window();
  catch_up();
  xdotool({"windowsize", std::to_string(window->windowHandle()->winId()), std::to_string(width),
           std::to_string(height)});
  // The server has sized the window; Qt has its configure event once the marker returns.
  catch_up();
}

// xdotool's --sync waits for the pointer to arrive, and when it is there already waits many
// seconds for a move that never comes; a move to where the pointer is goes without it.
std::vector<std::string> XDriver::move_args(QPoint from, QPoint to) {
  std::vector<std::string> args{"mousemove"};
  if (from != to) args.push_back("--sync");
  args.insert(args.end(), {std::to_string(to.x()), std::to_string(to.y())});
  return args;
}

bool XDriver::drag_through(const std::vector<Stop>& stops, int button) {
  if (stops.empty()) return true;
  settle_sent_input();
  const bool synced = sync_marker().start();
  // Whatever the program asked of the server before is carried out before the drag begins.
  if (synced && !sync_marker().round_trip(kPatience_ms)) {
    report_failure("the X server did not answer before a drag");
    return false;
  }
  std::vector<Drag_Steps::Step> steps;
  QPoint at = QCursor::pos();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    steps.push_back({move_args(at, stops[i].screen), &stops[i]});
    at = stops[i].screen;
    if (i == 0) steps.push_back({{"mousedown", std::to_string(button)}, nullptr});
  }
  steps.push_back({{"mouseup", std::to_string(button)}, nullptr});
  Drag_Steps drag(std::move(steps), synced);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&drag] { drag.tick(); });
  timer.start(2);
  drag.tick();
  // Every step has a deadline of its own; this one only guards against a stuck timer.
  const int steps_count = static_cast<int>(stops.size()) + 2;
  if (!wait_until([&] { return drag.done(); }, 3 * steps_count * kPatience_ms)) {
    report_failure("a drag's steps never finished");
    return false;
  }
  timer.stop();
  drain();
  if (!drag.failure().empty()) report_failure(drag.failure());
  return drag.failure().empty();
}

XDriver::Stop XDriver::told_here(QPoint screen) {
  Drag_Over_Watch::instance();  // watching from now on
  return Stop(screen,
              "this program told of the drag at (" + std::to_string(screen.x()) + ", " +
                  std::to_string(screen.y()) + ")",
              [screen] { return Drag_Over_Watch::instance().last() == screen; });
}

void XDriver::move_on_screen(QPoint global) { xdotool(move_args(QCursor::pos(), global)); }

void XDriver::key_down(std::string_view keysym) { xdotool({"keydown", std::string(keysym)}); }
void XDriver::key_up(std::string_view keysym) { xdotool({"keyup", std::string(keysym)}); }

void XDriver::key(std::string_view keysyms) {
  xdotool({"key", "--delay", "20", std::string(keysyms)});
}

void XDriver::key_and_go_on(std::string_view keysyms) {
  xdotool_and_go_on({"key", "--delay", "20", std::string(keysyms)});
}

void XDriver::click_and_go_on(const QWidget* widget, QPoint at, int button) {
  move(widget, at);
  xdotool_and_go_on({"click", std::to_string(button)});
}

void XDriver::click_unheard(const QWidget* widget, QPoint at, int button) {
  move(widget, at);
  // What the program asked of the server (a window shown, moved or raised) is carried out
  // before the click arrives.
  if (sync_marker().start() && !sync_marker().round_trip(kPatience_ms)) {
    report_failure("the X server did not answer before a click");
    return;
  }
  // xdotool closes its display with a sync: the server has made both events when it ends.
  const std::optional<bool> ran = xdotool_unheard({"click", std::to_string(button)});
  if (!ran) report_failure("xdotool click " + std::to_string(button) + " did not run");
  if (ran && !*ran) report_failure("xdotool click " + std::to_string(button) + " failed");
}

void XDriver::type(std::string_view text) {
  xdotool({"type", "--delay", "20", std::string(text)});
}

QMenu* XDriver::shown_popup_menu() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->isVisible() || !wait_placed(menu, 0)) return nullptr;
  return menu;
}

QMenu* XDriver::open_menu(QMenuBar* bar, QAction* title) {
  click(bar, bar->actionGeometry(title).center());
  QMenu* drop = title->menu();
  if (!drop || !wait_until([&] { return drop->isVisible() && wait_placed(drop, 0); })) {
    return nullptr;
  }
  return drop;
}

void XDriver::choose(QMenu* menu, QAction* item) {
  click(menu, menu->actionGeometry(item).center());
}

std::string XDriver::screenshot(const std::string& name, const QWidget* widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return "";
  catch_up();
  QPixmap shot;
  if (widget) {
    const QWidget* window = widget->window();
    const QRect frame = window->frameGeometry();
    shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  } else {
    shot = screen->grabWindow(0);
  }
  if (shot.isNull()) return "";
  std::error_code ec;
  std::filesystem::create_directories(shot_dir(), ec);
  const std::string path = shot_dir() + "/" + name + ".png";
  // Written under a name of this process's own and renamed into place in one step, so that no
  // reader, in this run or another given the same folder, ever opens a half-written file.
  const std::string part = path + "." + std::to_string(getpid()) + ".part";
  if (!shot.save(QString::fromStdString(part), "PNG")) {
    std::filesystem::remove(part, ec);
    return "";
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return "";
  }
  return path;
}

When_Ready::When_Ready(std::function<bool()> ready, std::function<void()> step)
    : ready_(std::move(ready)), step_(std::move(step)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (done_ || !ready_()) return;
    done_ = true;
    timer_.stop();
    step_();
  });
  timer_.start(20);
}

}  // namespace platform::xtest
