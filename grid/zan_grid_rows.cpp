// zanGrid: the row members, the row selection, hit tests, the active cell and the editor box.
#include "grid/zan_grid.h"

#include "grid/grid_colors.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

// A row of -1 means every row from 1 to Rows(). Any other number outside that range reaches no row
// and raises nothing, so the colour setters built on this ignore a bad row silently. Row 0 is not
// reachable through it.
template <class F>
void zanGrid::For_Rows(Long r, F&& f) {
  if (r == -1) {
    for (Long k = 1; k <= Rows(); ++k) f(storage_.Row(k));
  } else if (r >= 1 && r <= Rows()) {
    f(storage_.Row(r));
  }
}

// Row 0 is valid here, unlike in the colour accessors. A row outside 0 to Rows() reads as height 0
// instead of raising an error.
rt::Long zanGrid::RowHeight(Long Grid_Row) const {
  return Grid_Row >= 0 && Grid_Row <= Rows() ? storage_.Row(Grid_Row).Height : 0;
}

void zanGrid::set_RowHeight(Long Grid_Row, Long New_RowHeight) {
  // The height is tested before the row, so a negative height throws even when the row does not
  // exist, while a bad row with a good height is ignored.
  if (New_RowHeight < 0) throw rt::RuntimeError(kInvalidPropertyValue);
  if (Grid_Row >= 0 && Grid_Row <= Rows()) storage_.Row(Grid_Row).Height = New_RowHeight;
}

// ---------------------------------------------------------------------------------------
// Selection

void zanGrid::Clear_Selection() {
  // A copy is needed because Clear empties the list, and the rows that were in it are still to be
  // repainted as unselected.
  const std::vector<Long> former = selection_.Rows();
  selection_.Clear();
  if (!auto_paint_) return;
  for (Long d : former) {
    // The selection holds data rows but painting works on display positions, which differ once the
    // grid is sorted.
    const Long p = storage_.Display_Position(d);
    if (RowVisible(p)) Paint_Row(p);
  }
}

void zanGrid::Set_Row_Selected(Long data_row, bool selected) {
  // A row already in the wanted state ends here, which keeps duplicates out of the selection and
  // avoids a needless repaint.
  if (!storage_.Is_Data_Row(data_row) || selection_.Contains(data_row) == selected) return;
  if (selected) {
    selection_.Add(data_row);
  } else {
    selection_.Remove(data_row);
  }
  const Long p = storage_.Display_Position(data_row);
  if (auto_paint_ && RowVisible(p)) Paint_Row(p);
}

// In mode 0 the call does nothing. Otherwise -1 selects all rows, 0 clears, and a positive row is
// added. With row 3 selected and 5 given, mode 1 clears first and leaves just 5, while another
// mode leaves 3 and 5.
void zanGrid::set_SelectRow(Long New_Select_Row) {
  if (selection_mode_ == 0) return;
  if (New_Select_Row == -1) {
    for (Long d = 1; d <= Rows(); ++d) Set_Row_Selected(d, true);
  } else if (New_Select_Row == 0) {
    Clear_Selection();
  } else if (New_Select_Row > 0) {
    if (selection_mode_ == 1) Clear_Selection();
    Set_Row_Selected(New_Select_Row, true);
  }
  focus_rect_moved();
}

void zanGrid::SelectRowClick(Integer Button, Integer Shift, Long New_Click_Row) {
  if (selection_mode_ != 0) Row_Select_Click(Button, Shift, New_Click_Row);
}

void zanGrid::set_SelectRowClear(Long v) {
  if (v < 1 || v > Rows()) return;
  Set_Row_Selected(v, false);
  focus_rect_moved();
}

void zanGrid::SelectedRowsClear() {
  Clear_Selection();
  focus_rect_moved();
}

rt::Long zanGrid::SelectedRowsReturn(std::vector<Long>& Selected_Row_Index) const {
  // Element 0 is a filler so that the selected rows start at index 1. Rows 4 and 9 give {0, 4, 9}
  // and a return value of 2, which does not count the filler.
  Selected_Row_Index.assign(1, 0);
  Selected_Row_Index.insert(Selected_Row_Index.end(), selection_.Rows().begin(),
                            selection_.Rows().end());
  return selection_.Count();
}

rt::Long zanGrid::SelectedRow() const {
  // -1 stands for no selection and -2 for more than one row, so a caller must test for a negative
  // result before using it as a row.
  if (selection_.Count() == 0) return -1;
  return selection_.Count() == 1 ? selection_.Entry(1) : -2;
}

// ---------------------------------------------------------------------------------------
// Rows

bool zanGrid::RowCopy(Long Original_Grid_Row, Long Copy_Grid_Row) {
  if (Original_Grid_Row < 1 || Original_Grid_Row > Rows() || Copy_Grid_Row < 1 ||
      Copy_Grid_Row > Rows()) {
    return false;
  }
  // Whole cell records are copied, including their attribute bits and so the changed mark. The
  // row's own height and colours stay as they were.
  for (Long c = 1; c <= Columns(); ++c) {
    storage_.Cell(c, Copy_Grid_Row) = storage_.Cell(c, Original_Grid_Row);
  }
  return true;
}

// At 15 twips per pixel, 150 twips become 10 pixels. The hit tests take twips and the layout works
// in pixels, so they convert through here first.
rt::Long zanGrid::Pixels_X(float twips) const {
  return Grid_Long(static_cast<double>(twips) / platform::Screen::TwipsPerPixelX());
}

rt::Long zanGrid::Pixels_Y(float twips) const {
  return Grid_Long(static_cast<double>(twips) / platform::Screen::TwipsPerPixelY());
}

rt::Long zanGrid::ReturnColumnHit(float X) const {
  if (storage_.Empty_Rows() || Columns() < 1) return 0;
  const Long c = layout_.Column_Hit(storage_.Column_Records(), Pixels_X(X));
  // A miss is folded into 0, which is also the number of the heading column, so a caller cannot
  // tell the two apart.
  return c >= 0 && c <= Columns() ? c : 0;
}

rt::Long zanGrid::ReturnRowHit(float Y) const {
  if (storage_.Empty_Rows()) return 0;
  const Long r = layout_.Row_Hit(storage_, Pixels_Y(Y));
  return r >= 0 && r <= Rows() ? r : 0;
}

void zanGrid::CellHit(float X, float Y, Long& Grid_Column, Long& Grid_Row) const {
  Grid_Column = ReturnColumnHit(X);
  Grid_Row = ReturnRowHit(Y);
}

// Reports the remembered mouse-down cell without a new hit test, so it needs no coordinates.
void zanGrid::CellMouseDown(Long& Grid_Column, Long& Grid_Row) const {
  Grid_Column = down_column_;
  Grid_Row = down_row_;
}

rt::Long zanGrid::RowBackColor(Long Grid_Row) const {
  if (Grid_Row < 1 || Grid_Row > Rows()) return -1;
  const Long color = Resolve_Row_BackColor(Grid_Row);
  // A resolved colour of -1 means the row has none, and the grid's back colour stands in. The -1
  // returned above marks a row that does not exist.
  return color == -1 ? back_color_ : color;
}

void zanGrid::set_RowBackColor(Long Grid_Row, Long v) {
  For_Rows(Grid_Row, [&](Row_Record& row) { row.BackColor = v; });
}

// There is no fallback here as there is for the back colour: the stored value is returned as it
// is, and a bad row reads as 0.
rt::Long zanGrid::RowForeColor(Long Grid_Row) const {
  return Grid_Row >= 1 && Grid_Row <= Rows() ? storage_.Row(Grid_Row).ForeColor : 0;
}

void zanGrid::set_RowForeColor(Long Grid_Row, Long v) {
  For_Rows(Grid_Row, [&](Row_Record& row) { row.ForeColor = v; });
}

bool zanGrid::RowChanged(Long Grid_Row) const {
  if (Grid_Row < 1 || Grid_Row > Rows()) return false;
  for (Long c = 1; c <= Columns(); ++c) {
    // One changed cell is enough to make the row changed, so the scan stops at the first.
    if (storage_.Cell(c, Grid_Row).Attributes & kChangedBit) return true;
  }
  return false;
}

void zanGrid::set_RowChanged(Long Grid_Row, bool v) {
  if (Grid_Row < 1 || Grid_Row > Rows()) return;
  for (Long c = 1; c <= Columns(); ++c) {
    Long& bits = storage_.Cell(c, Grid_Row).Attributes;
    // Just the changed bit is set or cleared; the cell's other attribute bits must survive.
    bits = v ? (bits | kChangedBit) : (bits & ~kChangedBit);
  }
}

rt::Long zanGrid::Return_Domain_Row(Long Initial_Domain_Row, Long Return_Domain) const {
  if (Initial_Domain_Row < 1 || Initial_Domain_Row > Rows()) return -1;
  Long mapped = 0;
  if (Return_Domain == 0) mapped = storage_.Row(Initial_Domain_Row).Shown_Row;
  if (Return_Domain == 1) mapped = storage_.Row(Initial_Domain_Row).Row_Position;
  // A mapping below 1 means none is recorded, and the row then maps to itself. In domain 0, row 7
  // with Shown_Row 3 gives 3, and with Shown_Row 0 gives 7. A domain other than 0 or 1 also
  // returns the row unchanged.
  return mapped < 1 ? Initial_Domain_Row : mapped;
}

// ---------------------------------------------------------------------------------------
// Visible range

bool zanGrid::ColumnVisible(Long Test_Column) const {
  return Test_Column >= layout_.GridLeftColumn && Test_Column <= layout_.GridRightColumn;
}

bool zanGrid::RowVisible(Long Test_Row) const {
  return Test_Row >= layout_.GridTopRow && Test_Row <= layout_.GridBottomRow;
}

// Selectors 1 to 4 ask for top, bottom, left and right. A row can pass RowVisible and still lie
// beyond Last_Visible_Row; its top is then reported but its bottom is -1. Columns behave the same
// way with left and right.
rt::Long zanGrid::CellGeometry(Long Grid_Column, Long Grid_Row, Long Geometry_Selector) const {
  if (!ColumnVisible(Grid_Column) || !RowVisible(Grid_Row) || Grid_Column < 1 ||
      Grid_Column > Columns() || Grid_Row < 1 || Grid_Row > Rows()) {
    return -1;
  }
  const Row_Record& row = storage_.Row(Grid_Row);
  const Column_Record& column = storage_.Column(Grid_Column);
  switch (Geometry_Selector) {
    case 1: return row.Top;
    case 2: return Grid_Row <= layout_.Last_Visible_Row(View(), storage_) ? row.Top + row.Height : -1;
    case 3: return column.Left;
    case 4:
      return Grid_Column <= layout_.Last_Visible_Column(View(), storage_.Column_Records())
                 ? column.Left + column.Width
                 : -1;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------------------
// The active cell

void zanGrid::Set_Active_Cell(Long column, Long row) {
  if (column < -1 || column > Columns() || row < -1 || row > Rows()) {
    throw rt::RuntimeError(kInvalidPropertyValue);
  }
  bool cancel = false;
  // Raised before any state changes, so a cancelled move leaves the active cell, the painting and
  // the other events untouched.
  RowColChange.raise(column, row, cancel);
  if (cancel) return;
  // The exit event and the repaint of the old heading must come before the assignments below,
  // while the members still name the cell being left.
  ActiveCellExit.raise(active_column_, active_row_);
  if (auto_paint_ && row_headings_ && RowVisible(active_row_)) {
    Paint_Header_Cell(0, active_row_, 1, true);
  }
  active_column_ = column;
  active_row_ = row;
  // Scrolling comes before the heading is painted, because RowVisible answers from the range now
  // on screen. The pair -1, -1 names no cell to scroll to.
  if (!(column == -1 && row == -1)) Ensure_Cell_Visible(column, row);
  if (auto_paint_ && row_headings_ && RowVisible(row)) {
    Paint_Header_Cell(0, row, active_row_indicator_ == 0 ? 2 : active_row_indicator_, true);
  }
  focus_rect_moved();
  ActiveCellEnter.raise(column, row);
  Update_Column_Controls(0);
}

void zanGrid::Move_Active_Cell_Edit(Long column, Long row) {
  // The text is committed while the old cell is still active, so it goes to the right place. If
  // the commit is refused, the editor stays open and nothing moves.
  if (!Commit_Edit()) return;
  Hide_Editor();
  Set_Active_Cell(column, row);
  // This runs even when a RowColChange handler cancelled the move; the active cell is then still
  // the old one.
  Begin_Edit();
}

void zanGrid::Drop_Lost_Active_Cell(bool row_lost, bool column_lost) {
  // Catches an active cell beyond the remaining rows or columns even if the caller reports no
  // loss. With no rows left, any active row other than 0 counts as outside.
  const bool outside = active_row_ > Rows() || (Rows() == 0 && active_row_ != 0) ||
                       active_column_ > Columns();
  if (!row_lost && !column_lost && !outside) return;
  // The cell the editor was on is gone: its text is dropped, never stored elsewhere.
  edit_cell_changed_ = false;
  edit_cell_active_ = false;
  // Moving the box to the far corner of the client area puts it out of sight.
  if (zanCell_Text.loaded()) zanCell_Text->Move(ScaleWidth(), ScaleHeight());
  // Assigned directly rather than through Set_Active_Cell, so no change, exit or enter event is
  // raised for a cell that no longer exists.
  active_column_ = active_row_ = 0;
}

void zanGrid::set_ActiveColumn(Long New_Active_Column) {
  if (New_Active_Column < -1 || New_Active_Column > Columns()) {
    throw rt::RuntimeError(kInvalidPropertyValue);
  }
  const bool editable = Column_Editable(New_Active_Column);
  if (editable) Commit_Edit();
  // The editor opens just on a real column and a row from 1 to Rows(). With allow_copy_ it also
  // opens on a column that cannot be edited. Other targets, such as heading column 0, get a plain
  // move.
  if ((editable || allow_copy_) && storage_.Is_Column(New_Active_Column) && active_row_ >= 1 &&
      active_row_ <= Rows()) {
    Move_Active_Cell_Edit(New_Active_Column, active_row_);
  } else if (!(New_Active_Column == -1 && (active_row_ < 0 || active_row_ > Rows()))) {
    Set_Active_Cell(New_Active_Column, active_row_);
  }
}

void zanGrid::set_ActiveRow(Long New_Active_Row) {
  if (New_Active_Row < -1 || New_Active_Row > Rows()) {
    throw rt::RuntimeError(kInvalidPropertyValue);
  }
  // The row changes but the column does not, so the current column decides whether the editor
  // follows.
  const bool editable = Column_Editable(active_column_);
  if (editable) Commit_Edit();
  if ((editable || allow_copy_) && New_Active_Row >= 1 && New_Active_Row <= Rows() &&
      storage_.Is_Column(active_column_)) {
    Move_Active_Cell_Edit(active_column_, New_Active_Row);
  } else if (!(New_Active_Row == -1 && (active_column_ < 0 || active_column_ > Columns()))) {
    Set_Active_Cell(active_column_, New_Active_Row);
  }
}

void zanGrid::set_ActiveRowIndicator(Long v) {
  if (!row_headings_) return;
  active_row_indicator_ = v;
  if (auto_paint_ && RowVisible(active_row_)) {
    // An indicator of 0 is stored as 0 but drawn as 2, the same substitution Set_Active_Cell
    // makes.
    Paint_Header_Cell(0, active_row_, v == 0 ? 2 : v, true);
  }
}

rt::Long zanGrid::ActiveSelLength() const { return zanCell_Text->SelLength(); }
void zanGrid::set_ActiveSelLength(Long v) { zanCell_Text->set_SelLength(v); }
rt::Long zanGrid::ActiveSelStart() const { return zanCell_Text->SelStart(); }
void zanGrid::set_ActiveSelStart(Long v) { zanCell_Text->set_SelStart(v); }
std::string zanGrid::ActiveSelText() const { return zanCell_Text->SelText(); }
void zanGrid::set_ActiveSelText(const std::string& v) { zanCell_Text->set_SelText(v); }

std::string zanGrid::ActiveText() const {
  // active_row_ is a display position, so it is mapped to its data row before the cell is read.
  return CellText(active_column_, storage_.Data_Row(active_row_));
}

rt::Variant zanGrid::ActiveValue() const {
  return CellValue(active_column_, storage_.Data_Row(active_row_));
}

void zanGrid::set_ActiveValue(const Variant& v) {
  set_CellValue(active_column_, storage_.Data_Row(active_row_), v);
}

// ---------------------------------------------------------------------------------------
// The editor box

void zanGrid::EditCellCancel() {
  if (Designing() || edit_exit_busy_ || !edit_cell_active_) return;
  // The editor is hidden without a call to Commit_Edit, which is the difference from EditCellExit.
  // The active cell then goes to column 0 of the same row.
  Hide_Editor();
  Set_Active_Cell(0, active_row_);
}

bool zanGrid::EditCellExit() {
  if (Designing() || edit_exit_busy_) return false;
  // Committing and moving the active cell raise events whose handlers may call back into here; the
  // flag makes such a nested call return false.
  edit_exit_busy_ = true;
  struct Busy_Guard {
    bool& busy;
    // The destructor resets the flag on each return path and also when an exception leaves the
    // function.
    ~Busy_Guard() { busy = false; }
  } guard{edit_exit_busy_};
  // Unchanged text skips the commit. A refused commit leaves the editor open on its cell.
  if (edit_cell_changed_ && !Commit_Edit()) return false;
  Hide_Editor();
  Set_Active_Cell(0, active_row_);
  return true;
}

std::string zanGrid::EditCellText() const { return zanCell_Text->Text(); }
void zanGrid::set_EditCellText(const std::string& v) { zanCell_Text->set_Text(v); }
void zanGrid::set_EditCellSelLength(Long v) { zanCell_Text->set_SelLength(v); }
void zanGrid::set_EditCellSelStart(Long v) { zanCell_Text->set_SelStart(v); }
void zanGrid::set_EditCellSelText(const std::string& v) { zanCell_Text->set_SelText(v); }
// Commits the text but neither hides the editor nor moves the active cell.
void zanGrid::EditCellUpdate() { Commit_Edit(); }
void zanGrid::Update() { Commit_Edit(); }

}  // namespace korvo
