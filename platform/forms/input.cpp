/*
 * Translates Qt keys, modifiers and buttons into Windows codes and back, and answers the
 * Windows-style questions about capture, pointer and key state. The translations are pure
 * functions; the rest shares one process-wide record, which the note_ functions, SetCapture and
 * the key routing fill in. Windows are recorded as handles and looked up again when read, so one
 * whose widget is gone reads as none. A key event goes through start_key_routing first, after
 * which key_event_routed recognises it.
 */
#include "platform/forms/input.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/control.h"

namespace platform {
namespace {

// Two handles can hold the mouse: explicit_capture, set by SetCapture, and pressed, the window a
// button went down in. GetCapture prefers the first.
struct InputState {
  QPoint pointer;
  // False until the first note_pointer; until then GetCursorPos asks QCursor, as a default pointer
  // of (0, 0) would look like a real position.
  bool pointer_known = false;
  Qt::MouseButtons buttons;
  HWND explicit_capture = nullptr;
  HWND pressed = nullptr;
  HWND hovered = nullptr;
  // The key event routed last, told apart by more than its address: Qt builds each event
  // where the last one stood, so only the address and its stamp together name one event.
  const QKeyEvent* last_routed = nullptr;
  QEvent::Type last_type = QEvent::None;
  int last_key = 0;
  quint64 last_timestamp = 0;
  bool resending = false;
};

// Built on the first call, so code running during static initialisation can use it too.
InputState& input() {
  static InputState state;
  return state;
}

}  // namespace

// Letters, digits and function keys are contiguous in both sets and are mapped by offset; the
// switch takes the rest. The keypad modifier picks the code where two keys type the same
// character: 5 gives 0x35 from the main block and VK_NUMPAD0 + 5 = 0x65 from the keypad.
int vk_from_qt(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the Shift is still found in the modifiers.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Meta: return 0x5B;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Qt names the character, Windows the key: away from the keypad, an asterisk is the shifted 8.
    // The symbol pairings here and below are those of a US keyboard.
    case Qt::Key_Asterisk: return keypad ? static_cast<int>(VK_MULTIPLY) : '8';
    case Qt::Key_Plus: return keypad ? VK_ADD : 0xBB;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0xBD;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : 0xBE;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0xBF;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    // Shifted digits keep their key's code.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

// Not a full inverse of vk_from_qt: where several Qt keys share a code, one is picked (VK_RETURN
// gives Key_Return, not the keypad's Key_Enter), and codes not listed give 0.
int qt_key_from_vk(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

// Modifiers other than these three, such as the keypad flag, are dropped. Shift with Ctrl gives 1
// + 2 = 3.
int shift_state(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) |
         ((m & Qt::ControlModifier) ? vbCtrlMask : 0) | ((m & Qt::AltModifier) ? vbAltMask : 0);
}

int button_bits(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? vbLeftButton : 0) |
         ((b & Qt::RightButton) ? vbRightButton : 0) |
         ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

// Ctrl+letter is worked out from the key, ahead of the event's text: Ctrl+C gives 1 + 2 = 3. The
// named keys also come before the text, because the control character filter at the end would turn
// them into 0.
int key_ascii(const QKeyEvent& event) {
  const int key = event.key();
  if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
    return 1 + (key - Qt::Key_A);
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return 0;
  // Converted to UCS-4 so that a character stored as a surrogate pair comes out as one code point.
  const char32_t cp = text.toUcs4().value(0);
  // Control characters and 127, the text of the Delete key, don't count as typed.
  if (cp < 32 || cp == 127) return 0;
  return static_cast<int>(cp);
}

// All four values must agree. A press and its release built at the same address, for instance,
// still differ in type. The event must not be null.
bool key_event_routed(const QKeyEvent* event) {
  const InputState& in = input();
  return in.last_routed == event && in.last_type == event->type() &&
         in.last_key == event->key() && in.last_timestamp == event->timestamp();
}

namespace forms_detail {

// Only the latest event is remembered. While resending, the record stays untouched, so the
// original event still counts as routed once the replacement has been delivered.
bool start_key_routing(const QKeyEvent* event) {
  InputState& in = input();
  if (in.resending) return false;
  in.last_routed = event;
  in.last_type = event->type();
  in.last_key = event->key();
  in.last_timestamp = event->timestamp();
  return true;
}

void resend_key(QWidget* target, QKeyEvent& replaced) {
  InputState& in = input();
  in.resending = true;
  // sendEvent returns only after delivery, so the flag covers the whole handling of the
  // replacement and is down again for the next real key.
  QCoreApplication::sendEvent(target, &replaced);
  in.resending = false;
}

}  // namespace forms_detail

// Capture and state ---------------------------------------------------------------------

namespace forms_detail {

// The buttons kept here are what GetAsyncKeyState later reports, so they are only as fresh as the
// last call.
void note_pointer(QPoint global, Qt::MouseButtons buttons) {
  input().pointer = global;
  input().pointer_known = true;
  input().buttons = buttons;
}

// A null handle ends the capture that a held button gives.
void note_pressed(HWND hwnd) { input().pressed = hwnd; }

void note_hover(HWND hwnd) { input().hovered = hwnd; }

// Forgets the handle once its widget is gone, so the caller gets a live window or null.
HWND hovered_window() {
  InputState& in = input();
  if (in.hovered && !widget_from_hwnd(in.hovered)) in.hovered = nullptr;
  return in.hovered;
}

}  // namespace forms_detail

// The previous holder has to be read before the record changes. It may be the window a button is
// held in, not just one set by an earlier call.
HWND SetCapture(HWND hwnd) {
  HWND previous = GetCapture();
  input().explicit_capture = hwnd;
  if (QWidget* w = widget_from_hwnd(hwnd)) w->grabMouse();
  return previous;
}

// Ends only the explicit capture: while pressed is still set, GetCapture goes on to report that
// window.
bool ReleaseCapture() {
  if (QWidget* w = widget_from_hwnd(input().explicit_capture)) w->releaseMouse();
  input().explicit_capture = nullptr;
  return true;
}

// An explicit capture whose widget is gone is cleared here, and the pressed window then takes its
// place.
HWND GetCapture() {
  InputState& in = input();
  if (in.explicit_capture && widget_from_hwnd(in.explicit_capture)) return in.explicit_capture;
  in.explicit_capture = nullptr;
  if (in.pressed && widget_from_hwnd(in.pressed)) return in.pressed;
  return nullptr;
}

bool GetCursorPos(POINT* point) {
  if (!point) return false;
  const QPoint p = input().pointer_known ? input().pointer : QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return true;
}

// Mouse buttons come from the record, modifiers from a live query; any other key falls to the
// default and reads as up.
short GetAsyncKeyState(int vk) {
  const InputState& in = input();
  // The modifiers as the keyboard holds them now, asked of the window system: a release that
  // went to a window of another program, or to a box outside the forms, counts as well.
  const auto held = [](Qt::KeyboardModifier modifier) {
    return (QGuiApplication::queryKeyboardModifiers() & modifier) != 0;
  };
  bool down = false;
  switch (vk) {
    case VK_LBUTTON: down = in.buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = in.buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = in.buttons & Qt::MiddleButton; break;
    case VK_SHIFT: down = held(Qt::ShiftModifier); break;
    case VK_CONTROL: down = held(Qt::ControlModifier); break;
    case VK_MENU: down = held(Qt::AltModifier); break;
    default: break;
  }
  // As a short, 0x8000 is negative, so callers may test the sign or the bit. The low bit is never
  // set.
  return down ? static_cast<short>(0x8000) : 0;
}

}  // namespace platform
