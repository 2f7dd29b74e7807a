#include "platform/forms/modal_owner.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWindow>

#include "platform/forms/blocked_focus.h"
#include "platform/forms/outside_activation.h"

namespace platform {

namespace {

// The program's top-level windows in the order they were in use, the latest last.
std::vector<QPointer<QWidget>>& in_use() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

// The window of the person's input being handled now; null between inputs.
QPointer<QWidget>& input_window() {
  static QPointer<QWidget> window;
  return window;
}

// Counts the person's presses and keys, and the modal windows opened: what a followed
// activation gives way to.
unsigned& inputs_seen() {
  static unsigned count = 0;
  return count;
}
unsigned& modal_windows_opened() {
  static unsigned count = 0;
  return count;
}

// The modal windows placed over their owners, the latest last.
std::vector<QPointer<QWidget>>& placed_modals() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

bool may_own(const QWidget* window, const QWidget* except) {
  return window != nullptr && window != except && window->isWindow() && window->isVisible() &&
         window->isEnabled() && !window->isMinimized() &&
         (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog ||
          window->windowType() == Qt::Tool);
}

// The window in use last that may own a modal window, other than `except`; else any that may.
QWidget* last_in_use(const QWidget* except) {
  const auto& windows = in_use();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (may_own(*it, except)) return *it;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (may_own(window, except)) return window;
  }
  return nullptr;
}

// The window an input to `widget` is meant for: a menu's or another popup's is the window it
// drops from.
QWidget* window_of_input(QWidget* widget) {
  QWidget* window = widget->window();
  while (window->windowType() == Qt::Popup && window->parentWidget() != nullptr) {
    window = window->parentWidget()->window();
  }
  return window;
}

// Follows the person's input as the window system delivers it: the window of a press, release
// or key is the input window while that input is handled, up to the next return to an event
// loop (a command a click runs, and the modal window it opens, come first).
class Input_Follower final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::KeyPress && type != QEvent::KeyRelease) {
      return false;
    }
    if (!event->spontaneous() || !watched->isWidgetType()) return false;
    QWidget* window = window_of_input(static_cast<QWidget*>(watched));
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
      ++inputs_seen();
      if (may_own(window, nullptr)) ModalOwner::note_in_use(window);
    }
    input_window() = may_own(window, nullptr) ? window : nullptr;
    const unsigned serial = ++serial_;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
          if (serial == serial_) input_window() = nullptr;
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  unsigned serial_ = 0;
};

// The activation asked for last, checked until it arrives.
class Activation_Follower final : public QObject {
 public:
  Activation_Follower() {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
  }

  // The window whose activation is followed now; null when none is.
  const QWidget* followed() const { return gave_way() ? nullptr : window_.data(); }

  void follow(QWidget* window) {
    window_ = window;
    inputs_ = inputs_seen();
    modal_windows_ = modal_windows_opened();
    outside_ = outside_activations();
    asked_ = 1;
    timer_.start();
  }

 private:
  static constexpr int kMost_Asked = 40;

  // Whatever the person did since the activation was asked for decides where the keyboard
  // goes: a press or key in the program, a modal window opened, a window activated through a
  // pager or the window manager's keys. Only the window manager's own choice is corrected.
  bool gave_way() const {
    return inputs_ != inputs_seen() || modal_windows_ != modal_windows_opened() ||
           outside_ != outside_activations();
  }

  // Active for Qt, and on X with the keyboard focus in its window: Qt counts a modal window
  // active from the moment it asks for it in place of a window it blocks (blocked_focus.h).
  static bool arrived(const QWidget* window) {
    return window->isActiveWindow() && has_x_focus(window).value_or(true);
  }

  void check() {
    if (!window_ || arrived(window_) || !window_->isVisible() ||
        !window_->isEnabled() || gave_way() || asked_ >= kMost_Asked) {
      timer_.stop();
      window_ = nullptr;
      return;
    }
    ++asked_;
    // The last request may have been older than another program's change of the focus.
    hear_x_time(window_);
    window_->activateWindow();
  }

  QPointer<QWidget> window_;
  QTimer timer_;
  unsigned inputs_ = 0;
  unsigned modal_windows_ = 0;
  unsigned outside_ = 0;
  int asked_ = 0;
};

}  // namespace

// Notes what the person had done when the modal window it watches last went from the screen.
class Modal_Hide_Watch final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      hidden_ = true;
      inputs_ = inputs_seen();
      outside_ = outside_activations();
    } else if (event->type() == QEvent::Show) {
      hidden_ = false;
    }
    return false;
  }
  // Whether the window went from the screen and the person did something since.
  bool acted_since_hidden() const {
    return hidden_ && (inputs_ != inputs_seen() || outside_ != outside_activations());
  }

 private:
  bool hidden_ = false;
  unsigned inputs_ = 0;
  unsigned outside_ = 0;
};

namespace {

QPointer<Activation_Follower>& activation_follower() {
  static QPointer<Activation_Follower> follower;
  return follower;
}

// A window that a modal window blocks took the keyboard: the modal window open now takes it
// back (blocked_focus.h). That is Qt's modal window while one is shown, else the modal window
// of the layer placed last that is still shown.
void hand_keyboard_to_modal(QWidget* blocked) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    modal = nullptr;
    auto& windows = placed_modals();
    std::erase_if(windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    for (auto it = windows.rbegin(); it != windows.rend() && modal == nullptr; ++it) {
      if (*it != blocked && (*it)->isVisible() && (*it)->isEnabled()) modal = *it;
    }
  }
  if (modal != nullptr && modal != blocked) follow_activation(modal);
}

}  // namespace

void follow_activation(QWidget* window) {
  if (window == nullptr || QCoreApplication::instance() == nullptr) return;
  QPointer<Activation_Follower>& follower = activation_follower();
  if (!follower) {
    follower = new Activation_Follower();
    follower->setParent(QCoreApplication::instance());
  }
  window->activateWindow();
  follower->follow(window);
}

const QWidget* activation_followed() {
  const QPointer<Activation_Follower>& follower = activation_follower();
  return follower ? follower->followed() : nullptr;
}

QWidget* window_to_stand_over(const QWidget* modal) {
  const QWidget* self = modal != nullptr ? modal->window() : nullptr;
  QWidget* input = input_window();
  if (may_own(input, self)) return input;
  QWidget* active = QApplication::activeWindow();
  if (may_own(active, self)) return active;
  return last_in_use(self);
}

ModalOwner::ModalOwner(const QWidget* modal) : owner_(window_to_stand_over(modal)) {
  ++modal_windows_opened();
  if (owner_) focus_ = owner_->focusWidget();
}

ModalOwner::~ModalOwner() { give_back(); }

void ModalOwner::place_over(QWidget& modal) const {
  const QWidget* self = modal.window();
  const QWidgetList windows = QApplication::topLevelWidgets();
  const bool kept_above = std::any_of(windows.begin(), windows.end(), [self](const QWidget* w) {
    return w != self && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  });
  if (kept_above && !modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    modal.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  auto& placed = placed_modals();
  std::erase_if(placed, [self](const QPointer<QWidget>& w) { return w.isNull() || w == self; });
  placed.emplace_back(modal.window());
  if (!hide_watch_) {
    hide_watch_ = std::make_unique<Modal_Hide_Watch>();
    modal.installEventFilter(hide_watch_.get());
  }
  modal.winId();
  QWindow* handle = modal.windowHandle();
  if (handle == nullptr) return;
  handle->setTransientParent(owner_ ? owner_->windowHandle() : nullptr);
}

void ModalOwner::give_back() const {
  if (!owner_ || !owner_->isVisible() || !owner_->isEnabled()) return;
  if (hide_watch_ && hide_watch_->acted_since_hidden()) return;
  if (focus_ && owner_->focusWidget() == nullptr && focus_->window() == owner_ &&
      focus_->isVisible() && focus_->isEnabled()) {
    // Given while the window is not active yet, the focus arrives as it is activated.
    focus_->setFocus(Qt::ActiveWindowFocusReason);
  }
  // A modal window opened before the window system has activated the owner stands over it.
  note_in_use(owner_);
  follow_activation(owner_);
}

void ModalOwner::follow_input() {
  static QPointer<Input_Follower> follower;
  if (follower || QCoreApplication::instance() == nullptr) return;
  follower = new Input_Follower(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(follower);
  watch_outside_activation();
  watch_blocked_focus(&hand_keyboard_to_modal);
}

void ModalOwner::note_in_use(QWidget* window) {
  auto& windows = in_use();
  std::erase_if(windows,
                [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
  if (window != nullptr) windows.emplace_back(window);
}

void ModalOwner::note_activated(QWidget* window) {
  const QWidget* followed = activation_followed();
  if (followed != nullptr && followed != window) return;
  note_in_use(window);
}

bool ModalOwner::in_use_now(const QWidget* window) {
  if (window == nullptr) return false;
  if (window->isActiveWindow() || window == input_window()) return true;
  const auto& windows = in_use();
  return !windows.empty() && windows.back() == window;
}

void ModalOwner::hand_on_from(const QWidget* closing) {
  QWidget* next = last_in_use(closing);
  if (next == nullptr) return;
  note_in_use(next);
  follow_activation(next);
}

}  // namespace platform
