// The tree under the mouse and the keys, through real mouse and key events on its window:
// clicks select (every time), the box and double clicks open and close folders, the keys
// move the selection, folders are dragged onto others with the pointer telling where they
// may go, and the right button shows the menu and runs its command.
#include "foldertree/tests/control_fixture.h"
#include "foldertree/tree_drag.h"
#include "foldertree/tree_menu.h"
#include "platform/forms/system_cursors.h"

namespace ferngate::test {
namespace {

class Tree_Input_Test : public Control_Test {
 protected:
  Tree_Input_Test() {
    for (const char* f : {"Alpha/A1", "Beta/B1", "Gamma"}) fs::create_directories(places.home + "/" + f);
    alpha = places.home + "/Alpha";
    beta = places.home + "/Beta";
    gamma = places.home + "/Gamma";
  }
  Folder_Node* node(ZAN_DirTree& tree, const std::string& name, int depth) {
    Node_List& list = tree.Context().view.nodes;
    const int r = row_in(tree, name, depth);
    return r >= 0 && list.Go_To_Row(r) ? list.Cursor_Node() : nullptr;
  }
  bool pointer_is(platform::SystemCursor id) { return platform::GetCursor() == platform::LoadCursor(nullptr, id); }
  std::string alpha, beta, gamma;
};

TEST_F(Tree_Input_Test, ClicksSelectEveryTimeAndTheBoxOrADoubleClickOpensAndCloses) {
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  // Beta's subfolder goes after the tree learnt that it has one.
  fs::remove(beta + "/B1");

  click(tree, text_of(tree, "Alpha", 2));
  click(tree, text_of(tree, "Alpha", 2));
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host up 1 " + alpha,
                                                   "host command 1 " + alpha, "host up 1 " + alpha}))
      << "the selected folder clicked again is selected again";

  // The box reads the folder first and opens it.
  ASSERT_FALSE(node(tree, "Alpha", 2)->has(Children_Read));
  click(tree, box_of(tree, "Alpha", 2));
  EXPECT_GE(row_in(tree, "A1", 3), 0);
  EXPECT_EQ(take_log(), std::vector<std::string>{"host up 1 " + alpha});

  // Beta has none any more: it loses its box and opens to nothing.
  ASSERT_TRUE(node(tree, "Beta", 2)->has(Has_Subfolders));
  click(tree, box_of(tree, "Beta", 2));
  EXPECT_FALSE(node(tree, "Beta", 2)->has(Has_Subfolders));
  take_log();

  // A double click selects twice and closes Alpha again.
  double_click(tree, text_of(tree, "Alpha", 2));
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host up 1 " + alpha,
                                                   "host command 1 " + alpha, "host up 1 " + alpha}));
  EXPECT_EQ(row_in(tree, "A1", 3), -1);
  double_click(tree, text_of(tree, "Alpha", 2));
  EXPECT_GE(row_in(tree, "A1", 3), 0);

  // Closing Alpha while A1 is selected selects Alpha, and says so.
  click(tree, text_of(tree, "A1", 3));
  take_log();
  click(tree, box_of(tree, "Alpha", 2));
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host up 1 " + alpha}));
  EXPECT_EQ(tree.SelectedDirectory(), alpha);

  // Below the rows: nothing is selected, and the release names no folder.
  click(tree, {100, 290});
  EXPECT_EQ(take_log(), std::vector<std::string>{"host up 1 "});
}

TEST_F(Tree_Input_Test, KeysMoveTheSelectionAndOpenAndCloseFolders) {
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  const std::string home = places.home, root = "";
  struct Step {
    const char* what;
    int key;
    std::string selected;
    bool home_open;
  } steps[] = {
      {"Left on a closed folder: its parent", Qt::Key_Left, home, true},
      {"Left on an open folder closes it", Qt::Key_Left, home, false},
      {"Right opens it", Qt::Key_Right, home, true},
      {"Right on an open folder: its first subfolder", Qt::Key_Right, alpha, true},
      {"Down", Qt::Key_Down, beta, true},
      {"Down", Qt::Key_Down, gamma, true},
      {"Up", Qt::Key_Up, beta, true},
      {"Home: the root", Qt::Key_Home, root, true},
      {"Up at the first row", Qt::Key_Up, root, true},
      {"Left closes the root", Qt::Key_Left, root, true},
      {"Left at the closed root does nothing", Qt::Key_Left, root, true},
      {"Right opens the root", Qt::Key_Right, root, true},
      {"Page Down: a page on, here the last row", Qt::Key_PageDown, "", true},
      {"End", Qt::Key_End, "", true},
      {"Page Up: back to the root", Qt::Key_PageUp, root, true},
  };
  for (const auto& s : steps) {
    press_key(tree, s.key);
    Node_List& list = tree.Context().view.nodes;
    if (s.key == Qt::Key_PageDown || s.key == Qt::Key_End) {
      EXPECT_EQ(list.Selected_Row(), list.Row_Count() - 1) << s.what;
      EXPECT_TRUE(list.Go_To_Row(list.Selected_Row()) && list.Cursor_Node()->name == "Trash") << s.what;
    } else {
      EXPECT_EQ(tree.SelectedDirectory(), s.selected) << s.what;
    }
    const Folder_Node* home_node = node(tree, "Home", 1);
    if (home_node && std::string(s.what).find("root") == std::string::npos) {
      EXPECT_EQ(home_node->expanded(), s.home_open) << s.what;
    }
  }
  // Every move that changed the selection was reported; none that did not.
  const auto events = take_log();
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("command 1") != std::string::npos; }), 8);
}

TEST_F(Tree_Input_Test, AFolderDraggedOntoAnotherIsReportedOnlyPastFivePixels) {
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  const QPoint from = text_of(tree, "Alpha", 2);
  mouse(tree, QEvent::MouseButtonPress, from);
  ASSERT_NE(Folder_Drag(), nullptr);
  mouse(tree, QEvent::MouseMove, from + QPoint(4, 4));
  EXPECT_FALSE(Folder_Drag()->started) << "four pixels are no drag";
  mouse(tree, QEvent::MouseButtonRelease, from + QPoint(4, 4));
  EXPECT_EQ(Folder_Drag(), nullptr);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host up 1 " + alpha}));

  mouse(tree, QEvent::MouseButtonPress, from);
  mouse(tree, QEvent::MouseMove, from + QPoint(0, 5));
  EXPECT_TRUE(Folder_Drag()->started);
  const QPoint to = text_of(tree, "Gamma", 2);
  mouse(tree, QEvent::MouseMove, to);
  EXPECT_EQ(Folder_Drag()->target_row, row_in(tree, "Gamma", 2));
  EXPECT_TRUE(Folder_Drag()->plus);
  EXPECT_TRUE(pointer_is(platform::IDC_ARROW) || platform::GetCursor() == nullptr);
  // Ctrl takes the plus box away; letting go brings it back.
  key(tree, Qt::Key_Control, QEvent::KeyPress, Qt::ControlModifier);
  EXPECT_FALSE(Folder_Drag()->plus);
  key(tree, Qt::Key_Control, QEvent::KeyRelease);
  EXPECT_TRUE(Folder_Drag()->plus);
  mouse(tree, QEvent::MouseButtonRelease, to);
  EXPECT_EQ(Folder_Drag(), nullptr);
  // The release that ends the drag is no click: it reports no button.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host dropped " + alpha + " " + gamma + " 0",
                                                   "host up 0 " + gamma}));
  // The next press and release without a move is a click again.
  click(tree, to);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + gamma, "host up 1 " + gamma}));
}

TEST_F(Tree_Input_Test, ThePointerRefusesFoldersThatTakeNoFolderAndEscOrTheRightButtonCancel) {
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  const QPoint from = text_of(tree, "Alpha", 2);
  struct Case {
    const char* name;
    QPoint at;
    bool allowed;
  } cases[] = {{"the root", text_of(tree, "Desktop", 0), false},
               {"a folder", text_of(tree, "Beta", 2), true},
               {"the Trash", text_of(tree, "Trash", 1), false},
               {"below the rows", {100, 280}, false},
               {"the file system", text_of(tree, "File System", 1), true},
               {"off the tree", {100, 400}, false}};
  mouse(tree, QEvent::MouseButtonPress, from);
  for (const auto& c : cases) {
    mouse(tree, QEvent::MouseMove, c.at);
    EXPECT_EQ(Folder_Drag()->allowed, c.allowed) << c.name;
    EXPECT_TRUE(pointer_is(c.allowed ? platform::IDC_ARROW : platform::IDC_NO)) << c.name;
  }
  // Esc ends the drag: the release drops nothing.
  mouse(tree, QEvent::MouseMove, text_of(tree, "Beta", 2));
  press_key(tree, Qt::Key_Escape);
  EXPECT_EQ(Folder_Drag(), nullptr);
  EXPECT_FALSE(pointer_is(platform::IDC_NO));
  mouse(tree, QEvent::MouseButtonRelease, text_of(tree, "Beta", 2));
  // Nor is it a click: the release of a press that dragged reports no button.
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 1 " + alpha, "host up 0 " + beta}));

  // So does the right button; its menu shows as ever.
  mouse(tree, QEvent::MouseButtonPress, from);
  mouse(tree, QEvent::MouseMove, text_of(tree, "Beta", 2));
  script().expect_popup(0);
  mouse(tree, QEvent::MouseButtonPress, text_of(tree, "Beta", 2), Qt::RightButton);
  EXPECT_EQ(Folder_Drag(), nullptr);
  mouse(tree, QEvent::MouseButtonRelease, text_of(tree, "Beta", 2));
  for (const auto& line : take_log()) EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
  // The tree has none highlighted but its selection.
  EXPECT_EQ(tree.Context().view.nodes.Hot_Row(), -1);
}

TEST_F(Tree_Input_Test, DraggingAtTheTopOrBottomRowScrollsARowPerMove) {
  for (int i = 0; i < 30; ++i) fs::create_directories(places.home + "/F" + std::to_string(10 + i));
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  Instance_Context& c = tree.Context();
  const int top = c.view.top_row;
  mouse(tree, QEvent::MouseButtonPress, text_of(tree, "Alpha", 2));
  const QPoint bottom(60, 300 - 2 - 4);  // on the last row shown
  for (int move = 1; move <= 3; ++move) {
    mouse(tree, QEvent::MouseMove, bottom + QPoint(move, 0));
    EXPECT_EQ(c.view.top_row, top + move) << "move " << move;
  }
  const QPoint upper(60, 2 + 4);  // on the top row
  for (int move = 1; move <= 3; ++move) {
    mouse(tree, QEvent::MouseMove, upper + QPoint(move, 0));
    EXPECT_EQ(c.view.top_row, top + 3 - move) << "move " << move;
  }
  press_key(tree, Qt::Key_Escape);
  mouse(tree, QEvent::MouseButtonRelease, upper);
}

TEST_F(Tree_Input_Test, TheRightButtonShowsTheMenuRunsTheCommandThenReportsTheRelease) {
  ZAN_DirTree& tree = make_tree();
  ASSERT_EQ(tree.SetToDirectory(alpha.c_str()), 0);
  take_log();
  script().expect_popup(kNew_Folder_Command);
  mouse(tree, QEvent::MouseButtonPress, text_of(tree, "Gamma", 2), Qt::RightButton);
  mouse(tree, QEvent::MouseButtonRelease, text_of(tree, "Gamma", 2), Qt::RightButton);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"host command 4 " + gamma, "host up 3 " + gamma}));
  EXPECT_EQ(tree.SelectedDirectory(), alpha) << "the command acted on the clicked folder only";

  script().expect_popup(0);
  mouse(tree, QEvent::MouseButtonPress, {100, 290}, Qt::RightButton);
  mouse(tree, QEvent::MouseButtonRelease, {100, 290}, Qt::RightButton);
  EXPECT_EQ(take_log(), std::vector<std::string>{"host up 3 "});
}

}  // namespace
}  // namespace ferngate::test
