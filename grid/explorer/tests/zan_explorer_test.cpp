// The explorer over a fake folder tree and a real grid offscreen, on temporary folders: what a
// folder lists (patterns, names, types, sizes, dates), the walk up of a missing path, the
// folder list and opening a folder from it, and every tree notification turned into its event.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/explorer/testing/fake_dir_tree.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using Long = rt::Long;
using testing::Fake_Dir_Tree;

// Tests a zanExplorer from both of its ends: the fake tree supplies the selected folder and the
// notifications, and a real grid on a loaded form is read back cell by cell. The fixture turns
// each explorer event it connects to into a line of text in events, so tests can compare content
// and order together. A listing test creates files under root, sets tree.selected, calls
// InitializeGrid and compares Rows(). Assigning tree.selected notifies nobody, so the explorer
// does nothing until that call or a fired command.
class Explorer_Form : public platform::Form {
 public:
  Explorer_Form() : platform::Form("Explorer_Form") {}
  platform::Ctl<zanGrid> File_Grid;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    File_Grid = platform::add_user_control<zanGrid>(*this, *this, "File_Grid", {});
    File_Grid->Move(0, 0, 500, 300);
  }
};

// Creates the file, or empties one that exists, and then grows it to the wanted size. This also
// changes the write time, so a test that needs a fixed time sets it afterwards.
void Write_File(const fs::path& path, std::uintmax_t bytes = 0) {
  std::ofstream(path).close();
  if (bytes > 0) fs::resize_file(path, bytes);  // sparse past what is written
}

// Sets a file's write time to a local date and time.
void Set_Local_Time(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  // The C calendar counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would move summer
  // times by an hour in zones that have it.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // The first entry is the access time, the second the write time that the explorer shows.
  const struct timeval times[2] = {{t, 0}, {t, 0}};
  // A failed ASSERT leaves only this helper: the calling test is marked failed but runs on.
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

class Explorer : public platform::test::FormsTest {
 protected:
  Explorer() {
    root = fs::path(env().temp_dir()) / "explorer";
    fs::create_directories(root);
    form.Load();
    // File_Grid is filled by create_controls, so the pointer is taken after Load.
    grid = form.File_Grid.get();
    explorer.set_ExplorerTree(&tree);
    explorer.set_ExplorerGrid(grid);
    // The lambda keeps a pointer to the fixture, and the handlers below hold copies of it.
    const auto log = [this](std::string s) { events.push_back(std::move(s)); };
    // PreviousPath is read while the event is being handled, so the log shows what a real handler
    // would see at that moment.
    explorer.ChangePath.connect([=, this](const std::string& p) { log("ChangePath " + p + " after " + explorer.PreviousPath()); });
    explorer.SelChange.connect([=] { log("SelChange"); });
    // The position is folded into one number, x + y, which is enough to show that a tree event
    // carries 0 for both.
    explorer.TreeMouseUp.connect([=](int b, int s, float x, float y) {
      log("TreeMouseUp " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(static_cast<int>(x + y)));
    });
    explorer.DirectoryDragDrop.connect([=](int b, int s, const std::string& from, const std::string& to, bool bin) {
      log("DirectoryDragDrop " + std::to_string(b) + " " + std::to_string(s) + " " + from + " " + to + (bin ? " bin" : ""));
    });
    explorer.GridClick.connect([=] { log("GridClick"); });
    explorer.GridMouseUp.connect([=](int b, int, float, float) { log("GridMouseUp " + std::to_string(b)); });
    explorer.Create.connect([=](const std::string& p) { log("Create " + p); });
    explorer.Delete.connect([=](const std::string& p) { log("Delete " + p); });
    explorer.Rename.connect([=](const std::string& p) { log("Rename " + p); });
    explorer.DragDrop.connect([=](const std::string& p, int s, const std::vector<std::string>& files) {
      log("DragDrop " + p + " " + std::to_string(s) + " " + Joined(files));
    });
    explorer.DragDropRecycle.connect([=](const std::vector<std::string>& files) { log("DragDropRecycle " + Joined(files)); });
    explorer.RefreshAlert.connect([=](const std::string& p, bool added) { log("RefreshAlert " + p + (added ? " added" : " removed")); });
    explorer.FolderList.connect([=](const std::string& p) { log("FolderList " + p); });
  }
  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ",") + x;
    return s;
  }
  // The rows as "name|type|path" in display order.
  std::vector<std::string> Rows() const {
    // Sorting changes the display order but not the data rows, so each display position is first
    // mapped to its data row. Positions count from 1; row 0 holds the headers.
    std::vector<std::string> rows;
    for (Long p = 1; p <= grid->Rows(); ++p) {
      const Long d = grid->Return_Domain_Row(p, 0);
      rows.push_back(grid->CellText(1, d) + "|" + grid->CellText(2, d) + "|" + grid->CellText(5, d));
    }
    return rows;
  }
  // Creates missing parents too, accepts a folder that is already there, and returns the path
  // without a trailing slash, so tests append "/" themselves.
  std::string Dir(const std::string& name) const {
    fs::create_directories(root / name);
    return (root / name).string();
  }
  // Members are destroyed in reverse order, so the explorer goes before the tree and the form
  // whose grid it points to. Keep it declared after them.
  Explorer_Form form;
  zanGrid* grid = nullptr;
  Fake_Dir_Tree tree;
  zanExplorer explorer;
  fs::path root;
  std::vector<std::string> events;
};

// Nothing is listed here: attaching the tree and the grid in the fixture must be enough to set up
// the columns.
TEST_F(Explorer, ConfiguresTheGridForFiles) {
  EXPECT_EQ(grid->Columns(), 5);
  EXPECT_EQ(grid->Rows(), 0);
  const char* headers[] = {"Name", "Type", "Last Modified", "Size"};
  for (Long c = 1; c <= 4; ++c) EXPECT_EQ(grid->CellText(c, 0), headers[c - 1]);
  EXPECT_EQ(grid->storage().Column(1).InitialWidth, 108);  // 1.125 inches at 96 pixels an inch
  // Column 5 holds the full path of each row, which Rows() reads. Zero width together with no
  // sizing keeps the user from dragging it open.
  EXPECT_EQ(grid->ColumnWidth(5), 0);
  EXPECT_FALSE(grid->ColumnAllowSizing(5));
  EXPECT_TRUE(grid->AllowColumnSort());
  EXPECT_TRUE(grid->AutoPaint());
  EXPECT_EQ(explorer.ExplorerGridMode(), 0);
}

// The fake refuses a folder that is not on disk, so the explorer has to try the parents: for
// a/gone/deeper, then a/gone, then a, which is accepted.
TEST_F(Explorer, PathWalksUpToTheDeepestExistingFolder) {
  const std::string a = Dir("a");
  struct Case {
    const char* name;
    std::string asked;
    std::string selected;
  };
  const Case cases[] = {
      {"an existing folder", a, a},
      {"two levels gone", a + "/gone/deeper", a},
      {"nothing below the root exists", "/no-such-folder-here/x", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so the check below proves that set_Path turns it on again.
    explorer.set_FolderItemAvailableMessage(false);
    explorer.set_Path(c.asked);
    EXPECT_EQ(explorer.Path(), c.selected);
    EXPECT_TRUE(explorer.FolderItemAvailableMessage());
  }
}

TEST_F(Explorer, PatternsChooseTheFilesOfTheFolderOnly) {
  const std::string dir = Dir("pics");
  // a.jpg and a.JPG must be two separate files, so this test needs a file system that tells case
  // apart.
  for (const char* name : {"a.jpg", "a.JPG", "b.Jpg", "c.png", "noext", ".hidden"}) Write_File(fs::path(dir) / name);
  // A folder whose name matches the pattern, to show that matching alone does not get it listed.
  Dir("pics/sub.jpg");
  Write_File(root / "outside.jpg");
  struct Case {
    const char* name;
    std::string pattern;
    std::set<std::string> rows;
  };
  const std::string d = dir + "/";
  // Rows read "name|type|path", split at the dot: noext has an empty type and .hidden an empty
  // name. Both patterns of the first case match all three spellings of jpg, so without a check for
  // repeats each file would appear twice.
  const Case cases[] = {
      {"two patterns list a file once and both spellings",
       "*.jpg; *.JPG",
       {"a|jpg|" + d + "a.jpg", "a|JPG|" + d + "a.JPG", "b|Jpg|" + d + "b.Jpg"}},
      {"no pattern lists every file, dot files too, no folders",
       "",
       {"a|jpg|" + d + "a.jpg", "a|JPG|" + d + "a.JPG", "b|Jpg|" + d + "b.Jpg",
        "c|png|" + d + "c.png", "noext||" + d + "noext", "|hidden|" + d + ".hidden"}},
      {"a pattern naming another folder lists nothing", "../*.jpg", {}},
      {"separator and blanks", " *.png ;;", {"c|png|" + d + "c.png"}},
  };
  tree.selected = dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    explorer.set_ExplorerPattern(c.pattern);
    EXPECT_TRUE(explorer.InitializeGrid());
    const std::vector<std::string> rows = Rows();
    // The count is compared separately because the set below would swallow a row listed twice.
    EXPECT_EQ(rows.size(), c.rows.size());
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), c.rows);
  }
}

TEST_F(Explorer, SizesInKilobytesAndLocalDates) {
  const std::string dir = Dir("sizes");
  struct Case {
    const char* file;
    std::uintmax_t bytes;
    const char* shown;
  };
  // Sizes are in units of 1024 bytes with a part rounded up: 513 bytes give 1KB, 1536 (one and a
  // half units) give 2KB, and 0 stays 0KB. The last file has 5 x 2^30 bytes, more than 32 bits can
  // hold, and 5 x 2^20 = 5,242,880 units.
  const Case cases[] = {
      {"s0.jpg", 0, "0KB"},
      {"s1.jpg", 513, "1KB"},
      {"s2.jpg", 1536, "2KB"},
      {"s3.jpg", std::uintmax_t{5} << 30, "5,242,880KB"},
  };
  for (const Case& c : cases) Write_File(fs::path(dir) / c.file, c.bytes);
  Set_Local_Time(fs::path(dir) / "s1.jpg", 2024, 3, 5, 14, 30);
  tree.selected = dir;
  ASSERT_TRUE(explorer.InitializeGrid());
  ASSERT_EQ(grid->Rows(), 4);
  // The file names ascend in the order of the table, so in a list sorted by name display position
  // p belongs to cases[p - 1].
  for (Long p = 1; p <= 4; ++p) {
    const Case& c = cases[p - 1];
    SCOPED_TRACE(c.file);
    const Long d = grid->Return_Domain_Row(p, 0);
    EXPECT_EQ(grid->CellText(5, d), dir + "/" + c.file);
    EXPECT_EQ(grid->CellText(4, d), c.shown);
  }
  // Display position 2 is s1.jpg, the one file with a fixed write time.
  const rt::Variant date = grid->CellValue(3, grid->Return_Domain_Row(2, 0));
  EXPECT_EQ(rt::VarType(date), rt::vbDate);
  // A date is a day number plus a fraction of a day, so the two parts add up; 14:30 is 14.5 / 24,
  // about 0.604.
  EXPECT_DOUBLE_EQ(rt::CDbl(date), rt::DateSerial(2024, 3, 5) + rt::TimeSerial(14, 30, 0));
  EXPECT_EQ(grid->ActiveRow(), 1);
}

TEST_F(Explorer, RewrittenFilesShowTheirNewSizeAndDateWhereTheyStand) {
  const std::string dir = Dir("rewritten");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Write_File(fs::path(dir) / name, 4096);
  tree.selected = dir;
  ASSERT_TRUE(explorer.InitializeGrid());
  grid->set_SelectRow(2);
  // Finds a file by the path in column 5 rather than by position, so the answer does not depend on
  // the sort order.
  const auto size_of = [&](const char* name) {
    for (Long d = 1; d <= grid->Rows(); ++d) {
      if (grid->CellText(5, d) == dir + "/" + name) return grid->CellText(4, d);
    }
    return std::string("not listed");
  };
  // b.jpg and c.jpg are written anew: smaller, and at a later time; a.jpg keeps what it was.
  for (const char* name : {"b.jpg", "c.jpg"}) {
    // 1000 bytes show as 1KB, where the original 4096 showed as 4KB. The time is set after the
    // resize, which would otherwise replace it with the present.
    fs::resize_file(fs::path(dir) / name, 1000);
    Set_Local_Time(fs::path(dir) / name, 2025, 6, 1, 9, 15);
  }
  Write_File(fs::path(dir) / "new.jpg", 4096);
  // Two names have rows; new.jpg is on disk without a row, and gone.jpg has neither. The last two
  // must add nothing and must not disturb the refresh of the others.
  explorer.RefreshFileRows({dir + "/b.jpg", dir + "/c.jpg", dir + "/new.jpg", dir + "/gone.jpg"});
  EXPECT_EQ(size_of("a.jpg"), "4KB");
  EXPECT_EQ(size_of("b.jpg"), "1KB");
  EXPECT_EQ(size_of("c.jpg"), "1KB");
  EXPECT_EQ(size_of("new.jpg"), "not listed") << "only the rows there are refreshed";
  // c.jpg must still stand third, although its size and date have changed.
  const Long c = grid->Return_Domain_Row(3, 0);
  EXPECT_DOUBLE_EQ(rt::CDbl(grid->CellValue(3, c)),
                   rt::DateSerial(2025, 6, 1) + rt::TimeSerial(9, 15, 0));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a|jpg|" + dir + "/a.jpg", "b|jpg|" + dir + "/b.jpg",
                                              "c|jpg|" + dir + "/c.jpg"}));
  EXPECT_EQ(grid->SelectedRowsCount(), 1) << "the selection stays";
}

// A listing that also names a file that is gone by the time it is read.
class Ghost_Lister : public Explorer_File_Lister {
 public:
  Explorer_Listing List(const std::string& folder, const std::string& pattern) override {
    Explorer_Listing listing = System_File_Lister().List(folder, pattern);
    // Put first, so that skipping the missing file must neither end the listing nor leave an empty
    // row before the real one.
    listing.names.insert(listing.names.begin(), "ghost.jpg");
    return listing;
  }
};

TEST_F(Explorer, FilesGoneBeforeTheyAreReadAreSkipped) {
  const std::string dir = Dir("ghosts");
  Write_File(fs::path(dir) / "real.jpg", 100);
  Ghost_Lister lister;
  // The lister is declared before the explorer that uses it, and so outlives it. From here on the
  // test drives only this explorer, although the fixture's own one is attached to the same grid.
  zanExplorer ghosts(lister);
  ghosts.set_ExplorerTree(&tree);
  ghosts.set_ExplorerGrid(grid);
  tree.selected = dir;
  ASSERT_TRUE(ghosts.InitializeGrid());
  EXPECT_EQ(Rows(), std::vector<std::string>{"real|jpg|" + dir + "/real.jpg"});

  // An explicit list keeps a row for every name it was given.
  ASSERT_TRUE(ghosts.InitializeGridExplicit({dir + "/real.jpg", dir + "/ghost.jpg"}));
  ASSERT_EQ(grid->Rows(), 2);
  // The ghost was given second but is displayed first, so an explicit list is not shown in the
  // order given.
  const Long ghost = grid->Return_Domain_Row(1, 0);
  // With no file to read, the name column keeps the whole path less its extension, and date and
  // size are null rather than zero.
  EXPECT_EQ(grid->CellText(1, ghost), dir + "/ghost");
  EXPECT_EQ(grid->CellText(2, ghost), "jpg");
  EXPECT_TRUE(grid->CellValue(3, ghost).is_null());
  EXPECT_TRUE(grid->CellValue(4, ghost).is_null());
  EXPECT_EQ(grid->CellText(4, grid->Return_Domain_Row(2, 0)), "1KB");
  // An empty list is answered with false, unlike a folder without files, for which InitializeGrid
  // answers true.
  EXPECT_FALSE(ghosts.InitializeGridExplicit({}));
}

// A lister for a folder that cannot be read, counting its calls.
class Denying_Lister : public Explorer_File_Lister {
 public:
  Explorer_Listing List(const std::string& folder, const std::string& pattern) override {
    ++calls;
    // The word is looked for in the whole path, so only a folder with "closed" somewhere in its
    // path is refused; others get the system's real listing.
    if (folder.find("closed") == std::string::npos) return System_File_Lister().List(folder, pattern);
    return {{}, "Permission denied"};
  }
  int calls = 0;
};

TEST_F(Explorer, AFolderThatCannotBeReadSaysSoOnceInTheGridsPane) {
  const std::string open = Dir("open"), closed = Dir("closed");
  Write_File(fs::path(open) / "a.jpg", 100);
  Denying_Lister lister;
  zanExplorer denied(lister);
  denied.set_ExplorerTree(&tree);
  denied.set_ExplorerGrid(grid);
  // Two patterns mean two possible calls to the lister, which lets the count below show that the
  // first failure ends the listing.
  denied.set_ExplorerPattern("*.jpg;*.tif");
  tree.selected = closed;
  // The result is true even though the folder could not be read: the failure is reported only
  // through the grid's empty message.
  ASSERT_TRUE(denied.InitializeGrid());
  EXPECT_EQ(grid->Rows(), 0);
  EXPECT_EQ(grid->EmptyMessage(), "Cannot read the folder " + closed + ": Permission denied.");
  EXPECT_EQ(lister.calls, 1) << "the second pattern is not tried on a folder that failed";

  // A folder that reads, and the other listings, clear it.
  tree.selected = open;
  ASSERT_TRUE(denied.InitializeGrid());
  EXPECT_EQ(Rows(), std::vector<std::string>{"a|jpg|" + open + "/a.jpg"});
  EXPECT_EQ(grid->EmptyMessage(), "");
  // Brings the message back first, so that the explicit listing has something to clear.
  tree.selected = closed;
  ASSERT_TRUE(denied.InitializeGrid());
  ASSERT_TRUE(denied.InitializeGridExplicit({open + "/a.jpg"}));
  EXPECT_EQ(grid->EmptyMessage(), "");
}

// The system's listing: a folder the user may not read, or may read but not search, is a
// failure with the runtime's text; a folder that is gone, or where nothing matches, is none.
TEST_F(Explorer, TheSystemListingSaysWhyAFolderCannotBeRead) {
  const std::string closed = Dir("closed"), unsearchable = Dir("unsearchable"), empty = Dir("empty");
  // The files go in while the folders are still open; once the modes are cut, an ordinary user
  // could not create them.
  for (const std::string& folder : {closed, unsearchable}) Write_File(fs::path(folder) / "a.jpg", 1);
  ::chmod(closed.c_str(), 0);
  ::chmod(unsearchable.c_str(), 0444);
  // Root is not bound by permission bits, so the listing has to run without root rights. The
  // outcome comes back as a single integer, hence the digits packed into failed.
  const int code = platform::test::run_unprivileged(root.string(), [&] {
    int failed = 0;
    for (const std::string& folder : {closed, unsearchable}) {
      // Shifts the earlier result one decimal place before the next folder is judged. If only the
      // closed folder goes wrong, failed is 1 and then 10; if both do, it ends as 11.
      failed *= 10;
      const Explorer_Listing listing = System_File_Lister().List(folder + "/", "*.jpg");
      if (listing.failure != "Permission denied" || !listing.names.empty()) failed += 1;
    }
    return failed;
  });
  ::chmod(closed.c_str(), 0700);
  ::chmod(unsearchable.c_str(), 0700);
  // Skipping comes after the modes are restored, because an ordinary user could not clean up a
  // folder left without permissions.
  if (code == platform::test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 0) << "tens: the closed folder, units: the unsearchable one";
  for (const std::string& folder : {empty, root.string() + "/gone"}) {
    const Explorer_Listing listing = System_File_Lister().List(folder + "/", "*.jpg");
    EXPECT_EQ(listing.failure, "") << folder;
    EXPECT_TRUE(listing.names.empty()) << folder;
  }
}

// An empty selection still counts as a successful listing with no rows; false is what an explorer
// with nothing attached answers.
TEST_F(Explorer, NoFolderListsNothing) {
  tree.selected = "";
  EXPECT_TRUE(explorer.InitializeGrid());
  EXPECT_EQ(grid->Rows(), 0);
  zanExplorer without_grid;
  EXPECT_FALSE(without_grid.InitializeGrid());
}

TEST_F(Explorer, FolderListThenOpeningAFolder) {
  // Fixes "today" at a date later than the write times set below, so the folder without pictures
  // sorts ahead of the dated ones.
  clock().set_time(rt::DateSerial(2025, 1, 1));
  const std::string top = Dir("top");
  const std::string older = Dir("top/older"), newer = Dir("top/newer"), empty = Dir("top/empty");
  Write_File(fs::path(older) / "o.jpg", 10);
  Set_Local_Time(fs::path(older) / "o.jpg", 2019, 1, 2, 3, 4);
  Write_File(fs::path(newer) / "n.jpg", 10);
  Write_File(fs::path(newer) / "m.jpg", 10);
  // The two files differ by two years to show which one dates the folder: the later, 2023, is
  // expected below.
  Set_Local_Time(fs::path(newer) / "n.jpg", 2023, 6, 7, 8, 9);
  Set_Local_Time(fs::path(newer) / "m.jpg", 2021, 6, 7, 8, 9);
  // The Network entry has no path and must not become a row, so four children give three rows.
  tree.children = {{"older", older}, {"Network", ""}, {"newer", newer}, {"empty", empty}};
  // The command only carries the path. tree.selected is still empty here, so finding it set to top
  // below shows that the explorer moved the tree itself.
  tree.Command(ferngate::Folder_List_Dir_Command_e, top);

  EXPECT_EQ(events, std::vector<std::string>{"FolderList " + top});
  EXPECT_EQ(tree.selected, top);
  // Mode 1 is the folder list and mode 0 the file list. The row comparison below takes column 2
  // from the grid itself, so it checks only names, paths and order there.
  EXPECT_EQ(explorer.ExplorerGridMode(), 1);
  EXPECT_EQ(grid->CellText(1, 0), "Folder Name");
  EXPECT_EQ(grid->CellText(3, 0), "Files Modified");
  // A folder without pictures counts as changed today, so it comes first.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"empty|" + grid->CellText(2, grid->Return_Domain_Row(1, 0)) + "|" + empty,
                                              "newer|" + grid->CellText(2, grid->Return_Domain_Row(2, 0)) + "|" + newer,
                                              "older|" + grid->CellText(2, grid->Return_Domain_Row(3, 0)) + "|" + older}));
  EXPECT_DOUBLE_EQ(rt::CDbl(grid->CellValue(3, grid->Return_Domain_Row(2, 0))), rt::DateSerial(2023, 6, 7) + rt::TimeSerial(8, 9, 0));
  // Without this check the loop below would pass even if no child had been asked for.
  ASSERT_FALSE(tree.pointers_while_listing.empty());
  for (int pointer : tree.pointers_while_listing) EXPECT_EQ(pointer, platform::vbHourglass);
  // The hourglass must be gone once the list is complete.
  EXPECT_EQ(platform::Screen::MousePointer(), platform::vbDefault);

  // A release on the "newer" row opens it.
  events.clear();
  const Long top_row = grid->RowHeight(0);
  // The header row plus the first row plus 5 pixels lands just inside the second row, "newer"; the
  // extra 20 pixels across clear the row header.
  const QPoint second_row(grid->RowHeaderWidth() + 20, static_cast<int>(top_row + grid->RowHeight(1) + 5));
  platform::test::click(*grid->zanGrid_ToolTip_Label, second_row);
  EXPECT_EQ(tree.selected, newer);
  EXPECT_EQ(explorer.ExplorerGridMode(), 0);
  // Files are listed by name, so m.jpg comes first although n.jpg is the more recent.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"m|jpg|" + newer + "/m.jpg", "n|jpg|" + newer + "/n.jpg"}));
  const auto up = std::find(events.begin(), events.end(), "GridMouseUp 1");
  ASSERT_NE(up, events.end());
  // The selection event is read from the entry before the release, so the release must not be the
  // first entry.
  ASSERT_NE(up, events.begin());
  EXPECT_EQ(*(up - 1), "SelChange");
}

TEST_F(Explorer, ChangePathSeesThePreviousFolder) {
  const std::string a = Dir("one"), b = Dir("two");
  // The fake's Command does not change the selection, so each test step sets the folder first and
  // then reports it.
  tree.selected = a;
  tree.Command(ferngate::Select_Dir_Command_e, a);
  tree.selected = b;
  tree.Command(ferngate::Select_Dir_Command_e, b);
  // During the second event PreviousPath still gives the first folder, and only afterwards the
  // second. Updating it before the event would make handlers see the new folder as the previous
  // one.
  EXPECT_EQ(events, (std::vector<std::string>{"ChangePath " + a + " after ", "ChangePath " + b + " after " + a}));
  EXPECT_EQ(explorer.PreviousPath(), b);
}

TEST_F(Explorer, TreeNotificationsBecomeEvents) {
  tree.shift = -1;
  tree.alt = -1;  // key mask 1 + 4
  // The drop commands carry only the target folder; the explorer has to fetch these names from the
  // tree through DroppedFiles.
  tree.dropped = {"/x/p1.jpg", "/x/p2.jpg"};
  struct Case {
    const char* name;
    std::function<void()> fire;
    std::string event;
  };
  // The 5 in the expected texts is the mask from the keys set above. The two drop commands use the
  // same files, but the Trash one reports neither folder nor keys.
  const Case cases[] = {
      {"files dropped on a folder", [&] { tree.Command(2, "/f"); }, "DragDrop /f 5 /x/p1.jpg,/x/p2.jpg"},
      {"files dropped on the Trash", [&] { tree.Command(3, "/trash"); }, "DragDropRecycle /x/p1.jpg,/x/p2.jpg"},
      {"new folder", [&] { tree.Command(4, "/f"); }, "Create /f"},
      {"rename", [&] { tree.Command(5, "/f"); }, "Rename /f"},
      {"delete", [&] { tree.Command(6, "/f"); }, "Delete /f"},
      {"volume added", [&] { tree.Command(8, "/media/c"); }, "RefreshAlert /media/c added"},
      {"volume removed", [&] { tree.Command(9, "/media/c"); }, "RefreshAlert /media/c removed"},
      {"folder dragged to the Trash", [&] { tree.Dropped("/a", "/trash", true); }, "DirectoryDragDrop 1 5 /a /trash bin"},
      {"right button released", [&] { tree.Button_Up(3, "/f"); }, "TreeMouseUp 3 5 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    c.fire();
    // The whole log is compared, so a notification that raised a second event would fail too.
    EXPECT_EQ(events, std::vector<std::string>{c.event});
  }
  events.clear();
  // Ids 0 and 10 lie on either side of those used above and must pass without raising an event.
  tree.Command(0, "/f");
  tree.Command(10, "/f");
  EXPECT_TRUE(events.empty());

  // A replaced tree no longer reaches the explorer.
  explorer.set_ExplorerTree(nullptr);
  // A sink left behind would be a pointer into an explorer that may be destroyed before the tree.
  EXPECT_TRUE(tree.sinks.empty());
}

TEST_F(Explorer, RefreshRescansTheTreeAndListsAgain) {
  const std::string dir = Dir("again");
  tree.selected = dir;
  // Lists the folder while it is empty, so the file added next can appear only if Refresh reads
  // the disk again.
  explorer.InitializeGrid();
  Write_File(fs::path(dir) / "late.jpg");
  explorer.Refresh();
  EXPECT_EQ(tree.calls.back(), "RescanDirectory ");
  EXPECT_EQ(Rows(), std::vector<std::string>{"late|jpg|" + dir + "/late.jpg"});
  // RefreshTree hands its folder on to the rescan, whereas Refresh passes no path.
  explorer.RefreshTree(dir);
  EXPECT_EQ(tree.calls.back(), "RescanDirectory " + dir);
}

}  // namespace
}  // namespace korvo
