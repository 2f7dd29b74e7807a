// The popup menu every tree of the process shares: loaded with the first tree window and
// destroyed with the last (the control makes those two calls), its check marks that follow
// the display and media options, its greyed items while more than one tree lives, and the
// "Jump to Alias" submenu with one item per alias (ids 10000 + position).
#pragma once

#include "platform/core/handles.h"

namespace ferngate {

// Command ids of the menu.
inline constexpr int kFirst_Alias_Placeholder = 32771;
inline constexpr int kAlias_Folder_Command = 32770;
inline constexpr int kDelete_Aliases_Command = 32778;
inline constexpr int kOpen_Subfolders_Command = 32780;
inline constexpr int kAll_Subfolders_Command = 32781;
inline constexpr int kClear_Matches_Command = 32787;
inline constexpr int kShow_Recent_Match_Command = 32783;
inline constexpr int kNew_Folder_Command = 32784;
inline constexpr int kRename_Folder_Command = 32776;
inline constexpr int kDelete_Folder_Command = 32779;
inline constexpr int kFolder_List_Command = 32777;
inline constexpr int kRefresh_Command = 32785;
inline constexpr int kColour_Visited_Command = 32786;
inline constexpr int kAuto_Select_Media_Command = 32788;
inline constexpr int kPrompt_Select_Media_Command = 32789;
inline constexpr int kFirst_Alias_Command = 10000;

// Builds menu 201 ("Popup_Menu") and keeps it, its popup and the alias submenu in the
// library; the check marks, greyed items and alias items follow the library's state as it
// is now. Nothing when it is loaded already.
void Load_Tree_Menu();
// Destroys the menu (nothing when none is loaded).
void Destroy_Tree_Menu();
// The shared popup, or null.
platform::HMENU Tree_Popup_Menu();

// A check mark or the greyed state of a command of the popup; nothing without a menu.
void Set_Check(int id, bool on);
void Set_Enabled(int id, bool on);
// Stores whether more than one tree lives; "Rename Folder", "Folder List" and
// "Delete Folder" are greyed while it does.
void Set_Multiple_Trees(bool on);
// Sets the four option items' check marks from the options.
void Show_Option_Checks();
// The "Jump to Alias" submenu anew: one item per alias in order; with none, "Jump to
// Alias" is greyed and one leftover item stays in it.
void Rebuild_Alias_Menu();

}  // namespace ferngate
