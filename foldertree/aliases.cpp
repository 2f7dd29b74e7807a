/*
 * Adds and deletes entries in the shared alias list and has the submenu rebuilt after a change.
 * Add_Alias_For_Row turns a tree row into a display name and a path for Add_Alias, which puts its
 * questions to the user first and touches the list only after the last answer.
 * Delete_Aliases_Dialog takes positions from Alias_Select and erases them from the same list.
 */
#include "foldertree/aliases.h"

#include <algorithm>
#include <new>

#include "foldertree/alias_select_form.h"
#include "foldertree/ask_three_form.h"
#include "foldertree/bounded_string.h"
#include "foldertree/enter_string_form.h"
#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/setup_text.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_menu.h"
#include "platform/core/prompter.h"

namespace ferngate {

void Show_Error(std::string_view caption, std::string_view text) {
  platform::MsgBox(text, platform::vbExclamation + platform::vbOKOnly, caption);
}

void Add_Alias_For_Row(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  // The order matters: the cursor node is looked at only once the move to row r has succeeded.
  if (!list.Go_To_Row(r) || !list.Cursor_Node()->has(File_System)) {
    Show_Error("Error", kNo_Physical_Location);
    return;
  }
  const Folder_Node& node = *list.Cursor_Node();
  Add_Alias(Display_Text(node, false, Library().options), Physical_Path(node).path, true);
}

namespace {

// Removes the first alias for which is(alias) holds.
template <class Pred>
void remove_first(std::vector<Folder_Alias>& aliases, Pred is) {
  const auto it = std::find_if(aliases.begin(), aliases.end(), is);
  if (it != aliases.end()) aliases.erase(it);
}

}  // namespace

void Add_Alias(std::string_view display_name, const std::string& path, bool rebuild_menu) {
  const auto for_path = [&path](const Folder_Alias& a) { return a.path == path; };
  bool replace = false;
  {
    const auto& aliases = Library().aliases;
    const auto it = std::find_if(aliases.begin(), aliases.end(), for_path);
    if (it != aliases.end()) {
      // Only answer 0, the first button, goes on. No, Cancel and the -1 of a dialog that could not
      // open all leave the list as it is.
      if (Ask_Three("An alias: " + it->name, "already exists for folder: " + path, "Do you want to replace it?",
                    "Yes", "No", "Cancel") != 0) {
        return;
      }
      replace = true;
    }
  }
  // What the user agreed to replace or move goes only once the new alias is settled, so a
  // Cancel on the way changes nothing.
  std::string name;
  bool move = false;
  // Repeats until the name is free, the user agrees to move it, or the user gives up. Each round
  // starts with an empty field.
  for (;;) {
    Bounded_String field(kAlias_Name_Capacity);
    if (!Enter_String("Alias for: " + std::string(display_name), field) || field.Length() == 0) return;
    name = field.Text();
    const auto& aliases = Library().aliases;
    const auto taken = std::find_if(aliases.begin(), aliases.end(), [&](const Folder_Alias& a) {
      // The alias about to be replaced does not count as a clash, so a folder can be given its
      // present name again, for instance with other capitals if Alias_Names_Equal takes them as
      // equal.
      return Alias_Names_Equal(a.name, name) && !(replace && a.path == path);
    });
    if (taken == aliases.end()) break;
    const int answer = Ask_Three("The alias: " + name, "currently points to: " + taken->path,
                                 "Do you want to move it to: " + path + "?", "Yes", "No", "Cancel");
    // No asks for another name; Cancel and -1 end the whole operation.
    if (answer == 1) continue;
    if (answer != 0) return;
    move = true;
    break;
  }
  auto& aliases = Library().aliases;
  if (replace) remove_first(aliases, for_path);
  // Both removals can apply: if the folder has alias A and the user moves name B to it, A and the
  // old B both go and one new entry comes in.
  if (move) remove_first(aliases, [&](const Folder_Alias& a) { return Alias_Names_Equal(a.name, name); });
  try {
    aliases.push_back({name, path});
    Sort_Aliases(aliases);
  } catch (const std::bad_alloc&) {
    Show_Error("Error", kNo_Memory_For_Alias);
  }
  if (rebuild_menu) Rebuild_Alias_Menu();
}

void Delete_Aliases_Dialog(std::string_view text) {
  std::vector<int> selected;
  if (!Alias_Select(text, Library().aliases, selected)) return;
  auto& aliases = Library().aliases;
  // Erasing from the highest position down keeps the lower ones valid: with 1 and 3 selected,
  // erasing 1 first would shift the entry at 3 to 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it < static_cast<int>(aliases.size())) aliases.erase(aliases.begin() + *it);
  }
  Rebuild_Alias_Menu();
}

}  // namespace ferngate
