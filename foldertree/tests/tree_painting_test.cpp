#include "foldertree/tree_painting.h"

#include <cstdlib>

#include <QImage>

#include "foldertree/tests/golden_image.h"
#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tree_colours.h"
#include "foldertree/tree_input.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_scrolling.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace ferngate::test {
namespace {

// The golden picture of the small tree below; KORVO_WRITE_GOLDEN=1 writes it anew.
const std::string kSmallTreeGolden =
    platform::test::source_path("/foldertree/tests/golden/small_tree.png");

class Painting_Test : public Tree_Test {
 protected:
  Painting_Test() {
    // Home holds Alpha (open, with One and Two) and Beta, visited; Two is selected.
    fs::create_directories(places.home + "/Alpha/One");
    fs::create_directories(places.home + "/Alpha/Two");
    fs::create_directories(places.home + "/Beta");
    host.Show();
    window_handle = window.Create(host.hWnd(), platform::RECT{0, 0, 180, 190});
    device = std::make_unique<Device_Scope>(context.devices, window_handle, nullptr);
    Reset_Tree(context);
    Set_View_Size(context, 180, 190);
    Set_To_Folder(context, places.home + "/Beta", true, true, false);
    Set_To_Folder(context, places.home + "/Alpha/Two", true, true, false);
    context.view.focus = true;
    Draw_All(context);
  }
  ~Painting_Test() override {
    device.reset();
    platform::DestroyWindow(window_handle);
  }
  platform::COLORREF pixel(int x, int y) { return platform::test::backing_pixel(window, x, y); }
  // Pixels of the visited colour (100, 0, 0) over white: red above green, green and blue equal.
  int reddish_pixels(const Tree_Rect& r) {
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        const platform::COLORREF c = pixel(x, y);
        n += platform::GetRValue(c) > platform::GetGValue(c) + 20 && platform::GetGValue(c) == platform::GetBValue(c);
      }
    }
    return n;
  }
  Row_Parts parts(int r) {
    context.view.nodes.Go_To_Row(r);
    Folder_Node& n = *context.view.nodes.Cursor_Node();
    return Row_Layout(context, r, n.depth, Node_Text_Width(context, n));
  }

  Host_Form host;
  platform::RawWindow window;
  platform::HWND window_handle = nullptr;
  std::unique_ptr<Device_Scope> device;
};

TEST_F(Painting_Test, ASmallTreeLooksAsItsGolden) {
  ASSERT_EQ(rows(), (std::vector<std::string>{"0 Desktop", "1 Home", "2 Alpha", "3 One", "3 Two *", "2 Beta",
                                              "1 File System", "1 Trash"}));
  EXPECT_EQ(Pixels_Off_Golden(platform::test::grab(window), kSmallTreeGolden), 0);
}

TEST_F(Painting_Test, LinesBoxesHighlightsAndTheEdgeInTheirColours) {
  const platform::COLORREF line = Tree_Colour(11), black = Tree_Colour(0), white = Tree_Colour(1);
  // Two, the selected row, with the focus: its text on colour 16.
  const Row_Parts two = parts(4);
  EXPECT_EQ(pixel(two.text.left, two.text.top), Tree_Colour(16));
  EXPECT_EQ(pixel(two.text.right, two.text.bottom), Tree_Colour(16));
  // Alpha is open: its box shows a minus only; File System is closed: a plus.
  const Row_Parts alpha = parts(2);
  EXPECT_EQ(pixel(alpha.box.left, alpha.box.top), line);
  EXPECT_EQ(pixel(alpha.box.right, alpha.box.bottom), line);
  EXPECT_EQ(pixel(alpha.box.left + 2, alpha.cy), black);
  EXPECT_EQ(pixel(alpha.box.right - 2, alpha.cy), black);
  EXPECT_EQ(pixel(alpha.cx, alpha.box.top + 2), white);
  const Row_Parts file_system = parts(6);
  EXPECT_EQ(pixel(file_system.cx, file_system.box.top + 2), black);
  EXPECT_EQ(pixel(file_system.cx, file_system.box.bottom - 2), black);
  // Lines end on their last pixel: Two, the last child, has its vertical line down to its
  // centre only, and the line to its icon reaches the pixel before it.
  EXPECT_EQ(pixel(two.cx, two.cy), line);
  EXPECT_EQ(pixel(two.cx, two.cy + 1), white);
  EXPECT_EQ(pixel(two.icon.left - 1, two.cy), line);
  // Home has a next sibling, so the line at its level runs through the rows of its folders.
  EXPECT_EQ(pixel(two.cx - 2 * kIndent, two.row.bottom), line);
  // Alpha has one too (Beta); One's level has none below Two.
  EXPECT_EQ(pixel(two.cx - kIndent, two.row.bottom), line);
  // Beta, visited: its glyphs in colour 17, blended into white at their edges.
  const Row_Parts beta = parts(5);
  EXPECT_GT(reddish_pixels(beta.text), 5);
  // White below the rows, the sunken edge around.
  EXPECT_EQ(pixel(90, 185), white);
  EXPECT_EQ(pixel(0, 0), platform::GetSysColor(platform::COLOR_3DSHADOW));
  EXPECT_EQ(pixel(1, 1), platform::GetSysColor(platform::COLOR_3DDKSHADOW));
  EXPECT_EQ(pixel(179, 189), platform::GetSysColor(platform::COLOR_3DHIGHLIGHT));
  EXPECT_EQ(pixel(178, 188), platform::GetSysColor(platform::COLOR_3DLIGHT));

  Set_Focus_Flag(context, false);
  EXPECT_EQ(pixel(two.text.left, two.text.top), Tree_Colour(9)) << "without the focus";
  context.view.nodes.Go_To_Row(5);
  Highlight_Cursor_Row(context);
  EXPECT_EQ(pixel(beta.text.left, beta.text.top), Tree_Colour(9)) << "the hot row takes the highlight";
  EXPECT_EQ(pixel(two.text.left, two.text.top), white);
  Clear_Highlight(context);
  EXPECT_EQ(pixel(beta.text.left, beta.text.top), white);
  EXPECT_EQ(pixel(two.text.left, two.text.top), Tree_Colour(9));
}

TEST_F(Painting_Test, VisitedFoldersShowInBlackWhenTheOptionIsOff) {
  Library().options.Colour_Visited_Folders = false;
  Draw_All(context);
  EXPECT_EQ(reddish_pixels(parts(5).text), 0);
}

TEST_F(Painting_Test, ScrollingRepaintsFromTheNewTopRow) {
  Set_View_Size(context, 180, 40);  // two full rows
  context.view.top_row = 0;
  Scroll_View(context, 3, true, 0);
  EXPECT_EQ(context.view.top_row, 1);
  const Row_Parts home = parts(1);
  EXPECT_EQ(home.row.top, 2) << "Home is the first row shown";
  // Its icon's roof is drawn at the top now.
  EXPECT_NE(pixel(home.icon.left + 8, home.icon.top + 4), Tree_Colour(1));
}

TEST_F(Painting_Test, ACollapseNearTheEndRepaintsFromTheTopRowItLowered) {
  // A view of five rows scrolled to the end, then a row up: Alpha (open, with One and Two)
  // stands at its top. Closing Alpha with a click on its box, as a user does, leaves less
  // below the top row than the view holds, so the top row comes down and every row shown has
  // to move with it.
  Set_View_Size(context, 180, 100);
  Scroll_View(context, 5, true, 0);
  Scroll_View(context, 0, true, 0);
  const int top = context.view.top_row;
  const Tree_Rect box = parts(row_of("Alpha", 2)).box;
  ASSERT_GE(box.top, context.view.inner.top) << "Alpha is shown";
  Left_Click(context, false, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ASSERT_EQ(row_of("One", 3), -1) << "Alpha closed";
  ASSERT_LT(context.view.top_row, top) << "the collapse lowered the top row";
  const QImage shown = platform::test::grab(window);
  Draw_All(context);
  EXPECT_TRUE(shown == platform::test::grab(window)) << "the rows shown are the rows there";
}

}  // namespace
}  // namespace ferngate::test
