/*
 * Answers what the forms layer asks of the running application: its title, path and arguments, the
 * screen's size, resolution and pointer, a pass over pending events, and work queued for the UI
 * thread. What callers can set sits in one process-wide AppState; the rest is read on each call
 * from /proc/self/exe or Qt's primary screen. Twips are derived from dpi(), so an override there
 * changes Width and Height too. Without a Qt application the screen questions get fixed fallbacks
 * and posted work is dropped.
 */
#include "platform/forms/app_objects.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/core/event_turns.h"
#include "platform/forms/cursors.h"
#include "platform/forms/detail.h"
#include "platform/forms/event.h"
#include "platform/forms/timer.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

struct AppState {
  std::string title = "Korvo";
  std::vector<std::string> arguments;
  int dpi_override = 0;
  int mouse_pointer = 0;
  std::shared_ptr<Picture> mouse_icon;
};

// Built on first use, so a call from another file's static initialiser finds it ready.
AppState& app_state() {
  static AppState state;
  return state;
}

}  // namespace

int DoEvents() {
  if (QCoreApplication::instance()) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Due timers are run here only while the system clock is the current one; under another clock
    // this call runs none itself.
    if (&current_clock() == &system_clock()) {
      system_clock().run_due();
      forms_detail::rearm_clock_pump();
    }
    // Delivers what the events and timers above have just posted, instead of leaving it for the
    // next pass.
    QCoreApplication::sendPostedEvents();
  }
  return static_cast<int>(forms_detail::loaded_forms().size());
}

namespace forms_detail {

// Every pass of an event loop on the window's thread, of the main loop and of each nested one
// (a modal window, a box, a dialog, a menu, a drag, DoEvents), goes through the thread's event
// dispatcher, which says it is awake before it delivers what came in. Counted there, no loop has
// to remember to count itself, and none is missed. The main loop's turns count too: they come
// only between handlers, when no command of a handler is open.
void count_event_turns() {
  static QPointer<QAbstractEventDispatcher> counted;
  QCoreApplication* app = QCoreApplication::instance();
  QAbstractEventDispatcher* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread())
                                             : nullptr;
  // Connecting once per dispatcher keeps one pass from counting twice. The QPointer clears itself
  // when its dispatcher dies, so a later one is connected even at the same address.
  if (dispatcher == nullptr || dispatcher == counted) return;
  counted = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                   [] { Note_Event_Turn(); });
}

}  // namespace forms_detail

void post_to_ui(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Queued even when the caller is on the UI thread, so fn never runs inside this call;
  // event_boundary keeps its exceptions out of Qt's event delivery.
  QMetaObject::invokeMethod(app, [fn = std::move(fn)] { event_boundary(fn); },
                            Qt::QueuedConnection);
}

std::string App::Title() { return app_state().title; }
void App::set_Title(std::string title) { app_state().title = std::move(title); }

std::string App::Path() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length it returned bounds the string.
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // An executable directly under the root, such as "/korvo", would otherwise give an empty folder.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string App::EXEName() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
  return path.substr(path.rfind('/') + 1);
}

std::string App::Command() {
  std::string joined;
  for (const std::string& a : app_state().arguments) {
    if (!joined.empty()) joined += ' ';
    joined += a;
  }
  return joined;
}

int App::Major() { return 1; }
int App::Minor() { return 0; }
int App::Revision() { return 0; }

void App::set_arguments(std::vector<std::string> args_after_program) {
  app_state().arguments = std::move(args_after_program);
}

int Screen::dpi() {
  if (app_state().dpi_override > 0) return app_state().dpi_override;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) {
      const int d = static_cast<int>(std::lround(s->logicalDotsPerInchX()));
      if (d > 0) return d;
    }
  }
  return 96;
}

void Screen::set_dpi(int dpi) { app_state().dpi_override = dpi > 0 ? dpi : 0; }

int Screen::TwipsPerPixelX() {
  // 1440 / dpi rounded half to even: 15 at 96, 12 at 120, 10 at 144.
  return static_cast<int>(std::nearbyint(1440.0 / dpi()));
}
int Screen::TwipsPerPixelY() { return TwipsPerPixelX(); }

namespace {
QRect screen_rect(bool available) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) return available ? s->availableGeometry() : s->geometry();
  }
  return QRect(0, 0, 1024, 768);
}
}  // namespace

float Screen::Width() {
  return static_cast<float>(screen_rect(false).width()) * static_cast<float>(TwipsPerPixelX());
}
float Screen::Height() {
  return static_cast<float>(screen_rect(false).height()) * static_cast<float>(TwipsPerPixelY());
}
RECT Screen::work_area() {
  const QRect r = screen_rect(true);
  // QRect::right() is left + width - 1, while a RECT's right and bottom lie just outside the area,
  // hence the sums: a 30 pixel panel atop 1920 x 1080 gives {0, 30, 1920, 1080}.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int Screen::MousePointer() { return app_state().mouse_pointer; }

void Screen::set_MousePointer(int pointer) {
  // Checked before anything changes, so a refused value leaves the old pointer in force.
  if (!valid_mouse_pointer(pointer)) throw rt::RuntimeError(380);
  AppState& s = app_state();
  const bool had = s.mouse_pointer != 0;
  s.mouse_pointer = pointer;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  // Qt keeps override cursors on a stack. Taking the previous one off before pushing the next
  // leaves at most one of ours there, and pointer 0 leaves none.
  if (had) QGuiApplication::restoreOverrideCursor();
  if (pointer != 0) QGuiApplication::setOverrideCursor(pointer_cursor(pointer, s.mouse_icon));
}

std::shared_ptr<Picture> Screen::MouseIcon() { return app_state().mouse_icon; }

void Screen::set_MouseIcon(std::shared_ptr<Picture> icon) {
  app_state().mouse_icon = std::move(icon);
  // Setting 99 again replaces the shown cursor with one made from the new icon; under any other
  // pointer the icon is just kept.
  if (app_state().mouse_pointer == 99) set_MousePointer(99);
}

}  // namespace platform
