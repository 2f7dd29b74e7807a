// The tree under the mouse and the keys: a click selects the folder under it (raising Select
// every time, also for the folder selected already) and may start a folder drag; the expand
// box or a double click opens or closes a folder, reading it first; the arrow keys, Home,
// End, Page Up and Page Down move the selection, Left and Right close and open folders.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

// A left press (or a double click) at (x, y), client pixels.
void Left_Click(Instance_Context& context, bool is_double, int x, int y);
// A key as the engine gets it: only keys with character 0 act, by scan code (71 Home, 72 Up,
// 73 Page Up, 75 Left, 77 Right, 79 End, 80 Down, 81 Page Down).
void Key_Press(Instance_Context& context, int character, int scan);
// Moves the selection by a code: 0 up a row, 1 down, 2 a page up, 3 a page down, 4 to the
// first row, 5 to the last, 6 to the top row shown, 7 to row. Raises Select when it moved.
void Move_Selection(Instance_Context& context, int code, int row);

}  // namespace ferngate
