// What the person does to the program's windows through other programs: on X, a request from
// a pager (a taskbar, a window list, a tool acting for the person) that the window manager
// activate a window, and the window manager's own hold of the keyboard (its window switcher,
// a window moved by keys). The keyboard follower (modal_owner.cpp) gives way to these as it
// does to the person's presses and keys in the program's own windows.
//
// Activation requests the program itself sends say they come from an application and are not
// counted; nor are those of other programs that say so. Nothing is seen on other window
// systems (the offscreen one included), nor before the application exists: the count then
// stays 0.
#pragma once

namespace platform {

// Starts watching, once per application; later calls do nothing. On X the watch opens a
// connection of its own to the X server, which hears the root window's substructure: that is
// how requests sent to the window manager reach other programs. Qt hears nothing more than
// before.
void watch_outside_activation();

// How many times the person activated a window, or the window manager took the keyboard,
// through other programs since the watch started.
unsigned outside_activations();

}  // namespace platform
