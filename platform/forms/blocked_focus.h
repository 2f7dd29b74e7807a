// A window that a modal window blocks never keeps the keyboard. On X, another program may give
// the keyboard focus to a blocked window: the window manager, for a person's click on it or by
// a choice of its own that it carries out late. Qt then asks once for the modal window and from
// that moment counts it active, whatever becomes of the request: a window manager may act on it
// before its own older choice, and without one the X server ignores a request whose time is
// older than the focus change it answers. The keyboard then stays with the blocked window,
// where keys go nowhere, and Qt never hears of it again. Here each time the focus arrives in a
// blocked window the modal window is handed to the program's keyboard follower, which asks for
// it again, with the server's latest time, until the X server has the focus in it
// (follow_activation in modal_owner.h, which checks has_x_focus as well as Qt's active window).
// A modal form is no modal window to Qt at all: it disables the other forms' windows, which
// then ask for nothing.
//
// A window is blocked as Qt blocks it, by the latest modal window shown, of the application
// (every window but the modal window and those transient for it) or of a window (the windows
// it stands over); or it is disabled, as a modal form leaves the others. Nothing is watched on
// other window systems (the offscreen one included).
#pragma once

#include <optional>

class QWidget;

namespace platform {

// Starts watching, once per application; later calls do nothing. `blocked` gets the window
// each time the focus arrives in it while it is blocked, once Qt has handled that focus (and
// sent its own request).
void watch_blocked_focus(void (*blocked)(QWidget* window));

// Whether the X server has the keyboard focus in the top-level window of `window` (on it or on
// a window inside it): false while the focus is elsewhere, on the root window or nowhere.
// Nothing off X, or when the window has no X window yet or the server did not answer.
std::optional<bool> has_x_focus(const QWidget* window);

// Has the X server tell the program its time anew, through a change to a property of the
// top-level window of `window` that Qt hears: a request to activate a window goes out with the
// latest time the program has heard, and without a window manager the server ignores one older
// than the last change of the focus, which another program may have made with the server's
// own time. Qt has the new time once it has read the change. Nothing off X.
void hear_x_time(const QWidget* window);

}  // namespace platform
