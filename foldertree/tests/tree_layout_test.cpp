/*
 * Checks how a folder row becomes text and pixels: date and match-count strings first, then row
 * geometry, scroll ranges, scrolling and bringing the selection into view. The text tests build
 * nodes by hand and need no window. The others share a 200 by 190 window whose two-pixel edge
 * leaves 196 by 186 inside; they set up the view or the folders, call the layout or scroll code,
 * then read back the view or the window's own scroll bars. The paging and clamping numbers rest on
 * the 10 full rows of 18 pixels that fit there.
 */
#include "foldertree/tree_layout.h"

#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tree_scrolling.h"
#include "platform/forms/raw_window.h"

namespace ferngate::test {
namespace {

Match_Time at(int year, int month, int day, int hour, int minute, int second) {
  Match_Time t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// Hour 0 stays 0 and 12 stays 12 with pm, while 13 becomes 1. The year is padded to four places,
// so 987 gets a leading space, and month 13 has no name, which leaves the two hyphens side by
// side.
TEST(MatchDates, DayMonthYearAndTwelveHourClock) {
  struct Case {
    Match_Time time;
    const char* expected;
  } cases[] = {
      {at(2001, 3, 5, 15, 7, 9), "5-Mar-2001 - 3:07:09 pm"},
      {at(2024, 12, 31, 12, 30, 0), "31-Dec-2024 - 12:30:00 pm"},
      {at(2024, 1, 1, 0, 5, 0), "1-Jan-2024 - 0:05:00 am"},
      {at(2024, 6, 9, 13, 0, 0), "9-Jun-2024 - 1:00:00 pm"},
      {at(2024, 6, 9, 11, 59, 59), "9-Jun-2024 - 11:59:59 am"},
      {at(987, 13, 2, 9, 1, 2), "2-- 987 - 9:01:02 am"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format_Match_Date(c.time), c.expected);
}

// A node with children for the match texts: Trip (own matches) holding Day1 and Day2.
struct Match_Tree {
  Folder_Node trip;
  // A count of -1 means not searched, 0 searched without a match. Day1 is owned through
  // first_child and Day2 through Day1's next; parent and previous are plain pointers back. The
  // parent pointers lead into this object, so it must stay where it was built.
  Match_Tree(int own, int day1, int day2, bool day2_read) {
    trip.name = "Trip";
    trip.match_count = own;
    trip.flags = Has_Subfolders | Children_Read;
    trip.newest_match = at(2001, 3, 5, 15, 7, 9);
    trip.first_child = std::make_unique<Folder_Node>();
    Folder_Node* d1 = trip.first_child.get();
    d1->name = "Day1";
    d1->parent = &trip;
    d1->match_count = day1;
    d1->newest_match = at(2001, 3, 4, 9, 0, 0);
    d1->next = std::make_unique<Folder_Node>();
    Folder_Node* d2 = d1->next.get();
    d2->name = "Day2";
    d2->parent = &trip;
    d2->previous = d1;
    d2->match_count = day2;
    d2->newest_match = at(2001, 3, 6, 18, 15, 0);
    // Has_Subfolders without Children_Read says Day2 has folders not yet looked into, which puts
    // the question mark after the total. Day1 has neither flag and counts as complete.
    d2->flags = day2_read ? Children_Read : Has_Subfolders;
  }
};

// In the dated case Day2's match time, 6 March, is the later one, but Day2 has no matches, so the
// total carries Day1's 4 March. An own count of 0 gets no date, and -1 is shown as 0 with the
// total marked uncertain even though the subfolders are read.
TEST(DisplayText, NamesWithTheMatchesOfTheFolderAndItsSubfolders) {
  struct Case {
    const char* name;
    int own, day1, day2;
    bool day2_read;
    bool expanded;
    bool recent;
    const char* expected;
  } cases[] = {
      {"not searched", -1, -1, -1, true, false, false, "Trip"},
      {"searched without matches", 0, 0, 0, true, false, false, "Trip  -"},
      {"own and subfolder matches, one subfolder unread", 3, 5, 0, false, false, false, "Trip  (3 / 5 ?)"},
      {"complete", 3, 2, 3, true, false, false, "Trip  (3 / 5)"},
      {"an open folder counts only its own", 3, 2, 3, true, true, false, "Trip  (3)"},
      {"not searched itself", -1, 2, 3, true, false, false, "Trip  (0 / 5 ?)"},
      {"with the newest dates", 3, 5, 0, false, false, true,
       "Trip  (3   5-Mar-2001 - 3:07:09 pm  /  5   4-Mar-2001 - 9:00:00 am ?)"},
      {"newest of the subfolders", 0, 2, 3, true, false, true, "Trip  (0  /  5   6-Mar-2001 - 6:15:00 pm)"},
  };
  for (const Case& c : cases) {
    Match_Tree tree(c.own, c.day1, c.day2, c.day2_read);
    if (c.expanded) tree.trip.state = Expanded;
    Tree_Options options;
    options.Show_Most_Recent_Match = c.recent;
    EXPECT_EQ(Display_Text(tree.trip, true, options), c.expected) << c.name;
    EXPECT_EQ(Display_Text(tree.trip, false, options), "Trip") << c.name;
  }
  // With no child nodes there is no total to show, so the slash and the question mark are both
  // left out although the subfolders are unread.
  Folder_Node unread;
  unread.name = "Far";
  unread.match_count = 2;
  unread.flags = Has_Subfolders;
  EXPECT_EQ(Display_Text(unread, true, Tree_Options{}), "Far  (2)");
}

// A tree in a raw window, for the geometry and the scroll bars.
class Layout_Test : public Tree_Test {
 protected:
  Layout_Test() {
    host.Show();
    window_handle = window.Create(host.hWnd(), platform::RECT{0, 0, 200, 190});
    device = std::make_unique<Device_Scope>(context.devices, window_handle, nullptr);
    Reset_Tree(context);
    Set_View_Size(context, 200, 190);
  }
  // The device scope was opened on this window's handle, so it is released first; left to the
  // member destructors, it would go after the window.
  ~Layout_Test() override {
    device.reset();
    platform::DestroyWindow(window_handle);
  }
  platform::SCROLLINFO bar(int which) {
    platform::SCROLLINFO info;
    info.fMask = platform::SIF_ALL;
    platform::GetScrollInfo(window_handle, which, &info);
    return info;
  }

  Host_Form host;
  platform::RawWindow window;
  platform::HWND window_handle = nullptr;
  std::unique_ptr<Device_Scope> device;
};

// 186 / 18 is 10 with 6 pixels over, and those 6 pixels show the eleventh row in part.
TEST_F(Layout_Test, RowsAreEighteenPixelsWithTheGuiFont) {
  EXPECT_EQ(Row_Height(context), 18);
  EXPECT_GT(Text_Height(context), 8);
  EXPECT_LE(Text_Height(context) + 4, 18);
  EXPECT_EQ(Full_Rows(context), 10) << "186 inner pixels";
  EXPECT_EQ(Visible_Rows(context), 11) << "with the partial row";
}

// Row 3 with top_row 2 has its top at 2 + 18 * 1 = 20 and its centre at (20 + 37) / 2 = 28,
// rounded down. Right and bottom edges are inclusive, so 18 pixels end at top + 17. The horizontal
// offset moves box, icon and text but not the row's own rectangle.
TEST_F(Layout_Test, TheBoxIconAndTextOfARowAtDepthTwo) {
  const int t = Text_Height(context);
  struct Case {
    int offset;
    int top_row;
  } cases[] = {{0, 0}, {10, 0}, {0, 2}};
  for (const Case& c : cases) {
    context.view.horizontal_offset = c.offset;
    context.view.top_row = c.top_row;
    const Row_Parts p = Row_Layout(context, 3, 2, 40);
    const int top = 2 + 18 * (3 - c.top_row);
    const int cy = (top + top + 17) / 2;
    const int x = -c.offset;
    EXPECT_EQ(p.row, (Tree_Rect{2, top, 197, top + 17}));
    EXPECT_EQ(p.box, (Tree_Rect{x + 24, cy - 4, x + 32, cy + 4}));
    EXPECT_EQ(p.cx, x + 28);
    EXPECT_EQ(p.icon, (Tree_Rect{x + 38, cy - 7, x + 54, cy + 9}));
    EXPECT_EQ(p.text, (Tree_Rect{x + 60, cy - (t + 1) / 2, x + 103, cy - (t + 1) / 2 + t + 2}));
  }
  // The last case left top_row at 2, which would shift the row numbers Row_At gives below.
  context.view.horizontal_offset = 0;
  context.view.top_row = 0;
  const Row_Parts root = Row_Layout(context, 0, 0, 40);
  EXPECT_EQ(root.icon.left, 2) << "the root has no box";
  EXPECT_EQ(Row_At(context, 100, 2 + 18 * 2 + 5), 2);
  EXPECT_EQ(Row_At(context, 100, 1), -1);
  EXPECT_EQ(Row_At(context, 100, 2 + 18 * 5), -1) << "below the last row";
}

TEST_F(Layout_Test, ScrollRangesFollowTheRowsAndTheWidestText) {
  fs::create_directories(places.home + "/A rather long folder name for the width/inner");
  for (int i = 0; i < 20; ++i) fs::create_directories(places.home + "/f" + std::to_string(i));
  ASSERT_EQ(Set_To_Folder(context, places.home + "/A rather long folder name for the width", true, true, false).status, 0);
  const int rows = context.view.nodes.Row_Count();
  EXPECT_EQ(rows, 25) << "the root, Home and its 21 folders, File System, Trash";
  // Positions count from zero, so 25 rows give a maximum of 24, and the page is the full rows
  // without the partial one.
  EXPECT_EQ(bar(platform::SB_VERT).nMax, rows - 1);
  EXPECT_EQ(bar(platform::SB_VERT).nPage, 10u);
  const int row = row_of("A rather long folder name for the width", 2);
  const int widest = Text_Right(context, row);
  EXPECT_EQ(context.view.content_width, widest);
  EXPECT_EQ(bar(platform::SB_HORZ).nMax, widest - 1);
  EXPECT_EQ(bar(platform::SB_HORZ).nPage, 196u);

  // A match count widens the row by exactly its text.
  context.view.nodes.Go_To_Row(row);
  Folder_Node* node = context.view.nodes.Cursor_Node();
  node->match_count = 12;
  node->Text_Changed();
  Update_Scroll_Bars(context);
  // Measuring both whole strings and subtracting gives the growth of the row as drawn from its
  // full text.
  const int suffix = context.draw.Text_Extent(node->name + "  (12)").cx - context.draw.Text_Extent(node->name).cx;
  EXPECT_EQ(bar(platform::SB_HORZ).nMax, widest + suffix - 1);
}

TEST_F(Layout_Test, ScrollingByRowsAndByPixels) {
  const std::string wide = " with a name long enough to need scrolling sideways in a narrow tree";
  for (int i = 0; i < 30; ++i) fs::create_directories(places.home + "/folder " + std::to_string(i) + wide);
  ASSERT_EQ(Set_To_Folder(context, places.home + "/folder 0" + wide, true, true, false).status, 0);
  const int rows = context.view.nodes.Row_Count();
  ASSERT_EQ(rows, 34);
  // These codes are not the Win32 SB_ numbers: here 4 is top, 5 bottom and 6 the thumb. A page is
  // 9 rows, one less than fits, so one row stays in sight. The last top row is 34 - 10 = 24, which
  // also caps a thumb at 33.
  struct Vertical {
    const char* name;
    int from, code, thumb, to;
  } vertical[] = {
      {"line down", 0, 1, 0, 1},   {"line up at the top", 0, 0, 0, 0}, {"page down", 0, 3, 0, 9},
      {"page up", 12, 2, 0, 3},    {"bottom", 0, 5, 0, 24},            {"top", 20, 4, 0, 0},
      {"thumb", 0, 6, 7, 7},       {"thumb past the end", 0, 6, 33, 24}, {"end of scrolling", 5, 8, 0, 5},
  };
  for (const auto& c : vertical) {
    context.view.top_row = c.from;
    Scroll_View(context, c.code, true, c.thumb);
    EXPECT_EQ(context.view.top_row, c.to) << c.name;
  }
  const int inner = 196;
  const int content = context.view.content_width;
  // Leaves more than 200 pixels to scroll, so the page step of 178 and the thumb at 30 are reached
  // without being cut off at the right end.
  ASSERT_GT(content, inner + 200) << "the test needs a wide row";
  context.view.nodes.Go_To_Row(5);
  struct Horizontal {
    const char* name;
    int from, code, thumb, to;
  } horizontal[] = {
      {"line right", 0, 1, 0, 18},
      {"line left at the edge", 0, 0, 0, 0},
      {"page right: the inner width less 18", 0, 3, 0, inner - 18},
      {"page left", inner - 18, 2, 0, 0},
      {"right end", 0, 5, 0, content - inner},
      {"left end", 40, 4, 0, 0},
      {"thumb", 0, 6, 30, 30},
  };
  for (const auto& c : horizontal) {
    context.view.horizontal_offset = c.from;
    Scroll_View(context, c.code, false, c.thumb);
    EXPECT_EQ(context.view.horizontal_offset, c.to) << c.name;
  }
  // The thumb case runs last and leaves the offset at 30; reordering the table changes this
  // number.
  EXPECT_EQ(bar(platform::SB_HORZ).nPos, 30);
}

// A row that must be brought in lands nine rows below the top: 25 gives 25 - 9 = 16, and 3 would
// give -6, which is raised to 0. The top row itself counts as out of place, so 10 at top 10 moves
// to top 1.
TEST_F(Layout_Test, TheSelectionIsBroughtIntoViewNearTheBottom) {
  for (int i = 0; i < 30; ++i) fs::create_directories(places.home + "/f" + std::to_string(100 + i));
  ASSERT_EQ(Set_To_Folder(context, places.home + "/f100", true, true, false).status, 0);
  Node_List& list = context.view.nodes;
  struct Case {
    const char* name;
    int top, selected, top_after;
    bool changed;
  } cases[] = {
      {"onto the top row: second-to-last visible", 10, 10, 1, true},
      {"inside the full rows: nothing moves", 10, 15, 10, false},
      {"below the view", 0, 25, 16, true},
      {"near the start", 5, 3, 0, true},
      {"no selection: the top", 7, -1, 0, true},
  };
  for (const Case& c : cases) {
    context.view.top_row = c.top;
    list.Set_Selected_Row(c.selected);
    EXPECT_EQ(Ensure_Selected_Visible(context), c.changed) << c.name;
    EXPECT_EQ(context.view.top_row, c.top_after) << c.name;
    // The bar must follow even when the call returns false: in the second case it still stood at 1
    // from the first, while top_row was written straight to 10.
    EXPECT_EQ(bar(platform::SB_VERT).nPos, c.top_after) << c.name;
  }
}

}  // namespace
}  // namespace ferngate::test
