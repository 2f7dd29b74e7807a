// The mouse wheel in the main window on a real X server, turned with real wheel events (X
// buttons 4 and 5, as xdotool sends them): a notch scrolls the thumbnails of 200 picked
// pictures three rows, the file grid three rows and the folder tree three rows, and each shows
// what it scrolled to. Screenshots go to the screenshot folder for a person to look at.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "main_window/commands/tests/folder_fixture.h"
#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/test_support.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;
using testing::Make_Solid;
using testing::RGB;

constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr std::int32_t kPictures = 200;

// The colour of picture number i (1-based): each a solid colour of its own.
RGB Colour_Of(std::int32_t i) {
  return RGB{static_cast<std::uint8_t>(30 + (i * 53) % 200),
             static_cast<std::uint8_t>(30 + (i * 97) % 200),
             static_cast<std::uint8_t>(30 + (i * 29) % 200)};
}

bool Near(platform::COLORREF c, RGB expected) {
  return std::abs(static_cast<int>(platform::GetRValue(c)) - expected.red) <= 12 &&
         std::abs(static_cast<int>(platform::GetGValue(c)) - expected.green) <= 12 &&
         std::abs(static_cast<int>(platform::GetBValue(c)) - expected.blue) <= 12;
}

class WheelOnX : public testing::Folder_Test {
 protected:
  // pics/many holds 200 pictures named p001.jpg .. p200.jpg in colours of their own, and pics
  // 40 more folders, so that the tree, the grid and the thumbnails all have more to show.
  void Open_Many() {
    Open();
    fs::create_directories(Path("many"));
    for (int i = 0; i < 40; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d", i);
      fs::create_directories(Path(name));
    }
    for (std::int32_t i = 1; i <= kPictures; ++i) {
      char name[32];  // room for any int, which the compiler cannot rule out here
      std::snprintf(name, sizeof name, "many/p%03d.jpg", i);
      platform::HBITMAP bitmap = Make_Solid(40, 30, Colour_Of(i));
      std::int32_t size = 0;
      ASSERT_TRUE(Save_Bitmap(bitmap, Path(name), Image_Type_JPEG, "", "", "", 72, 72, size, 95));
      Delete_Bitmap(bitmap);
    }
    form().f_zanExplorer->RefreshTree(pics_);
    Pick(Path("many"), false);
    ASSERT_EQ(form().List().Picture_Count, kPictures);
    ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  }
  // The colour shown at the middle of the first thumbnail cell.
  platform::COLORREF First_Cell() {
    const Thumbnail_Layout& layout = form().View().Layout();
    const std::int32_t left = layout.Return_Thumbnail_Left(1, kPictures, false);
    const std::int32_t top = layout.Return_Thumbnail_Top(1, kPictures, false);
    const int x = static_cast<int>((left + layout.Pitch() / 2) / layout.Pixel_X());
    const int y = static_cast<int>((top + layout.Pitch() / 2) / layout.Pixel_Y());
    return platform::test::backing_pixel(*form().Thumbnail_Picture, x, y);
  }
  static QPoint Middle(const QWidget* widget) {
    return QPoint(widget->width() / 2, widget->height() / 2);
  }
  // The tree's vertical bar: its position (the top row) and the largest position; false when
  // the tree shows none.
  static bool Tree_Bar(QWidget* tree, int& position, int& last) {
    auto* surface = dynamic_cast<platform::Surface*>(tree);
    auto* raw = surface ? dynamic_cast<platform::RawWindow*>(surface->container()) : nullptr;
    if (raw == nullptr || raw->scroll_bar(platform::SB_VERT) == nullptr ||
        !raw->scroll_bar(platform::SB_VERT)->isVisible()) {
      return false;
    }
    platform::SCROLLINFO info;
    info.fMask = platform::SIF_POS | platform::SIF_RANGE | platform::SIF_PAGE;
    platform::GetScrollInfo(raw->hWnd(), platform::SB_VERT, &info);
    position = info.nPos;
    last = info.nMax - static_cast<int>(std::max<platform::UINT>(info.nPage, 1)) + 1;
    return true;
  }
  static int Tree_Top(QWidget* tree) {
    int position = -1, last = 0;
    Tree_Bar(tree, position, last);
    return position;
  }

  XDriver x_;
};

TEST_F(WheelOnX, ANotchScrollsTheThumbnailsTheGridAndTheTreeThreeRows) {
  KORVO_REQUIRE_X();
  Open_Many();
  const Thumbnail_Layout& layout = form().View().Layout();
  const std::int32_t per_row = layout.Thumbnails_Per_Row;
  ASSERT_GT(layout.Thumbnail_Rows_Visible * per_row, 0);
  ASSERT_EQ(layout.Thumbnail_Top_Row, 0);
  EXPECT_TRUE(eventually("the first picture in the first cell",
                         [&] { return Near(First_Cell(), Colour_Of(1)); }));
  XDriver::screenshot("wheel_thumbnails_before", form().window_widget());

  QWidget* thumbnails = form().Thumbnail_Picture->surface();
  x_.click(thumbnails, Middle(thumbnails), kWheelDown);
  EXPECT_TRUE(eventually("three rows of thumbnails down",
                         [&] { return layout.Thumbnail_Top_Row == 3; }))
      << layout.Thumbnail_Top_Row;
  EXPECT_EQ(form().Thumbnail_VScroll->Value(), 3);
  EXPECT_TRUE(eventually("the first picture of the fourth row in the first cell",
                         [&] { return Near(First_Cell(), Colour_Of(3 * per_row + 1)); }));
  XDriver::screenshot("wheel_thumbnails_down", form().window_widget());
  x_.click(thumbnails, Middle(thumbnails), kWheelUp);
  EXPECT_TRUE(eventually("back at the top", [&] { return layout.Thumbnail_Top_Row == 0; }));
  EXPECT_TRUE(eventually("the first picture shown again",
                         [&] { return Near(First_Cell(), Colour_Of(1)); }));

  zanGrid& grid = *form().Picture_Path_zanGrid;
  const auto top_row = grid.GridTopRow();
  const QImage grid_before = grid.surface()->grab().toImage();
  x_.click(grid.surface(), Middle(grid.surface()), kWheelDown);
  EXPECT_TRUE(eventually("three rows of files down",
                         [&] { return grid.GridTopRow() == top_row + 3; }))
      << grid.GridTopRow();
  EXPECT_TRUE(eventually("the grid drawn scrolled", [&] {
    return grid.surface()->grab().toImage() != grid_before;
  }));
  XDriver::screenshot("wheel_grid_down", form().window_widget());

  QWidget* tree = Tree_Widget();
  ASSERT_NE(tree, nullptr);
  form().f_zanExplorer->set_Path(Path("f00"));
  XDriver::catch_up();
  int tree_top = 0, last = 0;
  ASSERT_TRUE(Tree_Bar(tree, tree_top, last)) << "the tree has a vertical bar";
  ASSERT_GE(last, 6);
  // Down when three rows are left below, else up first.
  const bool down = tree_top + 3 <= last;
  const QImage tree_before = tree->grab().toImage();
  x_.click(tree, Middle(tree), down ? kWheelDown : kWheelUp);
  const int moved = down ? tree_top + 3 : tree_top - 3;
  EXPECT_TRUE(eventually("three rows of folders on", [&] { return Tree_Top(tree) == moved; }))
      << tree_top << " to " << Tree_Top(tree);
  EXPECT_TRUE(eventually("the tree drawn scrolled",
                         [&] { return tree->grab().toImage() != tree_before; }));
  XDriver::screenshot("wheel_tree_scrolled", form().window_widget());
  x_.click(tree, Middle(tree), down ? kWheelUp : kWheelDown);
  EXPECT_TRUE(eventually("the folders back", [&] { return Tree_Top(tree) == tree_top; }));
}

}  // namespace
}  // namespace korvo
