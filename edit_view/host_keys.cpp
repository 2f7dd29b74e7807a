/*
 * Translates a window's key events into calls on its view or on the window's own hooks. A key
 * press is offered to the view first, and only one the view does not use can step the picture.
 * Typed characters take a separate path, and a hook left empty makes its key do nothing.
 */
#include "edit_view/host_keys.h"

#include <cstdint>

#include "platform/forms/input.h"

namespace korvo {

namespace {

bool Is_Modifier(int key_code) {
  return key_code == platform::VK_SHIFT || key_code == platform::VK_CONTROL ||
         key_code == platform::VK_MENU;
}

}  // namespace

bool Host_View_Key_Down(zanZoom_Interface& view, int key_code, int shift) {
  if (Is_Modifier(key_code)) {
    view.SetMouseIcon(static_cast<std::int16_t>(shift));
    return true;
  }
  switch (key_code) {
    case platform::VK_LEFT:
      view.Scroll(-2, 0);
      return true;
    case platform::VK_RIGHT:
      view.Scroll(2, 0);
      return true;
    case platform::VK_UP:
      view.Scroll(0, -2);
      return true;
    case platform::VK_DOWN:
      view.Scroll(0, 2);
      return true;
    default:
      return false;
  }
}

void Host_View_Key_Up(zanZoom_Interface& view, int& key_code, int shift) {
  if (!Is_Modifier(key_code)) return;
  view.SetMouseIcon(static_cast<std::int16_t>(shift));
  if (key_code == platform::VK_MENU) key_code = 0;
}

void Host_Window_Key_Down(zanZoom_Interface& view, int key_code, int shift,
                          const Host_Window_Keys& keys) {
  // The view call sits first in the condition for its side effect: arrows and modifiers must still
  // work in a window that has no step_picture hook.
  if (Host_View_Key_Down(view, key_code, shift) || !keys.step_picture) return;
  if (key_code == platform::VK_PRIOR) {
    keys.step_picture(-1);
  } else if (key_code == platform::VK_NEXT) {
    keys.step_picture(1);
  }
}

void Host_Window_Key_Press(int key_ascii, const Host_Window_Keys& keys) {
  if (key_ascii == ' ' && keys.toggle_preview) {
    keys.toggle_preview();
  } else if ((key_ascii == '+' || key_ascii == '-') && keys.zoom) {
    keys.zoom(key_ascii == '+' ? 1 : -1);
  }
}

}  // namespace korvo
