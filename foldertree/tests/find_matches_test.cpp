// Find Matches on small temporary trees: counts per folder for the open rows or the whole
// subtree, the folders a search opened closed again with their counts summed on their
// ancestors, the newest match, links counted and never entered, patterns that would reach
// outside their folder, and clearing the matches.
#include "foldertree/find_matches.h"

#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tree_layout.h"

namespace ferngate::test {
namespace {

// Trip directly holds a.jpg, b.JPG, c.txt, Day1, the empty Day2 and the link Back, which leads to
// Home, Trip's own parent. Day1 holds x.jpg, y.tif and Morning, and Morning holds z.jpg. The
// expected counts rest on exactly this set, so a file added here changes them.
class Find_Matches_Test : public Tree_Test {
 protected:
  Find_Matches_Test() {
    trip = places.home + "/Trip";
    for (const char* f : {"a.jpg", "b.JPG", "c.txt", "Day1/x.jpg", "Day1/y.tif", "Day1/Morning/z.jpg"}) file(f);
    fs::create_directories(trip + "/Day2");
    fs::create_directory_symlink(places.home, trip + "/Back");
    Reset_Tree(context);
    Set_To_Folder(context, trip, true, true, false);
  }
  void file(const std::string& relative) {
    const fs::path p = fs::path(trip) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  // Sets access and modification time alike, and stamps a link itself instead of its target. A
  // failed ASSERT leaves only this function; the test goes on.
  static void set_time(const std::string& path, long long seconds, long nanoseconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds}, {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }
  // Leaves the list's cursor on the row found, which open() and some tests rely on afterwards.
  Folder_Node& node(const std::string& name, int depth) {
    const int r = row_of(name, depth);
    EXPECT_GE(r, 0) << name;
    context.view.nodes.Go_To_Row(r);
    return *context.view.nodes.Cursor_Node();
  }
  std::string text(const std::string& name, int depth) { return Display_Text(node(name, depth), true, Library().options); }
  void open(const std::string& name, int depth) {
    node(name, depth);
    // Children that a search has already read are kept, with their counts. Reading them again
    // would also hide whether the search had read them.
    if (!context.view.nodes.Cursor_Node()->has(Children_Read)) Read_Children(context, false);
    context.view.nodes.Expand_Node(false);
  }

  std::string trip;
};

// A name counts once for each pattern it matches: a.jpg and b.JPG give 2 for one pattern and 4
// when it is written twice. Patterns containing a slash add nothing and leave the count of their
// neighbours alone, and y.tif is not counted because it lies in Day1.
TEST_F(Find_Matches_Test, CountsMatchCaseBlindEachPatternOnItsOwnAndNeverOutsideTheFolder) {
  struct Case {
    const char* patterns;
    int count;
  } cases[] = {
      {"*.jpg", 2},
      {"*.JPG;*.tif", 2},
      {"*.jpg;*.jpg", 4},
      {"*", 8},  // ".", "..", three files, Day1, Day2, Back
      {"..", 1},
      {"", 0},
      {";;", 0},
      {"../*", 0},
      {"Day1/*", 0},
      {"*.jpg;../*;/etc/*", 2},
      {std::string_view("*.jpg\0x", 7).data(), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Count_Matches(trip, c.patterns, ';').count, c.count) << c.patterns;
  EXPECT_EQ(Count_Matches(trip + "/", "*.jpg", ';').count, 2) << "a trailing / is not doubled";
  EXPECT_EQ(Count_Matches(trip + "/missing", "*", ';').count, 0);
}

TEST_F(Find_Matches_Test, OpenModeSearchesTheFolderAndItsVisibleRowsOnly) {
  open("Trip", 2);
  Find_Matches(context, row_of("Trip", 2), "*.jpg;*.tif", ';', Find_Mode::Open);
  EXPECT_EQ(node("Trip", 2).match_count, 2);
  EXPECT_EQ(node("Day1", 3).match_count, 2);
  EXPECT_EQ(node("Day2", 3).match_count, 0);
  EXPECT_EQ(node("Back", 3).match_count, 0) << "a link searches where it leads";
  // -1 marks a folder that was not searched. A searched folder without matches has 0 and shows a
  // dash, as Day2 does.
  EXPECT_EQ(node("Home", 1).match_count, -1) << "not below the folder";
  EXPECT_EQ(text("Day2", 3), "Day2  -");
  node("Day1", 3);
  EXPECT_EQ(context.view.nodes.Cursor_Node()->first_child, nullptr) << "hidden folders are not read";
}

TEST_F(Find_Matches_Test, AllModeSearchesTheWholeSubtreeAndClosesWhatItOpened) {
  const auto before = rows();
  Find_Matches(context, row_of("Trip", 2), "*.jpg;*.tif", ';', Find_Mode::All);
  EXPECT_EQ(rows(), before) << "closed again, the selection where it was";
  // Day1 2 and Morning 1 below Trip's own 2; the link was not entered, so the sum may be short.
  EXPECT_EQ(text("Trip", 2), "Trip  (2 / 3 ?)");
  open("Trip", 2);
  // Day1's own 2 files, then the 1 in Morning below it. There is no question mark, because no link
  // was skipped under Day1.
  EXPECT_EQ(text("Day1", 3), "Day1  (2 / 1)");
  const Folder_Node& back = node("Back", 3);
  EXPECT_EQ(back.match_count, 0);
  // Following Back would lead to Home, then to Trip and to Back again, without end.
  EXPECT_FALSE(back.has(Children_Read)) << "a link to an ancestor is never entered";
  EXPECT_FALSE(back.expanded());
  open("Day1", 3);
  EXPECT_EQ(node("Morning", 4).match_count, 1) << "read and searched without being shown";
}

TEST_F(Find_Matches_Test, AStarCountsTheTwoDotEntriesSoAnEmptyFolderShowsTwo) {
  Find_Matches(context, row_of("Trip", 2), "*", ';', Find_Mode::All);
  open("Trip", 2);
  EXPECT_EQ(text("Day2", 3), "Day2  (2)");
}

TEST_F(Find_Matches_Test, TheNewestMatchIsKeptToTheMillisecondInLocalTime) {
  set_time(trip + "/a.jpg", 983804829, 100'000'000);  // 5 Mar 2001 15:07:09.100 UTC
  // Same second as a.jpg but 350 milliseconds later, so the 450 expected below shows that
  // fractions of a second are compared.
  set_time(trip + "/b.JPG", 983804829, 450'000'000);
  set_time(trip + "/c.txt", 1'500'000'000, 0);       // later, but no match
  set_time(trip + "/Day1/x.jpg", 946684800, 0);       // 1 Jan 2000 0:00
  set_time(trip + "/Day1/y.tif", 946685100, 0);       // 0:05
  const Match_Count count = Count_Matches(trip, "*.jpg", ';');
  ASSERT_TRUE(count.has_newest);
  EXPECT_EQ(count.newest.millisecond, 450);
  // 5 March 2001 was a Monday, day 1.
  EXPECT_EQ(count.newest.day_of_week, 1);
  Library().options.Show_Most_Recent_Match = true;
  Find_Matches(context, row_of("Trip", 2), "*.jpg;*.tif", ';', Find_Mode::All);
  open("Trip", 2);
  // y.tif, five minutes newer than x.jpg, wins although it matches the second pattern. Only the
  // first 36 characters are compared, since the rest depends on z.jpg, whose time is that of the
  // test run.
  EXPECT_EQ(text("Day1", 3).substr(0, 36), "Day1  (2   1-Jan-2000 - 0:05:00 am  ");
  EXPECT_EQ(text("Trip", 2), "Trip  (2   5-Mar-2001 - 3:07:09 pm)") << "open: its own matches only";
}

TEST_F(Find_Matches_Test, AFolderWithoutAPathIsSkipped) {
  // Row 0 has no path and keeps -1, but the rows shown below it are still searched: Home gets at
  // least the 2 dot entries.
  Find_Matches(context, 0, "*", ';', Find_Mode::Open);
  EXPECT_EQ(node("Desktop", 0).match_count, -1);
  EXPECT_EQ(node("Trash", 1).match_count, -1);
  EXPECT_GE(node("Home", 1).match_count, 2);
}

TEST_F(Find_Matches_Test, ClearingLeavesBareNamesAndTheFoldersOpenWithoutBeingReadAgain) {
  Find_Matches(context, row_of("Trip", 2), "*.jpg", ';', Find_Mode::All);
  // With Morning gone from the disk, its row can appear below only if Day1's children were kept
  // from the search.
  fs::remove_all(trip + "/Day1/Morning");
  Clear_All_Matches(context);
  EXPECT_EQ(text("Trip", 2), "Trip");
  open("Trip", 2);
  open("Day1", 3);
  EXPECT_EQ(text("Day1", 3), "Day1");
  EXPECT_EQ(text("Morning", 4), "Morning") << "kept from the search, not read again";
}

}  // namespace
}  // namespace ferngate::test
