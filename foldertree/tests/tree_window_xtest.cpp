// A tree of a temporary folder in a shown window on a real X server: opened on a folder,
// scrolled with the real pointer on its scroll bar, focused by a click; screenshots for a
// person to look at.
#include <QScrollBar>

#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tests/tree_host.h"
#include "foldertree/tree_layout.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace ferngate::test {
namespace {

using Tree_Window_X = Tree_Test;

TEST_F(Tree_Window_X, ATreeOpensOnAFolderAndScrollsUnderTheRealPointer) {
  KORVO_REQUIRE_X();
  for (int i = 0; i < 40; ++i) fs::create_directories(places.home + "/Holiday " + std::to_string(2000 + i) + "/Day 1");
  fs::create_directories(places.home + "/Holiday 2003/Day 2");
  Host_Form host;
  host.Move(0, 0, 4500, 4500);
  host.Show();
  Tree_Window window;
  ASSERT_NE(window.Create(host.hWnd(), platform::RECT{10, 10, 250, 260}), nullptr);
  Instance_Context& tree = window.context;
  {
    Context_Scope scope(tree);
    Device_Scope device(tree.devices, window.hWnd(), nullptr);
    ASSERT_EQ(Set_To_Folder(tree, places.home + "/Holiday 2003/Day 2", true, true, false).status, 0);
  }
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(host.window_widget()));
  x.click(window.surface(), {120, 5});
  EXPECT_TRUE(platform::xtest::eventually("the tree to take the focus", [&] { return tree.view.focus; }));
  platform::xtest::XDriver::screenshot("tree_opened", host.window_widget());

  QScrollBar* bar = window.scroll_bar(platform::SB_VERT);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  // Below the thumb: a page down.
  x.click(bar, {bar->width() / 2, bar->height() - 30});
  EXPECT_TRUE(platform::xtest::eventually("a page down",
                                          [&] { return tree.view.top_row == Full_Rows(tree) - 1; }))
      << tree.view.top_row;
  platform::xtest::XDriver::screenshot("tree_scrolled", host.window_widget());
  platform::DestroyWindow(window.hWnd());
}

}  // namespace
}  // namespace ferngate::test
