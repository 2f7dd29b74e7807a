// The rename-and-describe window as the windows beside it use it. The print preview is given
// this interface (and includes nothing else of the window) to let the person edit the
// file-data formulas its captions use; the main window reaches the same object through
// main_window/commands/editing_windows.h.
//
// Every dialog is modal and runs on the window thread: the call returns when the person has
// closed the dialog. File_Data_Formula_Dialog edits the file-data formula table of
// Program_Settings() in place: on "Done" (true) the table holds the dialog's rows in the
// grid's order (rows without a formula dropped, a formula without a name named by its text,
// entry 0 "(none)" untouched); on Cancel or the close box (false) it is unchanged.
#pragma once

#include "main_window/commands/editing_windows.h"

namespace korvo {

using Rename_Describe_Interface = Rename_Describe_Window;

}  // namespace korvo
