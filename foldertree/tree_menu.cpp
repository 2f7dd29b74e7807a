/*
 * Builds one menu for the whole process and keeps its handles in the library state, where the
 * later calls find them. The setters leave the menu alone while no popup is loaded; options,
 * aliases and the multiple-trees flag live outside it, so Load_Tree_Menu can apply them to a new
 * one. The alias submenu is found by position and must stay the popup's first item.
 */
#include "foldertree/tree_menu.h"

#include "foldertree/dialog_layout.h"
#include "foldertree/library_state.h"
#include "platform/forms/menu.h"

namespace ferngate {

using namespace platform;

namespace {

HMENU submenu(std::initializer_list<std::pair<int, const char*>> items) {
  HMENU menu = CreatePopupMenu();
  for (const auto& [id, caption] : items) {
    // Id 0 stands for a separator, so no command may use it.
    if (id == 0) {
      AppendMenu(menu, MF_SEPARATOR, 0, "");
    } else {
      AppendMenu(menu, MF_STRING, static_cast<std::uintptr_t>(id), caption);
    }
  }
  return menu;
}

// With MF_POPUP, AppendMenu takes the submenu's handle in place of an id.
std::uintptr_t as_item(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

}  // namespace

void Load_Tree_Menu() {
  Library_State& s = Library();
  if (s.menu) return;
  HMENU jump = submenu({{kFirst_Alias_Placeholder, "First Alias"}});
  HMENU find = submenu({{kOpen_Subfolders_Command, "Folder's Open Subfolders"},
                        {kAll_Subfolders_Command, "All Of Folder's Subfolders"},
                        {kClear_Matches_Command, "Clear All Matches"},
                        {0, ""},
                        {kShow_Recent_Match_Command, "Show Most Recent Match"}});
  HMENU preferences = submenu({{kColour_Visited_Command, "Color Visited Folders"},
                               {kAuto_Select_Media_Command, "Auto-Select New Media"},
                               {kPrompt_Select_Media_Command, "Prompt to Select New Media"}});
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_POPUP | MF_GRAYED, as_item(jump), "Jump to Alias");
  AppendMenu(popup, MF_STRING, kAlias_Folder_Command, "Alias Folder");
  AppendMenu(popup, MF_STRING, kDelete_Aliases_Command, "Delete Aliases");
  AppendMenu(popup, MF_POPUP, as_item(find), "Find Matches");
  AppendMenu(popup, MF_SEPARATOR, 0, "");
  AppendMenu(popup, MF_STRING, kNew_Folder_Command, "New Folder");
  AppendMenu(popup, MF_STRING, kRename_Folder_Command, "Rename Folder");
  AppendMenu(popup, MF_STRING, kDelete_Folder_Command, "Delete Folder");
  AppendMenu(popup, MF_STRING, kFolder_List_Command, "Folder List");
  AppendMenu(popup, MF_STRING, kRefresh_Command, "Refresh");
  AppendMenu(popup, MF_SEPARATOR, 0, "");
  AppendMenu(popup, MF_POPUP, as_item(preferences), "Preferences");
  HMENU menu = CreateMenu();
  AppendMenu(menu, MF_POPUP, as_item(popup), "Popup_Menu");
  // The handles must be stored before the state is applied: Set_Check, Set_Enabled and
  // Rebuild_Alias_Menu read them from the library and do nothing when they are null.
  s.menu = menu;
  s.popup = GetSubMenu(menu, 0);
  s.alias_menu = GetSubMenu(s.popup, 0);
  // The menu comes and goes with the windows while the options and aliases stay for the
  // library's life: a menu loaded again shows them as they are.
  Show_Option_Checks();
  Set_Multiple_Trees(s.multiple_trees);
  if (!s.aliases.empty()) Rebuild_Alias_Menu();
}

void Destroy_Tree_Menu() {
  Library_State& s = Library();
  // Destroying the top menu destroys its submenus too, so the other two handles are just cleared.
  if (s.menu) DestroyMenu(s.menu);
  s.menu = s.popup = s.alias_menu = nullptr;
}

HMENU Tree_Popup_Menu() { return Library().popup; }

void Set_Check(int id, bool on) {
  // MF_BYCOMMAND also finds items in submenus, which the option items need, as none of them is in
  // the popup itself.
  if (HMENU popup = Library().popup) CheckMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void Set_Enabled(int id, bool on) {
  if (HMENU popup = Library().popup) EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void Set_Multiple_Trees(bool on) {
  // Stored even without a menu, for the next load to apply.
  Library().multiple_trees = on;
  for (int id : {kRename_Folder_Command, kFolder_List_Command, kDelete_Folder_Command}) Set_Enabled(id, !on);
}

void Show_Option_Checks() {
  const Tree_Options& o = Library().options;
  Set_Check(kShow_Recent_Match_Command, o.Show_Most_Recent_Match);
  Set_Check(kColour_Visited_Command, o.Colour_Visited_Folders);
  Set_Check(kAuto_Select_Media_Command, o.Auto_Select_New_Media);
  Set_Check(kPrompt_Select_Media_Command, o.Prompt_Select_New_Media);
}

void Rebuild_Alias_Menu() {
  Library_State& s = Library();
  if (!s.popup || !s.alias_menu) return;
  // One old item stays until the first alias has been added, so the submenu is at no time empty:
  // with leftover L and aliases A and B it goes from L to L, A, then A, then A, B.
  HMENU jump = s.alias_menu;
  while (GetMenuItemCount(jump) > 1) DeleteMenu(jump, 0, MF_BYPOSITION);
  EnableMenuItem(s.popup, 0, MF_BYPOSITION | MF_GRAYED);
  // Alias i gets id 10000 + i; the fixed ids start at 32770, so 22770 aliases fit before the
  // ranges meet.
  for (std::size_t i = 0; i < s.aliases.size(); ++i) {
    // An alias is the person's own name: its "&" marks no access key.
    AppendMenu(jump, MF_STRING, kFirst_Alias_Command + i, Literal_Caption(s.aliases[i].name));
    if (i == 0) {
      DeleteMenu(jump, 0, MF_BYPOSITION);
      EnableMenuItem(s.popup, 0, MF_BYPOSITION | MF_ENABLED);
    }
  }
}

}  // namespace ferngate
