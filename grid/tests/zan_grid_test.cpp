// The grid control on an offscreen form: its start, its members' rules and errors, its
// structure operations with the selection and the active cell, the search, its scroll bars
// and header labels after a layout, and the mouse wheel over it.
#include "grid/zan_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/wheel_input.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

using Long = rt::Long;

// The form every fixture test runs on: it holds one grid and logs each ActiveCellEnter as text
// such as "enter 2,3", column first, so a test can tell whether a change raised the event.
class Grid_Host_Form : public platform::Form {
 public:
  Grid_Host_Form() : platform::Form("Grid_Host_Form") {}
  platform::Ctl<zanGrid> Files_Grid;
  std::vector<std::string> events;

  void create_controls() override {
    // Set before the grid is moved, so that the 400 by 300 below count as pixels; the layout test
    // takes its expected rectangles from that size.
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Files_Grid = platform::add_user_control<zanGrid>(*this, *this, "Files_Grid", {});
    Files_Grid->Move(0, 0, 400, 300);
    Files_Grid->ActiveCellEnter.connect([this](Long c, Long r) {
      events.push_back("enter " + std::to_string(c) + "," + std::to_string(r));
    });
  }
};

// Gives each test a freshly loaded form. The form owns the grid; `grid` only points into it and is
// good for as long as the form lives.
class GridControl : public platform::test::FormsTest {
 protected:
  GridControl() {
    // Load comes first because Files_Grid is filled in create_controls; a pointer taken before
    // that would be null.
    form.Load();
    grid = form.Files_Grid.get();
  }
  // c x r cells holding "c:r".
  void Fill(Long columns, Long rows) {
    // The size is set before any value, since writing a cell outside Columns and Rows raises
    // kGridCellAddressError.
    grid->set_Columns(columns);
    grid->set_Rows(rows);
    for (Long r = 1; r <= rows; ++r) {
      for (Long c = 1; c <= columns; ++c) {
        grid->set_CellValue(c, r, std::to_string(c) + ":" + std::to_string(r));
      }
    }
  }
  // Reads the displayed texts, not the stored values, so formats and hidden cells show in the
  // result. Element 0 is row 1, and a grid of zero rows gives an empty vector.
  std::vector<std::string> Column_Texts(Long c) {
    std::vector<std::string> out;
    for (Long r = 1; r <= grid->Rows(); ++r) out.push_back(grid->CellText(c, r));
    return out;
  }
  Grid_Host_Form form;
  zanGrid* grid = nullptr;
};

// The error number a call raises, 0 when it raises none.
std::int32_t Error_Of(const std::function<void()>& call, std::string* source = nullptr) {
  // Only runtime errors are turned into a number; another exception passes through and fails the
  // test. When nothing is raised, `source` keeps what it held.
  try {
    call();
  } catch (const rt::RuntimeError& e) {
    if (source) *source = e.Source;
    return e.Number;
  }
  return 0;
}

TEST_F(GridControl, ANewGridStartsTwoByTwoWithTheDefaultsAndNothingMarkedChanged) {
  EXPECT_EQ(grid->Columns(), 2);
  EXPECT_EQ(grid->Rows(), 2);
  // Active column and row 0 mean that no cell is active; cells count from 1.
  EXPECT_EQ(grid->ActiveColumn(), 0);
  EXPECT_EQ(grid->ActiveRow(), 0);
  EXPECT_FALSE(grid->AutoPaint());
  EXPECT_TRUE(grid->HorzLines());
  EXPECT_TRUE(grid->VertLines());
  EXPECT_EQ(grid->HorzLinesColor(), static_cast<Long>(0x80000010u));
  EXPECT_EQ(grid->BackColor(), static_cast<Long>(0x80000005u));
  EXPECT_EQ(grid->ForeColor(), static_cast<Long>(0x80000008u));
  EXPECT_EQ(grid->PanelColor(), static_cast<Long>(0x8000000Fu));
  EXPECT_EQ(grid->RowColor(), static_cast<Long>(0x80000005u));
  EXPECT_TRUE(grid->ColumnHeadings());
  EXPECT_TRUE(grid->RowHeadings());
  EXPECT_TRUE(grid->AllowCellRowSelect());
  EXPECT_TRUE(grid->SortNullSmallest());
  EXPECT_FALSE(grid->AllowUpdate());
  EXPECT_EQ(grid->SelectionMode(), 1);
  EXPECT_EQ(grid->ColumnInitialWidth(), 75);
  EXPECT_EQ(grid->RowInitialHeight(), 18);
  EXPECT_EQ(grid->ColumnWidth(1), 75);
  EXPECT_EQ(grid->RowHeight(2), 18);
  EXPECT_EQ(grid->RowHeaderWidth(), 18);
  EXPECT_EQ(grid->ColumnHeaderHeight(), 17);
  EXPECT_EQ(grid->ColumnInitialSort(), -1);
  // A cell that was never written is Null. That differs from Empty, which the grid returns for a
  // cell it does not show, as with zero rows.
  EXPECT_TRUE(grid->CellValue(1, 1).is_null());
  EXPECT_EQ(grid->ReturnColumnMouseDown(), -1);
  // The loop accepts an empty list too; it only rules out names other than AutoPaint.
  for (const std::string& name : grid->changed_properties()) {
    EXPECT_EQ(name, "AutoPaint") << "only the start's own AutoPaint switch is marked";
  }
}

TEST_F(GridControl, RefusedValuesRaiseAndChangeNothing) {
  Fill(3, 10);
  // A height other than the initial 18, so that a refused call which still reset the row would be
  // noticed.
  grid->set_RowHeight(4, 30);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
  };
  // The grid is 3 by 10 here, so column 4 and row 11 are the first values past the end. The cases
  // share one grid, and its state is checked after each, so a change that slips through is
  // reported under the name of its case.
  const Case cases[] = {
      {"Columns = 0", [&] { grid->set_Columns(0); }, 380},
      {"Rows = -1", [&] { grid->set_Rows(-1); }, 380},
      {"RowHeight(99) = -1", [&] { grid->set_RowHeight(99, -1); }, 380},
      {"RowHeight(4) = -1", [&] { grid->set_RowHeight(4, -1); }, 380},
      {"RowInitialHeight = -1", [&] { grid->set_RowInitialHeight(-1); }, 380},
      {"ActiveColumn past Columns", [&] { grid->set_ActiveColumn(4); }, 380},
      {"ActiveColumn = -2", [&] { grid->set_ActiveColumn(-2); }, 380},
      {"ActiveRow past Rows", [&] { grid->set_ActiveRow(11); }, 380},
      {"SelectionMode = 4", [&] { grid->set_SelectionMode(4); }, kGridSelectionModeError},
      {"CellValue(4, 1)", [&] { grid->set_CellValue(4, 1, 1.0); }, kGridCellAddressError},
      {"CellValue(1, 11)", [&] { grid->set_CellValue(1, 11, 1.0); }, kGridCellAddressError},
      {"CellValue(0, 1)", [&] { grid->set_CellValue(0, 1, 1.0); }, kGridCellAddressError},
  };
  for (const Case& c : cases) {
    std::string source;
    EXPECT_EQ(Error_Of(c.call, &source), c.number) << c.name;
    // The source is checked only for the grid's own error numbers, where it must be the control's
    // name on the form.
    if (c.number != 380) {
      EXPECT_EQ(source, "Files_Grid") << c.name;
    }
    EXPECT_EQ(grid->Columns(), 3) << c.name;
    EXPECT_EQ(grid->Rows(), 10) << c.name;
    EXPECT_EQ(grid->RowHeight(4), 30) << c.name;
    EXPECT_EQ(grid->RowInitialHeight(), 18) << c.name;
    EXPECT_EQ(grid->SelectionMode(), 1) << c.name;
    EXPECT_EQ(grid->CellText(1, 10), "1:10") << c.name;
    EXPECT_EQ(grid->ActiveColumn(), 0) << c.name;
  }
  // The literal pins the number itself; the cases above compare against the constant and would
  // follow it if it changed.
  EXPECT_EQ(kGridCellAddressError, -2147220503);
}

TEST_F(GridControl, ZeroRowsKeepsOneRowUnshownAndRefusesItsCells) {
  Fill(2, 3);
  grid->set_Rows(0);
  EXPECT_EQ(grid->Rows(), 0);
  // The storage never drops to zero rows here, so Rows and Row_Count differ. Code that walks the
  // storage must not take its count for the number of rows shown.
  EXPECT_EQ(grid->storage().Row_Count(), 1);
  EXPECT_EQ(grid->CellText(1, 1), "");
  EXPECT_TRUE(grid->CellValue(1, 1).is_empty());
  std::string source;
  // Row 1 still exists in the storage, yet the write is refused: the address check goes by Rows.
  EXPECT_EQ(Error_Of([&] { grid->set_CellValue(1, 1, "x"); }, &source), kGridCellAddressError);
  EXPECT_EQ(source, "Files_Grid");
  grid->set_CellValue(1, 0, "Name");
  EXPECT_EQ(grid->CellText(1, 0), "Name") << "the header row stays writable";
  EXPECT_EQ(grid->Return_Domain_Row(1, 0), -1);
  EXPECT_FALSE(grid->RowChanged(1));
  EXPECT_EQ(grid->ReturnRowHit(300), 0);
}

TEST_F(GridControl, MembersFollowTheirRules) {
  Fill(3, 5);
  grid->set_ColumnWidthProportional(1, 0.5f);
  grid->set_ColumnWidthProportional(2, 2);
  grid->set_ColumnWidthProportional(3, 1);
  // Column -1 reads the product over the columns: 0.5 * 2 * 1 = 1.
  EXPECT_FLOAT_EQ(grid->ColumnWidthProportional(-1), 1.0f) << "the product of all";
  grid->set_ColumnWidthProportional(2, -1);
  EXPECT_FLOAT_EQ(grid->ColumnWidthProportional(2), 75.0f) << "a negative value stores the base width";

  // Type 9 writes the format for types 2 to 8 at once and is no slot of its own, so reading it
  // back gives an empty text.
  grid->set_ColumnFormat(2, 9, "0.0");
  for (Long t = 2; t <= 8; ++t) EXPECT_EQ(grid->ColumnFormat(2, t), "0.0") << t;
  EXPECT_EQ(grid->ColumnFormat(2, 9), "");
  // Column -1 writes to all columns. This also replaces column 2's "0.0" for type 5, which is why
  // the 1.5 stored further down shows as "1.50".
  grid->set_ColumnFormat(-1, 5, "0.00");
  EXPECT_EQ(grid->ColumnFormat(3, 5), "0.00");

  grid->set_RowHeadings(false);
  grid->set_ActiveRowIndicator(3);
  EXPECT_EQ(grid->ActiveRowIndicator(), 0) << "stored only while the row headings show";
  grid->set_RowHeadings(true);
  grid->set_ActiveRowIndicator(3);
  EXPECT_EQ(grid->ActiveRowIndicator(), 3);

  // Setting a colour for the lines turns them on again, so a caller who wants them off must set
  // the colour first.
  grid->set_HorzLines(false);
  grid->set_HorzLinesColor(255);
  EXPECT_TRUE(grid->HorzLines());

  // A target past the last row and a source of row 0 are both refused with false instead of an
  // error, and the cells stay as they were.
  EXPECT_FALSE(grid->RowCopy(1, 6));
  EXPECT_FALSE(grid->RowCopy(0, 2));
  EXPECT_EQ(Column_Texts(1), (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "1:5"}));
  // 0x9 is 0x8 + 0x1. The copy carries both bits to row 4; clearing that row's changed state drops
  // the 0x8 and leaves the 0x1.
  grid->set_CellAttribute(2, 1, 0x9);
  EXPECT_TRUE(grid->RowCopy(1, 4));
  EXPECT_EQ(grid->CellText(3, 4), "3:1");
  EXPECT_EQ(grid->CellAttribute(2, 4), 0x9);
  EXPECT_TRUE(grid->RowChanged(4));
  grid->set_RowChanged(4, false);
  EXPECT_EQ(grid->CellAttribute(2, 4), 0x1);

  grid->set_CellValue(2, 2, 1.5);
  // A text in the same column passes through unformatted; only the number takes the "0.00".
  grid->set_CellValue(2, 3, "1.5 m");
  EXPECT_EQ(grid->CellText(2, 2), "1.50");
  EXPECT_EQ(grid->CellText(2, 3), "1.5 m");
  grid->set_CellHidden(2, 2, true);
  EXPECT_EQ(grid->CellText(2, 2), "");
  // The hidden bit stands alone, so storing a value from code did not mark the cell as changed.
  EXPECT_EQ(grid->CellAttribute(2, 2), kHiddenBit);

  EXPECT_EQ(grid->Return_Domain_Row(4, 2), 4);
  EXPECT_EQ(grid->Return_Domain_Row(0, 0), -1);
  EXPECT_EQ(grid->Return_Domain_Row(6, 0), -1);

  // Reads outside the grid answer with a default instead of raising, unlike writes to a cell.
  EXPECT_EQ(grid->ColumnDataType(9), 0);
  EXPECT_EQ(grid->ColumnHeaderText(0), "");
  EXPECT_EQ(grid->CellBackColor(9, 1), 0);
  EXPECT_EQ(grid->RowBackColor(9), -1);
  EXPECT_EQ(grid->RowBackColor(2), grid->BackColor()) << "a row without a colour of its own";
  grid->set_RowBackColor(-1, 255);
  EXPECT_EQ(grid->RowBackColor(5), 255);
}

TEST_F(GridControl, TheRowHeaderWidthLaysOutOnlyThroughItsOwnMember) {
  Fill(2, 3);
  grid->set_AutoPaint(true);
  ASSERT_EQ(grid->Row_Header_Label->pixel_rect().width(), 18);
  // Column 0 is the row header band, so this stores the same width that RowHeaderWidth reads.
  grid->set_ColumnWidth(0, 30);
  EXPECT_EQ(grid->RowHeaderWidth(), 30);
  EXPECT_EQ(grid->Row_Header_Label->pixel_rect().width(), 18) << "no layout";
  // The width is already 30 at this point, yet the call must still lay out; skipping it for an
  // equal value would leave the label at 18.
  grid->set_RowHeaderWidth(30);
  EXPECT_EQ(grid->Row_Header_Label->pixel_rect().width(), 30);
  EXPECT_EQ(grid->Column_Header_Label->pixel_rect().left(), 30);
}

TEST_F(GridControl, ClearKeepsTheColumnsAndTurnsTheHeadingsOff) {
  Fill(4, 6);
  grid->set_SelectRow(2);
  grid->Clear();
  EXPECT_EQ(grid->Columns(), 4);
  EXPECT_EQ(grid->Rows(), 0);
  EXPECT_FALSE(grid->ColumnHeadings());
  EXPECT_EQ(grid->SelectedRowsCount(), 0);
  // Rows inserted after Clear must come up Null, which shows that none of the old texts return.
  grid->InsertRows(1, 3);
  EXPECT_EQ(grid->Rows(), 3);
  for (Long r = 1; r <= 3; ++r) EXPECT_TRUE(grid->CellValue(1, r).is_null()) << r;
}

TEST_F(GridControl, DeletedRowsTakeTheirSelectionAlongAndLaterOnesMoveUp) {
  Fill(2, 6);
  // Mode 2 lets several rows be selected together, which the counts below depend on.
  grid->set_SelectionMode(2);
  for (Long r : {1, 3, 5}) grid->set_SelectRow(r);
  // Removes rows 2 and 3. Selected row 3 goes with them, row 1 stays, and row 5 becomes row 3.
  grid->DeleteRows(2, 2);
  EXPECT_EQ(grid->SelectedRowsCount(), 2);
  EXPECT_EQ(grid->SelectionReturn(1), 1);
  EXPECT_EQ(grid->SelectionReturn(2), 3);
  EXPECT_EQ(grid->CellText(1, 3), "1:5") << "the old row 5";
  std::vector<Long> list;
  EXPECT_EQ(grid->SelectedRowsReturn(list), 2);
  // The list is filled from index 1; element 0 is a placeholder, so its size is one more than the
  // count returned.
  EXPECT_EQ(list, (std::vector<Long>{0, 1, 3}));
  // SelectedRow gives -2 when several rows are selected and -1 when none is.
  EXPECT_EQ(grid->SelectedRow(), -2);

  // A count beyond the last row is cut to the rows that exist.
  grid->DeleteRows(1, 99);
  EXPECT_EQ(grid->Rows(), 0);
  EXPECT_EQ(grid->SelectedRow(), -1);
}

TEST_F(GridControl, DeletingTheSelectedRowsLeavesTheOthersInOrder) {
  Fill(2, 9);
  grid->set_SelectionMode(2);
  // Selected out of order on purpose. Each deletion moves the later rows up, so removing 2 first
  // and then 5 by its old number would hit the wrong row.
  for (Long r : {2, 5, 3}) grid->set_SelectRow(r);
  grid->DeleteSelectedRows();
  EXPECT_EQ(Column_Texts(1), (std::vector<std::string>{"1:1", "1:4", "1:6", "1:7", "1:8", "1:9"}));
  EXPECT_EQ(grid->SelectedRowsCount(), 0);
  // Row -1 selects every row, here the six that are left.
  grid->set_SelectRow(-1);
  EXPECT_EQ(grid->SelectedRowsCount(), 6);
  grid->DeleteSelectedRows();
  EXPECT_EQ(grid->Rows(), 0);
}

TEST_F(GridControl, AnActiveCellThatLosesItsRowOrColumnReturnsToNone) {
  struct Case {
    const char* name;
    std::function<void()> deletion;
    bool kept;
  };
  // The active cell is column 2, row 3. Deleting row 5 or column 3 touches only what lies behind
  // it, so its address stays valid.
  const Case cases[] = {
      {"its row deleted", [&] { grid->DeleteRows(3, 1); }, false},
      {"a row below it deleted", [&] { grid->DeleteRows(5, 1); }, true},
      {"every row deleted", [&] { grid->DeleteRows(1, 9); }, false},
      {"its row selected and deleted", [&] { grid->set_SelectRow(3); grid->DeleteSelectedRows(); }, false},
      {"its column deleted", [&] { grid->DeleteColumns(2, 1); }, false},
      {"the last column deleted", [&] { grid->DeleteColumns(3, 1); }, true},
      {"cleared", [&] { grid->Clear(); }, false},
  };
  for (const Case& c : cases) {
    // Filled anew for each case, because the one before has removed rows or columns, or all of
    // them.
    Fill(3, 5);
    grid->set_ActiveColumn(2);
    grid->set_ActiveRow(3);
    ASSERT_EQ(grid->ActiveText(), "2:3") << c.name;
    // Emptied after the cell is made active, so that only events from the deletion itself are
    // counted.
    form.events.clear();
    c.deletion();
    if (c.kept) {
      EXPECT_EQ(grid->ActiveColumn(), 2) << c.name;
      EXPECT_EQ(grid->ActiveRow(), 3) << c.name;
    } else {
      EXPECT_EQ(grid->ActiveColumn(), 0) << c.name;
      EXPECT_EQ(grid->ActiveRow(), 0) << c.name;
      EXPECT_TRUE(form.events.empty()) << c.name << ": no events";
      EXPECT_EQ(grid->ActiveText(), "") << c.name;
      EXPECT_TRUE(grid->ActiveValue().is_empty()) << c.name;
    }
    EXPECT_FALSE(grid->EditCellActive()) << c.name;
    EXPECT_FALSE(grid->EditCellChanged()) << c.name;
  }
}

TEST_F(GridControl, ColumnsAddedLaterTakeTheGridsAlignmentAndFormat) {
  Fill(2, 2);
  grid->set_DataAlign(1);
  grid->set_DataFormat(1);
  grid->InsertColumns(3, 1);
  grid->set_ColumnDataType(3, rt::vbDouble);
  grid->set_CellValue(3, 1, 2.0);
  EXPECT_EQ(grid->ColumnTextAlign(3), 1);
  EXPECT_EQ(grid->CellText(3, 1), "2.00");
  // Column 1 gets the same data type as column 3 but stays at alignment 0, so the switches a
  // column had when it was made decide, not the type alone.
  grid->set_ColumnDataType(1, rt::vbDouble);
  EXPECT_EQ(grid->ColumnTextAlign(1), 0) << "a column made before keeps its own switches";
}

TEST_F(GridControl, TheSearchMovesTheActiveCellToTheFirstMatchBelowIt) {
  Fill(3, 4);
  grid->set_CellValue(2, 2, "a.jpg");
  grid->set_CellValue(3, 4, "b.jpg");
  // The pattern is in capitals and the cells are not, so the match ignores case. Fill's own texts
  // hold no ".jpg", which leaves these two cells as the only matches.
  EXPECT_TRUE(grid->zanGrid_Find_Cell("*.JPG", false, false));
  EXPECT_EQ(grid->ActiveColumn(), 2);
  EXPECT_EQ(grid->ActiveRow(), 2);
  EXPECT_TRUE(grid->zanGrid_Find_Cell("*.JPG", false, true));
  EXPECT_EQ(grid->ActiveRow(), 4);
  // The active row is already the last one, and the search does not wrap round to the match in row
  // 2.
  EXPECT_FALSE(grid->zanGrid_Find_Cell("*.jpg", false, false));
  EXPECT_EQ(grid->ActiveRow(), 4) << "a failed search changes nothing";
  grid->set_ColumnField(2, "Name");
  EXPECT_EQ(grid->zanGrid_Field_Column("NAME"), 2);
  EXPECT_EQ(grid->zanGrid_Field_Column("Size"), 0);
}

TEST_F(GridControl, DesignModeLeavesCellsAndStructureAlone) {
  // The mode is shared by all controls, so it is put back straight after the load, or later tests
  // would run in design mode. The grid keeps the mode it was loaded with, as the checks below rely
  // on.
  platform::UserControl::set_host_user_mode(false);
  Grid_Host_Form design_form;
  design_form.Load();
  platform::UserControl::set_host_user_mode(true);
  zanGrid& g = *design_form.Files_Grid;
  g.set_CellValue(1, 1, "x");
  EXPECT_TRUE(g.CellValue(1, 1).is_empty());
  EXPECT_EQ(g.CellBackColor(1, 1), -1);
  g.DeleteRows(1, 1);
  g.InsertColumns(1, 2);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Columns(), 2);
  EXPECT_TRUE(g.Column_Header_Label->Visible()) << "laid out while designed, AutoPaint aside";
}

TEST_F(GridControl, LongGridsScaleTheirVerticalBarAndKeepItsValueInRange) {
  grid->set_Columns(3);
  grid->set_Rows(40000);
  grid->set_AutoPaint(true);
  grid->CellForceVisible(1, 20000);
  platform::VScrollBar& bar = *grid->zanGrid_VScroll;
  ASSERT_TRUE(bar.Visible());
  // A bar ends at 32767, so longer grids are scaled and the factor is kept in the bar's Tag. For
  // 40000 rows it is about 0.82, which puts a top row near 20000 at a value of about 16400.
  EXPECT_EQ(bar.Max(), 32767);
  const float ratio = rt::CSng(rt::Variant(bar.Tag()));
  EXPECT_FLOAT_EQ(ratio, 32767.0f / static_cast<float>(grid->layout().Max_Top_Row(grid->View(), grid->storage())));
  EXPECT_EQ(bar.Value(), static_cast<int>(std::nearbyint(static_cast<float>(grid->GridTopRow()) * ratio)));

  // Changing the row count brings the view back to the first row.
  grid->set_Rows(70000);
  EXPECT_EQ(bar.Value(), bar.Min()) << "at the top";
  grid->CellForceVisible(1, 70000);
  EXPECT_EQ(grid->layout().Last_Visible_Row(grid->View(), grid->storage()), 70000);
  EXPECT_EQ(bar.Value(), bar.Max()) << "at the bottom";
  // Scaling down must not shrink the page step to 0, or a click in the bar's trough would not move
  // it.
  EXPECT_GE(bar.LargeChange(), 1);
}

// A notch of the wheel over the grid presses its vertical bar's arrow three times, so three
// rows scroll and the grid raises its Scroll for each press; Shift scrolls the columns. Over
// the cell editor the wheel reaches the grid too.
TEST_F(GridControl, TheWheelScrollsRowsAndWithShiftColumns) {
  form.Show();
  Fill(12, 60);
  grid->set_AutoPaint(true);
  int scrolls = 0;
  grid->Scroll.connect([&] { ++scrolls; });
  ASSERT_TRUE(grid->zanGrid_VScroll->Visible());
  ASSERT_EQ(grid->GridTopRow(), 1);
  platform::test::wheel(*grid, -1, 0, QPoint(100, 100));
  EXPECT_EQ(grid->GridTopRow(), 4);
  EXPECT_EQ(scrolls, 3);
  // Two notches are six presses: 4 + 6 = 10. One notch back then gives 10 - 3 = 7.
  platform::test::wheel(*grid, -2, 0, QPoint(100, 100));
  EXPECT_EQ(grid->GridTopRow(), 10);
  EXPECT_EQ(grid->CellText(1, 10), "1:10");
  platform::test::wheel(*grid, 1, 0, QPoint(100, 100));
  EXPECT_EQ(grid->GridTopRow(), 7);

  ASSERT_TRUE(grid->zanGrid_HScroll->Visible());
  // The left column goes from 1 to 4 while the top row stays at 7, so Shift moves one direction
  // only.
  platform::test::wheel(*grid, -1, platform::vbShiftMask, QPoint(100, 100));
  EXPECT_EQ(grid->GridLeftColumn(), 4);
  EXPECT_EQ(grid->GridTopRow(), 7);

  // The editor gets a place and size so that it can receive the wheel. Two notches up from row 7
  // end exactly at row 1.
  grid->zanCell_Text->set_pixel_rect(QRect(40, 40, 60, 18));
  platform::test::wheel(*grid->zanCell_Text, 2);
  EXPECT_EQ(grid->GridTopRow(), 1);
}

TEST_F(GridControl, HeaderLabelsLieOverTheBandsAndBarsAtTheEdges) {
  Fill(8, 30);
  grid->set_AutoPaint(true);
  const QRect columns = grid->Column_Header_Label->pixel_rect();
  const QRect rows = grid->Row_Header_Label->pixel_rect();
  // The cell area is 400 - 18 - 17 = 365 wide and five columns take 375, so the fifth is cut off
  // but still counts as visible, and the label reaches past the area's edge.
  EXPECT_EQ(columns, QRect(18, 0, 5 * 75, 17)) << "to the right edge of the last visible column";
  EXPECT_EQ(rows.left(), 0);
  EXPECT_EQ(rows.top(), 17);
  EXPECT_EQ(rows.width(), 18);
  EXPECT_EQ(rows.height(), 18 * (grid->GridBottomRow() - grid->GridTopRow() + 1));
  // Each bar stops 17 short of the corner where the two would meet: 400 - 17 = 383 and 300 - 17 =
  // 283.
  EXPECT_EQ(grid->zanGrid_VScroll->pixel_rect(), QRect(383, 0, 17, 283));
  EXPECT_EQ(grid->zanGrid_HScroll->pixel_rect(), QRect(0, 283, 383, 17));
  EXPECT_EQ(grid->zanGrid_ToolTip_Label->pixel_rect(), QRect(0, 0, 400, 300));
  EXPECT_EQ(grid->GridWidth(), 400 - 18 - 17);
  EXPECT_EQ(grid->GridHeight(), 300 - 17 - 17);

  Long c = 0, r = 0;
  // CellHit takes twips, 15 to the pixel. Pixel 20 is just right of the 18 wide row header, so
  // column 1; pixel 40 is 23 below the header band, past the first row's 18, so row 2.
  grid->CellHit(20 * 15, 40 * 15, c, r);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 2);
  grid->CellHit(5 * 15, 5 * 15, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
  // The last argument picks the edge: 3 is the left one, 18 + 75 = 93, and 2 the bottom one, 17 +
  // 18 = 35.
  EXPECT_EQ(grid->CellGeometry(2, 1, 3), 18 + 75);
  EXPECT_EQ(grid->CellGeometry(2, 1, 2), 17 + 18);
  // Column 6 would start at 18 + 5 * 75 = 393, beyond the cell area's end at 383.
  EXPECT_EQ(grid->CellGeometry(6, 1, 3), -1) << "not visible";
}

}  // namespace
}  // namespace korvo
