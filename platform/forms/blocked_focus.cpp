#include "platform/forms/blocked_focus.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t* qt_x_connection() {
  if (qGuiApp == nullptr) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The program's top-level window whose X window is `id`; null when none is.
QWindow* top_level_window_of(xcb_window_t id) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->handle() != nullptr && window->winId() == id) return window;
  }
  return nullptr;
}

// The modal window that blocks `window`, as Qt decides it for the latest modal window shown;
// null when it blocks nothing there.
QWindow* blocking_modal(QWindow* window) {
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal == nullptr || modal == window ||
      modal->isAncestorOf(window, QWindow::IncludeTransients)) {
    return nullptr;
  }
  if (modal->modality() == Qt::WindowModal &&
      !window->isAncestorOf(modal, QWindow::IncludeTransients)) {
    return nullptr;
  }
  return modal;
}

using Blocked = void (*)(QWidget* window);

// Hands the window's widget on, once Qt has handled the focus event (Qt's own request for its
// modal window goes out first), when a modal window blocks it: Qt's, or a modal form's, which
// leaves every other form's window disabled.
void hand_on_later(QWindow* window, Blocked blocked) {
  QMetaObject::invokeMethod(
      qApp,
      [window = QPointer<QWindow>(window), blocked] {
        if (!window || !window->isVisible()) return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (widget->windowHandle() != window) continue;
          if (blocking_modal(window) != nullptr || !widget->isEnabled()) blocked(widget);
          return;
        }
      },
      Qt::QueuedConnection);
}

// Hears the X server tell a top-level window of the program that it has the keyboard focus.
// Focus that follows the pointer over a window without the focus (detail Pointer), or goes to
// the root window, is not the window's; a keyboard grab's focus is the window manager's hold,
// which the keyboard follower gives way to (outside_activation.h).
class Blocked_Focus_Filter final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Blocked_Focus_Filter(Blocked blocked) : blocked_(blocked) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN) return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
        focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        focus->detail == XCB_NOTIFY_DETAIL_NONE) {
      return false;
    }
    if (QWindow* window = top_level_window_of(focus->event)) hand_on_later(window, blocked_);
    return false;
  }

 private:
  Blocked blocked_;
};

template <class T>
using Reply_Of = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

void watch_blocked_focus(void (*blocked)(QWidget* window)) {
  static bool started = false;
  if (started || blocked == nullptr || QCoreApplication::instance() == nullptr ||
      qt_x_connection() == nullptr) {
    return;
  }
  started = true;
  auto* filter = new Blocked_Focus_Filter(blocked);
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installNativeEventFilter(filter);
}

std::optional<bool> has_x_focus(const QWidget* window) {
  xcb_connection_t* c = qt_x_connection();
  const QWindow* handle = window != nullptr ? window->window()->windowHandle() : nullptr;
  if (c == nullptr || handle == nullptr || handle->handle() == nullptr) return std::nullopt;
  const auto target = static_cast<xcb_window_t>(handle->winId());
  const Reply_Of<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  if (!focus) return std::nullopt;
  // The focus window or one of its ancestors is the window; a window manager's frame and the
  // root window stand above it.
  xcb_window_t at = focus->focus;
  for (int depth = 0; depth < 64; ++depth) {
    if (at == target) return true;
    if (at == XCB_NONE || at == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
    xcb_generic_error_t* error = nullptr;
    const Reply_Of<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, at), &error), &std::free);
    std::free(error);
    if (!tree || tree->parent == XCB_NONE) return false;
    at = tree->parent;
  }
  return false;
}

void hear_x_time(const QWidget* window) {
  xcb_connection_t* c = qt_x_connection();
  const QWindow* handle = window != nullptr ? window->window()->windowHandle() : nullptr;
  if (c == nullptr || handle == nullptr || handle->handle() == nullptr) return;
  static constexpr char kName[] = "_KORVO_TIME";
  static xcb_atom_t name = XCB_ATOM_NONE;
  if (name == XCB_ATOM_NONE) {
    const Reply_Of<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr),
        &std::free);
    if (!atom) return;
    name = atom->atom;
  }
  // Nothing appended: the property stays as it is, and the server still tells its time.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(handle->winId()), name,
                      XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(c);
}

}  // namespace platform
