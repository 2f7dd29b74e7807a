// The grid a person uses, offscreen: clicks on the cell-area overlay, typing and keys in the
// editor box. The editing engine (opening, committing with conversion back to the cell's type,
// cancelling events, the event order), the selection rules of a row click, the active cell on
// sorted rows, and the input rules: tooltips, button zones, Tab and Enter, the length limit,
// Up and Down, the scroll bars, Ctrl+C and the search.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "controls/image_list.h"
#include "grid/tests/image_changes.h"
#include "grid/zan_grid.h"
#include "platform/core/prompter.h"
#include "platform/forms/beep.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

using Long = rt::Long;
using rt::Variant;
using platform::test::click;
using platform::test::key;
using platform::test::type;

// Windows virtual-key codes, the form in which key() and Form_KeyDown take a key; where a test
// sends Qt events itself it converts them with qt_key_from_vk first.
constexpr int kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkUp = 0x26, kVkDown = 0x28;

// A value as its type number and text, for comparing Variants.
std::string Shown(const Variant& v) {
  // The type number in front keeps values apart that read the same: the Long 30 gives "3:30", the
  // text "30" gives "8:30". Null is spelled out and not handed to CStr, as it has no text form.
  return std::to_string(rt::VarType(v)) + ":" + (v.is_null() ? std::string("Null") : rt::CStr(v));
}

// The window under test: the grid on the left, a text box and a label to its right for tests that
// need another control. It writes the grid's events down as strings, so a test can compare a whole
// sequence, order included, with one vector.
class Edit_Form : public platform::Form {
 public:
  Edit_Form() : platform::Form("Edit_Form") {}
  platform::Ctl<zanGrid> Data_Grid;
  platform::Ctl<platform::TextBox> Name_Text;
  platform::Ctl<platform::Label> Size_Label;
  // Grows until a test clears it. Tests clear it right before the action they look at, so that
  // set-up steps leave nothing in the comparison.
  std::vector<std::string> events;
  // The window's own key-down, seen first once KeyPreview is set.
  std::function<void(int&)> on_key_down;
  void Form_KeyDown(int& KeyCode, int) override {
    if (on_key_down) on_key_down(KeyCode);
  }
  // The form itself is sized in twips: 9000 by 6000 is 600 by 400 pixels at 15 twips to the pixel.
  // The controls inside follow ScaleMode, so that is set before they are placed; their numbers are
  // pixels.
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Name_Text = add<platform::TextBox>(*this, "Name_Text");
    Size_Label = add<platform::Label>(*this, "Size_Label");
    Name_Text->Move(420, 10, 100, 20);
    Size_Label->Move(420, 40, 100, 20);
    Data_Grid = platform::add_user_control<zanGrid>(*this, *this, "Data_Grid", {});
    Data_Grid->Move(0, 0, 400, 300);
    zanGrid& g = *Data_Grid;
    // The handlers below capture this helper by copy, because they run long after this function
    // has returned and a reference to it would dangle.
    const auto cell = [](const char* name, Long c, Long r) {
      return std::string(name) + " " + std::to_string(c) + "," + std::to_string(r);
    };
    // The recorders leave the Cancel argument alone, so an action runs its full course unless a
    // test connects a handler of its own that sets it.
    g.RowColChange.connect([=, this](Long c, Long r, bool&) { events.push_back(cell("RowColChange", c, r)); });
    g.ActiveCellExit.connect([=, this](Long c, Long r) { events.push_back(cell("ActiveCellExit", c, r)); });
    g.ActiveCellEnter.connect([=, this](Long c, Long r) { events.push_back(cell("ActiveCellEnter", c, r)); });
    g.ActiveCellEdit.connect([=, this](Long c, Long r, bool&) { events.push_back(cell("ActiveCellEdit", c, r)); });
    g.CellBeforeUpdate.connect([=, this](Long c, Long r, bool&) { events.push_back(cell("CellBeforeUpdate", c, r)); });
    g.CellAfterUpdate.connect([=, this](Long c, Long r, bool&) { events.push_back(cell("CellAfterUpdate", c, r)); });
    g.CellClick.connect([=, this](Long c, Long r) { events.push_back(cell("CellClick", c, r)); });
    g.CellButtonClick.connect([=, this](Long c, Long r) { events.push_back(cell("CellButtonClick", c, r)); });
    g.GridRowAppend.connect([=, this](Long c, Long r, bool&) { events.push_back(cell("GridRowAppend", c, r)); });
    g.SelChange.connect([this] { events.push_back("SelChange"); });
    g.CellDblClick.connect([=, this](Long c, Long r) { events.push_back(cell("CellDblClick", c, r)); });
    g.DblClick.connect([this] { events.push_back("DblClick"); });
    g.Click.connect([this] { events.push_back("Click"); });
    // Coordinates are cut to whole numbers before they are written, so the expected strings need
    // no decimals.
    g.MouseDown.connect([this](int& b, int&, float& x, float& y) {
      events.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    });
    g.MouseUp.connect([this](int& b, int&, float&, float&) { events.push_back("MouseUp " + std::to_string(b)); });
  }
};

// Four columns 80 wide from x 18 and ten rows 18 high from y 17; column 1 holds Longs
// 10 r, column 2 texts, column 3 Integers, column 4 Nulls.
class GridEditing : public platform::test::FormsTest {
 protected:
  // The grid pointer can be taken only after Load, since the controls do not exist until
  // create_controls has run.
  GridEditing() {
    form.Load();
    grid = form.Data_Grid.get();
    Fill();
  }
  // The rows as the test starts with them, in data order, nothing selected or active.
  void Fill() {
    // Painting is off while the cells are written and goes on again once they are complete. Tests
    // that run several cases call this again to undo the sorting, deleting and inserting of the
    // case before.
    grid->set_AutoPaint(false);
    grid->set_Columns(4);
    grid->set_Rows(10);
    grid->set_ColumnWidth(-1, 80);
    // Resets the sort direction too: a case that sets column 1 to -1 would otherwise hand it on to
    // the next one.
    grid->set_ColumnSortOrder(-1, 1);
    for (Long r = 1; r <= 10; ++r) {
      grid->set_CellValue(1, r, Long{10 * r});
      grid->set_CellValue(2, r, "text " + std::to_string(r));
      // The explicit type matters: an Integer and a Long are different Variant types, and an edit
      // is expected to give back the type the cell had.
      grid->set_CellValue(3, r, rt::Integer{5});
    }
    grid->set_AllowUpdate(true);
    grid->set_AutoPaint(true);
    // Comes last, so that whatever the filling raised is gone when the test begins.
    form.events.clear();
  }
  // The middle of the cell (c, display position p) on the overlay.
  static QPoint At(Long c, Long p) {
    // At(2, 3) is x 18 + 80 + 40 = 138 and y 17 + 36 + 9 = 62. The position counts from the top
    // row in view, so in a scrolled grid it is the row's place on the screen and not its number.
    return QPoint(18 + 80 * static_cast<int>(c - 1) + 40, 17 + 18 * static_cast<int>(p - 1) + 9);
  }
  // The click goes to the tooltip label because that is the overlay lying on the cells and taking
  // their mouse events. In shift, 1 is Shift and 2 is Ctrl.
  void Click_Cell(Long c, Long p, int shift = 0) {
    click(*grid->zanGrid_ToolTip_Label, At(c, p), 1, shift);
  }
  // Mouse points are relative to the control clicked. At() counts from the grid's edge, so the
  // label's left edge is taken off to land in the middle of column c's heading.
  void Click_Header(Long c) {
    const QRect label = grid->Column_Header_Label->pixel_rect();
    click(*grid->Column_Header_Label, QPoint(At(c, 1).x() - label.left(), label.height() / 2));
  }
  // The data rows whose cells in column c read `text`.
  std::vector<Long> Rows_Reading(Long c, const std::string& text) {
    // Walks every row and not just the expected one, so a text stored in a wrong row, or in two
    // rows, shows up in the result.
    std::vector<Long> rows;
    for (Long r = 1; r <= grid->Rows(); ++r) {
      if (grid->CellText(c, r) == text) rows.push_back(r);
    }
    return rows;
  }
  std::vector<Long> Selection() {
    std::vector<Long> rows;
    grid->SelectedRowsReturn(rows);
    // Element 0 of the returned array holds no row and is skipped; it is there for an empty
    // selection too, which begin() + 1 relies on. The rest comes in the order of selection, not
    // sorted: 3, 7, then 5.
    return {rows.begin() + 1, rows.end()};
  }
  QImage image() { return *platform::bitmap_image(grid->backing_image()); }
  Edit_Form form;
  zanGrid* grid = nullptr;
};

// Each case edits row 2 of another column and leaves with Tab, which commits and moves on. The
// stored type is checked apart from the text, because a 3 kept as a String would read just the
// same.
TEST_F(GridEditing, AClickOpensTheEditorAndTabStoresTheTypedValueInTheCellsType) {
  struct Case {
    const char* name;
    Long column;
    const char* typed;
    int type;
    std::string text;
  };
  // A Null cell has no type to convert back to, so the text stays a String. For the Long, "1,234"
  // has to lose its thousands separator and become 1234.
  const Case cases[] = {{"a Null cell takes the text as a String", 4, "new", rt::vbString, "new"},
                        {"an Integer 5 takes the Integer 3", 3, "3", rt::vbInteger, "3"},
                        {"a Long takes a Long", 1, "1,234", rt::vbLong, "1234"},
                        {"a String stays a String", 2, "42", rt::vbString, "42"}};
  for (const Case& c : cases) {
    Click_Cell(c.column, 2);
    ASSERT_TRUE(grid->EditCellActive()) << c.name;
    EXPECT_EQ(grid->ActiveColumn(), c.column);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->EditCellText(), grid->CellText(c.column, 2)) << "the editor opens with the cell's text";
    // size() counts bytes, which equals the number of characters here as the texts are plain
    // ASCII; for the Null cell both sides are 0.
    EXPECT_EQ(grid->ActiveSelLength(), static_cast<Long>(grid->CellText(c.column, 2).size()))
        << "all of it selected";
    // The whole text is selected when the editor opens, so typing replaces it instead of adding to
    // it.
    type(*grid->zanCell_Text, c.typed);
    EXPECT_TRUE(grid->EditCellChanged());
    grid->set_TabBehavior(2);
    key(*grid->zanCell_Text, kVkTab);
    EXPECT_EQ(rt::VarType(grid->CellValue(c.column, 2)), c.type) << c.name;
    EXPECT_EQ(grid->CellText(c.column, 2), c.text) << c.name;
    EXPECT_TRUE(grid->RowChanged(2)) << "the changed mark";
    // The cases share row 2, so the mark is taken off here; otherwise the first case's mark would
    // satisfy the check in the later ones.
    grid->set_RowChanged(2, false);
    // By now Tab has opened the editor on another cell, or on the same one again, with text nobody
    // has touched.
    EXPECT_FALSE(grid->EditCellChanged());
  }
}

// A failed conversion must stop the whole chain: no store, no changed mark, no move. The event
// list pins where it stops, after CellBeforeUpdate and ahead of CellAfterUpdate.
TEST_F(GridEditing, LettersInALongCellShowTheMessageAndKeepTheEditorOpen) {
  grid->set_TabBehavior(2);
  Click_Cell(1, 3);
  type(*grid->zanCell_Text, "abc");
  // The answer has to be scripted before the key is sent, because the message box opens inside the
  // key call.
  script().expect_msgbox("Type mismatch", platform::vbOK);
  form.events.clear();
  key(*grid->zanCell_Text, kVkTab);
  EXPECT_EQ(Shown(grid->CellValue(1, 3)), Shown(Variant(Long{30}))) << "the value stays";
  EXPECT_EQ(grid->ActiveColumn(), 1) << "the active cell does not move";
  EXPECT_EQ(grid->ActiveRow(), 3);
  EXPECT_TRUE(grid->EditCellActive());
  EXPECT_TRUE(grid->EditCellChanged());
  EXPECT_EQ(grid->EditCellText(), "abc") << "the typed text stays for mending";
  EXPECT_FALSE(grid->RowChanged(3));
  EXPECT_EQ(form.events, (std::vector<std::string>{"CellBeforeUpdate 1,3"}));
  // A click elsewhere cannot leave the cell either.
  script().expect_msgbox("Type mismatch", platform::vbOK);
  Click_Cell(2, 5);
  EXPECT_EQ(grid->ActiveRow(), 3);
  // Mended, the value goes in.
  grid->set_EditCellText("77");
  grid->EditCellUpdate();
  EXPECT_EQ(Shown(grid->CellValue(1, 3)), Shown(Variant(Long{77})));
}

// Runs once with the cancel in CellBeforeUpdate and once in CellAfterUpdate. In the second turn 99
// is already in the cell when the handler refuses it, so the grid has to put back 40 and leave the
// row unmarked. Either way the editor keeps "99" as an unsaved change.
TEST_F(GridEditing, ACancelInAnUpdateEventKeepsTheOldValueAndReportsNoChange) {
  for (const bool after : {false, true}) {
    Variant previous_during_after;
    bool cancel_it = true;
    // Both handlers are connected in both turns; `after` decides which of them passes the cancel
    // on.
    auto before_connection = grid->CellBeforeUpdate.connect([&](Long, Long, bool& cancel) {
      if (!after) cancel = cancel_it;
    });
    auto after_connection = grid->CellAfterUpdate.connect([&](Long c, Long r, bool& cancel) {
      previous_during_after = grid->CellPreviousValue();
      // The event reports the display position, while CellValue wants the data row, hence the
      // mapping, even though the two are equal in this unsorted grid.
      EXPECT_EQ(Shown(grid->CellValue(c, grid->Return_Domain_Row(r, 0))), Shown(Variant(Long{99}))) << "stored already";
      if (after) cancel = cancel_it;
    });
    Click_Cell(1, 4);
    type(*grid->zanCell_Text, "99");
    grid->Update();
    EXPECT_EQ(Shown(grid->CellValue(1, 4)), Shown(Variant(Long{40}))) << (after ? "after" : "before");
    EXPECT_FALSE(grid->RowChanged(4));
    EXPECT_TRUE(grid->EditCellChanged());
    // The previous value exists only while CellAfterUpdate runs; once Update has returned it reads
    // Empty, after a cancel as well as after a store.
    EXPECT_TRUE(grid->CellPreviousValue().is_empty());
    if (after) {
      EXPECT_EQ(Shown(previous_during_after), "3:40");
    }
    // Without the cancel the same text goes in.
    cancel_it = false;
    grid->Update();
    EXPECT_EQ(Shown(grid->CellValue(1, 4)), Shown(Variant(Long{99})));
    EXPECT_EQ(Shown(previous_during_after), Shown(Variant(Long{40}))) << "CellPreviousValue while CellAfterUpdate runs";
    EXPECT_TRUE(grid->CellPreviousValue().is_empty());
    // Puts row 4 back to 40, unmarked and closed, as the next turn expects to find it. The
    // handlers must be disconnected as well, since they refer to variables that end with this turn
    // of the loop.
    grid->set_CellValue(1, 4, Long{40});
    grid->set_RowChanged(4, false);
    grid->EditCellCancel();
    grid->CellBeforeUpdate.disconnect(before_connection);
    grid->CellAfterUpdate.disconnect(after_connection);
  }
}

// Compares complete event lists for a first click and for a click that leaves a changed cell, then
// checks what a cancel in RowColChange and one in ActiveCellEdit hold back.
TEST_F(GridEditing, MovesAndCommitsRaiseTheirEventsInOrderAndCancelsHoldThem) {
  Click_Cell(2, 2);
  // The press is in twips: the point 138,44 times 15 gives 2070,660. No cell was active before, so
  // ActiveCellExit names 0,0.
  EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 1 2070,660", "CellClick 2,2",
                                                   "RowColChange 2,2", "ActiveCellExit 0,0",
                                                   "ActiveCellEnter 2,2", "ActiveCellEdit 2,2",
                                                   "MouseUp 1", "Click"}));
  form.events.clear();
  type(*grid->zanCell_Text, "x");
  Click_Cell(3, 5);
  // The old cell's two update events come between CellClick and RowColChange: the store is
  // finished before the move is offered, so a refused store can still keep the active cell where
  // it is.
  EXPECT_EQ(form.events, (std::vector<std::string>{"MouseDown 1 3270,1470", "CellClick 3,5",
                                                   "CellBeforeUpdate 2,2", "CellAfterUpdate 2,2",
                                                   "RowColChange 3,5", "ActiveCellExit 2,2",
                                                   "ActiveCellEnter 3,5", "ActiveCellEdit 3,5",
                                                   "MouseUp 1", "Click"}));

  // A cancel in RowColChange leaves the active cell; the editor opens on it again.
  auto hold = grid->RowColChange.connect([](Long, Long, bool& cancel) { cancel = true; });
  Click_Cell(1, 7);
  EXPECT_EQ(grid->ActiveColumn(), 3);
  EXPECT_EQ(grid->ActiveRow(), 5);
  EXPECT_TRUE(grid->EditCellActive());
  grid->RowColChange.disconnect(hold);

  // A cancel in ActiveCellEdit moves the cell but opens no editor.
  auto refuse = grid->ActiveCellEdit.connect([](Long, Long, bool& cancel) { cancel = true; });
  Click_Cell(1, 7);
  EXPECT_EQ(grid->ActiveRow(), 7);
  EXPECT_FALSE(grid->EditCellActive());
  grid->ActiveCellEdit.disconnect(refuse);
}

// Leaving the cell by EditCellExit stores the text, closes the editor and sets the active column
// to 0, while the active row stays 6. Escape does the same without the store.
TEST_F(GridEditing, EditCellExitCommitsClosesAndIsNotReentered) {
  Click_Cell(2, 6);
  type(*grid->zanCell_Text, "left");
  // Starts as true, so the later check for false also proves that the handler was called.
  bool nested = true;
  // CellBeforeUpdate is raised while the outer EditCellExit is still working, which makes this a
  // call from inside itself. Without a guard it would begin a second commit of the same text.
  auto inner = grid->CellBeforeUpdate.connect([&](Long, Long, bool&) { nested = grid->EditCellExit(); });
  EXPECT_TRUE(grid->EditCellExit());
  EXPECT_FALSE(nested) << "called from inside itself it does nothing";
  grid->CellBeforeUpdate.disconnect(inner);
  EXPECT_EQ(Shown(grid->CellValue(2, 6)), Shown(Variant("left")));
  EXPECT_FALSE(grid->EditCellActive());
  EXPECT_EQ(grid->ActiveColumn(), 0);
  EXPECT_EQ(grid->ActiveRow(), 6);
  // Escape closes without storing.
  Click_Cell(2, 6);
  type(*grid->zanCell_Text, "dropped");
  key(*grid->zanCell_Text, kVkEscape);
  EXPECT_EQ(Shown(grid->CellValue(2, 6)), Shown(Variant("left")));
  EXPECT_FALSE(grid->EditCellActive());
  EXPECT_EQ(grid->ActiveColumn(), 0);
}

// With a sort in force, position and data row differ. The test clicks a position and checks that
// reading, storing and marking go to the data row behind it, and that the data row whose number
// equals the position stays as it was.
TEST_F(GridEditing, SortedRowsEditTheDataRowShownAtThePosition) {
  // Data row 7 holds the second smallest key and shows at position 2.
  grid->set_CellValue(1, 7, Long{15});
  // The keys are now 10 for row 1, 15 for row 7 and 20 for row 2, so ascending order shows data
  // row 7 at position 2 and data row 2 at position 3.
  grid->SortColumn(1, 1);
  grid->Paint();
  ASSERT_EQ(grid->Return_Domain_Row(2, 0), 7);
  // Makes the cell a String. Left as the Integer 5 it would refuse the word typed below with a
  // type mismatch.
  grid->set_CellValue(3, 7, "seven");
  grid->set_ColumnAllowUpdate(3, true);
  Click_Cell(3, 2);
  EXPECT_EQ(grid->ActiveText(), grid->CellText(3, 7));
  EXPECT_EQ(grid->EditCellText(), "seven");
  type(*grid->zanCell_Text, "changed");
  grid->EditCellExit();
  EXPECT_EQ(Shown(grid->CellValue(3, 7)), Shown(Variant("changed")));
  EXPECT_TRUE(grid->RowChanged(7));
  EXPECT_FALSE(grid->RowChanged(2));
  EXPECT_EQ(Shown(grid->CellValue(3, 2)), Shown(Variant(rt::Integer{5})));
  // A value set by the host repaints the cell at position 2.
  const QImage before = image();
  grid->set_CellValue(3, 7, "host");
  const QImage after = image();
  // Column 3 starts at x 178 and position 2 at y 35. The rectangle is one pixel short of the 80 by
  // 18 cell each way, so a change in the cell's last column or row of pixels would fail the test
  // as well.
  const QRect shown(18 + 160, 17 + 18, 79, 17);
  EXPECT_NE(before, after);
  EXPECT_FALSE(test::Change_Outside(before, after, [&](int x, int y) { return shown.contains(x, y); }));
}

// Sorting, deleting and inserting all change which row a position or a number stands for. An edit
// stored after such a change would land in a wrong row, so each case leaves an edit unsaved, moves
// the rows, and then looks for the text in the whole column.
TEST_F(GridEditing, AnOpenEditIsStoredInItsOwnRowBeforeTheRowsMoveAndTheActiveCellFollowsIt) {
  // The edit is opened on data row 3, shown at position 3.
  struct Case {
    const char* name;
    std::function<void()> move;
    Long row_after;  // data row 3 as numbered after the move
  };
  // Sorting changes positions and not data rows, so row 3 keeps its number. Deleting rows 1 and 2
  // makes it 3 - 2 = 1, inserting two rows before row 2 makes it 3 + 2 = 5, and deleting the
  // selected row 1 makes it 2.
  const Case cases[] = {
      {"a click on a header sorts the rows",
       [&] {
         grid->set_AllowColumnSort(true);
         grid->set_ColumnSortOrder(1, -1);
         Click_Header(1);
       },
       3},
      {"the host sorts the rows", [&] { grid->SortColumn(1, -1); }, 3},
      {"rows deleted above it", [&] { grid->DeleteRows(1, 2); }, 1},
      {"rows inserted above it", [&] { grid->InsertRows(2, 2); }, 5},
      {"the selected rows deleted",
       [&] {
         grid->set_SelectRow(1);
         grid->DeleteSelectedRows();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the rows sorted, or more or fewer than ten.
    Fill();
    Click_Cell(2, 3);
    type(*grid->zanCell_Text, "typed");
    c.move();
    EXPECT_FALSE(grid->EditCellActive()) << "the edit ended";
    EXPECT_EQ(Rows_Reading(2, "typed"), (std::vector<Long>{c.row_after}));
    EXPECT_TRUE(grid->RowChanged(c.row_after));
    EXPECT_EQ(grid->ActiveColumn(), 2);
    // ActiveRow is a display position and is mapped back first: after the descending sort data row
    // 3, with 30, shows at position 8, but is still data row 3.
    EXPECT_EQ(grid->Return_Domain_Row(grid->ActiveRow(), 0), c.row_after)
        << "the active cell stays on its row";
    // What a dialog does as it closes stores nothing anywhere else.
    EXPECT_TRUE(grid->EditCellExit());
    EXPECT_EQ(Rows_Reading(2, "typed"), (std::vector<Long>{c.row_after}));
  }
}

// A sort can be given up, so text that will not convert keeps the order, the editor and the active
// cell. A delete goes ahead regardless, and there the text is discarded.
TEST_F(GridEditing, AStoreRefusedBeforeASortKeepsTheEditorAndTheOrder) {
  grid->set_AllowColumnSort(true);
  grid->set_ColumnSortOrder(1, -1);
  Click_Cell(1, 3);
  type(*grid->zanCell_Text, "abc");
  script().expect_msgbox("Type mismatch", platform::vbOK);
  Click_Header(1);
  EXPECT_EQ(grid->Return_Domain_Row(1, 0), 1) << "not sorted";
  EXPECT_TRUE(grid->EditCellActive());
  EXPECT_EQ(grid->EditCellText(), "abc");
  EXPECT_EQ(grid->ActiveRow(), 3);
  // Mended, the text goes into its row and the rows sort: 100 .. 40, then 35, 20, 10.
  grid->set_EditCellText("35");
  Click_Header(1);
  EXPECT_EQ(Shown(grid->CellValue(1, 3)), Shown(Variant(Long{35})));
  EXPECT_EQ(grid->Return_Domain_Row(1, 0), 10);
  EXPECT_EQ(grid->ActiveRow(), 8);
  EXPECT_FALSE(grid->EditCellActive());
  // Deleting rows cannot wait: a text that will not store is dropped, never put elsewhere.
  Click_Cell(1, 8);
  type(*grid->zanCell_Text, "xyz");
  script().expect_msgbox("Type mismatch", platform::vbOK);
  // The 1 names a data row. Were it a position it would mean data row 10, and data row 3 would
  // keep its number instead of becoming row 2.
  grid->DeleteRows(1, 1);
  EXPECT_FALSE(grid->EditCellActive());
  EXPECT_EQ(Shown(grid->CellValue(1, 2)), Shown(Variant(Long{35}))) << "data row 3 moved up one";
  EXPECT_EQ(grid->Return_Domain_Row(grid->ActiveRow(), 0), 2);
}

// The host's handler sorts in the middle of Update, between the store and the end of the call. The
// open editor must move with data row 3 from position 3 to 8; otherwise the next store would go to
// whichever row is now at position 3.
TEST_F(GridEditing, AHostSortingWhileTheStoreRunsLeavesTheEditOnItsRow) {
  auto sorting = grid->CellAfterUpdate.connect([&](Long, Long, bool&) { grid->SortColumn(1, -1); });
  Click_Cell(2, 3);
  type(*grid->zanCell_Text, "typed");
  grid->Update();
  // Disconnected before the second Update, so that one stores without sorting again.
  grid->CellAfterUpdate.disconnect(sorting);
  EXPECT_EQ(Rows_Reading(2, "typed"), (std::vector<Long>{3}));
  EXPECT_EQ(grid->ActiveRow(), 8);
  ASSERT_TRUE(grid->EditCellActive()) << "an update keeps the editor open";
  // Seven rows of 18 lie above position 8, so the editor's top is at 17 + 126 + 1 = 144.
  EXPECT_EQ(grid->zanCell_Text->pixel_rect().top(), 17 + 18 * 7 + 1) << "over its row";
  // The caret still stands behind the text, so this is added to it and the cell ends up as "typed
  // again".
  type(*grid->zanCell_Text, " again");
  grid->Update();
  EXPECT_EQ(Rows_Reading(2, "typed again"), (std::vector<Long>{3}));
}

// Each row of the table sets a mode and an earlier selection, sends one click to SelectRowClick
// and compares the result in order. The grid is not sorted, so positions and data rows have the
// same numbers.
TEST_F(GridEditing, RowClicksSelectByTheSelectionModesTable) {
  struct Case {
    const char* name;
    Long mode;
    std::vector<Long> before;  // selected in this order first
    Long position;
    int button, shift;
    std::vector<Long> after;
    bool sel_change;
  };
  // These are bits and can be combined: Shift and Ctrl together give 3.
  const int kShift = 1, kCtrl = 2;
  // `before` and `after` are in the order of selection, and the first row selected is the anchor
  // of a range. From {3, 7} a Shift-click on 5 gives 3, 4, 5 and drops 7; on 1 it counts upwards
  // and gives 3, 2, 1. With {5, 2} the anchor is 5, although 2 is the smaller number.
  const Case cases[] = {
      {"mode 0 does nothing", 0, {}, 5, 1, 0, {}, false},
      {"mode 1 plain", 1, {3}, 5, 1, 0, {5}, true},
      {"mode 1 Ctrl on another row", 1, {3}, 5, 1, kCtrl, {5}, true},
      {"mode 1 Ctrl on the selected row clears", 1, {3}, 3, 1, kCtrl, {}, true},
      {"mode 1 Ctrl with nothing selected", 1, {}, 3, 1, kCtrl, {3}, true},
      {"mode 1 ignores Shift", 1, {3}, 5, 1, kShift, {5}, true},
      {"mode 2 plain", 2, {3, 7}, 5, 1, 0, {5}, true},
      {"mode 2 Ctrl adds", 2, {3, 7}, 5, 1, kCtrl, {3, 7, 5}, true},
      {"mode 2 Ctrl removes only that row", 2, {3, 7, 5}, 7, 1, kCtrl, {3, 5}, true},
      {"mode 2 Shift ranges down from the anchor", 2, {3, 7}, 5, 1, kShift, {3, 4, 5}, true},
      {"mode 2 Shift ranges up", 2, {3, 7}, 1, 1, kShift, {3, 2, 1}, true},
      {"mode 2 Shift+Ctrl ranges", 2, {3, 7}, 5, 1, kShift | kCtrl, {3, 4, 5}, true},
      {"mode 2 Shift on the anchor", 2, {3, 7}, 3, 1, kShift, {3}, true},
      {"mode 2 Shift with nothing selected", 2, {}, 5, 1, kShift, {}, false},
      {"mode 2 anchor is the earliest", 2, {5, 2}, 8, 1, kShift, {5, 6, 7, 8}, true},
      {"mode 3 plain", 3, {3, 7}, 5, 1, 0, {5}, true},
      {"mode 3 Ctrl acts as a plain click", 3, {3, 7}, 7, 1, kCtrl, {7}, true},
      {"mode 3 Shift ranges", 3, {3, 7}, 5, 1, kShift, {3, 4, 5}, true},
      {"the right button does nothing", 2, {3}, 5, 2, 0, {3}, false},
  };
  for (const Case& c : cases) {
    grid->set_SelectionMode(c.mode);
    for (Long r : c.before) grid->set_SelectRow(r);
    // Checks the starting point, so a fault in setting up the selection is not mistaken for one in
    // the click.
    ASSERT_EQ(Selection(), c.before) << c.name;
    form.events.clear();
    grid->SelectRowClick(static_cast<rt::Integer>(c.button), static_cast<rt::Integer>(c.shift), c.position);
    EXPECT_EQ(Selection(), c.after) << c.name;
    // A change has to raise SelChange exactly once and nothing beside it, however many rows it
    // touched.
    EXPECT_EQ(form.events == std::vector<std::string>{"SelChange"}, c.sel_change) << c.name;
    // The rows set at the start of a case are added to what is selected, so each case must begin
    // with nothing.
    grid->SelectedRowsClear();
  }
}

// SelectedRow gives the row number only when exactly one row is selected; -1 stands for none and
// -2 for several, so callers must check the sign before using it as an index.
TEST_F(GridEditing, SelectedRowAnswersForOneNoneOrSeveralAndTheModeRefusesBadValues) {
  grid->set_SelectionMode(2);
  EXPECT_EQ(grid->SelectedRow(), -1);
  grid->set_SelectRow(4);
  EXPECT_EQ(grid->SelectedRow(), 4);
  grid->set_SelectRow(6);
  EXPECT_EQ(grid->SelectedRow(), -2);
  std::string source;
  try {
    grid->set_SelectionMode(4);
    // Reached only if no error was raised; without it a mode accepted in silence would pass this
    // block.
    ADD_FAILURE() << "mode 4 accepted";
  } catch (const rt::RuntimeError& e) {
    // This is the base for a component's own errors, 0x80040000, plus 1000 (0x3E8). Read as a
    // signed 32-bit number it is the negative value on the next line.
    EXPECT_EQ(e.Number, static_cast<std::int32_t>(0x800403E8u));
    EXPECT_EQ(e.Number, -2147220504);
    source = e.Source;
  }
  EXPECT_EQ(source, grid->Ambient().DisplayName);
  // The refused value must leave the old mode and the selection made under it untouched.
  EXPECT_EQ(grid->SelectionMode(), 2);
  EXPECT_EQ(Selection(), (std::vector<Long>{4, 6}));
  // Deleting the selected rows empties the selection without SelChange.
  form.events.clear();
  grid->DeleteSelectedRows();
  EXPECT_EQ(grid->SelectedRowsCount(), 0);
  EXPECT_EQ(grid->Rows(), 8);
  EXPECT_TRUE(form.events.empty());
}

// Checks partial painting from two sides: the result must equal a full repaint, so nothing was
// left out, and no pixel outside the listed rows may differ, so nothing was drawn needlessly.
TEST_F(GridEditing, ASelectionChangeRepaintsOnlyTheRowsConcerned) {
  grid->set_SelectionMode(2);
  // A cell with a colour of its own lies in a row that gets selected and cleared, so the
  // comparison covers that drawing too.
  grid->set_CellBackColor(2, 4, 0x00FF00);
  grid->set_SelectRow(3);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<Long> rows;  // positions whose pixels may change
  };
  // The cases build on one another, starting from row 3. The click leaves {4}, Ctrl makes it {4,
  // 8}, and Shift ranges from the anchor 4 to 6, which drops 8 and adds 5 and 6; row 4 stays
  // selected and must not be redrawn. Clearing then concerns 4, 5 and 6.
  const Case cases[] = {{"a plain click moves it", [&] { grid->SelectRowClick(1, 0, 4); }, {3, 4}},
                        {"a Ctrl-click adds one", [&] { grid->SelectRowClick(1, 2, 8); }, {8}},
                        {"a Shift-click ranges", [&] { grid->SelectRowClick(1, 1, 6); }, {5, 6, 8}},
                        {"clearing", [&] { grid->SelectedRowsClear(); }, {4, 5, 6}}};
  for (const Case& c : cases) {
    const QImage before = image();
    c.change();
    const QImage after = image();
    // Comes after `after` has been taken, so the partial result is held against a complete drawing
    // of the same state.
    grid->Paint();
    EXPECT_EQ(after, image()) << c.name << ": as a full repaint draws it";
    const auto outside = test::Change_Outside(before, after, [&](int, int y) {
      // Turns a pixel row into a position: y 0 to 16 is the header, 17 to 34 position 1, and y 35
      // gives 18 / 18 + 1 = 2.
      const Long p = y < 17 ? 0 : (y - 17) / 18 + 1;
      return std::find(c.rows.begin(), c.rows.end(), p) != c.rows.end();
    });
    // The message reads through `outside`, which works because it is put together only when the
    // check fails, and then there is a pixel.
    EXPECT_FALSE(outside) << c.name << ": pixel " << outside->x() << "," << outside->y() << " changed";
  }
}

// The tooltip depends on the kind of cell: a colour cell gives the colour's name, a picture column
// the text that belongs to the picture's number, any other cell its own text. Where there is
// nothing to say the result is empty, which also removes the tip of the cell pointed at before.
TEST_F(GridEditing, TooltipsNameColoursTextsAndPictures) {
  // The 0 means no button is held, so this is a hover and not a drag.
  const auto tooltip_over = [&](Long c, Long p) {
    platform::test::mouse(*grid->zanGrid_ToolTip_Label, QEvent::MouseMove, At(c, p), 0);
    return grid->zanGrid_ToolTip_Label->ToolTipText();
  };
  // Off, the tooltip never changes.
  grid->zanGrid_ToolTip_Label->set_ToolTipText("set by the host");
  EXPECT_EQ(tooltip_over(2, 1), "set by the host");
  grid->set_ToolTipEnabled(true);
  grid->set_CellAttribute(1, 2, kColorCellBit);
  // The top bit marks a system colour and the low part is its index, here 5. The 255 below is a
  // plain colour with red in the lowest byte.
  grid->set_CellValue(1, 2, static_cast<Long>(0x80000005u));
  grid->set_CellAttribute(1, 3, kColorCellBit);
  grid->set_CellValue(1, 3, Long{255});
  // The image list stays empty; the tips come from the text array alone.
  auto pictures = std::make_shared<zanImage>();
  grid->set_ColumnDataImages(4, pictures);
  // Bounds 0 to 2, indexed by the cell's value itself: the value 1 finds "one", and 5 lies beyond
  // the upper bound and has to give an empty tip, not an error.
  rt::Array texts({rt::Bounds{0, 2}});
  texts.at({0}) = "zero";
  texts.at({1}) = "one";
  texts.at({2}) = "two";
  grid->set_ColumnDataToolTips(4, Variant(texts));
  grid->set_CellValue(4, 5, Long{1});
  grid->set_CellValue(4, 6, Long{5});
  grid->set_CellValue(4, 7, "not a number");
  struct Case {
    const char* name;
    Long c, p;
    std::string tip;
  };
  // Position 12 is at y 17 + 198 + 9 = 224, still on the overlay but below the tenth row, which
  // ends at y 197.
  const Case cases[] = {{"system colour 5", 1, 2, "White"},
                        {"a colour", 1, 3, "Red"},
                        {"a text cell", 2, 4, "text 4"},
                        {"picture 1", 4, 5, "one"},
                        {"picture 5, beyond the texts", 4, 6, ""},
                        {"a text in a picture column", 4, 7, ""},
                        {"a Null picture cell", 4, 8, ""},
                        {"below the rows", 2, 12, ""}};
  for (const Case& c : cases) EXPECT_EQ(tooltip_over(c.c, c.p), c.tip) << c.name;
}

// The button belongs to a data row, but clicks arrive by position. The attribute is set on data
// row 9, which sorts to position 1, and the event has to report the position: 2,1 and not 2,9.
TEST_F(GridEditing, TheButtonZoneIsTheCellsRightSixteenPixelsAlsoWhenSorted) {
  grid->set_CellValue(1, 9, Long{5});  // data row 9 sorts to the top
  grid->SortColumn(1, 1);
  grid->Paint();
  ASSERT_EQ(grid->Return_Domain_Row(1, 0), 9);
  grid->set_CellAttribute(2, 9, 2);
  // Column 2 ends at x 178, so the button covers x 162 to 177. The cases test its first and last
  // pixel and the one just left of it, 161, which opens the editor instead.
  const int right = 18 + 160;
  struct Case {
    int x;
    bool button;
  };
  for (const Case& c : {Case{right - 16, true}, Case{right - 1, true}, Case{right - 17, false}}) {
    form.events.clear();
    click(*grid->zanGrid_ToolTip_Label, QPoint(c.x, 17 + 9));
    const bool raised = std::find(form.events.begin(), form.events.end(), "CellButtonClick 2,1") != form.events.end();
    EXPECT_EQ(raised, c.button) << "x " << c.x;
    EXPECT_EQ(grid->EditCellActive(), !c.button) << "x " << c.x;
    if (!c.button) {
      // The editor runs from x 100 for 80 - 4 - 17 = 59 pixels, so its last pixel is 158, clear of
      // the button's first at 162.
      EXPECT_EQ(grid->zanCell_Text->pixel_rect(), QRect(18 + 80 + 2, 17 + 1, 80 - 4 - 17, 15))
          << "the editor leaves the button uncovered";
    }
    // Closes the editor, so that the check in the next case sees only what its own click opened.
    grid->EditCellCancel();
  }
  // Position 2 shows data row 1, which has no button.
  form.events.clear();
  click(*grid->zanGrid_ToolTip_Label, QPoint(right - 5, 17 + 18 + 9));
  EXPECT_TRUE(std::find(form.events.begin(), form.events.end(), "CellButtonClick 2,2") == form.events.end());
}

// TabBehavior is a sum of bits, as the cases show: 1 lets Enter move like Tab, 2 moves right, 4
// moves down, 8 skips filled cells on the way right, and 16 appends a row when there is none left
// to go to. So 10 is right with skipping and 20 is down with appending.
TEST_F(GridEditing, TabAndEnterMoveOnAsTabBehaviorSays) {
  struct Case {
    const char* name;
    Long behavior;
    Long from_c, from_p;
    int vk;
    Long to_c, to_p;
    Long rows_after;
    Long empty_c = 0, empty_p = 0;  // the one empty cell, if any
  };
  const Case cases[] = {
      {"2: right", 2, 2, 4, kVkTab, 3, 4, 10},
      {"2: wraps to the next row", 2, 4, 4, kVkTab, 1, 5, 10},
      {"2: the last cell stays", 2, 4, 10, kVkTab, 4, 10, 10},
      {"0: nothing", 0, 2, 4, kVkTab, 2, 4, 10},
      {"4: down", 4, 2, 4, kVkTab, 2, 5, 10},
      {"Enter without 1 does not move", 2, 2, 4, kVkReturn, 2, 4, 10},
      {"1 + 2: Enter moves right", 3, 2, 4, kVkReturn, 3, 4, 10},
      {"4 + 16: appends a row below the last", 20, 2, 10, kVkTab, 2, 11, 11},
      {"2 + 16: appends and goes to column 1", 18, 4, 10, kVkTab, 1, 11, 11},
      {"2 + 8: skips filled cells", 10, 1, 4, kVkTab, 3, 4, 10, 3, 4},
      {"2 + 8: on through later rows", 10, 3, 4, kVkTab, 2, 7, 10, 2, 7},
      {"2 + 8: nothing empty ends on the last cell", 10, 1, 4, kVkTab, 4, 10, 10},
      {"4 + 8: down does not skip", 12, 2, 4, kVkTab, 2, 5, 10},
  };
  for (const Case& c : cases) {
    // Takes off the row an appending case has added.
    grid->set_Rows(10);
    for (Long r = 1; r <= 10; ++r) {
      for (Long col = 1; col <= 4; ++col) grid->set_CellValue(col, r, "filled");
    }
    // All the other cells hold text, so this is the one cell a skipping move can stop at; an empty
    // string counts as empty, not just Null.
    if (c.empty_c) grid->set_CellValue(c.empty_c, c.empty_p, "");
    grid->set_TabBehavior(c.behavior);
    // Setting the column and the row opens the editor without a click, so no mouse events are
    // involved.
    grid->set_ActiveColumn(c.from_c);
    grid->set_ActiveRow(c.from_p);
    ASSERT_TRUE(grid->EditCellActive()) << c.name;
    const std::string text_before = grid->EditCellText();
    form.events.clear();
    key(*grid->zanCell_Text, c.vk);
    EXPECT_EQ(grid->ActiveColumn(), c.to_c) << c.name;
    EXPECT_EQ(grid->ActiveRow(), c.to_p) << c.name;
    EXPECT_EQ(grid->Rows(), c.rows_after) << c.name;
    // With 2 or 4 set the key counts as a move even if there is nowhere to go, so it must not end
    // up in the text. The other cases that stay put are not compared.
    if (c.to_c == c.from_c && c.to_p == c.from_p && (c.behavior & 6) != 0) {
      EXPECT_EQ(grid->EditCellText(), text_before) << c.name << ": the key swallowed";
    }
    // The event names the cell being left, and both appending cases start in row 10, hence the
    // fixed ",10".
    const bool appended = std::find(form.events.begin(), form.events.end(),
                                    "GridRowAppend " + std::to_string(c.from_c) + ",10") != form.events.end();
    EXPECT_EQ(appended, (c.behavior & 16) != 0) << c.name;
    grid->EditCellCancel();
  }
  // A Cancel in GridRowAppend keeps the rows; the cell stays.
  grid->set_TabBehavior(20);
  auto refuse = grid->GridRowAppend.connect([](Long, Long, bool& cancel) { cancel = true; });
  grid->set_ActiveColumn(2);
  grid->set_ActiveRow(10);
  key(*grid->zanCell_Text, kVkTab);
  EXPECT_EQ(grid->Rows(), 10);
  EXPECT_EQ(grid->ActiveRow(), 10);
  grid->GridRowAppend.disconnect(refuse);
}

// A window that sees keys first may answer Enter by sending a Tab, which would carry the focus out
// of the grid. The test wants Enter in the editor to store the text and keep the focus, and the
// same Enter in a text box to move on.
TEST_F(GridEditing, EnterInACellStoresItAndTheGridKeepsTheKeysOfAWindowThatMovesOnWithEnter) {
  // The window turns Enter into Tab, as the dialogs with fields to fill do.
  form.set_KeyPreview(true);
  form.on_key_down = [](int& code) {
    if (code == kVkReturn) platform::SendKeys("{TAB}");
  };
  // The focus checks need a window that is shown and has handled its pending events.
  form.Show();
  platform::test::process_events();
  Click_Cell(2, 4);
  ASSERT_TRUE(grid->EditCellActive());
  type(*grid->zanCell_Text, "x");
  // Read back instead of written out, so the test does not depend on where the "x" went in; the
  // next line makes sure that it changed something.
  const std::string typed = grid->EditCellText();
  ASSERT_NE(typed, "text 4");
  key(*grid->zanCell_Text, kVkReturn);
  EXPECT_EQ(rt::CStr(grid->CellValue(2, 4)), typed);
  EXPECT_TRUE(grid->EditCellActive()) << "the editor stays on the cell";
  EXPECT_EQ(form.ActiveControl(), grid) << "the grid keeps the keys";
  // A further key shows that the grid really still works with the keyboard: the editor moves down
  // one row and loads that cell.
  key(*grid->zanCell_Text, kVkDown);
  EXPECT_EQ(grid->ActiveRow(), 5);
  EXPECT_EQ(grid->EditCellText(), "text 5");
  // Elsewhere Enter still moves on.
  form.Name_Text->SetFocus();
  key(*form.Name_Text, kVkReturn);
  EXPECT_NE(form.ActiveControl(), form.Name_Text.get());
  form.Hide();
}

// The limit of 4 counts characters, and a refused entry beeps once, whether it is one typed letter
// or a long text set by the host.
TEST_F(GridEditing, TheLengthLimitRemovesWhatIsTypedPastItAndBeeps) {
  grid->set_ColumnFieldSize(2, 4);
  grid->set_CellValue(2, 1, "");
  Click_Cell(2, 1);
  // The counter runs on for the whole program, so the test compares differences from this value.
  const int beeps = platform::beep_count();
  type(*grid->zanCell_Text, "abcd");
  EXPECT_EQ(platform::beep_count(), beeps);
  type(*grid->zanCell_Text, "e");
  EXPECT_EQ(grid->EditCellText(), "abcd");
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  EXPECT_EQ(grid->ActiveSelStart(), 4);
  // An accented letter is one character.
  grid->set_EditCellText("");
  // "é" takes two bytes in UTF-8, so the text is five bytes long but four characters, and it must
  // be accepted without a beep.
  type(*grid->zanCell_Text, "abcé");
  EXPECT_EQ(grid->EditCellText(), "abcé");
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  type(*grid->zanCell_Text, "ü");
  EXPECT_EQ(grid->EditCellText(), "abcé");
  // A longer text set by the host, the caret at the start, is cut to the limit.
  grid->set_EditCellSelStart(0);
  grid->set_EditCellText("longer text");
  EXPECT_EQ(grid->EditCellText(), "long");
  // One beep each for "e", "ü" and the long text: the seven characters cut from that one make a
  // single beep.
  EXPECT_EQ(platform::beep_count(), beeps + 3);
}

// Covers three answers to the same keys: a list with one selected row moves the selection, a
// multiple selection stays while the active row moves, and an editable grid takes its editor
// along.
TEST_F(GridEditing, UpAndDownMoveTheSelectionOfAListAndTheEditorOfAnEditableGrid) {
  // A list: nothing editable, one row selected.
  grid->set_AllowUpdate(false);
  grid->set_SelectionMode(1);
  grid->set_ActiveRow(2);
  grid->set_SelectRow(5);
  // The editor box receives the keys even when no editor is open, so the list is driven through it
  // as well.
  key(*grid->zanCell_Text, kVkDown);
  EXPECT_EQ(Selection(), (std::vector<Long>{6}));
  EXPECT_EQ(grid->ActiveRow(), 2) << "the active row stays";
  // From 6 two steps up give 4, one above the row the test began with.
  key(*grid->zanCell_Text, kVkUp);
  key(*grid->zanCell_Text, kVkUp);
  EXPECT_EQ(Selection(), (std::vector<Long>{4}));
  // Two selected rows in mode 2: the active row moves instead.
  grid->set_SelectionMode(2);
  grid->set_SelectRow(4);
  grid->set_SelectRow(7);
  key(*grid->zanCell_Text, kVkDown);
  EXPECT_EQ(grid->ActiveRow(), 3);
  EXPECT_EQ(Selection(), (std::vector<Long>{4, 7}));
  // Editable: the editor moves with the row, at most to the last.
  grid->set_AllowUpdate(true);
  Click_Cell(2, 9);
  // Row 9 goes to 10, and the second key finds no row below and must leave the editor open where
  // it is.
  key(*grid->zanCell_Text, kVkDown);
  key(*grid->zanCell_Text, kVkDown);
  EXPECT_EQ(grid->ActiveRow(), 10);
  EXPECT_TRUE(grid->EditCellActive());
  EXPECT_EQ(grid->EditCellText(), "text 10");
}

// Sends the keys to whatever widget holds the focus instead of straight to the editor box. It
// therefore also fails if a click does not bring the focus into the grid.
TEST_F(GridEditing, AClickGivesTheGridTheKeysAndUpAndDownMoveByTheKindOfGrid) {
  // Keys go where the window system sends them: to the widget holding the focus.
  form.Show();
  platform::test::process_events();
  const auto press = [&](int vk) {
    // Looked up again for each key, because the key before may have moved the focus.
    QWidget* target = form.window_widget()->focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, platform::qt_key_from_vk(vk), Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, platform::qt_key_from_vk(vk), Qt::NoModifier);
    QApplication::sendEvent(target, &up);
  };
  struct Case {
    const char* name;
    bool editable;
    Long mode;
    std::vector<int> keys;
    Long active_row;                // after the keys
    std::vector<Long> selection;    // after the keys
  };
  // Each case clicks position 4 with row 1 active. The list goes 4, 5, 6, 5 and keeps row 1
  // active; the multiple selection keeps 4 while the active row goes from 1 to 3; in the editable
  // grid the click makes row 4 active and two keys lead to 6.
  const Case cases[] = {
      {"a list moves its one selected row", false, 1, {kVkDown, kVkDown, kVkUp}, 1, {5}},
      {"a multiple selection keeps it and moves the active row", false, 2, {kVkDown, kVkDown}, 3, {4}},
      {"an editable grid moves its editor", true, 0, {kVkDown, kVkDown}, 6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the focus away first, so that finding it in the grid afterwards is the work of this
    // click.
    form.Name_Text->SetFocus();
    grid->set_AllowUpdate(c.editable);
    grid->set_SelectionMode(c.mode);
    grid->set_ActiveRow(1);
    Click_Cell(2, 4);
    EXPECT_EQ(form.window_widget()->focusWidget(), grid->zanCell_Text->widget())
        << "the editor box holds the grid's keys";
    for (int vk : c.keys) press(vk);
    EXPECT_EQ(grid->ActiveRow(), c.active_row);
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(grid->EditCellActive(), c.editable);
    if (c.editable) {
      EXPECT_EQ(grid->EditCellText(), "text 6");
    }
    grid->EditCellCancel();
  }
}

// Holding the slider down and setting its value imitates a drag. Without ScrollTrack the view
// waits for the release and moves once; with it the view follows at once.
TEST_F(GridEditing, ScrollBarsMoveTheViewAndADraggedThumbWaitsForTheReleaseWithoutScrollTrack) {
  grid->set_Rows(200);
  ASSERT_TRUE(grid->zanGrid_VScroll->Visible());
  QScrollBar* bar = static_cast<QScrollBar*>(grid->zanGrid_VScroll->widget());
  int scrolls = 0;
  grid->Scroll.connect([&] { ++scrolls; });
  bar->setSliderDown(true);
  bar->setValue(50);
  EXPECT_EQ(grid->GridTopRow(), 1) << "ScrollTrack off: the drag changes nothing";
  bar->setSliderDown(false);
  EXPECT_EQ(grid->GridTopRow(), 50) << "the release moves the view";
  // The drag and its release together count as one scroll.
  EXPECT_EQ(scrolls, 1);
  grid->set_ScrollTrack(true);
  bar->setSliderDown(true);
  bar->setValue(80);
  EXPECT_EQ(grid->GridTopRow(), 80) << "ScrollTrack on: the drag moves it";
  bar->setSliderDown(false);
  // An open editor follows its cell.
  Click_Cell(2, 85 - 80 + 1);
  ASSERT_TRUE(grid->EditCellActive());
  const QRect before = grid->zanCell_Text->pixel_rect();
  grid->zanGrid_VScroll->set_Value(83);
  EXPECT_TRUE(grid->EditCellActive());
  // Going from top row 80 to 83 shifts the cells up by three rows of 18, and the open editor with
  // them, 54 pixels.
  EXPECT_EQ(grid->zanCell_Text->pixel_rect(), before.translated(0, -3 * 18));
  // A long grid's bar is scaled: its Tag maps a value back to a row.
  grid->EditCellCancel();
  // More rows than a 16-bit Integer, the type of a scroll bar's value, can count, so the bar can
  // no longer hold the row number itself.
  grid->set_Rows(70000);
  const float ratio = Tag_Ratio(grid->zanGrid_VScroll->Tag());
  ASSERT_GT(ratio, 0.0f);
  bar->setValue(16384);
  // The row is the value divided by the ratio, rounded to the nearest whole row, with halves going
  // to the even number.
  EXPECT_EQ(grid->GridTopRow(), static_cast<Long>(std::nearbyint(16384 / ratio)));
  // The new layout works the value out again from the row; rounding there must not make the thumb
  // creep.
  EXPECT_EQ(grid->zanGrid_VScroll->Value(), 16384) << "laid out again at the same place";
}

// With copying allowed and updating not, a click still opens the editor, but locked, so that its
// text can be selected and copied.
TEST_F(GridEditing, CtrlCCopiesTheEditorsSelectedText) {
  grid->set_AllowUpdate(false);
  grid->set_AllowCopy(true);
  Click_Cell(2, 3);
  ASSERT_TRUE(grid->EditCellActive());
  EXPECT_TRUE(grid->zanCell_Text->Locked()) << "copy alone: the text cannot be changed";
  // In "text 3" the start 5 counts from 0, so a length of 1 selects just the "3".
  grid->set_EditCellSelStart(5);
  grid->set_EditCellSelLength(1);
  // Emptied first, so text from an earlier copy cannot make the check pass.
  platform::Clipboard::Clear();
  key(*grid->zanCell_Text, 'C', platform::vbCtrlMask);
  EXPECT_EQ(platform::Clipboard::GetText(), "3");
}

// Pins the order for a double click: the second press brings DblClick, CellDblClick and another
// CellClick, but no second MouseDown and no second Click.
TEST_F(GridEditing, PressReleaseAndDoubleClickOnTheCellsRaiseTheirEventsInTwips) {
  grid->set_AllowUpdate(false);
  // With updating and row selection both off, the list holds mouse events alone.
  grid->set_AllowCellRowSelect(false);
  platform::test::double_click(*grid->zanGrid_ToolTip_Label, At(2, 3));
  const std::string down = "MouseDown 1 " + std::to_string(At(2, 3).x() * 15) + "," +
                           std::to_string(At(2, 3).y() * 15);
  EXPECT_EQ(form.events, (std::vector<std::string>{down, "CellClick 2,3", "MouseUp 1", "Click",
                                                   "DblClick", "CellDblClick 2,3", "CellClick 2,3",
                                                   "MouseUp 1"}));
  EXPECT_EQ(grid->ReturnColumnMouseDown(), 2);
  EXPECT_EQ(grid->ReturnRowMouseDown(), 3);
  // Below the last row nothing is hit: no cell events, and the press records none.
  form.events.clear();
  // Five rows end at y 107, and position 9 would be at y 170, so the click falls on the empty area
  // beneath them.
  grid->set_Rows(5);
  click(*grid->zanGrid_ToolTip_Label, At(2, 9));
  EXPECT_EQ(grid->ReturnRowMouseDown(), -1);
  EXPECT_EQ(form.events.size(), 3u) << "MouseDown, MouseUp and Click only";
}

// Columns can be tied to controls outside the grid, which then show the active row's cells: a text
// box through its Text, a label through its Caption. The test follows a change of row, a store and
// the loss of the active row.
TEST_F(GridEditing, ColumnControlsShowTheActiveRowsTexts) {
  grid->set_ColumnControl(2, form.Name_Text.get());
  grid->set_ColumnControl(1, form.Size_Label.get());
  grid->set_ActiveRow(3);
  EXPECT_EQ(form.Name_Text->Text(), "") << "only with AllowColumnControlUpdate";
  grid->set_AllowColumnControlUpdate(true);
  // The row is set again, to another one, because the controls are filled when the active row
  // changes.
  grid->set_ActiveRow(4);
  EXPECT_EQ(form.Name_Text->Text(), "text 4");
  EXPECT_EQ(form.Size_Label->Caption(), "40");
  Click_Cell(2, 4);
  type(*grid->zanCell_Text, "renamed");
  grid->Update();
  EXPECT_EQ(form.Name_Text->Text(), "renamed") << "a store updates its column's control";
  // Row 0 holds no data, so making it active empties both controls.
  grid->set_ActiveRow(0);
  EXPECT_EQ(form.Name_Text->Text(), "");
  EXPECT_EQ(form.Size_Label->Caption(), "");
}

// The search sets the column and then the row as two moves, each with its own three events, so a
// host sees 2,0 on the way from 0,0 to 2,7. With updating off no editor opens, so ActiveCellEdit
// is absent from the list.
TEST_F(GridEditing, TheSearchMovesTheActiveCellWithItsEvents) {
  grid->set_AllowUpdate(false);
  EXPECT_TRUE(grid->zanGrid_Find_Cell("text 7", false, false));
  EXPECT_EQ(grid->ActiveColumn(), 2);
  EXPECT_EQ(grid->ActiveRow(), 7);
  EXPECT_EQ(form.events, (std::vector<std::string>{"RowColChange 2,0", "ActiveCellExit 0,0",
                                                   "ActiveCellEnter 2,0", "RowColChange 2,7",
                                                   "ActiveCellExit 2,0", "ActiveCellEnter 2,7"}));
}

}  // namespace
}  // namespace korvo
