// The keys every editing window hands its view the same way, from its own key events (the
// windows see key presses before their controls): Shift, Ctrl and Alt change the view's
// pointer at once, on press and on release, and the arrow keys scroll the view by two steps.
#pragma once

#include "edit_view/zan_zoom_interface.h"

namespace korvo {

// True when the key was one of these (its work done); false for any other key.
bool Host_View_Key_Down(zanZoom_Interface& view, int key_code, int shift);

// On the release of Shift, Ctrl or Alt the pointer follows the keys still held; Alt's release
// is swallowed (key_code becomes 0), so it does not move the focus to a window's menu.
void Host_View_Key_Up(zanZoom_Interface& view, int& key_code, int shift);

}  // namespace korvo
