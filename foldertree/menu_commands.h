// The popup menu's commands on the tree that showed the menu. The command acts on the row
// that was right-clicked, or on the selected row when the click was off the rows or more
// than 15 pixels right of the row's text; a command that needs a folder and has none says
// so. Folder commands the host carries out (new, rename, delete, list) go to it as
// Directory_Command.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

inline constexpr const char* kNeeds_A_Folder =
    "For that action, there must either be a selected node, or you must click on a node";

// Runs command id for a right click at (x, y), client pixels. Ids the menu does not hold,
// and alias items past the last alias, do nothing.
void Run_Menu_Command(Instance_Context& context, int id, int x, int y);

}  // namespace ferngate
