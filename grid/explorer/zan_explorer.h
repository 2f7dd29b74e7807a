// zanExplorer: the folder and file browser of the main window and the file chooser. It has no
// window: it holds a folder tree (through the tree control's public interface, its events
// taken by a sink connected with Advise) and a zanGrid, lists in the grid the files of the
// tree's selected folder that match its patterns (Name, Type, Last Modified, Size), switches
// the grid to a list of subfolders on the tree's "Folder List" command, and turns the tree's
// and the grid's notifications into its own events for the host.
//
// Paths use "/". A pattern list is split at PatternSeparator; each piece is trimmed and
// matched case-blind against the file names of one folder (never its subfolders); a piece
// holding "/" lists nothing, so a pattern from a settings file never leaves the folder. Files
// only are listed, hidden (dot) files included. Dates are the file's write time in local time
// through Normalize_File_Date; sizes are kilobytes, (bytes + 512) / 1024 rounded half to even,
// worked out in 64 bits. A file that cannot be read when its date and size are read is left
// out of a listing.
//
// The host owns the tree and the grid; the explorer must be given nullptr for a tree before
// that tree ends (the grid may end first: the explorer notices). Calls come on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foldertree/ferngate.h"
#include "grid/zan_grid.h"
#include "platform/forms/event.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

// The files of a folder that match one pattern, and why the folder could not be read.
struct Explorer_Listing {
  std::vector<std::string> names;  // without the folder
  // The runtime's description of the failure ("Permission denied") when the folder exists but
  // cannot be read; "" when it was read, also when nothing matched or the folder is gone.
  std::string failure;
};

// Lists the files of a folder that match one pattern, hidden files included, folders left
// out. A missing folder lists nothing; one that cannot be read lists nothing and says why.
class Explorer_File_Lister {
 public:
  virtual ~Explorer_File_Lister() = default;
  virtual Explorer_Listing List(const std::string& folder, const std::string& pattern) = 0;
};

// The file system's listing (FindFirstFile's case-blind matching).
Explorer_File_Lister& System_File_Lister();

// A file's listed values; nullopt-like `readable` false when its date or size could not be
// read.
struct Explorer_File_Facts {
  bool readable = false;
  double date = 0;           // Normalize_File_Date of the local write time
  std::uint64_t bytes = 0;
};
Explorer_File_Facts Read_File_Facts(const std::string& path);
// (bytes + 512) / 1024 rounded half to even: a Long, or a Double past the Long range.
rt::Variant Size_In_KB(std::uint64_t bytes);

class zanExplorer {
 public:
  using Long = rt::Long;

  // The lister is a seam for tests; it must outlive the explorer.
  explicit zanExplorer(Explorer_File_Lister& lister = System_File_Lister());
  ~zanExplorer();
  zanExplorer(const zanExplorer&) = delete;
  zanExplorer& operator=(const zanExplorer&) = delete;

  const std::string& PreviousPath() const { return previous_path_; }
  // The tree's selected folder; "" without a tree.
  std::string Path() const;
  // Moves the tree to the folder or, when it is gone, to its deepest existing ancestor, the
  // root "/" included. A folder reached through a symbolic link is its own row of the tree,
  // whose Path is where the link leads.
  void set_Path(const std::string& New_Path);
  const std::string& PatternSeparator() const { return pattern_separator_; }
  void set_PatternSeparator(std::string v) { pattern_separator_ = std::move(v); }
  const std::string& ExplorerPattern() const { return explorer_pattern_; }
  void set_ExplorerPattern(std::string v) { explorer_pattern_ = std::move(v); }
  Long ExplorerGridMode() const { return grid_mode_; }
  bool FolderItemAvailableMessage() const { return folder_item_available_message_; }
  void set_FolderItemAvailableMessage(bool v) { folder_item_available_message_ = v; }

  // The whole tree read again (selection kept) and the grid listed again.
  void Refresh();
  // One folder of the tree read again.
  void RefreshTree(const std::string& folder);
  // Replaces the handled tree (nullptr: none); nothing is configured on it.
  void set_ExplorerTree(ferngate::IZAN_DirTree* New_ExplorerTree);
  ferngate::IZAN_DirTree* ExplorerTree() const { return tree_; }
  // Replaces the handled grid (nullptr: none) and configures the new one for files.
  void set_ExplorerGrid(zanGrid* New_ExplorerGrid);
  zanGrid* ExplorerGrid() const;
  // Does nothing; answers Empty.
  rt::Variant InitializeTree() { return {}; }
  // Lists the current folder's matching files, sorted by name, in file mode. False without a
  // grid. While Path is "" (no folder: the tree's root or the Trash) the grid stays empty. A
  // folder that cannot be read leaves the grid empty and says so once, in the grid's pane
  // (its EmptyMessage): "Cannot read the folder <folder>: <reason>." (reason as "Permission
  // denied"); every other listing clears that text.
  bool InitializeGrid();
  // Lists the given files, one row each in the given order before the sort; a file that
  // cannot be read keeps its row with empty date and size. False without a grid or files.
  bool InitializeGridExplicit(const std::vector<std::string>& File_List);
  // Reads the date and size of these files again into the rows listing them, after they were
  // rewritten: the other rows, the order and the selection stay. A file no row lists, or one
  // that cannot be read now, changes nothing; so does a grid listing folders.
  void RefreshFileRows(const std::vector<std::string>& File_List);

  // ---- Events, by number
  platform::Event<const std::string&> ChangePath;                         // 1 New_Path
  platform::Event<int, int> FolderClick;                                  // 2 never raised
  platform::Event<> SelChange;                                            // 3
  platform::Event<int, int, float, float> TreeMouseUp;                    // 4 Button, Shift, X, Y
  // 5 Button, Shift, Source_Directory_Path, Target_Directory_Path, Target_Is_Recycle_Bin
  platform::Event<int, int, const std::string&, const std::string&, bool> DirectoryDragDrop;
  platform::Event<> GridClick;                                            // 6
  platform::Event<int, int, float, float> GridMouseUp;                    // 7
  platform::Event<const std::string&> Create;                             // 8 Parent_FolderName
  platform::Event<const std::string&> Delete;                             // 9 Delete_FolderName
  platform::Event<const std::string&> Rename;                             // 10 Old_FolderName
  // 11 Drop_FolderName, Shift, Dropped_Files: the files dropped on that folder.
  platform::Event<const std::string&, int, const std::vector<std::string>&> DragDrop;
  // 12 Dropped_Files: the files dropped on the Trash.
  platform::Event<const std::vector<std::string>&> DragDropRecycle;
  platform::Event<const std::string&, bool> RefreshAlert;                 // 13 ..., Folder_Added
  platform::Event<const std::string&> FolderList;                         // 14 Parent_FolderName

 private:
  class Tree_Sink;
  struct Listed_File {
    std::string name;
    std::string path;
    Explorer_File_Facts facts;
  };

  // The pieces of the pattern list that may be listed.
  std::vector<std::string> Patterns() const;
  // The matching files of a folder ending in "/", each exact path once, in listing order;
  // unreadable files left out. failure: why the folder could not be read, "" when it could.
  std::vector<Listed_File> List_Files(const std::string& folder, std::string& failure) const;
  void Configure_Grid();
  void Set_Type_And_Date_Columns();
  void Set_File_Columns();
  void Set_Folder_Columns();
  void Fill_File_Row(Long row, const std::string& name_column, const std::string& path,
                     const std::string& name, const Explorer_File_Facts& facts);
  void Sort_And_Show();
  void List_Folders(const std::string& folder);
  double Newest_File_Date(const std::string& folder) const;
  int Key_Mask() const;
  Long Inches(double inches) const;

  void Tree_DirectoryCommand(std::int32_t command, const std::string& path);
  void Tree_DirectoryDropped(const std::string& source, const std::string& target,
                             ferngate::VARIANT_BOOL recycle_bin);
  void Tree_MouseButtonUp(std::int32_t button);
  void Grid_MouseUp(int Button, int Shift, float X, float Y);
  void Drop_Grid();

  Explorer_File_Lister& lister_;
  std::unique_ptr<Tree_Sink> sink_;
  ferngate::IZAN_DirTree* tree_ = nullptr;
  std::uint32_t tree_cookie_ = 0;
  zanGrid* grid_ = nullptr;
  std::shared_ptr<bool> grid_alive_;
  std::vector<int> grid_connections_;
  Long grid_mode_ = 0;
  std::string previous_path_;
  std::string explorer_pattern_;
  std::string pattern_separator_ = ";";
  Long sort_column_ = 1;
  bool folder_item_available_message_ = true;
};

}  // namespace korvo
