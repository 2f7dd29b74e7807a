// Where the grid shows the keyboard, read from what its window shows while its editor box holds
// the focus: the dotted focus rectangle across the visible cells of the row the arrow keys move
// (a single-selection list's selected row, else the active row; without one, the row selected
// last), moving with the keys; on the active cell of a grid that edits its cells, around the
// open editor; and around the whole cell area while the grid shows no rows or the focused row
// is scrolled out of view. The keyboard coming back to the grid leaves its open editor's
// selection as the grid placed it.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <QRect>

#include "grid/zan_grid.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/focus_marks.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

using Long = rt::Long;

class Grid_Focus_Form : public platform::Form {
 public:
  Grid_Focus_Form() : platform::Form("Grid_Focus_Form") {}
  platform::Ctl<platform::TextBox> Rest_Text;
  platform::Ctl<zanGrid> Files_Grid;

  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Rest_Text = add<platform::TextBox>(*this, "Rest_Text");
    Rest_Text->Move(420, 10, 100, 21);
    Files_Grid = platform::add_user_control<zanGrid>(*this, *this, "Files_Grid", {});
    Files_Grid->Move(0, 0, 400, 300);
  }
};

class GridFocus : public platform::test::FormsTest {
 protected:
  GridFocus() {
    form.Show();
    grid = form.Files_Grid.get();
    grid->set_AutoPaint(true);
  }
  ~GridFocus() override { form.Unload(); }
  // An empty grid of c x r cells.
  void Size(Long columns, Long rows) {
    grid->set_Columns(columns);
    grid->set_Rows(rows);
  }
  // The dotted focus rectangle the grid shows with the focus in it, against the same grid
  // without the focus.
  std::optional<QRect> Mark() {
    EXPECT_TRUE(form.Rest_Text->SetFocus());
    const QImage plain = platform::test::shown(*grid->surface());
    grid->SetFocus();
    return platform::test::dotted_focus_rect(plain, platform::test::shown(*grid->surface()));
  }
  // A visible row's cells from the first column to the last, without the grid lines.
  QRect Row_Cells(Long row, Long first_column, Long last_column) {
    return QRect(
        QPoint(grid->CellGeometry(first_column, row, 3), grid->CellGeometry(first_column, row, 1)),
        QPoint(grid->CellGeometry(last_column, row, 4) - 2,
               grid->CellGeometry(first_column, row, 2) - 2));
  }
  // The area of the cells: right of the row headers and below the column headers, inside the
  // frame and clear of the scroll bars.
  QRect Cell_Area() {
    const int right = grid->zanGrid_VScroll->Visible() ? grid->zanGrid_VScroll->pixel_rect().left()
                                                       : grid->client_width() - 1;
    const int bottom = grid->zanGrid_HScroll->Visible() ? grid->zanGrid_HScroll->pixel_rect().top()
                                                        : grid->client_height() - 1;
    return QRect(QPoint(grid->RowHeaderWidth(), grid->ColumnHeaderHeight()),
                 QPoint(right - 1, bottom - 1));
  }

  Grid_Focus_Form form;
  zanGrid* grid = nullptr;
};

TEST_F(GridFocus, AListMarksItsFocusedRowAcrossTheVisibleCellsAndTheKeysMoveIt) {
  Size(3, 30);
  struct Case {
    const char* name;
    std::function<void()> act;
    Long row;
  };
  const Case cases[] = {
      {"the active row", [&] { grid->set_ActiveRow(2); }, 2},
      {"a list of one selection: the row selected, which the keys move",
       [&] {
         grid->set_ActiveRow(2);
         grid->set_SelectRow(5);
       },
       5},
      {"a list of several: the active row, which the keys move",
       [&] {
         grid->set_SelectionMode(2);
         grid->set_ActiveRow(3);
         grid->set_SelectRow(6);
         grid->set_SelectRow(4);
       },
       3},
      {"a list of several without an active row: the row selected last",
       [&] {
         grid->set_SelectionMode(2);
         grid->set_ActiveRow(0);
         grid->set_SelectRow(6);
         grid->set_SelectRow(4);
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->set_SelectionMode(1);
    grid->set_SelectRow(0);
    c.act();
    EXPECT_EQ(Mark(), Row_Cells(c.row, 1, 3));
  }

  // Down moves the mark with the row it moves, leaving nothing where the mark stood: the
  // selection of a single-selection list, the active row of a list of several.
  for (const Long mode : {1, 2}) {
    SCOPED_TRACE(mode == 1 ? "one selection" : "several");
    grid->set_SelectRow(0);
    grid->set_SelectionMode(mode);
    grid->set_ActiveRow(5);
    if (mode == 1) grid->set_SelectRow(5);
    ASSERT_EQ(Mark(), Row_Cells(5, 1, 3));
    platform::test::key(*grid->zanCell_Text, platform::VK_DOWN);
    const QImage moved = platform::test::shown(*grid->surface());
    ASSERT_TRUE(form.Rest_Text->SetFocus());
    EXPECT_EQ(platform::test::dotted_focus_rect(platform::test::shown(*grid->surface()), moved),
              Row_Cells(6, 1, 3));
  }
}

// A change of the selection tells the mark once it is made, also when it repaints no row in
// view (which would have moved the mark with its paint): the mark the focused grid shows is the
// one the whole selection puts, after every row selected at once as after one row.
TEST_F(GridFocus, AFocusedListMovesItsMarkWithTheSelectionAlsoWhereNoRowInViewChanges) {
  Size(3, 60);
  grid->set_SelectionMode(2);
  grid->set_ActiveRow(0);
  Long last_in_view = 1;
  while (grid->RowVisible(last_in_view + 1)) ++last_in_view;
  ASSERT_LT(last_in_view, 50);
  // The focus given back settles before the selection changes: its own notice must not stand
  // in for the selection's.
  const auto focus_grid = [&] {
    grid->SetFocus();
    platform::test::process_events();
  };
  focus_grid();
  // The mark the grid shows now, found by taking the focus away from it (and giving it back).
  const auto shown_mark = [&]() -> std::optional<QRect> {
    const QImage marked = platform::test::shown(*grid->surface());
    EXPECT_TRUE(form.Rest_Text->SetFocus());
    const std::optional<QRect> mark =
        platform::test::dotted_focus_rect(platform::test::shown(*grid->surface()), marked);
    focus_grid();
    return mark;
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    std::optional<QRect> mark;
  };
  const Case cases[] = {
      {"every row in view selected by a Shift-click range, upwards",
       [&] {
         grid->SelectRowClick(1, 0, last_in_view);
         grid->SelectRowClick(1, 1, 1);
       },
       Row_Cells(1, 1, 3)},
      {"then every row: the row selected last is out of view", [&] { grid->set_SelectRow(-1); },
       Cell_Area()},
      {"one row in view, then one out of view",
       [&] {
         grid->SelectedRowsClear();
         grid->set_SelectRow(2);
         grid->set_SelectRow(50);
       },
       Cell_Area()},
      {"the row out of view unselected", [&] { grid->set_SelectRowClear(50); },
       Row_Cells(2, 1, 3)},
      {"a row out of view added with Ctrl", [&] { grid->SelectRowClick(1, 2, 50); }, Cell_Area()},
      {"and taken away with Ctrl", [&] { grid->SelectRowClick(1, 2, 50); }, Row_Cells(2, 1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(shown_mark(), c.mark);
  }
}

TEST_F(GridFocus, AGridThatEditsItsCellsMarksTheActiveCellAroundTheOpenEditor) {
  Size(3, 10);
  grid->set_AllowUpdate(true);
  grid->set_ActiveRow(3);
  grid->set_ActiveColumn(2);
  ASSERT_TRUE(grid->EditCellActive());
  EXPECT_EQ(Mark(), Row_Cells(3, 2, 2));
}

TEST_F(GridFocus, TabAndShiftTabBackToTheGridLeaveTheOpenEditorsCaretWhereItWas) {
  Size(3, 10);
  grid->set_AllowUpdate(true);
  grid->set_CellValue(2, 3, rt::Variant(std::string("harbour")));
  grid->set_ActiveRow(3);
  grid->set_ActiveColumn(2);
  ASSERT_TRUE(grid->EditCellActive());
  EXPECT_EQ(grid->ActiveSelLength(), 7) << "an editor opens with its whole text selected";
  grid->set_EditCellSelStart(3);
  // The grid passes the focus on to its editor as the focus arrives, in the active window.
  form.window_widget()->activateWindow();
  platform::test::process_events();
  for (const int shift : {0, static_cast<int>(platform::vbShiftMask)}) {
    SCOPED_TRACE(shift == 0 ? "Tab" : "Shift+Tab");
    ASSERT_TRUE(form.Rest_Text->SetFocus());
    platform::test::key(*form.Rest_Text, platform::VK_TAB, shift);
    EXPECT_EQ(form.window_widget()->focusWidget(), grid->zanCell_Text->widget());
    EXPECT_EQ(grid->ActiveSelStart(), 3);
    EXPECT_EQ(grid->ActiveSelLength(), 0);
  }
}

TEST_F(GridFocus, WithoutRowsOrWithTheFocusedRowOutOfViewTheWholeCellAreaIsMarked) {
  grid->set_Rows(0);
  EXPECT_EQ(Mark(), Cell_Area()) << "no rows";

  Size(3, 60);
  grid->set_ActiveRow(1);
  grid->zanGrid_VScroll->set_Value(grid->zanGrid_VScroll->Max());
  ASSERT_FALSE(grid->RowVisible(1));
  EXPECT_EQ(Mark(), Cell_Area()) << "the active row scrolled away";
}

}  // namespace
}  // namespace korvo
