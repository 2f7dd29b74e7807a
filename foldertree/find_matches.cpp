/*
 * Stores match counts and newest match times on folder nodes and has the rows redrawn from them.
 * Find_Matches moves the list's shared cursor through rows or a subtree, and Search_Folder works
 * on the folder under that cursor, so the cursor has to be placed first. Clear_All_Matches follows
 * the node links instead and needs no cursor.
 */
#include "foldertree/find_matches.h"

#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"

namespace ferngate {

void Search_Folder(Instance_Context& context, std::string_view patterns, char separator) {
  Node_List& list = context.view.nodes;
  Folder_Node* node = list.Cursor_Node();
  if (!node) return;
  const int row = list.Cursor_Row();
  const Folder_Path where = Physical_Path(*node);
  if (!where.found || where.path.empty()) return;
  const Match_Count found = Count_Matches(where.path, patterns, separator);
  list.Set_Cursor(row, node);
  node->match_count = found.count;
  // Without a newest match the time goes back to the default, so none is left over from an earlier
  // search.
  node->newest_match = found.has_newest ? found.newest : Match_Time{};
  node->Text_Changed();
}

void Find_Matches(Instance_Context& context, int r, std::string_view patterns, char separator, Find_Mode mode) {
  Node_List& list = context.view.nodes;
  {
    Wait_Cursor wait(true);
    if (!list.Go_To_Row(r)) return;
    if (mode == Find_Mode::Open) {
      // Searching opens nothing here, so the range can be fixed beforehand: row 4 with 3 visible
      // descendants gives rows 4 to 7.
      const int last = r + Node_List::Visible_Descendants(*list.Cursor_Node());
      for (int row = r; row <= last; ++row) {
        if (!list.Go_To_Row(row)) break;
        Search_Folder(context, patterns, separator);
        Draw_Row(context, row, true);
      }
    } else {
      const int depth = list.Cursor_Node()->depth;
      do {
        Folder_Node* node = list.Cursor_Node();
        list.Save_Cursor();
        Search_Folder(context, patterns, separator);
        list.Restore_Cursor();
        // A link is counted but never opened: one that leads back up the tree would open
        // folders without end.
        if (!node->has(Is_Link)) {
          // No wait cursor is asked for, because a nested Wait_Cursor would put the arrow back
          // while the search is still running.
          if (node->has(Has_Subfolders) && !node->has(Children_Read)) Read_Children(context, false);
          if (!node->expanded()) list.Expand_Node(true);
        }
      } while (list.Next_Node(true) && list.Cursor_Node()->depth > depth);
      list.Collapse_Search_Expansions();
      Draw_From(context, r);
    }
    Update_Scroll_Bars(context);
  }
}

void Clear_All_Matches(Instance_Context& context) {
  Folder_Node* root = context.view.nodes.Root();
  std::vector<Folder_Node*> work;
  if (root) work.push_back(root);
  while (!work.empty()) {
    Folder_Node* n = work.back();
    work.pop_back();
    n->match_count = -1;
    for (Folder_Node* c = n->first_child.get(); c; c = c->next.get()) work.push_back(c);
  }
  // The loop skips Text_Changed, so one step of the library's text generation covers the whole
  // tree.
  Row_Texts_Changed();
  Update_Scroll_Bars(context);
  Draw_All(context);
}

}  // namespace ferngate
