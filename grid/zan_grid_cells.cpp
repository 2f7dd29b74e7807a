// zanGrid: the cell members, the structure operations and the search.
#include "grid/zan_grid.h"

#include "grid/grid_cell_text.h"

namespace korvo {

// Row 0, which CellValue and set_CellValue treat as the header, is not a cell here, so the cell
// properties built on this test leave headers alone.
bool zanGrid::Is_Cell(Long c, Long r) const {
  return storage_.Is_Column(c) && r >= 1 && r <= Rows();
}

// Takes a data row and converts it to a display position, because visibility and painting work on
// positions. Nothing is drawn while auto_paint_ is off or the column is out of view.
void zanGrid::Repaint_Cell_Of(Long c, Long data_row) {
  if (!auto_paint_ || !ColumnVisible(c)) return;
  const Long p = storage_.Display_Position(data_row);
  // Forced: the cell still shows its old contents, which its background must cover.
  if (RowVisible(p)) Paint_Cell(c, p, true);
}

// Shared getter: the member pointer picks which Long of the record is read. Design mode gives -1
// and an address outside the grid gives 0, so neither case touches storage.
rt::Long zanGrid::Cell_Field(Long c, Long r, Long Cell_Record::*field) const {
  if (Designing()) return -1;
  return Is_Cell(c, r) ? storage_.Cell(c, r).*field : 0;
}

// A bad address is ignored silently, unlike in set_CellValue, which raises an error. The store
// comes before the repaint so that the new value is what gets drawn.
void zanGrid::set_Cell_Field(Long c, Long r, Long Cell_Record::*field, Long v) {
  if (Designing() || !Is_Cell(c, r)) return;
  storage_.Cell(c, r).*field = v;
  Repaint_Cell_Of(c, r);
}

rt::Long zanGrid::CellBackColor(Long Grid_Column, Long Grid_Row) const {
  return Cell_Field(Grid_Column, Grid_Row, &Cell_Record::BackColor);
}
void zanGrid::set_CellBackColor(Long Grid_Column, Long Grid_Row, Long v) {
  set_Cell_Field(Grid_Column, Grid_Row, &Cell_Record::BackColor, v);
}
rt::Long zanGrid::CellForeColor(Long Grid_Column, Long Grid_Row) const {
  return Cell_Field(Grid_Column, Grid_Row, &Cell_Record::ForeColor);
}
void zanGrid::set_CellForeColor(Long Grid_Column, Long Grid_Row, Long v) {
  set_Cell_Field(Grid_Column, Grid_Row, &Cell_Record::ForeColor, v);
}

// Does not go through Cell_Field, whose design-mode result of -1 has all bits set and would make
// CellHidden report true.
rt::Long zanGrid::CellAttribute(Long Grid_Column, Long Grid_Row) const {
  if (Designing() || !Is_Cell(Grid_Column, Grid_Row)) return 0;
  return storage_.Cell(Grid_Column, Grid_Row).Attributes;
}

void zanGrid::set_CellAttribute(Long Grid_Column, Long Grid_Row, Long v) {
  set_Cell_Field(Grid_Column, Grid_Row, &Cell_Record::Attributes, v);
}

bool zanGrid::CellHidden(Long Grid_Column, Long Grid_Row) const {
  return (CellAttribute(Grid_Column, Grid_Row) & kHiddenBit) != 0;
}

// Changes just kHiddenBit and keeps the other attribute bits of the cell.
void zanGrid::set_CellHidden(Long Grid_Column, Long Grid_Row, bool v) {
  if (Designing() || !Is_Cell(Grid_Column, Grid_Row)) return;
  Long& bits = storage_.Cell(Grid_Column, Grid_Row).Attributes;
  bits = v ? (bits | kHiddenBit) : (bits & ~kHiddenBit);
}

void zanGrid::CellForceVisible(Long Grid_Column, Long Grid_Row) {
  Ensure_Cell_Visible(Grid_Column, Grid_Row);
}

rt::Variant zanGrid::GridData() const { return Designing() ? Variant() : grid_data_; }

void zanGrid::set_GridData(const Variant& New_Grid_Data) {
  if (!Designing()) grid_data_ = New_Grid_Data;
}

std::string zanGrid::CellText(Long Grid_Column, Long Grid_Row) const {
  if (Designing()) return {};
  return Cell_Text(storage_, Grid_Column, Grid_Row);
}

// Row 0 reads the column's header text, and rows from 1 read cell values. Any other address gives
// an empty Variant instead of an error.
rt::Variant zanGrid::CellValue(Long Grid_Column, Long Grid_Row) const {
  if (Designing() || !storage_.Is_Column(Grid_Column) || Grid_Row < 0 || Grid_Row > Rows()) {
    return Variant();
  }
  if (Grid_Row == 0) return storage_.Column(Grid_Column).HeaderText;
  return storage_.Cell(Grid_Column, Grid_Row).Value;
}

void zanGrid::set_CellValue(Long Grid_Column, Long Grid_Row, const Variant& New_CellValue) {
  if (Designing()) return;
  if (!storage_.Is_Column(Grid_Column) || Grid_Row < 0 || Grid_Row > Rows()) {
    // The code below indexes storage without another check, so it relies on this call not
    // returning.
    Raise_Grid_Error(kGridCellAddressError);
  }
  if (Grid_Row == 0) {
    storage_.Column(Grid_Column).HeaderText = New_CellValue;
    if (auto_paint_ && ColumnVisible(Grid_Column)) Paint_Header_Cell(Grid_Column, 0, 1, true);
    return;
  }
  storage_.Cell(Grid_Column, Grid_Row).Value = New_CellValue;
  Repaint_Cell_Of(Grid_Column, Grid_Row);
}

rt::Variant zanGrid::CellVisible(Long Grid_Column, Long Grid_Row) const {
  return Variant(ColumnVisible(Grid_Column) && RowVisible(Grid_Row));
}

// ---------------------------------------------------------------------------------------
// Structure

void zanGrid::Clear() {
  // Starting at row 1 with a count of Rows() makes DeleteRows take its branch that empties the
  // storage and the selection at once.
  if (Rows() > 0) DeleteRows(1, Rows());
  set_ColumnHeadings(false);
}

// Each structure change first ends an open edit into its own cell; the active cell then stays
// on its data row where that row survives.

void zanGrid::DeleteColumns(Long Delete_From_Column, Long Delete_Column_Count) {
  if (Designing()) return;
  End_Edit_Before_Move(false);
  const Long deleted = storage_.Delete_Column_Range(Delete_From_Column, Delete_Column_Count);
  // The test uses the count that storage reports as deleted, not the one requested. With 3 columns
  // deleted from column 2, an active column of 2, 3 or 4 is lost.
  Drop_Lost_Active_Cell(false, deleted > 0 && active_column_ >= Delete_From_Column &&
                                   active_column_ < Delete_From_Column + deleted);
  Layout_And_Paint();
}

void zanGrid::DeleteRows(Long Delete_From_Row, Long Delete_Row_Count) {
  if (Designing()) return;
  End_Edit_Before_Move(false);
  // Read before storage changes, since the active row is held as a display position and could no
  // longer be traced to its old data row afterwards.
  const Long active_data_row = Active_Data_Row();
  bool row_lost = false;
  if (Delete_From_Row == 1 && Delete_Row_Count >= Rows()) {
    storage_.Delete_All_Rows();
    selection_.Clear();
    // An active_row_ of 0 means there was no active row to lose.
    row_lost = active_row_ != 0;
  } else {
    const Long deleted = storage_.Delete_Row_Range(Delete_From_Row, Delete_Row_Count);
    selection_.Rows_Deleted(Delete_From_Row, deleted);
    row_lost = deleted > 0 && active_data_row >= Delete_From_Row &&
               active_data_row < Delete_From_Row + deleted;
    if (!row_lost) {
      // Rows below the deleted block move up by its size. Deleting 2 rows from row 3 turns active
      // data row 7 into 5, while row 2 keeps its number.
      Follow_Active_Row(active_data_row >= Delete_From_Row + deleted ? active_data_row - deleted
                                                                     : active_data_row);
    }
  }
  Drop_Lost_Active_Cell(row_lost, false);
  Layout_And_Paint();
}

void zanGrid::DeleteSelectedRows() {
  if (Designing()) return;
  End_Edit_Before_Move(false);
  const Long active_data_row = Active_Data_Row();
  const bool row_lost = selection_.Contains(active_data_row) && active_row_ != 0;
  // Counts the selected rows above the active one, which is how far it moves up. With rows 2, 5
  // and 9 selected and data row 7 active, the count is 2 and the row becomes 5.
  Long deleted_above = 0;
  for (Long d : selection_.Rows()) deleted_above += d < active_data_row ? 1 : 0;
  if (selection_.Count() >= Rows()) {
    storage_.Delete_All_Rows();
  } else {
    // The end state of deleting the selected rows one by one, highest first, in one pass.
    storage_.Delete_Rows(selection_.Membership());
    if (!row_lost) Follow_Active_Row(active_data_row - deleted_above);
  }
  // Cleared only now, because the steps above still read the selection to test the active row,
  // count the rows and delete them.
  selection_.Clear();
  Drop_Lost_Active_Cell(row_lost, false);
  Layout_And_Paint();
}

void zanGrid::InsertColumns(Long Insert_As_Column, Long Insert_Column_Count) {
  if (Designing()) return;
  End_Edit_Before_Move(false);
  storage_.Insert_Column_Range(Insert_As_Column, Insert_Column_Count, Column_Defaults());
  Layout_And_Paint();
}

void zanGrid::InsertRows(Long Insert_As_Row, Long Insert_Row_Count) {
  if (Designing()) return;
  End_Edit_Before_Move(false);
  // An empty grid has no data row to follow, and 0 lies below any valid insert position, so it is
  // never shifted.
  const Long active_data_row = storage_.Empty_Rows() ? 0 : Active_Data_Row();
  storage_.Insert_Row_Range(Insert_As_Row, Insert_Row_Count, row_initial_height_);
  const bool inserted = Insert_As_Row >= 1 && Insert_Row_Count >= 1;
  // A row at or below the insert position moves down. Inserting 3 rows as row 4 turns active data
  // row 4 into 7 and leaves row 3 alone. A position or count below 1 shifts nothing.
  Follow_Active_Row(inserted && active_data_row >= Insert_As_Row ? active_data_row + Insert_Row_Count
                                                                 : active_data_row);
  Layout_And_Paint();
}

// ---------------------------------------------------------------------------------------
// Search

rt::Long zanGrid::zanGrid_Field_Column(const std::string& Field_Name) const {
  return Field_Column(storage_, Field_Name);
}

bool zanGrid::zanGrid_Find_Cell(const std::string& Find_Cell_Like, bool Find_Invisible_Cell,
                                bool Case_Sensitive) {
  const auto found =
      Find_Cell(storage_, Find_Cell_Like, Find_Invisible_Cell, Case_Sensitive, active_row_);
  // Without a match the active cell stays where it was.
  if (!found) return false;
  set_ActiveColumn(found->Column);
  // The match carries a display position, not a data row, which is what the active row is kept in.
  set_ActiveRow(found->Position);
  return true;
}

}  // namespace korvo
