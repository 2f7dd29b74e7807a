// The window a modal window stands over: the one the command that opened it came from. Every
// modal window of the layer (a form shown modally, the message and input boxes, the print
// dialogs) is a dialog transient for that window, so that any window manager keeps it above
// the window it blocks. When the modal window closes, the owner is active again with the
// keyboard focus where it was: without a window manager nothing else gives it back, and the X
// server leaves the focus on the root window, where keys reach only what lies under the pointer.
//
// The owner is the window of the person's input being handled as the modal window opens: the
// window whose control was clicked, or that had the key, whatever the window system has
// activated yet (a click's activation arrives after the click, and its command runs before).
// A modal window opened by no input of the person is the active window's. Every owner is a
// window that outlives the modal window: shown and enabled. A window that has just closed is
// neither, though Qt names it active until the window system has activated another: a question
// answered a moment ago, hidden by its answer and unloaded, whose window goes at a later turn
// of an event loop, would take a box made over it along, unseen. Without a window manager
// there is no active window at all between two modal windows (one closing, the next opening at
// once): the window system has not activated the window the first gave the keyboard back to
// yet. In both cases, as when the keyboard is in another program, the owner is the window of
// the program in use last, the one given the keyboard last, that is still shown and enabled;
// failing that any shown and enabled window of the program. There is no owner only while the
// program shows no window.
//
// Made before the modal window disables anything (a disabled window loses its focus widget),
// and kept while the modal window runs: the keyboard goes back as the ModalOwner goes, the one
// way every modal window of the layer gives it back, on every way out of its loop.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

namespace platform {

class Modal_Hide_Watch;

class ModalOwner {
 public:
  // Notes the owner, never `modal` itself, and the widget that has its focus.
  explicit ModalOwner(const QWidget* modal = nullptr);
  // Gives the keyboard back (give_back). Made after the modal window (or before it, and kept
  // beyond it), so that the modal window has closed, and any window it disabled is enabled
  // again, by then.
  ~ModalOwner();
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;

  // The owner's window; null when there is none or it was destroyed since.
  QWidget* window() const { return owner_; }
  // Makes `modal`, a top-level dialog or tool window not shown yet, transient for the owner.
  // While a shown window of the program is kept above the others (a progress message, a list
  // left open), `modal` is kept above them too: in the ordinary layer a window manager would
  // open it under that window, where it would hold the keyboard unseen; kept above, it opens
  // last and stands over it. Creates its native window, so its other flags must be set before.
  // From then on notes what the person had done when `modal` last went from the screen
  // (give_back).
  void place_over(QWidget& modal) const;
  // Starts following the person's input to the program's windows (once per application): the
  // window of a press or key is in use from then on. A window a modal window blocks that takes
  // the keyboard hands it on to the modal window (blocked_focus.h).
  static void follow_input();
  // Notes that a top-level window of the program is in use, the last one: the person pressed a
  // button or key in it; the window system activated it while the program followed no other
  // window's activation (note_activated); or the program is giving it the keyboard itself (a
  // modal window's owner as the modal window closes, give_back; the window in use before one
  // that closes, hand_on_from), before the window system has activated it.
  static void note_in_use(QWidget* window);
  // Notes that the window system activated `window`: in use, unless the program is following
  // the activation of another window (follow_activation) that has not arrived yet. Then the
  // window manager chose this one by itself, as it does when the window that had the keyboard
  // closes, and the person has not used it.
  static void note_activated(QWidget* window);
  // Whether the person uses `window` now: it is active, the person's input being handled is
  // its, or it is the window of the program in use last (one whose activation was asked for
  // and has not arrived yet).
  static bool in_use_now(const QWidget* window);
  // For a window that is hiding while the person used it: gives the keyboard to the window in
  // use before it, when one is still shown and enabled. Without a window manager nothing else
  // does, and the focus would stay on the root window.
  static void hand_on_from(const QWidget* closing);

 private:
  // Activates the owner again, its noted focus widget holding the focus, unless the owner is
  // gone, hidden or still disabled, or the person did something after the modal window went
  // from the screen (pressed a button or key, activated a window through a pager or the
  // window manager's keys), before its loop ended: where that took the keyboard stands. A
  // focus the window took since the modal window opened (a control given it while the window
  // was disabled) stays where it is. The activation is followed until it arrives
  // (follow_activation).
  void give_back() const;

  QPointer<QWidget> owner_;
  QPointer<QWidget> focus_;
  // What the person had done as the modal window placed over the owner last hid.
  mutable std::unique_ptr<Modal_Hide_Watch> hide_watch_;
};

// The window a modal window opened now stands over, as ModalOwner chooses it (never `modal`
// itself); null while the program shows no window that may own one. For a window that needs no
// more of ModalOwner than its parent (a popup menu).
QWidget* window_to_stand_over(const QWidget* modal = nullptr);

// A modal window (a box, a dialog, a popup menu) made on the heap as a child of the window it
// stands over, and deleted as the holder goes. When that window is deleted while the modal one
// runs (its form unloaded from a timer inside the modal loop), it takes its child with it: the
// holder notices, get() is null from then on, and nothing is deleted twice.
template <class Modal>
class Owned_Modal {
 public:
  // The modal window made with the owner as its parent, followed by `more` arguments.
  template <class... More>
  explicit Owned_Modal(QWidget* owner, More&&... more)
      : modal_(new Modal(owner, std::forward<More>(more)...)) {}
  ~Owned_Modal() { delete modal_.data(); }
  Owned_Modal(const Owned_Modal&) = delete;
  Owned_Modal& operator=(const Owned_Modal&) = delete;

  // The modal window; null once its owner took it.
  Modal* get() const { return modal_.data(); }

 private:
  QPointer<Modal> modal_;
};

// Runs a box or dialog until the person answers it. `run(owner)` makes it as an Owned_Modal
// over owner.window(), places it, runs its loop and returns the answer; nothing when the owner
// took it along before the person answered. A window that went so was never answered, and the
// command is not to take its going for the person's Cancel: it is made and run again, over the
// window that may own one then (the one that went is gone), until the person answers.
template <class Answer, class Run>
Answer run_until_answered(Run&& run) {
  for (;;) {
    const ModalOwner owner;
    std::optional<Answer> answer = run(owner);
    if (answer) return std::move(*answer);
  }
}

// Asks the window system to activate `window` and sees that it happens: a window manager may
// activate another window of the program first, by its own choice as a window closes, and
// refuse a request older than that choice. While the window has not become active (for Qt,
// and on X with the keyboard focus in its window: has_x_focus in blocked_focus.h), no other
// modal window has opened and the person has done nothing (pressed a button or key in the
// program, activated a window through a pager or the window manager's keys:
// outside_activation.h), the request is made again, every 50 ms for at most two seconds, each
// time with the latest time the program has heard from the X server. Only the latest window
// asked for is followed.
void follow_activation(QWidget* window);

// The window whose activation is followed now; null when none is, or when the person did
// something since it was asked for.
const QWidget* activation_followed();

}  // namespace platform
