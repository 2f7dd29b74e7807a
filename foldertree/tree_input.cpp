/*
 * Presses and keys work through the list's cursor: a function moves it to a row, acts on the node
 * there and redraws what changed. Selection changes by key pass through Move_Selection, which
 * limits the target to existing rows before selecting it. Left_Click and Key_Press end by updating
 * the scroll bars, since opening, closing or moving can change what they show.
 */
#include "foldertree/tree_input.h"

#include <algorithm>

#include "foldertree/folder_model.h"
#include "foldertree/tree_drag.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"

namespace ferngate {

namespace {

// Opens or closes the folder of row r (the cursor is on it), reading it first. False when it
// could not be read.
bool toggle_folder(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  Folder_Node* node = list.Cursor_Node();
  if (!node->has(Children_Read)) {
    if (!Read_Children(context, true)) return false;
  }
  if (node->expanded()) {
    if (list.Collapse_Node()) {
      // The selection was inside: the folder holds it now.
      context.Raise_Directory_Command(Select_Dir_Command_e, Physical_Path(*node).path);
    }
  } else {
    list.Expand_Node(false);
  }
  Draw_From(context, r);
  return true;
}

void key_left(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  const int selected = list.Selected_Row();
  if (!list.Go_To_Row(selected)) return;
  Folder_Node* node = list.Cursor_Node();
  if (node->expanded() && node->first_child) {
    // The selected folder is the one closed, so the selection stays on it and no command is
    // raised, unlike in toggle_folder.
    list.Collapse_Node();
    Draw_From(context, selected);
  } else if (list.Go_To_Parent()) {
    // Code 7 takes a target row: from selected row 6 with the parent on row 4, the step is -2.
    Move_Selection(context, 7, list.Cursor_Row());
  }
}

void key_right(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  const int selected = list.Selected_Row();
  if (!list.Go_To_Row(selected)) return;
  Folder_Node* node = list.Cursor_Node();
  if (node->has(Has_Subfolders) && !node->has(Children_Read)) Read_Children(context, true);
  // Expand_Node works on the cursor's node, so the cursor is put on the selected row again after
  // the read.
  list.Go_To_Row(selected);
  if (!node->first_child) return;
  if (!node->expanded()) {
    list.Expand_Node(false);
    Draw_From(context, selected);
  } else {
    // An open folder's first child is on the row below, so one step down enters it.
    Move_Selection(context, 1, 0);
  }
}

}  // namespace

void Left_Click(Instance_Context& context, bool is_double, int x, int y) {
  Node_List& list = context.view.nodes;
  const int r = Row_At(context, x, y);
  if (r < 0 || !list.Go_To_Row(r)) {
    Update_Scroll_Bars(context);
    return;
  }
  list.Save_Cursor();
  Folder_Node& node = *list.Cursor_Node();
  // The parts are laid out once, before the selection can change anything, so the box test below
  // uses the same rectangles as the item test.
  const Row_Parts p = Row_Layout(context, r, node.depth, Node_Text_Width(context, node));
  const bool on_item = Point_In(p.text, x, y) || Point_In(p.icon, x, y);
  if (on_item) {
    Select_Cursor_Row(context, true);
    if (!is_double) Begin_Folder_Drag(context, r, x, y);
  }
  list.Restore_Cursor();
  // The root shows no box: its rectangle lies left of the view.
  if (r != 0 && node.has(Has_Subfolders) && (Point_In(p.box, x, y) || (is_double && on_item)) && list.Go_To_Row(r)) {
    toggle_folder(context, r);
  }
  Update_Scroll_Bars(context);
}

void Key_Press(Instance_Context& context, int character, int scan) {
  if (character == 0) {
    switch (scan) {
      case 71: Move_Selection(context, 4, 0); break;
      case 72: Move_Selection(context, 0, 0); break;
      case 73: Move_Selection(context, 2, 0); break;
      case 75: key_left(context); break;
      case 77: key_right(context); break;
      case 79: Move_Selection(context, 5, 0); break;
      case 80: Move_Selection(context, 1, 0); break;
      case 81: Move_Selection(context, 3, 0); break;
      default: break;
    }
  }
  Update_Scroll_Bars(context);
}

void Move_Selection(Instance_Context& context, int code, int row) {
  Node_List& list = context.view.nodes;
  const int selected = list.Selected_Row();
  const int count = list.Row_Count();
  if (count <= 0) return;
  int delta = 0;
  switch (code) {
    case 0: delta = -1; break;
    case 1: delta = 1; break;
    // A page keeps one row in common: with 10 full rows it moves 9.
    case 2: delta = 1 - Full_Rows(context); break;
    case 3: delta = Full_Rows(context) - 1; break;
    // A step of the whole count overshoots and the clamp below stops it at the end: with 30 rows,
    // End on row 25 gives 55, limited to 29.
    case 4: delta = -count; break;
    case 5: delta = count; break;
    case 6: delta = row - context.view.top_row; break;
    case 7: delta = row - selected; break;
    default: return;
  }
  const int wanted = std::clamp(selected + delta, 0, count - 1);
  // A key that cannot move, such as Up on row 0, raises nothing and redraws nothing.
  if (wanted == selected || !list.Go_To_Row(wanted)) return;
  Select_Cursor_Row(context, true);
  if (Ensure_Selected_Visible(context)) Draw_All(context);
}

}  // namespace ferngate
