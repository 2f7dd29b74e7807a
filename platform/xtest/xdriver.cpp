#include "platform/xtest/xdriver.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

extern char** environ;

namespace platform::xtest {

namespace {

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

// A marker sent through the X server behind the input xdotool made: a property change on a
// window of our own, which the server reports to this connection only after every event it
// queued before. Seeing it come through Qt's event handling means Qt has read all that input.
class Sync_Marker : public QAbstractNativeEventFilter {
 public:
  // False when this is not an xcb application (then actions fall back to a short settle).
  bool start() {
    if (connection_) return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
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

  // Sends a marker and handles Qt's events until it came back; false after timeout_ms.
  bool round_trip(int timeout_ms) {
    const std::uint32_t serial = ++sent_;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom_, XCB_ATOM_CARDINAL, 32,
                        1, &serial);
    xcb_flush(connection_);
    return XDriver::wait_until([&] { return seen_ >= serial; }, timeout_ms);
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

std::string shot_dir() {
  const char* dir = std::getenv("KORVO_SCREENSHOT_DIR");
  return dir && *dir ? dir : "/tmp/korvo-shots";
}

}  // namespace

bool available() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  if (QGuiApplication::platformName() != "xcb") return false;
  return on_path("xdotool");
}

bool XDriver::xdotool(const std::vector<std::string>& args) {
  const bool synced = sync_marker().start();
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // Keep handling Qt's events while xdotool works: a --sync wait may need the window to answer.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // xdotool closes its display with a sync, so the server has made every event it asked for;
  // the marker then shows Qt has read them, however slowly this machine runs.
  if (synced && !sync_marker().round_trip(20000)) return false;
  // Let what the input started (posted events, repaints, zero-length timers) run too.
  settle(30);
  return ran;
}

void XDriver::settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
}

bool XDriver::wait_until(const std::function<bool()>& pred, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

QPoint XDriver::to_screen(const QWidget* widget, QPoint at) { return widget->mapToGlobal(at); }

bool XDriver::bring_to_front(QWidget* widget, int timeout_ms) {
  QWidget* window = widget->window();
  // A window shown (or made anew, as a change of its flags does) just now may not even exist
  // on the server yet while Qt still reports the old one exposed: send what Qt queued and
  // handle what the server answered before trusting the exposure or naming the window.
  if (sync_marker().start() && !sync_marker().round_trip(timeout_ms)) return false;
  if (!wait_until([&] { return window->isVisible() && window->windowHandle() &&
                               window->windowHandle()->isExposed(); },
                  timeout_ms))
    return false;
  window->raise();
  window->activateWindow();
  // The native window's own id: QWidget::winId() keeps naming the old X window after a change
  // of window flags made a new one.
  const std::string id = std::to_string(window->windowHandle()->winId());
  xdotool({"windowraise", id});
  xdotool({"windowfocus", "--sync", id});
  // Without a window manager the pointer decides nothing; the focus is set explicitly above.
  return wait_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); },
                    timeout_ms);
}

void XDriver::move(const QWidget* widget, QPoint at) { move_on_screen(to_screen(widget, at)); }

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

// xdotool's --sync waits for the pointer to arrive, and when it is there already waits many
// seconds for a move that never comes; a move to where the pointer is goes without it.
std::vector<std::string> XDriver::move_args(QPoint from, QPoint to) {
  std::vector<std::string> args{"mousemove"};
  if (from != to) args.push_back("--sync");
  args.insert(args.end(), {std::to_string(to.x()), std::to_string(to.y())});
  return args;
}

void XDriver::drag_through(const std::vector<QPoint>& screen_points, int button, int step_ms) {
  if (screen_points.empty()) return;
  const std::string pause = std::to_string(std::max(step_ms, 1) / 1000.0);
  QPoint at = QCursor::pos();
  std::vector<std::string> args;
  for (std::size_t i = 0; i < screen_points.size(); ++i) {
    const std::vector<std::string> move = move_args(at, screen_points[i]);
    at = screen_points[i];
    args.insert(args.end(), move.begin(), move.end());
    if (i == 0) args.insert(args.end(), {"mousedown", std::to_string(button)});
    args.insert(args.end(), {"sleep", pause});
  }
  args.insert(args.end(), {"mouseup", std::to_string(button)});
  xdotool(args);
}

void XDriver::move_on_screen(QPoint global) { xdotool(move_args(QCursor::pos(), global)); }

void XDriver::key_down(std::string_view keysym) { xdotool({"keydown", std::string(keysym)}); }
void XDriver::key_up(std::string_view keysym) { xdotool({"keyup", std::string(keysym)}); }

void XDriver::key(std::string_view keysyms) {
  xdotool({"key", "--delay", "20", std::string(keysyms)});
}

void XDriver::type(std::string_view text) {
  xdotool({"type", "--delay", "20", std::string(text)});
}

std::string XDriver::screenshot(const std::string& name, const QWidget* widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return "";
  settle(50);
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
  return shot.save(QString::fromStdString(path), "PNG") ? path : "";
}

}  // namespace platform::xtest
