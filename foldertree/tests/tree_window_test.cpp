// A tree in a window, offscreen: built when the window is made, sized, scrolled (by its bar's
// messages and by the mouse wheel) and painted through the window's own messages.
#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tests/tree_host.h"
#include "foldertree/tree_colours.h"
#include "foldertree/tree_layout.h"
#include "platform/forms/control.h"
#include "platform/forms/testing/test_support.h"
#include "platform/forms/testing/wheel_input.h"

namespace ferngate::test {
namespace {

// Forty folders named "folder 10" to "folder 49" give the tree more rows than a 190-pixel window
// can hold. The two-digit start keeps name order and number order the same.
class Tree_Window_Test : public Tree_Test {
 protected:
  Tree_Window_Test() {
    for (int i = 0; i < 40; ++i) fs::create_directories(places.home + "/folder " + std::to_string(10 + i));
    host.Show();
  }
  // A failed ASSERT can end a test before Create, so the window is destroyed only if it exists.
  // This body runs before the members go, while the host is still alive.
  ~Tree_Window_Test() override {
    if (window.created()) platform::DestroyWindow(window.hWnd());
  }
  Host_Form host;
  Tree_Window window;
};

TEST_F(Tree_Window_Test, TheWindowBuildsSizesScrollsAndPaintsItsTree) {
  ASSERT_NE(window.Create(host.hWnd(), platform::RECT{0, 0, 200, 190}), nullptr);
  Instance_Context& tree = window.context;
  EXPECT_EQ(tree.view.nodes.Row_Count(), 4) << "built at creation";
  EXPECT_GT(tree.view.width, 0) << "sized by its window";
  {
    // Set_To_Folder is called directly here, not from a window message, so the test pushes the
    // context and device itself. The braces drop both before the next message.
    Context_Scope scope(tree);
    Device_Scope device(tree.devices, window.hWnd(), nullptr);
    ASSERT_EQ(Set_To_Folder(tree, places.home + "/folder 12", true, true, false).status, 0);
  }
  platform::InvalidateRect(window.hWnd(), nullptr, false);
  platform::test::process_events();
  const int rows = tree.view.nodes.Row_Count();
  // The 4 rows from creation plus the 40 folders now listed under home.
  EXPECT_EQ(rows, 44);
  EXPECT_EQ(tree.view.width, window.client_width()) << "the scroll bar narrowed the client area";
  EXPECT_EQ(platform::test::backing_pixel(window, window.client_width() / 2, window.client_height() - 4),
            Tree_Colour(1));

  // A page moves one row less than fits, so the last full row becomes the top one. With 10 full
  // rows, row 0 gives way to row 9.
  window.send(platform::WM_VSCROLL, platform::SB_PAGEDOWN, 0);
  EXPECT_EQ(tree.view.top_row, Full_Rows(tree) - 1);
  window.send(platform::WM_VSCROLL, platform::SB_BOTTOM, 0);
  // The highest top row that still fills the window: 44 rows with 10 fitting would give 34.
  EXPECT_EQ(tree.view.top_row, rows - Full_Rows(tree));
  // The last row, File System's sibling Trash, shows at the bottom.
  platform::SCROLLINFO info;
  info.fMask = platform::SIF_POS;
  platform::GetScrollInfo(window.hWnd(), platform::SB_VERT, &info);
  EXPECT_EQ(info.nPos, tree.view.top_row);
  window.send(platform::WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(tree.view.focus);
  EXPECT_EQ(Current_Context(), nullptr) << "every message popped its context";
}

// A notch of the wheel scrolls the tree three rows, as three presses of its bar's down arrow.
TEST_F(Tree_Window_Test, TheWheelScrollsTheTreeThreeRowsANotch) {
  ASSERT_NE(window.Create(host.hWnd(), platform::RECT{0, 0, 200, 190}), nullptr);
  Instance_Context& tree = window.context;
  {
    Context_Scope scope(tree);
    Device_Scope device(tree.devices, window.hWnd(), nullptr);
    ASSERT_EQ(Set_To_Folder(tree, places.home + "/folder 12", true, true, false).status, 0);
  }
  // Opening the folder may have scrolled the tree, so the counts below start from a known row 0.
  window.send(platform::WM_VSCROLL, platform::SB_TOP, 0);
  platform::test::process_events();
  ASSERT_EQ(tree.view.top_row, 0);
  const QPoint middle(window.client_width() / 2, window.client_height() / 2);
  // Negative notches scroll down: 2 notches of 3 rows lead from 0 to 6, and one notch up then
  // leads back to 3.
  platform::test::wheel(window.surface(), middle, -2);
  EXPECT_EQ(tree.view.top_row, 6);
  platform::test::wheel(window.surface(), middle, 1);
  EXPECT_EQ(tree.view.top_row, 3);
  platform::SCROLLINFO info;
  info.fMask = platform::SIF_POS;
  platform::GetScrollInfo(window.hWnd(), platform::SB_VERT, &info);
  EXPECT_EQ(info.nPos, 3) << "the bar follows";
  // Five notches up ask for 15 rows with 3 left above, so the view stops at row 0.
  platform::test::wheel(window.surface(), middle, 5);
  EXPECT_EQ(tree.view.top_row, 0);
  EXPECT_EQ(Current_Context(), nullptr);
}

}  // namespace
}  // namespace ferngate::test
