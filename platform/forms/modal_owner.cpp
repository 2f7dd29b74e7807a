#include "platform/forms/modal_owner.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QWindow>

namespace platform {

namespace {

// The program's top-level windows in the order they were in use, the latest last.
std::vector<QPointer<QWidget>>& in_use() {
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

}  // namespace

ModalOwner::ModalOwner(const QWidget* modal) {
  const QWidget* self = modal != nullptr ? modal->window() : nullptr;
  QWidget* active = QApplication::activeWindow();
  owner_ = active != nullptr && active != self ? active : last_in_use(self);
  if (owner_) focus_ = owner_->focusWidget();
}

void ModalOwner::place_over(QWidget& modal) const {
  modal.winId();
  QWindow* handle = modal.windowHandle();
  if (handle == nullptr) return;
  handle->setTransientParent(owner_ ? owner_->windowHandle() : nullptr);
}

void ModalOwner::give_back() const {
  if (!owner_ || !owner_->isVisible() || !owner_->isEnabled()) return;
  if (focus_ && owner_->focusWidget() == nullptr && focus_->window() == owner_ &&
      focus_->isVisible() && focus_->isEnabled()) {
    // Given while the window is not active yet, the focus arrives as it is activated.
    focus_->setFocus(Qt::ActiveWindowFocusReason);
  }
  // A modal window opened before the window system has activated the owner stands over it.
  note_in_use(owner_);
  owner_->activateWindow();
}

void ModalOwner::note_in_use(QWidget* window) {
  auto& windows = in_use();
  std::erase_if(windows,
                [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
  if (window != nullptr) windows.emplace_back(window);
}

void ModalOwner::hand_on_from(const QWidget* closing) {
  QWidget* next = last_in_use(closing);
  if (next == nullptr) return;
  note_in_use(next);
  next->activateWindow();
}

}  // namespace platform
