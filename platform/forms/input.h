// Keyboard and mouse input: Windows virtual-key codes for Qt keys, the runtime's Button and
// Shift values, the key sequence a form and its control see (KeyPreview first, a code set to
// 0 never reaching the control), capture, the pointer position and the key state.
#pragma once

#include <string_view>

#include <QPoint>
#include <Qt>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace platform {


// Virtual keys.
enum VirtualKeys : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
};

// The virtual key of a Qt key (0 for keys without one).
int vk_from_qt(int qt_key, Qt::KeyboardModifiers modifiers);
// A Qt key that produces a virtual key (for synthetic input).
int qt_key_from_vk(int vk);
// Shift bits: 1 Shift, 2 Ctrl, 4 Alt.
int shift_state(Qt::KeyboardModifiers modifiers);
// Button bits: 1 left, 2 right, 4 middle.
int button_bits(Qt::MouseButtons buttons);
// The character a key press types, as KeyAscii: the code point, Ctrl+letter 1-26, Enter 13,
// Backspace 8, Esc 27, Tab 9; 0 for none.
int key_ascii(const QKeyEvent& event);

// Whether this exact event has been routed already (Qt hands ignored keys on to parents).
bool key_event_routed(const QKeyEvent* event);

// Capture: the window that receives the mouse. A held button also keeps the mouse in the
// control it was pressed in.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
// The pointer position in screen pixels (the last one input reported).
bool GetCursorPos(POINT* point);
// 0x8000 set while the mouse button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON: as the last mouse
// event reported them) or the modifier key (VK_SHIFT, VK_CONTROL, VK_MENU: as the window system
// says the keyboard holds them now) is down. Other keys are not known and read as up.
short GetAsyncKeyState(int vk);

// Sends keys to the focused control; only "{TAB}" (to the next control) is supported.
void SendKeys(std::string_view keys);

namespace forms_detail {
void note_pointer(QPoint global, Qt::MouseButtons buttons);
void note_pressed(HWND hwnd);
// The key routing's record: false while a replaced character is being resent (that event
// goes to the widget alone), else notes the event as routed (key_event_routed).
bool start_key_routing(const QKeyEvent* event);
// Sends the character a handler replaced to the widget as a new key event, unrouted.
void resend_key(QWidget* target, QKeyEvent& replaced);
// The raw window the mouse last moved in, where SetCursor shows its cursor.
void note_hover(HWND hwnd);
HWND hovered_window();
}  // namespace forms_detail

}  // namespace platform
