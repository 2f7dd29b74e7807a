// The saving and history panel the Retouch and Wand windows share: the snapshot save, the save
// to the original and the save as a copy with a prompted name, undo and redo, and the commit.
// There is no button 3: copies with an automatic name are not offered in these windows. The
// windows word the snapshot save's tooltip each their own way, so the table is made with it.
#pragma once

#include <array>

#include "controls/button_panel_table.h"

namespace korvo {

// The panel's buttons: 1 snapshot and save (its tooltip snapshot_tip, which must outlive the
// table), 2 save to the original, 4 save as a copy, 5 undo, 6 redo, 7 commit, with spacers
// between the groups.
constexpr std::array<Panel_Button, 9> Save_Undo_Panel_Buttons(const char* snapshot_tip) {
  return {{
      {1, "IDI_DIALOG_SAVESNAPSHOT", snapshot_tip},
      {2, "IDI_DIALOG_SAVE", "Save to original"},
      {4, "IDI_DIALOG_SAVEAS", "Save as copy (prompt for file name)"},
      {0, nullptr, "", 3},
      {5, "IDI_DIALOG_UNDO", "Undo"},
      {6, "IDI_DIALOG_REDO", "Redo"},
      {0, nullptr, "", 3},
      {0, nullptr, "", 3},
      {7, "IDI_EDIT_COMMIT", "Commit retouches"},
  }};
}

}  // namespace korvo
