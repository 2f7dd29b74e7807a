// The loaded windows as a whole: keeping one above all others, and unloading every one at the
// end of the run.
#pragma once

#include "platform/core/handles.h"

namespace korvo {

// Makes the window whose handle this is (a form's hWnd) stay above other windows, or stop
// doing so. On: true when the handle names a loaded form, which is then topmost; false
// otherwise. Off: the form, if any, is no longer topmost, and the answer is false.
bool Set_Window_Topmost(platform::HWND window, bool on);

// Unloads every loaded window, the last loaded first. A window that refuses to unload stays;
// the others are still unloaded.
void Unload_All_Forms();

}  // namespace korvo
