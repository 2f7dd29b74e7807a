#include "platform/forms/modal_owner.h"

#include <QApplication>
#include <QWindow>

namespace platform {

ModalOwner::ModalOwner(const QWidget* modal) {
  QWidget* active = QApplication::activeWindow();
  if (active == nullptr || (modal != nullptr && active == modal->window())) return;
  owner_ = active;
  focus_ = active->focusWidget();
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
  owner_->activateWindow();
}

}  // namespace platform
