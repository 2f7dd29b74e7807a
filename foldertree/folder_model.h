// The folder tree over the namespace: reading a folder's children, the tree's root, taking
// the tree to a path, re-reading and removing folders, and what the host asks of the
// selected folder. Operations that change what shows end by updating the scroll bars,
// bringing the selection into view and repainting.
//
// Paths are absolute and compared byte for byte; a trailing or doubled "/" does not count.
#pragma once

#include <string>
#include <vector>

#include "foldertree/instance_context.h"

namespace ferngate {

inline constexpr const char* kMedia_Question =
    "A new device was added or media was inserted, Do you want to select it?";

// Shows the wait cursor for its lifetime, when asked; every way out puts the arrow back.
class Wait_Cursor {
 public:
  explicit Wait_Cursor(bool show);
  ~Wait_Cursor();
  Wait_Cursor(const Wait_Cursor&) = delete;
  Wait_Cursor& operator=(const Wait_Cursor&) = delete;

 private:
  bool shown_;
};

// Reads the cursor folder's children from the namespace (the wait cursor shows meanwhile
// when asked, and the arrow after). A folder that cannot be read stays unread (false); one
// without subfolders loses its expand box. The cursor is back on the folder after.
bool Read_Children(Instance_Context& context, bool show_wait_cursor);

struct Folder_Path {
  std::string path;
  bool found = false;
};
// Where a node lies: its path, or a link's target; not found for the root and Trash.
Folder_Path Physical_Path(const Folder_Node& node);
// The names from the root's child down to the cursor node.
std::vector<std::string> Full_Item_List(Instance_Context& context);

// Makes the "Desktop" root, reads it and opens it.
void Build_Root(Instance_Context& context);
// Frees the tree and builds it anew.
void Reset_Tree(Instance_Context& context);

struct Set_Result {
  int status = -1;  // 0 found, -1 not
  int row = -1;
};
// Finds the folder of path, reading folders on the way when may_read, opens the way to it
// and selects it when select (raising Select when raise). A path that is not found leaves
// the tree as it was.
Set_Result Set_To_Folder(Instance_Context& context, const std::string& path, bool may_read,
                         bool select, bool raise);
// Marks the cursor folder visited and selects it; with raise, Select with its path.
void Select_Cursor_Row(Instance_Context& context, bool raise);
// Reads the folder of path again (the whole tree for ""), keeping the selection. With media
// it is a new volume: selected at once with the option to, or after the user says Yes when
// asked (never with two trees alive). With raise it reports the arrival and a changed
// selection. 0, or -1 when the folder was not found or could not be read.
int Rescan_Folder(Instance_Context& context, const std::string& path, bool raise, bool media);
// Removes the folder of path from the tree (it is not read for that). When the selection
// was in it, its parent becomes selected and Select is raised; with raise, the removal too.
void Remove_Folder(Instance_Context& context, const std::string& path, bool raise);

struct Child_Result {
  std::string name;
  std::string path;
  bool exists = false;
};
// The index-th (from 0) subfolder of the selected folder, read first when needed; nothing
// past the last or without a selection.
Child_Result Selected_Child(Instance_Context& context, int index);
// The selected folder's path; "" without a selection or a path.
std::string Selected_Path(Instance_Context& context);
// Whether row r is the Trash.
bool Is_Recycle_Bin_At(Instance_Context& context, int r);
// The path of the folder of the row under the point (client pixels); "" where there is none.
std::string Path_At(Instance_Context& context, int x, int y);
// Whether the row under the point is the Trash.
bool Is_Recycle_Bin_At_Point(Instance_Context& context, int x, int y);

// A path without doubled or trailing "/"; "" for a path that is not absolute.
std::string Normal_Path(const std::string& path);

}  // namespace ferngate
