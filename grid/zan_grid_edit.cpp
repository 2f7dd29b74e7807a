// zanGrid: the cell editor's engine (opening, placing, committing and closing the editor box,
// converting typed text back to the cell's type), the host controls that mirror the active
// row, and the selection rule of a click on a row.
#include <string>

#include "grid/zan_grid.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/forms/application.h"
#include "platform/forms/beep.h"
#include "platform/gdi/gdi_types.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

// Column 0 passes the range test too. The range is checked before the record is read, so an index
// of -1 gives false without touching the storage.
bool zanGrid::Column_Editable(Long c) const {
  return allow_update_ && c >= 0 && c <= Columns() && storage_.Column(c).AllowUpdate;
}

// ---------------------------------------------------------------------------------------
// The editor box

void zanGrid::Begin_Edit() {
  // Column 0 counts as no active cell. Escape leaves the grid in that state, and no edit starts
  // from it.
  if (active_column_ < 1 || active_row_ < 1 || active_column_ > Columns() || active_row_ > Rows()) {
    return;
  }
  bool cancel = false;
  // The host is asked before the box is touched, so a cancelled edit leaves its text, place and
  // flags as they were.
  ActiveCellEdit.raise(active_column_, active_row_, cancel);
  if (cancel) return;
  const Long d = storage_.Data_Row(active_row_);
  // Editor_Change ignores changes made under this flag. Without it, loading a new cell while the
  // editor is open would count as typing and set edit_cell_changed_.
  text_set_busy_ = true;
  zanCell_Text->set_Text(CellText(active_column_, d));
  text_set_busy_ = false;
  zanCell_Text->set_BackColor(
      static_cast<platform::OLE_COLOR>(Resolve_Cell_BackColor(active_column_, active_row_)));
  Position_Editor();
  zanCell_Text->set_SelStart(0);
  // The length is counted on the converted text, because the size of a std::string counts bytes
  // and would be too long for text with multi-byte characters.
  zanCell_Text->set_SelLength(
      static_cast<int>(platform::text::to_u32(zanCell_Text->Text()).size()));
  // With AllowCopy alone the text can be selected and copied but not changed.
  zanCell_Text->set_Locked(!Column_Editable(active_column_));
  edit_cell_active_ = true;
}

// Fits the box inside the active cell, clear of the grid lines. A column at Left 100 with Width 80
// gives a box from 102 to 178; a row at Top 20 with Height 18 gives 21 to 36.
void zanGrid::Position_Editor() {
  if (active_column_ < 1 || active_row_ < 1 || active_column_ > Columns() ||
      active_row_ > storage_.Row_Count()) {
    return;
  }
  const Column_Record& column = storage_.Column(active_column_);
  const Row_Record& row = storage_.Row(active_row_);
  Long right = column.Left + column.Width;
  if (layout_.VScroll_Shown) {
    right = std::min<Long>(right, client_width() - zanGrid_VScroll->pixel_rect().width());
  }
  const Long left = column.Left + 2;
  Long editor_right = right - 2;
  const Long d = storage_.Data_Row(active_row_);
  // A cell with an indicator keeps its button strip uncovered, the same strip that Overlay_MouseUp
  // tests for a button click.
  if (storage_.Cell(active_column_, d).Attributes & kIndicatorBits) editor_right -= kCellButtonWidth;
  const Long top = row.Top + 1, bottom = row.Top + row.Height - 2;
  // A column or row too small for the margins would give a negative size, so both are held at
  // zero.
  zanCell_Text->set_pixel_rect(
      QRect(left, top, std::max<Long>(editor_right - left, 0), std::max<Long>(bottom - top, 0)));
}

// Closes the editor without storing. Clearing the changed flag drops typed text, so a caller that
// wants to keep it must run Commit_Edit first.
void zanGrid::Hide_Editor() {
  edit_cell_changed_ = false;
  // Paints already asked for happen first, so the window is valid once the editor is gone.
  platform::UpdateWindow(hWnd());
  if (zanCell_Text.loaded()) zanCell_Text->Move(ScaleWidth(), ScaleHeight());
  // Moving the box away invalidates the area it covered. Marking the whole window valid avoids
  // that repaint, which is why the uncovered cell is then painted directly.
  platform::ValidateRect(hWnd(), nullptr);
  if (ColumnVisible(active_column_) && RowVisible(active_row_) &&
      storage_.Is_Column(active_column_) && active_row_ >= 1 && active_row_ <= Rows()) {
    Paint_Cell(active_column_, active_row_, true);
  }
  edit_cell_active_ = false;
}

// Returns true when there is nothing to store. After a refusal the changed flag stays set, so the
// text is still pending and a later call tries again.
bool zanGrid::Commit_Edit() {
  if (!edit_cell_changed_) return true;
  const bool stored = Store_Edited_Text(zanCell_Text->Text());
  if (stored) edit_cell_changed_ = false;
  return stored;
}

// Settles an open edit before the rows are reordered. A false result means the text was refused:
// with refusable set the editor stays open on it, otherwise the editor closes and the text is
// lost.
bool zanGrid::End_Edit_Before_Move(bool refusable) {
  // A host handler running inside Store_Edited_Text may ask for a move; storing_edit_ keeps that
  // from starting a second store of the same text.
  if (storing_edit_ || (!edit_cell_active_ && !edit_cell_changed_)) return true;
  // The order has not changed yet: the active cell still shows the row the edit belongs to.
  if (Commit_Edit()) {
    Hide_Editor();
    return true;
  }
  if (!refusable) Hide_Editor();
  return false;
}

rt::Long zanGrid::Active_Data_Row() const {
  return active_row_ >= 1 && active_row_ <= Rows() ? storage_.Data_Row(active_row_) : 0;
}

// Keeps the same data row active after a reorder. If data row 7 was active at position 2 and now
// stands at position 5, active_row_ becomes 5 and an open editor moves with it.
void zanGrid::Follow_Active_Row(Long data_row) {
  if (active_row_ < 1 || !storage_.Is_Data_Row(data_row)) return;
  active_row_ = storage_.Display_Position(data_row);
  if (edit_cell_active_) Position_Editor();
}

// Stores the text in three steps: the host may refuse beforehand, the text is converted to the
// type the cell holds now, and the host may still refuse once the new value is in place.
bool zanGrid::Store_Edited_Text(const std::string& text) {
  storing_edit_ = true;
  // The destructor clears the flag on each way out, including an exception that is not caught
  // below.
  struct Storing_Guard {
    bool& storing;
    ~Storing_Guard() { storing = false; }
  } guard{storing_edit_};
  bool cancel = false;
  CellBeforeUpdate.raise(active_column_, active_row_, cancel);
  if (cancel) return false;
  const Long d = storage_.Data_Row(active_row_);
  try {
    // The old value serves twice: its type selects the conversion, and it is written back if the
    // update is refused.
    cell_previous_value_ = CellValue(active_column_, d);
    Variant value;
    const bool converted = Convert_Text(text, rt::VarType(cell_previous_value_), value);
    if (converted) {
      set_CellValue(active_column_, d, value);
      // The handler runs with the new value already in the cell, so it can read it there before
      // deciding to cancel.
      CellAfterUpdate.raise(active_column_, active_row_, cancel);
    }
    if (!converted || cancel) {
      set_CellValue(active_column_, d, cell_previous_value_);
      cell_previous_value_ = Variant();
      return false;
    }
    // The bit is set after the host has accepted, so a refused edit does not mark the cell as
    // changed.
    storage_.Cell(active_column_, d).Attributes |= kChangedBit;
    Update_Column_Controls(active_column_);
    cell_previous_value_ = Variant();
    return true;
  } catch (const rt::RuntimeError&) {
    // The cell keeps whatever had been stored before the failure.
    platform::Beep();
    cell_previous_value_ = Variant();
    return false;
  }
}

// A failed conversion is reported to the user here and comes back as false; value is then left
// unassigned.
bool zanGrid::Convert_Text(const std::string& text, int type, Variant& value) {
  try {
    const Variant typed(text);
    switch (type) {
      case rt::vbCurrency: value = rt::CCur(typed); break;
      case rt::vbDate: value = rt::DateTime{rt::CDate(text)}; break;
      case rt::vbDouble: value = rt::CDbl(typed); break;
      case rt::vbInteger: value = rt::CInt(typed); break;
      case rt::vbLong: value = rt::CLng(typed); break;
      case rt::vbSingle: value = rt::CSng(typed); break;
      // A type not listed above, such as that of an empty cell, takes the text unchanged, so the
      // cell holds a string afterwards.
      default: value = text; break;
    }
    return true;
  } catch (const rt::RuntimeError& e) {
    platform::MsgBox(e.Description, platform::vbExclamation, platform::App::Title());
    return false;
  }
}

// Column 0 stands for the whole range: with 5 columns, 0 updates 1 to 5 and 3 updates just 3. The
// loop bounds make an index outside the grid do nothing.
void zanGrid::Update_Column_Controls(Long column) {
  if (Designing() || !allow_column_control_update_) return;
  const Long first = column == 0 ? 1 : column, last = column == 0 ? Columns() : column;
  for (Long c = std::max<Long>(first, 1); c <= std::min(last, Columns()); ++c) {
    platform::Control* control = storage_.Column(c).ColumnControl.get();
    if (!control) continue;
    // Without an active row the controls are emptied, so they do not go on showing a row that is
    // no longer active.
    const std::string text = active_row_ >= 1 && active_row_ <= Rows()
                                 ? CellText(c, storage_.Data_Row(active_row_))
                                 : std::string();
    if (auto* box = dynamic_cast<platform::TextBox*>(control)) {
      box->set_Text(text);
    } else if (auto* label = dynamic_cast<platform::Label*>(control)) {
      label->set_Caption(text);
    }
  }
}

// ---------------------------------------------------------------------------------------
// A click on a row

void zanGrid::Row_Select_Click(Integer Button, Integer Shift, Long position) {
  if (Button != 1) return;
  const bool shift = (Shift & 1) != 0, ctrl = (Shift & 2) != 0;
  const Long d = storage_.Data_Row(position);
  switch (selection_mode_) {
    case 1:
      if (ctrl && selection_.Contains(d)) {
        Clear_Selection();
      } else {
        Clear_Selection();
        Set_Row_Selected(d, true);
      }
      break;
    case 2:
    case 3:
      if (shift) {
        if (selection_.Count() == 0) return;
        // The range runs from the earliest selected row, whatever was clicked since.
        const Long anchor = selection_.Entry(1);
        Clear_Selection();
        Set_Row_Selected(anchor, true);
        const Long from = storage_.Display_Position(anchor);
        const Long step = position >= from ? 1 : -1;
        const bool shown = position >= 1 && position <= Rows();
        for (Long p = from; shown && p != position;) {
          p += step;
          Set_Row_Selected(storage_.Data_Row(p), true);
        }
      } else if (ctrl && selection_mode_ == 2) {
        Set_Row_Selected(d, !selection_.Contains(d));
      } else {
        Clear_Selection();
        Set_Row_Selected(d, true);
      }
      break;
    default:
      return;
  }
  focus_rect_moved();
  SelChange.raise();
}

}  // namespace korvo
