// The grid shown in a real window under a real X server: its scroll bars and header bands
// take their places, a grid longer than 65,534 rows lays out with its bar scaled, and points
// the real pointer presses on land on the cells the hit tests name.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image_list.h"
#include "grid/zan_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/gdi/resources.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using Long = rt::Long;
using platform::xtest::eventually;

class Grid_Window : public platform::Form {
 public:
  Grid_Window() : platform::Form("Grid_Window") {}
  platform::Ctl<zanGrid> List_Grid;
  std::vector<std::pair<Long, Long>> pressed;

  void create_controls() override {
    set_Caption("Grid layout");
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 7500, 5250);
    List_Grid = platform::add_user_control<zanGrid>(*this, *this, "List_Grid", {});
    List_Grid->Move(10, 10, 420, 260);
    // The cell area's overlay reports presses in twips of the grid.
    List_Grid->zanGrid_ToolTip_Label->MouseDown.connect([this](int, int, float x, float y) {
      Long c = 0, r = 0;
      List_Grid->CellHit(x, y, c, r);
      pressed.emplace_back(c, r);
    });
  }

  void Fill(Long columns, Long rows) {
    List_Grid->set_AutoPaint(false);
    List_Grid->set_Columns(columns);
    List_Grid->set_Rows(rows);
    for (Long c = 1; c <= columns; ++c) List_Grid->set_ColumnWidth(c, 60 + 20 * c);
    List_Grid->set_AutoPaint(true);
  }
};

class GridOnScreen : public platform::test::FormsTest {};

TEST_F(GridOnScreen, BarsAndBandsTakeTheirPlacesAndPressesHitTheCellsUnderThePointer) {
  KORVO_REQUIRE_X();
  Grid_Window window;
  window.Show();
  window.Fill(5, 200);
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  zanGrid& grid = *window.List_Grid;

  ASSERT_TRUE(grid.zanGrid_VScroll->Visible());
  ASSERT_TRUE(grid.zanGrid_HScroll->Visible());
  EXPECT_EQ(grid.zanGrid_VScroll->pixel_rect(), QRect(403, 0, 17, 243));
  EXPECT_EQ(grid.zanGrid_HScroll->pixel_rect(), QRect(0, 243, 403, 17));
  EXPECT_TRUE(grid.zanGrid_VScroll->widget()->isVisible()) << "the bar is on screen";
  platform::xtest::XDriver::screenshot("grid_200_rows", window.window_widget());

  QWidget* cells = grid.surface();
  struct Press {
    QPoint at;
    Long column, row;
  };
  // Row headers 18 wide, header band 17 high, columns 80, 100, 120 ..., rows 18 high.
  const Press presses[] = {{{30, 30}, 1, 1}, {{120, 40}, 2, 2}, {{200, 110}, 3, 6}, {{390, 200}, 4, 11}};
  for (const Press& p : presses) {
    x.click(cells, p.at);
    ASSERT_TRUE(eventually("the press reported", [&] { return !window.pressed.empty(); }))
        << p.at.x() << "," << p.at.y();
    EXPECT_EQ(window.pressed.back(), std::make_pair(p.column, p.row)) << p.at.x() << "," << p.at.y();
    window.pressed.clear();
  }

  grid.CellForceVisible(5, 120);
  EXPECT_TRUE(grid.ColumnVisible(5));
  EXPECT_TRUE(grid.RowVisible(120));
  EXPECT_EQ(grid.zanGrid_VScroll->Value(), grid.GridTopRow());
  platform::xtest::XDriver::screenshot("grid_scrolled_to_row_120", window.window_widget());

  window.Fill(3, 70000);
  grid.CellForceVisible(1, 70000);
  EXPECT_EQ(grid.zanGrid_VScroll->Max(), 32767);
  EXPECT_EQ(grid.zanGrid_VScroll->Value(), 32767);
  EXPECT_FALSE(grid.zanGrid_VScroll->Tag().empty());
  EXPECT_FALSE(grid.zanGrid_HScroll->Visible()) << "three columns fit";
  platform::xtest::XDriver::screenshot("grid_70000_rows_at_the_bottom", window.window_widget());

  grid.Move(10, 10, 300, 200);
  EXPECT_EQ(grid.zanGrid_VScroll->pixel_rect(), QRect(283, 0, 17, 183)) << "a resize lays out again";
  EXPECT_TRUE(grid.zanGrid_HScroll->Visible()) << "the narrower grid needs the horizontal bar";
  EXPECT_GE(grid.zanGrid_VScroll->Value(), grid.zanGrid_VScroll->Min());
  EXPECT_LE(grid.zanGrid_VScroll->Value(), grid.zanGrid_VScroll->Max());
  platform::xtest::XDriver::screenshot("grid_resized", window.window_widget());
}

// What a person sees of a file list: a sorted header with its arrow, banded rows, a selected
// row, colour swatches, button cells and a picture column. A screenshot to look at.
TEST_F(GridOnScreen, APaintedGridShowsItsHeaderBandsSelectionSwatchesButtonsAndPictures) {
  KORVO_REQUIRE_X();
  Grid_Window window;
  window.Show();
  zanGrid& grid = *window.List_Grid;
  grid.set_AutoPaint(false);
  grid.set_Columns(5);
  grid.set_Rows(30);
  const char* headers[] = {"Name", "Size", "Colour", "Edit", "Kind"};
  const Long widths[] = {110, 60, 90, 70, 50};
  for (Long c = 1; c <= 5; ++c) {
    grid.set_ColumnHeaderText(c, headers[c - 1]);
    grid.set_ColumnWidth(c, widths[c - 1]);
  }
  grid.set_ColumnTextAlign(2, 1);
  grid.set_ColumnHeaderTextAlign(2, 1);
  // Two small pictures: a blue square and an orange bar.
  const auto picture = [](int w, int h, std::initializer_list<std::uint8_t> bgra) {
    platform::resources::DecodedImage image{w, h, {}};
    for (int i = 0; i < w * h; ++i) image.bgra.insert(image.bgra.end(), bgra);
    return image;
  };
  platform::resources::add_image(platform::resources::Kind::Bitmap, "IDB_TEST_SQUARE",
                                 picture(12, 12, {200, 80, 0, 255}));
  platform::resources::add_image(platform::resources::Kind::Bitmap, "IDB_TEST_BAR",
                                 picture(30, 6, {0, 140, 255, 255}));
  auto kinds = std::make_shared<zanImage>();
  kinds->zanImage_Add_Image(0, "IDB_TEST_SQUARE");
  kinds->zanImage_Add_Image(1, "IDB_TEST_BAR");
  grid.set_ColumnDataImages(5, kinds);
  const Long colours[] = {255, 0xFF0000, 0x00FF00, -1, 0x00FFFF, 0x808080};
  for (Long r = 1; r <= 30; ++r) {
    grid.set_CellValue(1, r, "picture_" + std::to_string(100 + (r * 37) % 30) + ".jpg");
    grid.set_CellValue(2, r, Long{(r * 7919) % 5000});
    grid.set_CellAttribute(3, r, kColorCellBit);
    grid.set_CellValue(3, r, colours[r % 6]);
    grid.set_CellValue(4, r, "Rename");
    grid.set_CellAttribute(4, r, r % 2 ? 1 : 2);
    grid.set_CellValue(5, r, Long{r % 2});
  }
  grid.set_RowColorMode(2);
  grid.set_RowColor(0xF0E0D0);
  grid.set_ColumnSortIndicator(true);
  grid.SortColumn(1, 1);
  grid.set_ColumnInitialSort(1);
  grid.set_SelectRow(grid.Return_Domain_Row(4, 0));
  grid.set_AutoPaint(true);
  grid.set_ActiveRow(4);
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  EXPECT_EQ(grid.CellText(1, grid.Return_Domain_Row(1, 0)), "picture_100.jpg");
  EXPECT_TRUE(eventually("the header band's black line painted",
                         [&] { return platform::test::backing_pixel(grid, 60, 16) == 0u; }));
  platform::xtest::XDriver::screenshot("grid_painted", window.window_widget());
}

// A new user edits a grid: a click on a cell opens the editor there, typing marks the row as
// edited, Tab stores the value and opens the next cell; both scroll bars then move the view and
// the open editor stays over its cell. Screenshots to look at.
TEST_F(GridOnScreen, AClickTypingAndTabEditCellsAndTheEditorFollowsTheScrollBars) {
  KORVO_REQUIRE_X();
  Grid_Window window;
  window.Show();
  window.Fill(6, 60);
  zanGrid& grid = *window.List_Grid;
  grid.set_AutoPaint(false);
  for (Long r = 1; r <= 60; ++r) {
    grid.set_CellValue(1, r, "photo_" + std::to_string(r) + ".jpg");
    grid.set_CellValue(2, r, Long{100 * r});
  }
  grid.set_AllowUpdate(true);
  grid.set_TabBehavior(2);
  grid.set_AutoPaint(true);
  platform::xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  QWidget* cells = grid.surface();

  // Column 1 spans x 18..98, row 3 spans y 53..71.
  x.click(cells, QPoint(60, 62));
  ASSERT_TRUE(eventually("the cell's editor opened by the click", [&] { return grid.EditCellActive(); }));
  EXPECT_EQ(grid.ActiveColumn(), 1);
  EXPECT_EQ(grid.ActiveRow(), 3);
  EXPECT_EQ(grid.EditCellText(), "photo_3.jpg");
  x.type("beach.jpg");
  ASSERT_TRUE(eventually("the typed name in the editor", [&] { return grid.EditCellText() == "beach.jpg"; }))
      << grid.EditCellText();
  EXPECT_TRUE(grid.EditCellChanged());
  // The row header shows the editing mark, a pencil, darker than the button face.
  int dark = 0;
  for (int y = 55; y < 68; ++y) {
    for (int px = 1; px < 16; ++px) dark += platform::test::backing_pixel(grid, px, y) == 0;
  }
  EXPECT_GT(dark, 10);
  platform::xtest::XDriver::screenshot("grid_typing", window.window_widget());

  x.key("Tab");
  ASSERT_TRUE(eventually("Tab to the second column", [&] { return grid.ActiveColumn() == 2; }));
  EXPECT_EQ(grid.CellText(1, 3), "beach.jpg");
  EXPECT_TRUE(grid.RowChanged(3));
  EXPECT_TRUE(grid.EditCellActive());
  EXPECT_EQ(grid.EditCellText(), "300");
  x.type("42");
  x.key("Tab");
  ASSERT_TRUE(eventually("Tab to the third column", [&] { return grid.ActiveColumn() == 3; }));
  EXPECT_EQ(rt::VarType(grid.CellValue(2, 3)), rt::vbLong) << "typed digits stored as a Long";
  EXPECT_EQ(grid.CellText(2, 3), "42");
  platform::xtest::XDriver::screenshot("grid_after_tab", window.window_widget());

  // The editor sits over its cell: 2 in from the left, 1 down from the top.
  const auto over_its_cell = [&] {
    const QRect editor = grid.zanCell_Text->pixel_rect();
    return editor.left() == grid.CellGeometry(3, 3, 3) + 2 && editor.top() == grid.CellGeometry(3, 3, 1) + 1;
  };
  ASSERT_TRUE(over_its_cell());
  // Down arrow of the vertical bar twice: the view moves two rows, the editor with its cell.
  const QRect vbar = grid.zanGrid_VScroll->pixel_rect();
  x.click(cells, QPoint(vbar.center().x(), vbar.bottom() - 5));
  x.click(cells, QPoint(vbar.center().x(), vbar.bottom() - 5));
  ASSERT_TRUE(eventually("two rows down", [&] { return grid.GridTopRow() == 3; }))
      << grid.GridTopRow();
  EXPECT_TRUE(grid.EditCellActive());
  EXPECT_TRUE(over_its_cell());
  // Right arrow of the horizontal bar: one column further.
  const QRect hbar = grid.zanGrid_HScroll->pixel_rect();
  x.click(cells, QPoint(hbar.right() - 5, hbar.center().y()));
  ASSERT_TRUE(eventually("one column right", [&] { return grid.GridLeftColumn() == 2; }))
      << grid.GridLeftColumn();
  EXPECT_TRUE(grid.EditCellActive());
  EXPECT_TRUE(over_its_cell());
  // The bars handed the keyboard back to the editor.
  x.type("9");
  ASSERT_TRUE(eventually("the editor to take the typed 9", [&] { return grid.EditCellChanged(); }));
  EXPECT_EQ(grid.EditCellText(), "9");
  platform::xtest::XDriver::screenshot("grid_scrolled_with_editor", window.window_widget());
}

}  // namespace
}  // namespace korvo
