#include "platform/xtest/window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

extern char** environ;

namespace platform::xtest {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A connection of the tests' own for reading the server's state, apart from Qt's: its answers
// do not wait behind the events Qt has still to read.
xcb_connection_t* own_connection() {
  static xcb_connection_t* connection = [] {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return static_cast<xcb_connection_t*>(nullptr);
    }
    return c;
  }();
  return connection;
}

xcb_window_t root_of(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen ? screen->root : 0;
}

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()),
                                               name.c_str()),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window's property of that type, at most its first `values` 32-bit values; null when the
// window is gone.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window,
                                         xcb_atom_t name, xcb_atom_t type, std::uint32_t values) {
  xcb_generic_error_t* error = nullptr;
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, values), &error),
      &std::free);
  std::free(error);
  return reply;
}

// The window a window property names; 0 when it has none (or the window is gone).
xcb_window_t window_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name) {
  const auto reply = property(c, window, name, XCB_ATOM_WINDOW, 1);
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

struct Tree {
  xcb_window_t parent = 0;
  std::vector<xcb_window_t> children;  // bottom to top
};

std::optional<Tree> tree_of(xcb_connection_t* c, xcb_window_t window) {
  xcb_generic_error_t* error = nullptr;
  Reply<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(c, xcb_query_tree(c, window), &error), &std::free);
  std::free(error);
  if (!reply) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(reply.get());
  return Tree{reply->parent,
              {children, children + xcb_query_tree_children_length(reply.get())}};
}

// The child of the root window that holds `window`: itself, or a window manager's frame.
xcb_window_t top_of(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = root_of(c);
  for (;;) {
    const std::optional<Tree> tree = tree_of(c, window);
    if (!tree) return 0;
    if (tree->parent == root) return window;
    window = tree->parent;
  }
}

// The program's shown windows that a window manager takes: every top-level widget but popups
// and tool tips, which it leaves alone.
std::vector<xcb_window_t> managed_windows() {
  std::vector<xcb_window_t> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if (!widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
    if (const xcb_window_t id = x_window_of(widget)) windows.push_back(id);
  }
  return windows;
}

// Whether every shown window of the program stands framed (or, framed false, straight on the
// root window).
bool all_framed(bool framed) {
  xcb_connection_t* c = own_connection();
  for (const xcb_window_t window : managed_windows()) {
    const std::optional<Tree> tree = tree_of(c, window);
    if (!tree || (tree->parent != root_of(c)) != framed) return false;
  }
  return true;
}

}  // namespace

bool window_manager_running() {
  xcb_connection_t* c = own_connection();
  if (!c) return false;
  const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t named = window_property(c, root_of(c), check);
  // The window it names names itself while the window manager lives.
  return named != 0 && window_property(c, named, check) == named;
}

WindowManager::WindowManager(int timeout_ms) {
  if (!own_connection() || window_manager_running()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{"openbox", "--sm-disable"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "openbox", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  const auto left_ms = [&] {
    return static_cast<int>(std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(
               deadline - std::chrono::steady_clock::now())
               .count()));
  };
  // openbox names itself on the root window early in its start, and takes the windows already
  // shown only at its end; a request it hears in between it never handles, a window the
  // program maps then included (that window is never shown). So it manages the screen once it
  // answers a request, asked again while it does not: one it leaves unanswered came too early.
  managing_ = XDriver::wait_until([] { return window_manager_running(); }, timeout_ms);
  while (managing_ && !answered()) {
    ask_frame_extents();
    managing_ = left_ms() > 0;
    if (managing_ && XDriver::wait_until([&] { return answered(); },
                                         std::min(kAskAgain_ms, left_ms()))) {
      break;
    }
  }
  managing_ = managing_ && XDriver::wait_until([] { return all_framed(true); }, left_ms());
  if (managing_) XDriver::set_managed_focus(&input_focus);
  // Qt has heard of the frames and the windows' new places.
  XDriver::catch_up();
}

WindowManager::~WindowManager() {
  if (managing_) XDriver::set_managed_focus(nullptr);
  if (probe_ != 0) {
    xcb_destroy_window(own_connection(), static_cast<xcb_window_t>(probe_));
    xcb_flush(own_connection());
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  XDriver::wait_until([] { return !window_manager_running() && all_framed(false); });
  XDriver::catch_up();
}

void WindowManager::ask_frame_extents() {
  xcb_connection_t* c = own_connection();
  if (probe_ == 0) {
    probe_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, static_cast<xcb_window_t>(probe_), root_of(c), 0,
                      0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  }
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(probe_);
  request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, root_of(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);
}

bool WindowManager::answered() const {
  // Its answer: the four widths of the frame the window would have.
  if (probe_ == 0) return false;
  xcb_connection_t* c = own_connection();
  const auto reply = property(c, static_cast<xcb_window_t>(probe_), atom(c, "_NET_FRAME_EXTENTS"),
                              XCB_ATOM_CARDINAL, 4);
  return reply && xcb_get_property_value_length(reply.get()) == 16;
}

bool WindowManager::sync(int timeout_ms) {
  xcb_connection_t* c = own_connection();
  if (!managing_ || !c) return false;
  if (probe_ != 0) {
    xcb_delete_property(c, static_cast<xcb_window_t>(probe_), atom(c, "_NET_FRAME_EXTENTS"));
  }
  ask_frame_extents();
  return XDriver::wait_until([&] { return answered(); }, timeout_ms);
}

unsigned long input_focus() {
  xcb_connection_t* c = own_connection();
  if (!c) return 0;
  Reply<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
  if (!reply) return 0;
  // PointerRoot: the keys go where the pointer is, as with the focus on the root window.
  if (reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return root_of(c);
  return reply->focus;
}

unsigned long root_window() {
  xcb_connection_t* c = own_connection();
  return c ? root_of(c) : 0;
}

unsigned long x_window_of(const QWidget* widget) {
  const QWindow* handle = widget ? widget->window()->windowHandle() : nullptr;
  return handle ? handle->winId() : 0;
}

unsigned long transient_for(unsigned long window) {
  xcb_connection_t* c = own_connection();
  return c ? window_property(c, static_cast<xcb_window_t>(window), XCB_ATOM_WM_TRANSIENT_FOR) : 0;
}

std::optional<bool> stands_above(const QWidget* upper, const QWidget* lower) {
  xcb_connection_t* c = own_connection();
  if (!c) return std::nullopt;
  const xcb_window_t top_upper = top_of(c, x_window_of(upper));
  const xcb_window_t top_lower = top_of(c, x_window_of(lower));
  const std::optional<Tree> root = tree_of(c, root_of(c));
  if (!root || top_upper == 0 || top_lower == 0) return std::nullopt;
  std::optional<std::size_t> at_upper, at_lower;
  for (std::size_t i = 0; i < root->children.size(); ++i) {
    if (root->children[i] == top_upper) at_upper = i;
    if (root->children[i] == top_lower) at_lower = i;
  }
  if (!at_upper || !at_lower) return std::nullopt;
  return *at_upper > *at_lower;
}

}  // namespace platform::xtest
