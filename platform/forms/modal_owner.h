// The window a modal window stands over: the one the command that opened it came from. Every
// modal window of the layer (a form shown modally, the message and input boxes, the print
// dialogs) is a dialog transient for that window, so that any window manager keeps it above
// the window it blocks. When the modal window closes, the owner is active again with the
// keyboard focus where it was: without a window manager nothing else gives it back, and the X
// server leaves the focus on the root window, where keys reach only what lies under the pointer.
//
// The owner is the active window as the modal window opens. Without a window manager there is
// none between two modal windows (one closing, the next opening at once): the window system has
// not activated the window the first gave the keyboard back to yet. Then, as when the keyboard
// is in another program, the owner is the window of the program in use last, the one given the
// keyboard last, that is still shown and enabled; failing that any shown and enabled window of
// the program. There is no owner only while the program shows no window.
//
// Made before the modal window disables anything (a disabled window loses its focus widget).
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class ModalOwner {
 public:
  // Notes the owner, never `modal` itself, and the widget that has its focus.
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

  // Notes that a top-level window of the program is in use: it was just activated.
  static void note_in_use(QWidget* window);
  // For a window that is hiding while it had the keyboard: gives the keyboard to the window in
  // use before it, when one is still shown and enabled. Without a window manager nothing else
  // does, and the focus would stay on the root window.
  static void hand_on_from(const QWidget* closing);

 private:
  QPointer<QWidget> owner_;
  QPointer<QWidget> focus_;
};

}  // namespace platform
