// zanExplorer: the listings, the grid's configuration and the mapping of the tree's and the
// grid's notifications.
#include "grid/explorer/zan_explorer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_set>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/find.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

constexpr double kNoDate = 2.0;  // 1 January 1900
constexpr rt::Integer kString = 8, kDate = 7, kLong = 3;
constexpr int kInches = 5, kPixels = 3;
// The size column: the number format, then the text KB in double quotes.
constexpr char kSizeFormat[] = "#,##0\"KB\"";

// Strips spaces only; a tab or other whitespace stays. A string of nothing but spaces has no first
// character to keep, so it returns empty before substr could be given npos as its start.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The local date and time of a file time, as the runtime's Date serial.
double Local_Date(std::uint64_t filetime) {
  const platform::UnixTime t = platform::unix_from_filetime(filetime);
  const std::time_t seconds = static_cast<std::time_t>(t.seconds);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return kNoDate;
  try {
    // tm_year counts from 1900 and tm_mon from zero, so 124 and 0 become 2024 and 1, January 2024.
    const double day = rt::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day + rt::TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
  } catch (const rt::RuntimeError&) {
    // A date the runtime refuses must not stop a whole listing, so its error ends here as kNoDate.
    return kNoDate;
  }
}

// Lists the plain files of one folder that match one pattern. The folder and the pattern are
// simply joined, so the folder must already end in its separator.
class Find_Lister : public Explorer_File_Lister {
 public:
  Explorer_Listing List(const std::string& folder, const std::string& pattern) override {
    Explorer_Listing listing;
    platform::FindData data;
    auto found = platform::FindFirstFile(folder + pattern, data);
    if (!found) {
      // Nothing matched, or the folder is gone (the tree follows that itself): no failure.
      const std::uint32_t code = found.error().code;
      if (code != platform::ERROR_FILE_NOT_FOUND && code != platform::ERROR_PATH_NOT_FOUND) {
        listing.failure =
            std::string(rt::standard_description(platform::runtime_error_number(found.error())));
      }
      return listing;
    }
    platform::FindHandle& handle = *found;
    do {
      // In a do-while, continue goes to the condition, so skipping a directory still moves on to
      // the next entry.
      if (data.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) continue;
      listing.names.push_back(data.name);
    } while (platform::FindNextFile(handle, data));
    platform::FindClose(handle);
    return listing;
  }
};

}  // namespace

// One lister is shared by all callers; as a function static it is built on first use and lasts
// until the program ends.
Explorer_File_Lister& System_File_Lister() {
  static Find_Lister lister;
  return lister;
}

// When the attributes cannot be read, the default facts go back unchanged, so callers test
// readable before they use the date or the size.
Explorer_File_Facts Read_File_Facts(const std::string& path) {
  Explorer_File_Facts facts;
  auto data = platform::GetFileAttributesEx(path);
  if (!data) return facts;
  facts.readable = true;
  facts.date = Normalize_File_Date(Local_Date(data->last_write_time), false);
  facts.bytes = data->size;
  return facts;
}

// Half a KB is added before rounding, so a started KB counts as a whole one: 1 byte gives 513 /
// 1024 = 0.501, hence 1, and 1500 bytes give 1.96, hence 2. An empty file gives exactly 0.5, which
// the default round-to-even mode takes to 0.
rt::Variant Size_In_KB(std::uint64_t bytes) {
  const double kb = std::nearbyint((static_cast<double>(bytes) + 512.0) / 1024.0);
  // A Long ends at INT32_MAX, here about 2 TB counted in KB; beyond that the value is returned as
  // a double rather than overflowing.
  if (kb <= static_cast<double>(INT32_MAX)) return rt::Long{static_cast<rt::Long>(kb)};
  return kb;
}

// ---------------------------------------------------------------------------------------
// The tree's sink

class zanExplorer::Tree_Sink : public ferngate::IZAN_DirTreeEvents {
 public:
  explicit Tree_Sink(zanExplorer& owner) : owner_(owner) {}
  void DirectoryCommand(std::int32_t Command_ID, const std::string& Directory_Path) override {
    platform::event_boundary([&] { owner_.Tree_DirectoryCommand(Command_ID, Directory_Path); });
  }
  void DirectoryDropped(const std::string& Source_Directory_Path,
                        const std::string& Target_Directory_Path,
                        ferngate::VARIANT_BOOL Target_Is_Recycle_Bin) override {
    platform::event_boundary([&] {
      owner_.Tree_DirectoryDropped(Source_Directory_Path, Target_Directory_Path,
                                   Target_Is_Recycle_Bin);
    });
  }
  void MouseButtonUp(std::int32_t Button_ID, const std::string&) override {
    platform::event_boundary([&] { owner_.Tree_MouseButtonUp(Button_ID); });
  }

 private:
  zanExplorer& owner_;
};

zanExplorer::zanExplorer(Explorer_File_Lister& lister)
    : lister_(lister), sink_(std::make_unique<Tree_Sink>(*this)) {}

// The tree holds a pointer to sink_ and the grid holds handlers that capture this, so both are
// disconnected before any member is destroyed.
zanExplorer::~zanExplorer() {
  set_ExplorerTree(nullptr);
  Drop_Grid();
}

// ---------------------------------------------------------------------------------------
// The tree and the path

std::string zanExplorer::Path() const { return tree_ ? tree_->SelectedDirectory() : std::string(); }

// Selects the folder, or failing that its nearest ancestor the tree accepts. For /a/b/c the
// candidates after the path itself are /a/b, /a and /. A path with no slash has no ancestor to
// try, and the selection is left to the tree.
void zanExplorer::set_Path(const std::string& New_Path) {
  folder_item_available_message_ = true;
  if (!tree_) return;
  // The tree says whether it found the folder: what it then selects is not always the path
  // given, since a folder reached through a symbolic link is selected as the folder the link
  // leads to.
  if (tree_->SetToDirectory(New_Path.c_str()) == 0) return;
  // Up the path a folder at a time; the root is the last candidate.
  std::size_t p = New_Path.rfind('/');
  while (p != std::string::npos) {
    const std::string candidate = p == 0 ? std::string("/") : New_Path.substr(0, p);
    // Stopping at p == 0 also protects the next search: p - 1 would wrap around to the largest
    // size and find the same slash again, without end.
    if (tree_->SetToDirectory(candidate.c_str()) == 0 || p == 0) return;
    p = New_Path.rfind('/', p - 1);
  }
}

// The tree is rescanned first, because InitializeGrid lists whatever folder the tree has selected
// by then.
void zanExplorer::Refresh() {
  if (tree_) tree_->RescanDirectory("");
  if (ExplorerGrid()) InitializeGrid();
}

void zanExplorer::RefreshTree(const std::string& folder) {
  if (tree_) tree_->RescanDirectory(folder.c_str());
}

// The old tree is unadvised with the cookie it issued before tree_ is replaced; otherwise it would
// go on calling the sink. A cookie of 0 stands for no connection, and passing null only detaches.
void zanExplorer::set_ExplorerTree(ferngate::IZAN_DirTree* New_ExplorerTree) {
  if (tree_ && tree_cookie_ != 0) tree_->Unadvise(tree_cookie_);
  tree_ = New_ExplorerTree;
  tree_cookie_ = tree_ ? tree_->Advise(sink_.get()) : 0;
}

// Packs the keys held at the tree's last event into one number: 1 for shift, 2 for ctrl, 4 for
// alt, so shift with alt gives 5. The flags go through Is_Nonzero because a true VARIANT_BOOL is
// normally -1, which would spoil the sum. Without a tree the mask is 0.
int zanExplorer::Key_Mask() const {
  ferngate::VARIANT_BOOL shift = 0, ctrl = 0, alt = 0;
  if (tree_) tree_->GetKeysStateAtLastEvent(shift, ctrl, alt);
  return Is_Nonzero(shift) + 2 * Is_Nonzero(ctrl) + 4 * Is_Nonzero(alt);
}

void zanExplorer::Tree_DirectoryCommand(std::int32_t command, const std::string& path) {
  switch (command) {
    case ferngate::Select_Dir_Command_e: {
      // The new path is read from the tree, not taken from the event. previous_path_ changes only
      // after the handlers have run, so during ChangePath it still holds the folder being left; it
      // is then read afresh, in case a handler moved the selection.
      ChangePath.raise(Path());
      previous_path_ = Path();
      break;
    }
    case ferngate::Drop_On_Dir_Command_e: {
      // The files travel with the event: a host acting on its own selection instead would
      // move pictures the user never dragged.
      const std::vector<std::string> files = tree_ ? tree_->DroppedFiles() : std::vector<std::string>{};
      DragDrop.raise(path, Key_Mask(), files);
      break;
    }
    case ferngate::Drop_On_Recycle_Bin_Command_e: {
      const std::vector<std::string> files = tree_ ? tree_->DroppedFiles() : std::vector<std::string>{};
      DragDropRecycle.raise(files);
      break;
    }
    case ferngate::New_Dir_Command_e: Create.raise(path); break;
    case ferngate::Rename_Dir_Command_e: Rename.raise(path); break;
    case ferngate::Delete_Dir_Command_e: Delete.raise(path); break;
    case ferngate::Folder_List_Dir_Command_e: List_Folders(path); break;
    case ferngate::Dir_Added_Alert_e: RefreshAlert.raise(path, true); break;
    case ferngate::Dir_Removed_Alert_e: RefreshAlert.raise(path, false); break;
    default: break;
  }
}

void zanExplorer::Tree_DirectoryDropped(const std::string& source, const std::string& target,
                                        ferngate::VARIANT_BOOL recycle_bin) {
  DirectoryDragDrop.raise(1, Key_Mask(), source, target, recycle_bin != 0);
}

void zanExplorer::Tree_MouseButtonUp(std::int32_t button) {
  // The tree's notification carries no position, so the coordinates are reported as zero.
  TreeMouseUp.raise(button, Key_Mask(), 0.0f, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The grid

zanGrid* zanExplorer::ExplorerGrid() const { return grid_ && grid_alive_ && *grid_alive_ ? grid_ : nullptr; }

// The indexes follow the order in which set_ExplorerGrid makes the connections: Click, SelChange,
// MouseUp. A grid that is already gone is not touched; only the records kept here are cleared.
void zanExplorer::Drop_Grid() {
  if (zanGrid* g = ExplorerGrid()) {
    g->Click.disconnect(grid_connections_.at(0));
    g->SelChange.disconnect(grid_connections_.at(1));
    g->MouseUp.disconnect(grid_connections_.at(2));
  }
  grid_connections_.clear();
  grid_ = nullptr;
  grid_alive_.reset();
}

// The previous grid is let go first, since Drop_Grid needs the old pointer, token and connections
// together. Configure_Grid comes last because it works through grid_.
void zanExplorer::set_ExplorerGrid(zanGrid* New_ExplorerGrid) {
  Drop_Grid();
  if (!New_ExplorerGrid) return;
  grid_ = New_ExplorerGrid;
  grid_alive_ = std::const_pointer_cast<bool>(grid_->alive_token());
  grid_connections_ = {
      grid_->Click.connect([this] { GridClick.raise(); }),
      grid_->SelChange.connect([this] { SelChange.raise(); }),
      grid_->MouseUp.connect([this](int& b, int& s, float& x, float& y) { Grid_MouseUp(b, s, x, y); }),
  };
  Configure_Grid();
}

// Converts through the grid's own scale and rounds to whole pixels: 1.125 inches come to 108 at 96
// pixels per inch. It needs a live grid_.
rt::Long zanExplorer::Inches(double inches) const {
  return static_cast<Long>(std::lround(grid_->ScaleX(static_cast<float>(inches), kInches, kPixels)));
}

// Sets up an empty grid in file mode. Cells are addressed column first, then row, and row 0 holds
// the headings. Painting is off from the first call to the last, so the steps between are not
// drawn one by one.
void zanExplorer::Configure_Grid() {
  zanGrid& g = *grid_;
  g.set_AutoPaint(false);
  g.set_Rows(0);
  g.set_Columns(5);
  g.set_ActiveRow(0);
  g.set_ActiveColumn(0);
  g.set_ColumnWidthProportional(-1, 0);
  g.set_ColumnDataType(1, kString);
  g.set_ColumnSortOrder(1, 1);
  g.set_ColumnTextAlign(1, 0);
  g.set_ColumnWidth(1, Inches(1.125));
  g.set_ColumnWidthProportional(1, -1);
  g.set_CellValue(1, 0, "Name");
  g.set_ColumnSortOrder(2, 1);
  g.set_ColumnDataType(3, kDate);
  g.set_ColumnSortOrder(3, -1);
  g.set_ColumnTextAlign(3, 0);
  Set_Type_And_Date_Columns();
  g.set_ColumnDataType(4, kLong);
  g.set_ColumnTextAlign(4, 1);
  g.set_ColumnFormat(4, kLong, kSizeFormat);
  g.set_ColumnWidth(4, Inches(0.625));
  g.set_CellValue(4, 0, "Size");
  // Column 5 has no width and cannot be sized, so the user does not see it. It carries each row's
  // full path, which RefreshFileRows and Grid_MouseUp read back to learn what a row stands for,
  // even after sorting.
  g.set_ColumnDataType(5, kString);
  g.set_ColumnAllowSizing(5, false);
  g.set_ColumnWidth(5, 0);
  g.set_ColumnWidthProportional(5, 0);
  g.set_RowColorMode(2);
  g.set_RowColor(0xFFFFC0);
  g.set_HorzLines(false);
  g.set_VertLinesColor(0xFFC0C0);
  g.set_ToolTipEnabled(true);
  g.set_ScrollTrack(true);
  g.set_SelectionMode(2);
  g.set_AllowUpdate(false);
  g.set_AllowColumnSizing(true);
  g.set_AllowColumnSort(true);
  g.set_ColumnSortIndicator(true);
  g.set_ColumnInitialSort(1);
  g.set_ActiveRowIndicator(1);
  g.set_AutoPaint(true);
  grid_mode_ = 0;
}

// The Type and Last Modified columns as file mode shows them.
void zanExplorer::Set_Type_And_Date_Columns() {
  zanGrid& g = *grid_;
  g.set_ColumnDataType(2, kString);
  g.set_ColumnTextAlign(2, 0);
  g.set_ColumnWidth(2, Inches(0.325));
  g.set_ColumnWidthProportional(2, -1);
  g.set_CellValue(2, 0, "Type");
  g.set_ColumnFormat(2, kDate, "General Date");
  g.set_ColumnFormat(3, kDate, "General Date");
  g.set_ColumnWidth(3, Inches(1.325));
  g.set_CellValue(3, 0, "Last Modified");
}

// Brings back the file headings and the size column after a folder listing. InitializeGrid calls
// it every time, so it must also be harmless when the grid is in file mode already.
void zanExplorer::Set_File_Columns() {
  zanGrid& g = *grid_;
  g.set_ActiveRow(0);
  g.set_ActiveColumn(0);
  g.set_CellValue(1, 0, "Name");
  Set_Type_And_Date_Columns();
  g.set_ColumnAllowSizing(4, true);
  g.set_ColumnWidth(4, Inches(0.625));
  g.set_ColumnWidthProportional(4, -1);
  g.set_SelectionMode(2);
  grid_mode_ = 0;
}

// Columns 2 and 3 now hold the folder's creation date and the date of its newest file. Setting
// grid_mode_ to 1 makes the next mouse release on the grid open a folder, and keeps
// RefreshFileRows away from these rows.
void zanExplorer::Set_Folder_Columns() {
  zanGrid& g = *grid_;
  g.set_ActiveRow(0);
  g.set_ActiveColumn(0);
  g.set_CellValue(1, 0, "Folder Name");
  g.set_ColumnDataType(2, kDate);
  g.set_ColumnSortOrder(2, -1);
  g.set_ColumnTextAlign(2, 0);
  g.set_ColumnWidth(2, Inches(0.925));
  g.set_ColumnWidthProportional(2, 0);
  g.set_CellValue(2, 0, "Folder Created");
  g.set_ColumnFormat(2, kDate, "Short Date");
  g.set_ColumnFormat(3, kDate, "Short Date");
  g.set_ColumnWidth(3, Inches(0.925));
  g.set_CellValue(3, 0, "Files Modified");
  // Folders have no size to show, so column 4 is closed to zero width and sizing is barred, or the
  // user could drag it open again.
  g.set_ColumnAllowSizing(4, false);
  g.set_ColumnWidth(4, 0);
  g.set_ColumnWidthProportional(4, 0);
  g.set_SelectionMode(2);
  grid_mode_ = 1;
}

// ---------------------------------------------------------------------------------------
// Listings

std::vector<std::string> zanExplorer::Patterns() const {
  const std::string list = explorer_pattern_.empty() ? std::string("*.*") : explorer_pattern_;
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (true) {
    const std::size_t end =
        pattern_separator_.empty() ? std::string::npos : list.find(pattern_separator_, start);
    std::string piece = Trimmed(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // A piece naming another folder would list outside this one.
    if (!piece.empty() && piece.find('/') == std::string::npos) patterns.push_back(std::move(piece));
    if (end == std::string::npos) break;
    start = end + pattern_separator_.size();
  }
  return patterns;
}

// Runs the patterns one after another and merges the results. The folder must end in its
// separator, since full paths are made by plain joining. An empty result with an empty failure
// means that nothing matched.
std::vector<zanExplorer::Listed_File> zanExplorer::List_Files(const std::string& folder,
                                                             std::string& failure) const {
  std::vector<Listed_File> files;
  std::unordered_set<std::string> seen;
  failure.clear();
  for (const std::string& pattern : Patterns()) {
    Explorer_Listing listing = lister_.List(folder, pattern);
    if (!listing.failure.empty()) {
      // The folder itself failed: the other patterns would fail the same way.
      failure = std::move(listing.failure);
      return {};
    }
    for (std::string& name : listing.names) {
      std::string path = folder + name;
      // Patterns can overlap, as "*.jpg" and "a*" both match a.jpg; the first match keeps the file
      // and later ones are passed over.
      if (!seen.insert(path).second) continue;
      Explorer_File_Facts facts = Read_File_Facts(path);
      // Gone or unreadable since the listing: it is no longer a file of this folder.
      if (!facts.readable) continue;
      files.push_back({std::move(name), std::move(path), facts});
    }
  }
  return files;
}

// The name column receives either the bare name or the full path. Both end in name, so the same
// count of characters removes the extension from either. A file whose facts could not be read gets
// no date or size.
void zanExplorer::Fill_File_Row(Long row, const std::string& name_column, const std::string& path,
                                const std::string& name, const Explorer_File_Facts& facts) {
  zanGrid& g = *grid_;
  g.set_CellValue(5, row, path);
  if (facts.readable) {
    g.set_CellValue(3, row, rt::DateTime{facts.date});
    g.set_CellValue(4, row, Size_In_KB(facts.bytes));
  }
  const std::size_t dot = name.rfind('.');
  std::string shown = name_column;
  if (dot != std::string::npos) {
    g.set_CellValue(2, row, name.substr(dot + 1));
    // For photo.jpg the dot is at 5 and the name has 9 characters, so 4 are cut, leaving photo; a
    // full path loses the same 4 from its end.
    shown.resize(shown.size() - (name.size() - dot));
  }
  g.set_CellValue(1, row, shown);
}

// Last step of both file listings. Row 1 is made active after the sort, so that it is the row that
// ends up on top, and painting is turned on again only when all is in place.
void zanExplorer::Sort_And_Show() {
  zanGrid& g = *grid_;
  g.SortColumn(sort_column_, 1);
  g.set_ColumnInitialSort(sort_column_);
  // An empty listing has no first row to make active.
  if (g.Rows() >= 1) g.set_ActiveRow(1);
  g.set_AutoPaint(true);
}

// Returns false only when there is no live grid; an unreadable folder still returns true and shows
// its reason as the grid's empty message.
bool zanExplorer::InitializeGrid() {
  if (!ExplorerGrid()) return false;
  zanGrid& g = *grid_;
  std::string folder = Path();
  g.set_AutoPaint(false);
  Set_File_Columns();
  if (g.Rows() > 0) g.DeleteRows(1, g.Rows());
  g.set_EmptyMessage("");
  // No folder is chosen (the tree's root or the Trash): nothing to list.
  if (folder.empty()) {
    // Painting was turned off above, and this return bypasses Sort_And_Show, so it has to be
    // turned on here.
    g.set_AutoPaint(true);
    return true;
  }
  // Append_Backslash changes folder in place; the copy keeps the path as the tree gave it, for the
  // message.
  const std::string shown = folder;
  Append_Backslash(folder);
  std::string failure;
  const std::vector<Listed_File> files = List_Files(folder, failure);
  if (!failure.empty()) g.set_EmptyMessage("Cannot read the folder " + shown + ": " + failure + ".");
  if (!files.empty()) {
    // Rows count from 1 and were just cleared. All rows are inserted in one call and then filled
    // by index.
    const Long first = g.Rows() + 1;
    g.InsertRows(first, static_cast<Long>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
      const Listed_File& f = files[i];
      Fill_File_Row(first + static_cast<Long>(i), f.name, f.path, f.name, f.facts);
    }
  }
  Sort_And_Show();
  return true;
}

// Shows a given list instead of a folder. Each path gets its row, repeated or unreadable ones
// included, and the name column shows the full path without its extension. An empty list returns
// false and leaves the grid as it was.
bool zanExplorer::InitializeGridExplicit(const std::vector<std::string>& File_List) {
  if (!ExplorerGrid() || File_List.empty()) return false;
  zanGrid& g = *grid_;
  g.set_AutoPaint(false);
  if (g.Rows() > 0) g.DeleteRows(1, g.Rows());
  g.set_EmptyMessage("");
  g.set_Rows(static_cast<Long>(File_List.size()));
  for (std::size_t i = 0; i < File_List.size(); ++i) {
    const std::string& path = File_List[i];
    // The type comes from the file's own name, never from a dot in a folder above it.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Fill_File_Row(static_cast<Long>(i) + 1, path, path, name, Read_File_Facts(path));
  }
  Sort_And_Show();
  return true;
}

// Updates date and size in place for files whose contents were rewritten. Rows are matched by the
// exact path text in column 5 and are neither added, removed nor sorted again. A file that cannot
// be read keeps its old values.
void zanExplorer::RefreshFileRows(const std::vector<std::string>& File_List) {
  if (!ExplorerGrid() || grid_mode_ != 0 || File_List.empty()) return;
  zanGrid& g = *grid_;
  const std::unordered_set<std::string> rewritten(File_List.begin(), File_List.end());
  for (Long row = 1; row <= g.Rows(); ++row) {
    const std::string path = rt::CStr(g.CellValue(5, row));
    if (!rewritten.contains(path)) continue;
    const Explorer_File_Facts facts = Read_File_Facts(path);
    if (!facts.readable) continue;
    g.set_CellValue(3, row, rt::DateTime{facts.date});
    g.set_CellValue(4, row, Size_In_KB(facts.bytes));
  }
}

// Considers only files directly in the folder that match the current patterns. With none, or when
// the listing fails, the result is kNoDate, the starting value of the maximum.
double zanExplorer::Newest_File_Date(const std::string& folder) const {
  double newest = kNoDate;
  if (!ExplorerGrid()) return newest;
  std::string path = folder;
  Append_Backslash(path);
  std::string failure;
  for (const Listed_File& f : List_Files(path, failure)) newest = std::max(newest, f.facts.date);
  return newest;
}

void zanExplorer::List_Folders(const std::string& folder) {
  // Raised before the checks, so the host hears of the command even when there is no tree or grid
  // to fill.
  FolderList.raise(folder);
  if (!tree_ || !ExplorerGrid()) return;
  // Reading every file of every child folder can take a while. Tying the pointer to a scope
  // restores it on each way out, exceptions included.
  struct Hourglass {
    Hourglass() { platform::Screen::set_MousePointer(platform::vbHourglass); }
    ~Hourglass() { platform::Screen::set_MousePointer(platform::vbDefault); }
  } hourglass;
  // SelectedDirectoriesChild enumerates below the selected folder, so the selection has to move
  // first.
  tree_->SetToDirectory(folder.c_str());
  zanGrid& g = *grid_;
  g.set_AutoPaint(false);
  Set_Folder_Columns();
  g.set_Rows(0);
  g.set_EmptyMessage("");
  struct Child {
    std::string name, path;
  };
  std::vector<Child> children;
  // The tree ends the enumeration by returning false. The children are gathered beforehand so that
  // the number of rows is known before inserting, with no gaps left by virtual folders.
  for (std::int32_t i = 0;; ++i) {
    std::string name, path;
    if (!tree_->SelectedDirectoriesChild(i, name, path)) break;
    // Virtual folders have no path and no files to list.
    if (path.empty()) continue;
    children.push_back({std::move(name), std::move(path)});
  }
  if (!children.empty()) {
    g.InsertRows(g.Rows() + 1, static_cast<Long>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Long row = static_cast<Long>(i) + 1;
      const Child& c = children[i];
      g.set_CellValue(1, row, c.name);
      // If the folder's attributes cannot be read, its creation date stays blank, while the row
      // keeps its name and path.
      if (auto data = platform::GetFileAttributesEx(c.path)) {
        g.set_CellValue(2, row, rt::DateTime{Normalize_File_Date(Local_Date(data->creation_time), false)});
      }
      g.set_CellValue(3, row, rt::DateTime{Normalize_File_Date(Newest_File_Date(c.path), false)});
      g.set_CellValue(5, row, c.path);
    }
  }
  g.SortColumn(3, -1);
  g.set_AutoPaint(true);
}

// In folder mode any release on the grid returns it to files, listing the clicked folder or, when
// no folder row was hit, the one the tree already has selected. GridMouseUp is raised in both
// modes, after that switch, so its handlers see the new listing.
void zanExplorer::Grid_MouseUp(int Button, int Shift, float X, float Y) {
  if (grid_mode_ == 1 && ExplorerGrid()) {
    zanGrid& g = *grid_;
    const Long c = g.ReturnColumnMouseDown();
    if (c >= 1 && c <= g.Columns()) {
      const Long r = g.Return_Domain_Row(g.ReturnRowMouseDown(), 0);
      // The path is read from the row before InitializeGrid deletes it. A row outside 1 to Rows()
      // chooses no folder.
      if (r >= 1 && r <= g.Rows()) set_Path(g.CellText(5, r));
    }
    InitializeGrid();
    SelChange.raise();
  }
  GridMouseUp.raise(Button, Shift, X, Y);
}

}  // namespace korvo
