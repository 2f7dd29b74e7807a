// The keys every editing window hands its view the same way, from its own key events (the
// windows see key presses before their controls): Shift, Ctrl and Alt change the view's
// pointer at once, on press and on release, and the arrow keys scroll the view by two steps;
// Page Up and Page Down step to the previous and the next picture, and the typed space, "+"
// and "-" show the other preview and zoom in and out.
#pragma once

#include <cstdint>
#include <functional>

#include "edit_view/zan_zoom_interface.h"

namespace korvo {

// True when the key was one of these (its work done); false for any other key.
bool Host_View_Key_Down(zanZoom_Interface& view, int key_code, int shift);

// On the release of Shift, Ctrl or Alt the pointer follows the keys still held; Alt's release
// is swallowed (key_code becomes 0), so it does not move the focus to a window's menu.
void Host_View_Key_Up(zanZoom_Interface& view, int& key_code, int shift);

// What a window's keys do beyond its view. A window leaves out what it has no key for.
struct Host_Window_Keys {
  std::function<void(std::int32_t delta)> step_picture;  // -1 Page Up, 1 Page Down
  std::function<void()> toggle_preview;                  // space
  std::function<void(std::int32_t direction)> zoom;      // 1 "+", -1 "-"
};

// The view's keys (Host_View_Key_Down) first, then Page Up and Page Down.
void Host_Window_Key_Down(zanZoom_Interface& view, int key_code, int shift,
                          const Host_Window_Keys& keys);

// A typed space, "+" or "-"; any other character is left alone.
void Host_Window_Key_Press(int key_ascii, const Host_Window_Keys& keys);

}  // namespace korvo
