// The window a modal window stands over: the one a person was using when it opened. Every
// modal window of the layer (a form shown modally, the message and input boxes, the print
// dialogs) is a dialog transient for that window, so that any window manager keeps it above
// the window it blocks. When the modal window closes, the owner is active again with the
// keyboard focus where it was: without a window manager nothing else gives it back, and the X
// server leaves the focus on the root window, where keys reach only what lies under the pointer.
//
// Made before the modal window disables anything (a disabled window loses its focus widget).
// With no window of the program active then (the focus in another program), there is no owner:
// the dialog is transient for the program as a whole, and nothing is given back.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class ModalOwner {
 public:
  // Notes the active window, unless it is `modal` itself, and the widget that has its focus.
  explicit ModalOwner(const QWidget* modal = nullptr);

  // The owner's window; null when there is none or it was destroyed since.
  QWidget* window() const { return owner_; }
  // Makes `modal`, a top-level dialog or tool window not shown yet, transient for the owner.
  // Creates its native window, so its flags must be set before.
  void place_over(QWidget& modal) const;
  // Activates the owner again, its noted focus widget holding the focus, unless the owner is
  // gone, hidden or still disabled. A focus the window took since the modal window opened (a
  // control given it while the window was disabled) stays where it is.
  void give_back() const;

 private:
  QPointer<QWidget> owner_;
  QPointer<QWidget> focus_;
};

}  // namespace platform
