// zanGrid: what the user does outside the header bands: the mouse and the tooltips of the
// cell-area overlay, the keys and text changes of the editor box, the two scroll bars, and the
// control's own click.
#include <cmath>
#include <string>

#include "foundation/named_colors.h"
#include "grid/grid_layout.h"
#include "grid/zan_grid.h"
#include "platform/core/colors.h"
#include "platform/core/text.h"
#include "platform/forms/application.h"
#include "platform/forms/beep.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/input.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// These are key codes, compared in Editor_KeyDown; the next line holds character codes, compared
// in Editor_KeyPress.
constexpr int kKeyUp = 38, kKeyDown = 40;
constexpr int kEscape = 27, kCtrlC = 3, kTab = 9, kEnter = 13;

// Tab and Enter, by the TabBehavior bits.
constexpr rt::Long kEnterAsTab = 0x1, kDirectionBits = 0x6, kDown = 4, kSkipFilled = 0x8,
                   kAppendRow = 0x10;

// Caret positions and selection lengths count characters, so text is cut in this form and not by
// the bytes of the string.
std::u32string Chars(const std::string& s) { return platform::text::to_u32(s); }

}  // namespace

void zanGrid::Connect_Input() {
  platform::Label& overlay = *zanGrid_ToolTip_Label;
  overlay.MouseDown.connect([this](int b, int s, float x, float y) { Overlay_MouseDown(b, s, x, y); });
  overlay.MouseMove.connect([this](int b, int s, float x, float y) { Overlay_MouseMove(b, s, x, y); });
  overlay.MouseUp.connect([this](int b, int s, float x, float y) { Overlay_MouseUp(b, s, x, y); });
  overlay.Click.connect([this] { Click.raise(); });
  overlay.DblClick.connect([this] { Overlay_DblClick(); });
  platform::TextBox& editor = *zanCell_Text;
  editor.KeyDown.connect([this](int& code, int shift) { Editor_KeyDown(code, shift); });
  editor.KeyPress.connect([this](int& ascii) { Editor_KeyPress(ascii); });
  // The event takes its arguments by reference, so the shift state is passed through a local copy
  // and a handler's change to it goes nowhere.
  editor.KeyUp.connect([this](int& code, int shift) {
    int s = shift;
    KeyUp.raise(code, s);
  });
  editor.Change.connect([this] { Editor_Change(); });
  zanGrid_HScroll->Change.connect([this] { Scrolled(true); });
  zanGrid_VScroll->Change.connect([this] { Scrolled(false); });
  // A bar raises Scroll while its thumb is dragged. Unless scroll_track_ is set, the grid stays
  // still until the Change that follows.
  zanGrid_HScroll->Scroll.connect([this] {
    if (scroll_track_) Scrolled(true);
  });
  zanGrid_VScroll->Scroll.connect([this] {
    if (scroll_track_) Scrolled(false);
  });
  // The bars pass the focus on to the editor box, because the grid's keys are handled through that
  // box even when no edit is open.
  zanGrid_HScroll->GotFocus.connect([this] { zanCell_Text->SetFocus(); });
  zanGrid_VScroll->GotFocus.connect([this] { zanCell_Text->SetFocus(); });
}

void zanGrid::UserControl_Click() { Click.raise(); }

// ---------------------------------------------------------------------------------------
// The overlay

bool zanGrid::Column_Shown(Long c) const { return c >= 1 && c <= Columns() && ColumnVisible(c); }

// The explicit test for an empty grid is needed because the storage can still hold row records
// then; Paint_Grid reads one for its top row in that case.
bool zanGrid::Row_Shown(Long p) const {
  return !storage_.Empty_Rows() && p >= 1 && p <= Rows() && RowVisible(p);
}

// The mouse position is relative to the overlay, while column positions are relative to the
// control. With the overlay at 20, a pointer 35 pixels into it is looked up at 55.
rt::Long zanGrid::Column_Under(float X) const {
  return layout_.Column_Hit(storage_.Column_Records(),
                            Pixels_X(X) + zanGrid_ToolTip_Label->pixel_rect().left());
}

rt::Long zanGrid::Row_Under(float Y) const {
  return layout_.Row_Hit(storage_, Pixels_Y(Y) + zanGrid_ToolTip_Label->pixel_rect().top());
}

// A press outside the shown cells is remembered as -1, and the host still gets its MouseDown.
void zanGrid::Overlay_MouseDown(int Button, int Shift, float X, float Y) {
  const Long c = Column_Under(X), p = Row_Under(Y);
  down_column_ = Column_Shown(c) ? c : -1;
  down_row_ = Row_Shown(p) ? p : -1;
  float x = X, y = Y;
  MouseDown.raise(Button, Shift, x, y);
}

void zanGrid::Overlay_MouseMove(int Button, int Shift, float X, float Y) {
  float x = X, y = Y;
  MouseMove.raise(Button, Shift, x, y);
  if (!tooltip_enabled_) return;
  zanGrid_ToolTip_Label->set_ToolTipText(Cell_ToolTip(Column_Under(X), Row_Under(Y)));
}

// Picks the tooltip by the kind of cell: the name of a colour, the cell's own text for RenderMode
// 1, or else an entry of the column's DataToolTips array with the value as its index.
std::string zanGrid::Cell_ToolTip(Long c, Long p) const {
  if (!Row_Shown(p) || !Column_Shown(c)) return {};
  const Long d = storage_.Data_Row(p);
  const Variant value = CellValue(c, d);
  // Values that do not convert show no tooltip.
  try {
    if (CellAttribute(c, d) & kColorCellBit) {
      platform::COLORREF rgb = 0;
      const Long color = rt::CLng(value);
      if (!platform::OleTranslateColor(static_cast<platform::OLE_COLOR>(color), nullptr, &rgb)) {
        return Return_Color_Name(color);
      }
      return Return_Color_Name(static_cast<std::int32_t>(rgb));
    }
    const Column_Record& column = storage_.Column(c);
    if (column.RenderMode == 1) return CellText(c, d);
    if (!column.DataToolTips.is_array()) return {};
    const rt::Array& texts = column.DataToolTips.array();
    // Indexing with a single number needs a one-dimensional array.
    if (texts.dimensions() != 1) return {};
    const Long index = rt::CLng(value);
    // The bounds come from the array itself, which need not start at 0. With bounds 1 to 3, the
    // value 3 finds a text and 0 shows nothing.
    if (index < texts.LBound() || index > texts.UBound()) return {};
    return rt::CStr(texts.at({index}));
  } catch (const rt::RuntimeError&) {
    return {};
  }
}

// After CellClick a release does one of three things: it presses the cell's button, moves the
// editor to the cell, or closes an open editor and applies the row selection rule. MouseUp follows
// in each case.
void zanGrid::Overlay_MouseUp(int Button, int Shift, float X, float Y) {
  hit_column_ = Column_Under(X);
  hit_row_ = Row_Under(Y);
  if (Column_Shown(hit_column_) && Row_Shown(hit_row_)) {
    const Long c = hit_column_, p = hit_row_;
    CellClick.raise(c, p);
    const Column_Record& column = storage_.Column(c);
    const Long x = Pixels_X(X) + zanGrid_ToolTip_Label->pixel_rect().left();
    // The button takes the last kCellButtonWidth pixels of the column and is tested first, so
    // pressing it in an editable cell does not open the editor.
    if ((CellAttribute(c, storage_.Data_Row(p)) & kIndicatorBits) &&
        x - column.Left > column.Width - kCellButtonWidth) {
      CellButtonClick.raise(c, p);
    } else if (Column_Editable(c) || allow_copy_) {
      Move_Active_Cell_Edit(c, p);
    } else {
      // A refused store leaves the editor open and the selection unchanged, so the user stays with
      // the text that needs correcting.
      bool committed = true;
      if (edit_cell_active_) {
        committed = Commit_Edit();
        if (committed) Hide_Editor();
      }
      if (committed && allow_cell_row_select_) Row_Select_Click(Button, Shift, p);
    }
  } else {
    // Resetting both also keeps Overlay_DblClick from reporting a cell that an earlier release had
    // hit.
    hit_column_ = hit_row_ = -1;
  }
  float x = X, y = Y;
  MouseUp.raise(Button, Shift, x, y);
}

// Uses the cell recorded by the last release, since the event itself carries no position.
void zanGrid::Overlay_DblClick() {
  DblClick.raise();
  if (Column_Shown(hit_column_) && Row_Shown(hit_row_)) CellDblClick.raise(hit_column_, hit_row_);
}

// ---------------------------------------------------------------------------------------
// The editor box

void zanGrid::Editor_KeyDown(int& KeyCode, int Shift) {
  int shift = Shift;
  // The host gets the code by reference. If it sets the code to 0, the grid does nothing with the
  // key.
  KeyDown.raise(KeyCode, shift);
  if (KeyCode != kKeyUp && KeyCode != kKeyDown) return;
  const Long c = active_column_;
  // The same condition decides in Overlay_MouseUp whether a click moves the editor, so arrows and
  // clicks agree.
  const bool moves_editor = Column_Editable(c) || allow_copy_;
  Long r = active_row_;
  // A single-selection list without editing steps from its selected row, which may differ from the
  // active row.
  if (!moves_editor && selection_mode_ == 1 && selection_.Count() == 1) {
    r = storage_.Display_Position(selection_.Entry(1));
  } else if (!moves_editor && r < 1) {
    return;
  }
  // The ends hold: Up on row 1 and Down on the last row leave r as it is, and the key is still
  // consumed below.
  if (KeyCode == kKeyUp && r >= 2) --r;
  if (KeyCode == kKeyDown && r < Rows()) ++r;
  if (moves_editor) {
    if (r != active_row_) Move_Active_Cell_Edit(c, r);
  } else if (selection_mode_ == 1) {
    // A list without editing moves its selection; the active row stays.
    Clear_Selection();
    Set_Row_Selected(storage_.Data_Row(r), true);
    focus_rect_moved();
  } else if (r != active_row_) {
    set_ActiveRow(r);
  }
  // A code of 0 tells the box that the key has been handled, so its caret does not move as well.
  KeyCode = 0;
}

void zanGrid::Editor_KeyPress(int& KeyAscii) {
  KeyPress.raise(KeyAscii);
  if (KeyAscii == kEscape) {
    if (edit_cell_active_) {
      // Hiding clears the changed flag, so Escape drops the typed text. Column 0 then leaves the
      // row active with no active cell in it.
      Hide_Editor();
      Set_Active_Cell(0, active_row_);
    }
    KeyAscii = 0;
  } else if (KeyAscii == kCtrlC) {
    const int length = zanCell_Text->SelLength();
    if (length >= 1) {
      const std::u32string text = Chars(zanCell_Text->Text());
      // substr throws when its start lies past the end, so the start is limited to the length; a
      // count that runs too far is cut by substr itself.
      const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(zanCell_Text->SelStart()), text.size());
      platform::Clipboard::SetText(platform::text::from_u32(text.substr(start, static_cast<std::size_t>(length))));
    }
  } else if (KeyAscii == kTab || (KeyAscii == kEnter && (tab_behavior_ & kEnterAsTab))) {
    // Tab_Key sets the code to 0 once a direction is configured, so an Enter used as Tab does not
    // reach the store below.
    Tab_Key(KeyAscii);
  }
  // Enter that moves nowhere stores the cell's edit and leaves the editor on the cell: the grid
  // keeps the keyboard, and the arrows go on to the next row from there.
  if (KeyAscii == kEnter && edit_cell_active_) {
    Commit_Edit();
    KeyAscii = 0;
  }
}

// Claims a key only in the states where Editor_KeyPress would act on it: Escape needs an open
// editor, and Enter needs either an open editor or its use as Tab.
bool zanGrid::takes_key(int vk) const {
  const bool moves = (tab_behavior_ & kDirectionBits) != 0;
  switch (vk) {
    case platform::VK_TAB: return moves;
    case platform::VK_RETURN:
      return edit_cell_active_ || (moves && (tab_behavior_ & kEnterAsTab) != 0);
    case platform::VK_ESCAPE: return edit_cell_active_;
    default: return false;
  }
}

// Stores the pending edit, works out the next cell and goes there. With no direction bits the key
// is left as it came; a refused store consumes it and stays on the cell.
void zanGrid::Tab_Key(int& KeyAscii) {
  const Long direction = tab_behavior_ & kDirectionBits;
  if (direction == 0) return;
  if (!Commit_Edit()) {
    KeyAscii = 0;
    return;
  }
  Long c = active_column_, r = active_row_;
  // Passing over filled cells applies to moves across a row, not to moves down a column.
  bool skipping = (tab_behavior_ & kSkipFilled) && direction != kDown;
  // One pass makes one step. With 3 columns, a step from column 3 of row 1 goes to column 1 of row
  // 2; on the last row with nothing appended it stays where it is.
  do {
    bool at_end = false;
    if (direction != kDown) {
      if (c < Columns()) {
        ++c;
      } else if (c == Columns()) {
        at_end = true;
      }
    } else {
      at_end = true;
    }
    if (at_end) {
      // The append happens before the row step, so the larger row count lets the step go into the
      // new row. If the host cancels, the position does not change.
      if (r == Rows() && (tab_behavior_ & kAppendRow)) {
        bool cancel = false;
        GridRowAppend.raise(active_column_, active_row_, cancel);
        if (!cancel) InsertRows(storage_.Row_Count() + 1, 1);
      }
      if (r < Rows()) {
        ++r;
        if (direction != kDown) c = 1;
      }
    }
    while (skipping) {
      // At the last column the search leaves this row. With a row below, the outer loop wraps to
      // its column 1; on the last row skipping turns false, which ends both loops.
      if (c >= Columns()) {
        skipping = r < Rows();
        break;
      }
      if (CellText(c, storage_.Data_Row(r)).empty()) {
        skipping = false;
      } else {
        ++c;
      }
    }
  } while (skipping);
  if (c != active_column_ || r != active_row_) {
    if (Column_Editable(c) || allow_copy_) {
      Move_Active_Cell_Edit(c, r);
    } else {
      Set_Active_Cell(c, r);
    }
  }
  KeyAscii = 0;
}

// Enforces the column's length limit, then records that the cell has unsaved text. Text set by the
// grid itself is ignored.
void zanGrid::Editor_Change() {
  if (!edit_cell_active_ || text_set_busy_) return;
  // The flag is still clear on the first change alone, so the row header is repainted once per
  // edit. State 3 is what Paint_Row_Headers picks for a changed row.
  if (!edit_cell_changed_ && auto_paint_ && row_headings_ && RowVisible(active_row_)) {
    Paint_Header_Cell(0, active_row_, 3, true);
  }
  if (storage_.Is_Column(active_column_)) {
    // A FieldSize below 1 means no limit.
    const Long limit = storage_.Column(active_column_).FieldSize;
    std::u32string text = Chars(zanCell_Text->Text());
    if (limit >= 1 && static_cast<Long>(text.size()) > limit) {
      // The characters just typed before the caret go first; whatever is still too long is
      // cut at the limit.
      Long p = zanCell_Text->SelStart();
      // With limit 5, text "abcXYde" and the caret after Y, the loop removes Y and then X, leaving
      // "abcde" and the caret at 3. Text behind the caret survives.
      while (p >= 1 && static_cast<Long>(text.size()) > limit) {
        if (static_cast<std::size_t>(p) <= text.size()) text.erase(static_cast<std::size_t>(p - 1), 1);
        --p;
      }
      // The loop stops at the limit, so this shortens the text just when the caret reached the
      // start first, and it does not pad.
      text.resize(static_cast<std::size_t>(limit));
      text_set_busy_ = true;
      zanCell_Text->set_Text(platform::text::from_u32(text));
      zanCell_Text->set_SelStart(static_cast<int>(std::min<Long>(p, limit)));
      text_set_busy_ = false;
      platform::Beep();
    }
  }
  edit_cell_changed_ = true;
  // Raised after the trimming, so the host sees the text that was kept.
  ActiveCellChange.raise(zanCell_Text->Text());
}

// ---------------------------------------------------------------------------------------
// The scroll bars

void zanGrid::Scrolled(bool horizontal) {
  // Paint_Grid raises this depth while it runs, so a bar that changes meanwhile does not start
  // another layout and paint.
  if (layout_depth_ > 0) return;
  const bool was_editing = edit_cell_active_;
  platform::ScrollBar& bar = horizontal ? static_cast<platform::ScrollBar&>(*zanGrid_HScroll)
                                        : static_cast<platform::ScrollBar&>(*zanGrid_VScroll);
  const Long first = horizontal ? layout_.GridLeftColumn : layout_.GridTopRow;
  Long v = bar.Value();
  // The tag holds the bar's scale. With ratio 0.5, a jump from 10 to a bar value of 100 means row
  // 200. A move of one step is taken as it stands, because dividing would turn it into a jump.
  if (!bar.Tag().empty() && std::abs(v - first) > 1) {
    const rt::Single ratio = Tag_Ratio(bar.Tag());
    if (ratio > 0) v = static_cast<Long>(std::nearbyint(static_cast<double>(v) / ratio));
  }
  if (horizontal) {
    // Columns of no width are passed over in the direction of the move.
    const Long dir = (v > first) - (v < first);
    if (dir != 0) {
      // Moving right to column 3 with columns 3 and 4 at no width lands on 5. If the columns run
      // out first, the last one looked at is used.
      while (storage_.Is_Column(v) && storage_.Column(v).InitialWidth == 0) {
        v += dir;
        if (!storage_.Is_Column(v)) {
          v -= dir;
          break;
        }
      }
    }
    layout_.GridLeftColumn = v;
  } else {
    // The top row is limited so that the grid does not scroll past the last page of rows.
    layout_.GridTopRow = std::min(v, layout_.Max_Top_Row(View(), storage_));
  }
  // The layout must come first: painting reads the visible range and the positions it sets.
  Layout_Grid(false);
  Paint_Grid();
  if (horizontal) ColumnConfigure.raise();
  // The edit outlives the scroll. The box follows its cell while that is in view, and the typed
  // text stays pending when it is not.
  if (was_editing) {
    if (ColumnVisible(active_column_) && RowVisible(active_row_)) Position_Editor();
    edit_cell_active_ = true;
  }
  Scroll.raise();
}

}  // namespace korvo
