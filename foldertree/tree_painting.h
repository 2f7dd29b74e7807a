// Painting the tree row by row: each row's highlight, text, icon and connecting lines with
// the expand box, white below the last row, and the sunken edge around the window. Every
// paint repaints all visible rows; local changes redraw the rows they touch.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

// Draws row r (only between the top row and the last visible row), first filling it white
// when erase.
void Draw_Row(Instance_Context& context, int r, bool erase);
// Every visible row, white below them, the sunken edge.
void Draw_All(Instance_Context& context);
// White below the rows, then the rows from r on.
void Draw_From(Instance_Context& context, int r);
// Fills white the visible rows past the last one.
void Erase_Below(Instance_Context& context);

// Keeps whether the window has the focus and redraws the selected and hot rows.
void Set_Focus_Flag(Instance_Context& context, bool focus);
// Makes the cursor row the hot row, redrawing the one it replaces (or the selected row).
void Highlight_Cursor_Row(Instance_Context& context);
// No hot row: the old one and the selected row are redrawn.
void Clear_Highlight(Instance_Context& context);

}  // namespace ferngate
