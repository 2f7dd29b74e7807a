/*
 * Keeps the folder tree in step with what Shell() lists and turns paths into rows. Most operations
 * work through the list's one cursor: they move it to a row, act on the node there, and put it
 * back where later steps rely on it. Set_To_Folder is the central walk, reading and expanding
 * folders level by level; Rescan_Folder and Remove_Folder use it to find their folder. Nodes can
 * be freed by a re-read or reset, so a selection that must outlive one is carried as a path and
 * looked up again.
 */
#include "foldertree/folder_model.h"

#include <utility>

#include "foldertree/library_state.h"
#include "foldertree/shell_namespace.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"
#include "platform/core/prompter.h"
#include "platform/forms/cursors.h"
#include "platform/forms/system_cursors.h"

namespace ferngate {

namespace {

void fill_node(Folder_Node& node, Folder_Item&& item) {
  node.name = std::move(item.name);
  node.path = std::move(item.path);
  node.link_target = std::move(item.link_target);
  // The node has no children yet, so Children_Read is dropped whatever the item says; with it set,
  // Set_To_Folder would not read the folder and would find nothing below it.
  node.flags = item.flags & ~Children_Read;
  node.kind = item.kind;
  node.closed_icon = std::move(item.closed_icon);
  node.open_icon = std::move(item.open_icon);
  node.text_width = -1;
}

void show_changes(Instance_Context& context) {
  Update_Scroll_Bars(context);
  Ensure_Selected_Visible(context);
  Draw_All(context);
}

// The row of a child of the cursor node, which must be expanded, and the child; the cursor
// is left where it was.
bool go_to_child(Node_List& list, Folder_Node* child) {
  Folder_Node* parent = list.Cursor_Node();
  int row = list.Cursor_Row() + 1;
  for (Folder_Node* c = parent->first_child.get(); c; c = c->next.get()) {
    if (c == child) {
      list.Set_Cursor(row, c);
      return true;
    }
    // An earlier sibling takes its own row plus those of its visible descendants. With the parent
    // on row 3 and a first child showing 2 descendants, the second child is on row 4 + 1 + 2 = 7.
    row += 1 + Node_List::Visible_Descendants(*c);
  }
  return false;
}

// Whether folder is path itself or lies inside it, compared by whole components.
bool leads_to(const std::string& folder, const std::string& path) {
  if (folder.empty()) return false;
  // "/" needs its own case: in "/usr" the character after that prefix is "u", not the slash the
  // test below looks for.
  if (folder == "/") return true;
  // "/mnt/a" leads to "/mnt/a/b" but not to "/mnt/ab". The size test comes first, which keeps the
  // index within the path.
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

}  // namespace

Wait_Cursor::Wait_Cursor(bool show) : shown_(show) {
  if (shown_) platform::SetCursor(platform::LoadCursor(nullptr, platform::IDC_WAIT));
}

// This sets the arrow, not the cursor shown before, so an inner scope that shows the wait cursor
// ends the outer one's early.
Wait_Cursor::~Wait_Cursor() {
  if (shown_) platform::SetCursor(platform::LoadCursor(nullptr, platform::IDC_ARROW));
}

// "//home//a/" becomes "/home/a", and "/" stays "/". Components such as ".." are kept as they are.
std::string Normal_Path(const std::string& path) {
  if (path.empty() || path[0] != '/') return {};
  std::string out;
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool Read_Children(Instance_Context& context, bool show_wait_cursor) {
  Wait_Cursor wait(show_wait_cursor);
  Node_List& list = context.view.nodes;
  Folder_Node* folder = list.Cursor_Node();
  if (!folder) return false;
  const int row = list.Cursor_Row();
  std::optional<std::vector<Folder_Item>> items;
  if (folder->kind == Node_Kind::Root) {
    items = Shell().Root_Items();
  } else if (!folder->path.empty()) {
    items = Shell().Folder_Items(folder->path);
  }
  // A failed read leaves before anything is deleted, so the old children stay. An empty list is a
  // success and goes on to clear them.
  if (!items) return false;
  if (folder->first_child) list.Delete_Children();
  bool first = true;
  for (Folder_Item& item : *items) {
    // Adding as last sibling keeps the order of the items. The flag changes only once a node was
    // really added, so a refused first item does not leave the next one without a sibling to
    // follow.
    Folder_Node* node = first ? list.Add_First_Child() : list.Add_Last_Sibling();
    if (!node) continue;
    first = false;
    fill_node(*node, std::move(item));
  }
  list.Set_Cursor(row, folder);
  folder->flags |= Children_Read;
  if (!folder->first_child) folder->flags &= ~Has_Subfolders;
  folder->Text_Changed();
  return true;
}

Folder_Path Physical_Path(const Folder_Node& node) {
  // The link test comes first, so a link that also has File_System set still gives its target, not
  // its own path.
  if (node.has(Is_Link)) return {node.link_target, !node.link_target.empty()};
  if (node.has(File_System)) return {node.path, true};
  return {};
}

std::vector<std::string> Full_Item_List(Instance_Context& context) {
  std::vector<std::string> items;
  // The walk goes upward and inserts at the front, so the outermost name ends up first. The root
  // has no parent and ends the loop; with the cursor on it the list is empty.
  for (const Folder_Node* n = context.view.nodes.Cursor_Node(); n && n->parent; n = n->parent) {
    items.insert(items.begin(), n->name);
  }
  return items;
}

void Build_Root(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  Folder_Node* root = list.Add_First_Child();
  root->name = "Desktop";
  root->kind = Node_Kind::Root;
  root->flags = Has_Subfolders;
  root->closed_icon = root->open_icon = kIcon_Desktop;
  Read_Children(context, true);
  // Read_Children sets this flag only on success. Set here as well, it makes an unreadable root
  // count as read, so Set_To_Folder does not try it again.
  root->flags |= Children_Read;
  list.Go_To_Row(0);
  list.Expand_Node(false);
}

void Reset_Tree(Instance_Context& context) {
  context.view.nodes.Clear();
  Build_Root(context);
  Update_Scroll_Bars(context);
  context.draw.Set_Scroll_Position(true, context.view.top_row);
  context.draw.Set_Scroll_Position(false, context.view.horizontal_offset);
}

void Select_Cursor_Row(Instance_Context& context, bool raise) {
  Node_List& list = context.view.nodes;
  Folder_Node* node = list.Cursor_Node();
  if (!node) return;
  node->flags |= Visited;
  const int old = list.Selected_Row();
  const int row = list.Cursor_Row();
  list.Set_Selected_Row(row);
  // The path is copied before the rows are drawn and the host is called, so the event does not
  // depend on the node any more.
  const std::string path = Physical_Path(*node).path;
  Draw_Row(context, old, true);
  Draw_Row(context, row, true);
  list.Set_Cursor(row, node);
  if (raise) context.Raise_Directory_Command(Select_Dir_Command_e, path);
}

Set_Result Set_To_Folder(Instance_Context& context, const std::string& path, bool may_read, bool select,
                         bool raise) {
  Set_Result result;
  Node_List& list = context.view.nodes;
  // The folders this call opens, to close again when the path is not found.
  std::vector<std::pair<int, Folder_Node*>> opened;
  // Each pass of the loop goes down one level, from the cursor's folder to target. The first
  // target is the root's child found by path; the later ones are found by name, one component at a
  // time. The cursor ends on the wanted folder, or the result is false.
  const auto find = [&]() -> bool {
    const std::string wanted = Normal_Path(path);
    Folder_Node* root = list.Root();
    if (wanted.empty() || !root || !list.Go_To_Row(0)) return false;
    // The root's folder whose path leads furthest toward the wanted one.
    Folder_Node* start = nullptr;
    for (Folder_Node* c = root->first_child.get(); c; c = c->next.get()) {
      // The longest path wins: with "/" and "/media/usb" both listed, "/media/usb/x" starts from
      // the second.
      if (leads_to(c->path, wanted) && (!start || c->path.size() > start->path.size())) start = c;
    }
    if (!start) return false;
    // A volume mounted since the tree was read would lead further: not found, so that a
    // rescan rebuilds the tree and shows it.
    for (const Folder_Item& item : Shell().Root_Items()) {
      if (leads_to(item.path, wanted) && item.path.size() > start->path.size()) return false;
    }
    std::vector<std::string> components;
    // From "/home", the path "/home/a/b" leaves "/a/b" and so the components "a" and "b". If the
    // path is the start folder itself there are none, and the walk ends after its first step.
    const std::string rest = start->path == "/" ? wanted.substr(1) : wanted.substr(start->path.size());
    for (std::size_t i = 0; i < rest.size();) {
      if (rest[i] == '/') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(rest.find('/', i), rest.size());
      components.push_back(rest.substr(i, end - i));
      i = end;
    }
    std::size_t next = 0;
    Folder_Node* target = start;
    for (;;) {
      Folder_Node* here = list.Cursor_Node();
      if (!here->has(Children_Read)) {
        if (!may_read || !Read_Children(context, true)) return false;
      }
      if (!here->expanded()) {
        list.Expand_Node(false);
        // Folders that were already open are not recorded, so a failed search leaves them open.
        opened.emplace_back(list.Cursor_Row(), here);
      }
      if (!target) {
        for (Folder_Node* c = here->first_child.get(); c && !target; c = c->next.get()) {
          if (c->name == components[next]) target = c;
        }
        if (!target) return false;
        ++next;
      }
      if (!go_to_child(list, target)) return false;
      // next counts the components already matched, so reaching the size means the cursor stands
      // on the last one.
      if (next == components.size()) return true;
      target = nullptr;
    }
  };
  if (find()) {
    result.status = 0;
    result.row = list.Cursor_Row();
    if (select) Select_Cursor_Row(context, raise);
  } else {
    // The deepest folder closes first: the others lie above it, so their recorded rows still hold.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
      list.Set_Cursor(it->first, it->second);
      list.Collapse_Node();
    }
    list.Invalidate_Cursor();
  }
  show_changes(context);
  if (result.status == 0) list.Go_To_Row(result.row);
  return result;
}

int Rescan_Folder(Instance_Context& context, const std::string& path, bool raise, bool media) {
  Node_List& list = context.view.nodes;
  int status = 0;
  std::string old;
  // The selection is remembered as a path because Reset_Tree frees its node.
  if (list.Selected_Row() >= 0 && list.Go_To_Row(list.Selected_Row())) old = Physical_Path(*list.Cursor_Node()).path;
  bool keep_old = !old.empty();
  if (path.empty()) {
    Reset_Tree(context);
    Draw_All(context);
  } else {
    bool select_new = false;
    const Library_State& s = Library();
    if (media) {
      // Selecting at once takes precedence over asking. Either way of choosing the new volume
      // gives up the old selection.
      if (s.options.Auto_Select_New_Media) {
        select_new = true;
        keep_old = false;
      } else if (s.options.Prompt_Select_New_Media && !s.multiple_trees) {
        if (platform::MsgBox(kMedia_Question, platform::vbYesNo + platform::vbQuestion, path) == platform::vbYes) {
          select_new = true;
          keep_old = false;
        }
      }
    }
    Set_Result found = Set_To_Folder(context, path, true, select_new, false);
    if (found.status != 0) {
      // The folder may be missing only because the tree is out of date, so the tree is rebuilt,
      // the old selection restored and the search made once more.
      Reset_Tree(context);
      if (!old.empty()) Set_To_Folder(context, old, true, true, false);
      found = Set_To_Folder(context, path, true, select_new, false);
    }
    status = found.status;
    if (found.status == 0 && list.Go_To_Row(found.row)) {
      Folder_Node* folder = list.Cursor_Node();
      const bool was_expanded = folder->expanded();
      if (was_expanded) list.Collapse_Node();
      // The old children go before the new read, so a read that fails leaves the folder empty and
      // unread, with status -1. Folders that were open below it come back closed.
      list.Delete_Children();
      folder->flags &= ~Children_Read;
      if (!Read_Children(context, true)) {
        status = -1;
      } else if (was_expanded || select_new) {
        list.Expand_Node(false);
      }
    }
  }
  if (keep_old) {
    // Set_To_Folder updates the bars and repaints itself, so only the other branch has to call
    // show_changes.
    Set_To_Folder(context, old, true, true, false);
  } else {
    show_changes(context);
  }
  if (raise) {
    if (media) context.Raise_Directory_Command(Dir_Added_Alert_e, path);
    const std::string now = Selected_Path(context);
    // The folder that is selected now, which the host then lists.
    if (now != old) context.Raise_Directory_Command(Select_Dir_Command_e, now);
  }
  return status;
}

void Remove_Folder(Instance_Context& context, const std::string& path, bool raise) {
  Node_List& list = context.view.nodes;
  const Set_Result found = Set_To_Folder(context, path, false, false, false);
  if (found.status == 0 && list.Go_To_Row(found.row)) {
    // Its parent takes the selection when the selection was in the removed folder.
    list.Go_To_Parent();
    // The parent is noted before the deletion. It lies above the removed folder, so its row number
    // does not shift.
    const int parent_row = list.Cursor_Row();
    Folder_Node* parent = list.Cursor_Node();
    list.Go_To_Row(found.row);
    if (list.Delete_Node()) {
      list.Set_Cursor(parent_row, parent);
      list.Set_Selected_Row(parent_row);
      context.Raise_Directory_Command(Select_Dir_Command_e, Physical_Path(*parent).path);
    }
    Update_Scroll_Bars(context);
    Draw_All(context);
  }
  // This is reported even if the tree did not hold the folder, for example below a folder that was
  // not read yet.
  if (raise) context.Raise_Directory_Command(Dir_Removed_Alert_e, path);
}

Child_Result Selected_Child(Instance_Context& context, int index) {
  Child_Result result;
  Node_List& list = context.view.nodes;
  if (list.Selected_Row() < 0 || !list.Go_To_Row(list.Selected_Row())) return result;
  Folder_Node* folder = list.Cursor_Node();
  if (folder->has(Has_Subfolders) && !folder->has(Children_Read)) Read_Children(context, true);
  // The index is checked after the read, since an unread folder has no children to count. A failed
  // read thus ends here with exists false.
  if (index < 0 || index >= Node_List::Child_Count(*folder)) return result;
  Folder_Node* child = folder->first_child.get();
  for (int i = 0; i < index; ++i) child = child->next.get();
  result.exists = true;
  result.name = child->name;
  result.path = Physical_Path(*child).path;
  return result;
}

// Asking moves the list's cursor to the selected row, so a caller that needs its own place must
// save it.
std::string Selected_Path(Instance_Context& context) {
  Node_List& list = context.view.nodes;
  if (list.Selected_Row() < 0 || !list.Go_To_Row(list.Selected_Row())) return {};
  return Physical_Path(*list.Cursor_Node()).path;
}

bool Is_Recycle_Bin_At(Instance_Context& context, int r) {
  Node_List& list = context.view.nodes;
  return list.Go_To_Row(r) && list.Cursor_Node()->kind == Node_Kind::Trash;
}

std::string Path_At(Instance_Context& context, int x, int y) {
  Node_List& list = context.view.nodes;
  const int r = Row_At(context, x, y);
  if (r < 0 || !list.Go_To_Row(r)) return {};
  // A folder without a physical path gives "" too, so an empty result does not mean that the point
  // missed the rows.
  return Physical_Path(*list.Cursor_Node()).path;
}

bool Is_Recycle_Bin_At_Point(Instance_Context& context, int x, int y) {
  const int r = Row_At(context, x, y);
  return r >= 0 && Is_Recycle_Bin_At(context, r);
}

}  // namespace ferngate
