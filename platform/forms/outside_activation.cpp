#include "platform/forms/outside_activation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace platform {

namespace {

unsigned& count() {
  static unsigned seen = 0;
  return seen;
}

// The source a _NET_ACTIVE_WINDOW request names in its first field: 1 is an application's
// own request; 2 a pager's; 0 a request of the kind older than the field.
constexpr std::uint32_t kFrom_An_Application = 1;

class Outside_Activation_Filter final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Outside_Activation_Filter(xcb_atom_t active_window) : active_window_(active_window) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE: {
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (request->type == active_window_ && request->format == 32 &&
            request->data.data32[0] != kFrom_An_Application) {
          ++count();
        }
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        // The window manager took the keyboard (or gave it back) by a grab: the person is
        // using one of its key bindings.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (focus->mode == XCB_NOTIFY_MODE_GRAB) ++count();
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  const xcb_atom_t active_window_;
};

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Adds the root window's substructure to the events the program hears, keeping Qt's.
bool hear_root_substructure(xcb_connection_t* connection, xcb_window_t root) {
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, root), nullptr);
  if (attributes == nullptr) return false;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  std::free(attributes);
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  return true;
}

}  // namespace

void watch_outside_activation() {
  static QPointer<Outside_Activation_Filter> filter;
  if (filter || qGuiApp == nullptr) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const xcb_atom_t active_window = intern(connection, "_NET_ACTIVE_WINDOW");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  if (active_window == XCB_ATOM_NONE || !hear_root_substructure(connection, root)) return;
  filter = new Outside_Activation_Filter(active_window);
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installNativeEventFilter(filter);
}

unsigned outside_activations() { return count(); }

}  // namespace platform
