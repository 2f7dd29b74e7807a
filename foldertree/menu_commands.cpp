/*
 * Turns a menu command and its click point into a row, refuses the command if it needs a folder
 * and no such row exists, and otherwise dispatches it. While the command runs, its row is
 * highlighted if nothing else marks it. The options live in the library state, so a toggle is
 * shared by the trees, and the menu's check marks are set along with it.
 */
#include "foldertree/menu_commands.h"

#include "foldertree/aliases.h"
#include "foldertree/find_matches.h"
#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_menu.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"
#include "platform/core/prompter.h"

namespace ferngate {
namespace {

// Refresh away from the text gets by without a row: act then hands Rescan_Folder an empty path
// instead of a row's path.
bool needs_folder(int id, bool on_text) {
  switch (id) {
    case kAlias_Folder_Command:
    case kNew_Folder_Command:
    case kRename_Folder_Command:
    case kDelete_Folder_Command:
    case kFolder_List_Command:
    case kOpen_Subfolders_Command:
    case kAll_Subfolders_Command: return true;
    case kRefresh_Command: return on_text;
    default: return false;
  }
}

int directory_command(int id) {
  switch (id) {
    case kNew_Folder_Command: return New_Dir_Command_e;
    case kRename_Folder_Command: return Rename_Dir_Command_e;
    case kDelete_Folder_Command: return Delete_Dir_Command_e;
    case kFolder_List_Command: return Folder_List_Dir_Command_e;
    default: return Null_Dir_Command_e;
  }
}

// Moves the list's cursor to row r as a side effect. The path is empty when there is no such row.
std::string row_path(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  return list.Go_To_Row(r) ? Physical_Path(*list.Cursor_Node()).path : std::string();
}

void redraw_options(Instance_Context& context) {
  Update_Scroll_Bars(context);
  Draw_All(context);
}

void act(Instance_Context& context, int id, int r, bool on_text) {
  Library_State& s = Library();
  Tree_Options& o = s.options;
  switch (id) {
    case kAlias_Folder_Command: Add_Alias_For_Row(context, r); return;
    case kNew_Folder_Command:
    case kRename_Folder_Command:
    case kDelete_Folder_Command:
    case kFolder_List_Command: context.Raise_Directory_Command(directory_command(id), row_path(context, r)); return;
    case kDelete_Aliases_Command: Delete_Aliases_Dialog("Select aliases to delete"); return;
    case kOpen_Subfolders_Command:
    case kAll_Subfolders_Command:
      // Until the host has given its patterns, both search commands do nothing.
      if (s.search_string) {
        // A copy: the search lets no one change the patterns under it, but a host could.
        const std::string patterns = *s.search_string;
        Find_Matches(context, r, patterns, ';', id == kOpen_Subfolders_Command ? Find_Mode::Open : Find_Mode::All);
      }
      return;
    case kClear_Matches_Command: Clear_All_Matches(context); return;
    case kShow_Recent_Match_Command:
      o.Show_Most_Recent_Match = !o.Show_Most_Recent_Match;
      Set_Check(id, o.Show_Most_Recent_Match);
      Row_Texts_Changed();
      redraw_options(context);
      return;
    case kColour_Visited_Command:
      o.Colour_Visited_Folders = !o.Colour_Visited_Folders;
      Set_Check(id, o.Colour_Visited_Folders);
      redraw_options(context);
      return;
    case kAuto_Select_Media_Command:
      o.Auto_Select_New_Media = !o.Auto_Select_New_Media;
      // Selecting and prompting exclude each other here: turning one on turns the other off, while
      // turning one off leaves the other as it was. That is why both check marks are refreshed.
      if (o.Auto_Select_New_Media) o.Prompt_Select_New_Media = false;
      Show_Option_Checks();
      return;
    case kPrompt_Select_Media_Command:
      o.Prompt_Select_New_Media = !o.Prompt_Select_New_Media;
      if (o.Prompt_Select_New_Media) o.Auto_Select_New_Media = false;
      Show_Option_Checks();
      return;
    case kRefresh_Command: Rescan_Folder(context, on_text ? row_path(context, r) : std::string(), true, false); return;
    default: break;
  }
  // Alias items are numbered from kFirst_Alias_Command in the order of the alias list, so
  // kFirst_Alias_Command + 2 is the third alias. The path is copied first, so it stays valid even
  // if the list changes during the move.
  if (id >= kFirst_Alias_Command && id - kFirst_Alias_Command < static_cast<int>(s.aliases.size())) {
    const std::string path = s.aliases[static_cast<std::size_t>(id - kFirst_Alias_Command)].path;
    if (!path.empty()) Set_To_Folder(context, path, true, true, true);
  }
}

}  // namespace

void Run_Menu_Command(Instance_Context& context, int id, int x, int y) {
  Node_List& list = context.view.nodes;
  // With a text edge at 120 and a horizontal offset of 30, x up to 105 still counts as on the text
  // (120 - 30 + 15).
  int r = Row_At(context, x, y);
  // The edge of the text as it shows, horizontal scrolling taken off.
  const bool on_text = r >= 0 && x <= Text_Right(context, r) - context.view.horizontal_offset + 15;
  // This is -1 when nothing is selected, which the existence test below catches for commands that
  // need a folder.
  if (!on_text) r = list.Selected_Row();
  const bool needs = needs_folder(id, on_text);
  const bool exists = r >= 0 && r < list.Row_Count();
  if (needs && !exists) {
    // The caption stays empty: the box goes to the prompter as it is.
    platform::prompter().msg_box(kNeeds_A_Folder, platform::vbExclamation + platform::vbOKOnly, "");
    return;
  }
  // Decided once, before act runs, because the command may itself change the selected row and the
  // clearing below must match the highlighting.
  const bool highlight = needs && r != list.Selected_Row() && r != list.Hot_Row();
  // Highlight_Cursor_Row works on the cursor, so the cursor has to be on the row first.
  if (highlight && list.Go_To_Row(r)) Highlight_Cursor_Row(context);
  act(context, id, r, on_text);
  if (highlight) Clear_Highlight(context);
}

}  // namespace ferngate
