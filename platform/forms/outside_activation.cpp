#include "platform/forms/outside_activation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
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

// The requests other programs send the window manager, heard on a connection of the watch's
// own: heard on Qt's, the root window's substructure would reach Qt too, which takes a
// request to activate one of its windows for the window's activation, and the change of any
// window below the root for a change of the screen.
class Root_Watch final : public QObject {
 public:
  // Null when the X server cannot be reached or does not answer.
  static Root_Watch* start() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
      xcb_disconnect(c);
      return nullptr;
    }
    static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) {
      xcb_disconnect(c);
      return nullptr;
    }
    const xcb_atom_t active_window = atom->atom;
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the watch counts only once it hears.
    if (xcb_generic_error_t* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
      std::free(error);
      xcb_disconnect(c);
      return nullptr;
    }
    return new Root_Watch(c, active_window);
  }

  ~Root_Watch() override { xcb_disconnect(c_); }
  Root_Watch(const Root_Watch&) = delete;
  Root_Watch& operator=(const Root_Watch&) = delete;

  // Reads what the server has sent so far. The server sends a request to every program that
  // hears the root before the window manager acts on it, so by the time Qt has heard of the
  // activation that followed, the request is here.
  void read() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (request->type == active_window_ && request->format == 32 &&
            request->data.data32[0] != kFrom_An_Application) {
          ++count();
        }
      }
      std::free(event);
    }
  }

 private:
  Root_Watch(xcb_connection_t* c, xcb_atom_t active_window)
      : c_(c),
        active_window_(active_window),
        readable_(xcb_get_file_descriptor(c), QSocketNotifier::Read) {
    connect(&readable_, &QSocketNotifier::activated, this, [this] { read(); });
  }

  xcb_connection_t* c_;
  const xcb_atom_t active_window_;
  QSocketNotifier readable_;
};

// The window manager's hold of the keyboard, seen as Qt hears its windows lose or take the
// keyboard by a grab.
class Grab_Filter final : public QObject, public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
      const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
      if (focus->mode == XCB_NOTIFY_MODE_GRAB) ++count();
    }
    return false;
  }
};

QPointer<Root_Watch>& root_watch() {
  static QPointer<Root_Watch> watch;
  return watch;
}

}  // namespace

void watch_outside_activation() {
  static bool started = false;
  if (started || qGuiApp == nullptr) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  started = true;
  if (Root_Watch* watch = Root_Watch::start()) {
    watch->setParent(QCoreApplication::instance());
    root_watch() = watch;
  }
  auto* grabs = new Grab_Filter();
  grabs->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installNativeEventFilter(grabs);
}

unsigned outside_activations() {
  if (root_watch()) root_watch()->read();
  return count();
}

}  // namespace platform
