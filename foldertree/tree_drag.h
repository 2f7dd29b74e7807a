// Dragging a folder onto another: a press on a folder that lies on the file system and can
// be read arms the drag; once the pointer has moved 5 pixels it starts. A handler on top of
// the tree's then takes the mouse and the keys: the row under the pointer is highlighted,
// the top and bottom rows scroll the tree a row per move, an image of the folder (with a
// plus box unless Ctrl is down) follows the pointer, and the pointer shows no-entry over
// rows that take no folder. Releasing over another folder ends the drag and then raises
// DirectoryDropped, the mouse free again for a box it opens; Esc or the right button end the
// drag without it. One drag runs at a time in the process.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

struct Drag_State {
  Instance_Context* view = nullptr;  // the tree dragged in; null while no drag runs
  bool started = false;
  int start_x = 0, start_y = 0;
  int source_row = -1;
  int target_row = -1;
  bool allowed = true;
  bool plus = true;  // whether the image shows the plus box
};

// The running drag, or null.
const Drag_State* Folder_Drag();

// Whether the drag of the left press released now started (the pointer moved 5 pixels), however
// it ended: the release of such a press is no click. Asking forgets it; the tree asks at each
// left press and release.
bool Take_Press_Dragged();

// Arms a drag of row r pressed at (x, y): only for a file-system folder that can be copied.
// The mouse is captured until the drag ends.
void Begin_Folder_Drag(Instance_Context& context, int r, int x, int y);

}  // namespace ferngate
