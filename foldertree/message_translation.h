// The window's messages as engine events: mouse messages with their signed client
// coordinates, characters (Ctrl+letter as character 0 with the letter's scan code), the grey
// keys and F1 to F12 as scan codes (Ctrl moves F1-F10 by 35, F11 and F12 by 50, Page Up to
// 132 and Page Down to 118), Shift, Ctrl and Alt as key states kept library-wide, scroll
// requests, size, focus and paint (the paint rectangle joins what is still pending).
#pragma once

#include "foldertree/instance_context.h"
#include "platform/core/handles.h"
#include "platform/core/win_types.h"

namespace ferngate {

// Scan codes of the PC keyboard's letter keys (set 1).
bool Is_Letter_Scan_Code(int scan);
// The scan code of the letter whose control code is c (1 for A ... 26 for Z); 0 otherwise.
int Letter_Scan_Code(int control_code);

// Hands one message to the context's event handlers. WM_PAINT is painted here, between
// BeginPaint and EndPaint, with the paint DC on the context's device stack. Answers whether
// the message was one the engine takes.
bool Translate_Message(Instance_Context& context, platform::HWND window, platform::UINT msg,
                       platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace ferngate
