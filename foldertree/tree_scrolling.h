// The view's size and its two scroll bars: the vertical one scrolls by rows (range the row
// count, page the rows that show whole), the horizontal one by pixels (range the widest
// row's text, page the inner width).
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

// Stores the client size: the outer rectangle (0, 0, width - 1, height - 1) and the inner one
// 2 pixels inside it; then updates the scroll bars.
void Set_View_Size(Instance_Context& context, int width, int height);
// Sets both bars' ranges from the rows and the widest row's text, and keeps the top row from
// leaving empty space below the last row (redrawing the rows from the top row it lowered).
void Update_Scroll_Bars(Instance_Context& context);
// Scrolls by an engine scroll code (0 line up ... 6 to the thumb); vertical by rows,
// horizontal by 18 pixels a line and the inner width less 18 a page. Redraws when it moved.
void Scroll_View(Instance_Context& context, int code, bool vertical, int thumb);
// Brings the selected row into view (row 0 at the top without one); true when the top row
// changed.
bool Ensure_Selected_Visible(Instance_Context& context);

}  // namespace ferngate
