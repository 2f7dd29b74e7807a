/*
 * Sorts window messages into calls on the context's event handlers. The keyboard is split between
 * two messages: key downs supply the modifiers, grey keys and function keys, while Return and
 * typed characters come through WM_CHAR. The modifier flags are kept in the library state, updated
 * on key down and key up, and key_code reads Ctrl from there, so a key's flag must be set before
 * its code is worked out.
 */
#include "foldertree/message_translation.h"

#include <array>

#include "foldertree/library_state.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"

namespace ferngate {

using namespace platform;

namespace {

// Scan codes of A to Z.
constexpr std::array<int, 26> kLetter_Scans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Bits 16 to 23 of a key message's lParam hold the scan code, and bit 24 marks an extended key.
// The cast to an unsigned type keeps the sign bit out of the shift.
int scan_of(LPARAM lParam) { return static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF); }
bool extended(LPARAM lParam) { return (static_cast<std::uintptr_t>(lParam) >> 24) & 1; }

void send_key_state(Instance_Context& context) {
  const Library_State& s = Library();
  context.events.Send_Key_State(s.Shift_Down, s.Ctrl_Down, s.Alt_Down);
}

// The code a key down sends, or 0 for keys the engine does not take.
int key_code(WPARAM vk, LPARAM lParam) {
  const int s = scan_of(lParam);
  const bool ctrl = Library().Ctrl_Down;
  // With Num Lock off, the numeric keypad sends these same virtual keys but without the extended
  // bit. The test below uses that bit to take only the grey keys.
  const bool grey = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
  const bool function = vk >= VK_F1 && vk <= VK_F1 + 11;
  if (vk == VK_RETURN || (!function && !(grey && extended(lParam)))) return 0;
  if (!ctrl) return s;
  // Ctrl+F1 goes from scan code 59 to 94, and Ctrl+F11 from 87 to 137.
  if (function) return vk <= VK_F1 + 9 ? s + 35 : s + 50;
  if (vk == VK_PRIOR) return 132;
  if (vk == VK_NEXT) return 118;
  return s;
}

bool set_modifier(WPARAM vk, bool down) {
  Library_State& s = Library();
  switch (vk) {
    case VK_SHIFT: s.Shift_Down = down; return true;
    case VK_CONTROL: s.Ctrl_Down = down; return true;
    case VK_MENU: s.Alt_Down = down; return true;
    default: return false;
  }
}

}  // namespace

bool Is_Letter_Scan_Code(int scan) {
  return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50);
}

int Letter_Scan_Code(int control_code) {
  // The code follows the character, not the key pressed: on a layout where Z sits on the key with
  // scan code 21, Ctrl+Z still gives 44.
  return control_code >= 1 && control_code <= 26 ? kLetter_Scans[static_cast<std::size_t>(control_code - 1)] : 0;
}

bool Translate_Message(Instance_Context& context, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tree_Event& events = context.events;
  // The coordinates keep their sign, so a pointer held left of or above the window during a
  // drag reads as just outside it.
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  switch (msg) {
    case WM_MOUSEMOVE: events.Send_Mouse_Move(x, y); return true;
    case WM_LBUTTONDOWN: events.Send_Left_Button(true, false, x, y); return true;
    case WM_LBUTTONUP: events.Send_Left_Button(false, false, x, y); return true;
    case WM_LBUTTONDBLCLK: events.Send_Left_Button(true, true, x, y); return true;
    case WM_RBUTTONDOWN: events.Send_Right_Button(true, false, x, y); return true;
    case WM_RBUTTONUP: events.Send_Right_Button(false, false, x, y); return true;
    case WM_CHAR: {
      const int c = static_cast<int>(wParam & 0xFF);
      const int s = scan_of(lParam);
      if (c >= 1 && c <= 26 && Is_Letter_Scan_Code(s)) {
        events.Send_Key_Char(0, Letter_Scan_Code(c));
      } else {
        events.Send_Key_Char(c, s);
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // A modifier held down repeats its key down message, and the state is sent again each time.
      // The modifier itself has no key code, so nothing more follows for it.
      if (set_modifier(wParam, true)) send_key_state(context);
      const int code = key_code(wParam, lParam);
      if (code != 0) events.Send_Key_Char(0, code);
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (set_modifier(wParam, false)) send_key_state(context);
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      events.Send_Scroll(Engine_Scroll_Code(LOWORD(wParam)), msg == WM_VSCROLL ? 1 : 0, HIWORD(wParam));
      return true;
    case WM_SIZE: events.Send_Size(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return true;
    case WM_SETFOCUS: events.Send_Focus(true); return true;
    case WM_KILLFOCUS: events.Send_Focus(false); return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      {
        // The inner block ends the device scope before EndPaint releases the DC it refers to.
        Device_Scope device(context.devices, window, dc);
        const RECT& r = ps.rcPaint;
        // The right and bottom of rcPaint lie just outside the area, while the engine's rectangle
        // includes its last pixel: a right edge of 200 becomes 199.
        events.Send_Paint(Tree_Rect{r.left, r.top, r.right - 1, r.bottom - 1});
      }
      EndPaint(window, &ps);
      return true;
    }
    default: return false;
  }
}

}  // namespace ferngate
