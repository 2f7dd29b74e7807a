// The system cursors and the one cursor a program sets over its windows: shown over the
// window holding the capture, else over the raw window the mouse last moved in. Kept apart
// from the cursor pictures (cursors.h) because it needs the windows and the capture, which
// themselves use those pictures.
#pragma once

#include "platform/core/handles.h"
#include "platform/core/win_types.h"

namespace platform {

// System cursors for LoadCursor(nullptr, id), numbered as Windows numbers them.
enum SystemCursor : int { IDC_ARROW = 32512, IDC_WAIT = 32514, IDC_NO = 32648 };

// The shared handle of a system cursor, the same for every call and never destroyed by
// callers; null for an id that is none of the above.
HCURSOR LoadCursor(HINSTANCE hInstance, SystemCursor id);
// Shows the cursor over the window holding the capture, else over the raw window the mouse
// last moved in, until the next SetCursor; null gives that window its own pointer back.
// Returns the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

}  // namespace platform
