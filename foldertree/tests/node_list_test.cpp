/*
 * Checks the list of visible rows kept over a folder tree: which nodes have a row, and how the
 * cursor, the selected row, the hot row and the saved cursors follow opening, closing and
 * deleting. The tests build their trees through the list's own cursor and insertion calls, open
 * folders by name, then act at the cursor and compare rows. Listing the rows leaves the cursor on
 * the last one, so a test must place it again before the next operation that works at the cursor.
 */
#include "foldertree/node_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ferngate {
namespace {

// A tree built from "depth name" lines in pre-order, every node collapsed.
class Built_List {
 public:
  // The first line must have depth 0 and depth may grow by only one per line, because a deeper
  // line looks up its parent at depth - 1 in last_at_depth.
  explicit Built_List(const std::vector<std::string>& lines) {
    std::vector<Folder_Node*> last_at_depth;
    for (const std::string& line : lines) {
      const int depth = std::stoi(line.substr(0, line.find(' ')));
      const std::string name = line.substr(line.find(' ') + 1);
      Folder_Node* node = nullptr;
      if (depth == 0) {
        node = list.Add_First_Child();
      } else if (static_cast<int>(last_at_depth.size()) > depth) {
        list.Set_Cursor(-1, last_at_depth[static_cast<std::size_t>(depth)]);
        node = list.Add_Last_Sibling();
      } else {
        list.Set_Cursor(-1, last_at_depth[static_cast<std::size_t>(depth - 1)]);
        node = list.Add_First_Child();
      }
      node->name = name;
      // Cutting the deeper entries keeps a later line out of an earlier branch. At "1 B" the
      // entries shrink from root, A, A2 to root, B, so "2 B1" finds none at depth 2 and becomes
      // B's first child instead of a sibling of A2.
      last_at_depth.resize(static_cast<std::size_t>(depth) + 1);
      last_at_depth[static_cast<std::size_t>(depth)] = node;
    }
    list.Invalidate_Cursor();
  }
  // Opens the visible folder of that name.
  void open(const std::string& name, bool by_search = false) {
    // A failed assertion leaves only this helper, so the calling test goes on with the folder
    // unopened.
    ASSERT_TRUE(go(name)) << name;
    list.Expand_Node(by_search);
  }
  // Finds only nodes that have a row: a folder's ancestors must be open first. The cursor stays on
  // the match, ready for the next call.
  bool go(const std::string& name) {
    for (int r = 0; r < list.Row_Count(); ++r) {
      if (list.Go_To_Row(r) && list.Cursor_Node()->name == name) return true;
    }
    return false;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int r = 0; r < list.Row_Count(); ++r) {
      list.Go_To_Row(r);
      out.push_back(list.Cursor_Node()->name);
    }
    return out;
  }
  Node_List list;
};

const std::vector<std::string> kTree = {"0 root", "1 A", "2 A1", "3 A1x", "2 A2", "1 B", "2 B1", "1 C"};

TEST(NodeList, RowsAreTheOpenNodesInPreOrder) {
  Built_List t(kTree);
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"root"}));
  t.open("root");
  t.open("A");
  t.open("A1");
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"root", "A", "A1", "A1x", "A2", "B", "C"}));
  ASSERT_TRUE(t.go("A2"));
  EXPECT_EQ(t.list.Cursor_Row(), 4);
  EXPECT_TRUE(t.list.Go_To_Parent());
  EXPECT_EQ(t.list.Cursor_Node()->name, "A");
  EXPECT_EQ(t.list.Cursor_Row(), 1);
  ASSERT_TRUE(t.go("C"));
  EXPECT_TRUE(t.list.Go_To_Parent());
  EXPECT_EQ(t.list.Cursor_Row(), 0) << "back over B and the open A";
  EXPECT_FALSE(t.list.Go_To_Parent());
  // The seven rows are numbered 0 to 6, so 7 is the first one past the end.
  EXPECT_FALSE(t.list.Go_To_Row(7));
  ASSERT_TRUE(t.go("A1x"));
  // The number counts levels up from the cursor: from A1x, 1 is A1, 2 is A and 3 is the root,
  // which has no sibling.
  EXPECT_TRUE(t.list.Ancestor_Has_Next_Sibling(1)) << "A1 has A2";
  EXPECT_TRUE(t.list.Ancestor_Has_Next_Sibling(2)) << "A has B";
  EXPECT_FALSE(t.list.Ancestor_Has_Next_Sibling(3));
  // The node itself is not counted, nor is B1 inside the closed B: seven rows less the root give
  // 6.
  EXPECT_EQ(Node_List::Visible_Descendants(*t.list.Root()), 6);
  EXPECT_EQ(Node_List::Child_Count(*t.list.Root()), 3);
}

TEST(NodeList, SelectedAndHotRowsFollowOpeningAndClosing) {
  struct Case {
    const char* name;
    int selected, hot;
    const char* collapse;
    int selected_after, hot_after;
    bool moved;
  } cases[] = {
      {"below the closed folder", 5, 6, "A", 2, 3, false},
      {"inside it: onto the folder", 3, 2, "A", 1, 1, true},
      {"above it", 0, -1, "A", 0, -1, false},
      {"the folder itself", 1, -1, "A", 1, -1, false},
  };
  // With everything but B open, A is row 1 and its contents are rows 2 to 4. Closing it takes
  // three rows away, so 5 and 6 become 2 and 3, while 3 and 2 both land on row 1.
  for (const Case& c : cases) {
    Built_List t(kTree);
    t.open("root");
    t.open("A");
    t.open("A1");
    t.list.Set_Selected_Row(c.selected);
    t.list.Set_Hot_Row(c.hot);
    ASSERT_TRUE(t.go(c.collapse));
    EXPECT_EQ(t.list.Collapse_Node(), c.moved) << c.name;
    EXPECT_EQ(t.list.Selected_Row(), c.selected_after) << c.name;
    EXPECT_EQ(t.list.Hot_Row(), c.hot_after) << c.name;
    EXPECT_FALSE(t.list.Collapse_Node()) << "already closed";
    t.list.Expand_Node(false);
    EXPECT_EQ(t.list.Row_Count(), 7) << c.name << ": the children kept their own state";
  }
}

TEST(NodeList, DeletingNodesAndChildren) {
  Built_List t(kTree);
  t.open("root");
  t.open("A");
  t.open("B");
  // root A A1 A2 B B1 C
  t.list.Set_Selected_Row(5);
  // Deleting A removes rows 1 to 3, so the selected B1 goes from 5 to 2 and the hot B from 4 to 1.
  // The selection was not inside, hence the false result.
  t.list.Set_Hot_Row(4);
  ASSERT_TRUE(t.go("A"));
  EXPECT_FALSE(t.list.Delete_Node());
  EXPECT_FALSE(t.list.Cursor_Valid());
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"root", "B", "B1", "C"}));
  EXPECT_EQ(t.list.Selected_Row(), 2);
  EXPECT_EQ(t.list.Hot_Row(), 1);
  ASSERT_TRUE(t.go("B1"));
  EXPECT_TRUE(t.list.Delete_Node()) << "the selected node goes: the selection moves up";
  EXPECT_EQ(t.list.Selected_Row(), 1);
  t.list.Go_To_Row(0);
  EXPECT_TRUE(t.list.Delete_Children()) << "the selection was inside";
  EXPECT_EQ(t.list.Selected_Row(), 0);
  EXPECT_FALSE(t.list.Root()->expanded());
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"root"}));
}

TEST(NodeList, ClosingSearchExpansionsKeepsWhatWasOpenBefore) {
  Built_List t(kTree);
  t.open("root");
  t.open("A");
  t.open("B", true);
  t.open("A1", true);
  t.list.Set_Selected_Row(6);  // B1
  ASSERT_EQ(t.rows(), (std::vector<std::string>{"root", "A", "A1", "A1x", "A2", "B", "B1", "C"}));
  // Only A1 and B were opened by search. Closing them takes away A1x and B1, which moves B from
  // row 5 to row 4, and the selection on B1 goes with it.
  t.list.Collapse_Search_Expansions();
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"root", "A", "A1", "A2", "B", "C"}));
  EXPECT_EQ(t.list.Selected_Row(), 4) << "the selection inside a closed folder moves onto it";

  Built_List hidden(kTree);
  hidden.open("root");
  hidden.open("A");
  hidden.open("A1", true);
  ASSERT_TRUE(hidden.go("A"));
  hidden.list.Collapse_Node();
  // A1 has no row at this moment because A is closed, so a pass over the visible rows alone would
  // miss it and A1x would show again below.
  hidden.list.Collapse_Search_Expansions();
  hidden.open("A");
  EXPECT_EQ(hidden.rows(), (std::vector<std::string>{"root", "A", "A1", "A2", "B", "C"}))
      << "a search expansion inside a closed folder closes too";
}

TEST(NodeList, SavedCursorsBeyondTenAreIgnoredWithTheirRestores) {
  Built_List t(kTree);
  t.open("root");
  for (int i = 0; i < 12; ++i) {
    // Ten saves are kept, from i = 0 to 9; those for 10 and 11 are dropped but still counted, so
    // the first two restores pair with them. The third brings back i = 9, row 1.
    t.list.Go_To_Row(i % 4);
    t.list.Save_Cursor();
  }
  t.list.Go_To_Row(0);
  t.list.Restore_Cursor();
  t.list.Restore_Cursor();
  EXPECT_EQ(t.list.Cursor_Row(), 0) << "the two ignored saves restore nothing";
  t.list.Restore_Cursor();
  EXPECT_EQ(t.list.Cursor_Row(), 9 % 4);
}

}  // namespace
}  // namespace ferngate
