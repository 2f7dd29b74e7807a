// zanGrid: the program's own data grid, a user control behind the folder browser's file list,
// the picture list's details view, the rename dialog, the list dialogs and the file chooser.
// A host sizes it, fills and reads cells, inserts and deletes rows and columns, finds cells
// and columns; the grid works out its column widths, its visible range, its two 16-bit scroll
// bars and which cell lies under a point, paints itself on its own window, sorts its rows by
// one or more columns without moving any data, and lets the user select rows and edit cells.
//
// The records and their storage (grid_storage.h), the cell texts and the search
// (grid_cell_text.h), the row selection (grid_selection.h), the layout arithmetic
// (grid_layout.h) and the sort order (grid_sort.h) are plain classes; this class wires them to the constituent controls and
// raises the events. Rows are display positions in the visible range, the active cell and
// events, and data rows in the Cell members and the selection (Return_Domain_Row maps them).
//
// Positions and sizes the grid holds are pixels of its client area. The control's own scale
// stays twips, as the host's: mouse positions (X, Y of the events, ReturnColumnHit,
// ReturnRowHit, CellHit) are twips, converted with the screen's twips per pixel.
//
// Rules shared by the members: a column or row outside the grid is answered with a neutral
// value (0, "", Empty, False, -1) and ignored by setters, unless a member names an error;
// -1 stands for every column or row where a member says so. Errors are
// platform::rt::RuntimeError: 380 (invalid property value) from the size and active-cell
// setters; 0x800403E9 from CellValue and 0x800403E8 from SelectionMode, both with the
// control's display name as source; a refused value is not stored. While the host designs
// the form (Ambient().UserMode false) the cell and structure members do nothing.
// Setters that change what is shown lay out and repaint while AutoPaint is True; a host turns
// it off for bulk changes.
//
// The user works the grid through its constituent controls: the transparent overlay over the
// cells takes the mouse (clicks select rows or open the editor, tooltips name colour and
// picture cells), the editor box holds the keyboard focus (Up and Down, Escape, Ctrl+C, Tab
// and Enter by TabBehavior, the length limit of a column's FieldSize with a beep) and the two
// scroll bars move the visible range.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRect>

#include "grid/grid_layout.h"
#include "grid/grid_selection.h"
#include "grid/grid_storage.h"
#include "platform/forms/controls.h"
#include "platform/forms/user_control.h"

namespace korvo {

class zanImage;
class Grid_Painter;

inline constexpr std::int32_t kGridSelectionModeError = static_cast<std::int32_t>(0x800403E8u);
inline constexpr std::int32_t kGridCellAddressError = static_cast<std::int32_t>(0x800403E9u);

class zanGrid : public platform::UserControl {
 public:
  using Long = rt::Long;
  using Integer = rt::Integer;
  using Variant = rt::Variant;

  zanGrid(platform::Container& parent, std::string name, int index);
  ~zanGrid() override;

  // ---- Column members (column 1..Columns; -1 all where said)
  void set_ColumnControl(Long Grid_Column, platform::Control* New_ColumnControl);  // -1 all
  Variant ColumnData(Long Grid_Column) const;
  void set_ColumnData(Long Grid_Column, const Variant& New_Column_Data);  // -1 all
  // RenderMode becomes 2 with a list, 1 without.
  void set_ColumnDataImages(Long Grid_Column, std::shared_ptr<zanImage> New_DataImages);
  void set_ColumnDataToolTips(Long Grid_Column, const Variant& New_DataToolTips);
  Integer ColumnDataType(Long Grid_Column) const;
  void set_ColumnDataType(Long Grid_Column, Integer New_DataType);  // -1 all
  bool ColumnAllowSizing(Long Grid_Column) const;
  void set_ColumnAllowSizing(Long Grid_Column, bool v);  // -1 all
  bool ColumnAllowUpdate(Long Grid_Column) const;
  void set_ColumnAllowUpdate(Long Grid_Column, bool v);  // -1 all
  Long ColumnBackColor(Long Grid_Column) const;
  void set_ColumnBackColor(Long Grid_Column, Long v);  // -1 all
  std::string ColumnField(Long Grid_Column) const;
  void set_ColumnField(Long Grid_Column, std::string v);
  Long ColumnFieldSize(Long Grid_Column) const;
  void set_ColumnFieldSize(Long Grid_Column, Long v);
  Long ColumnForeColor(Long Grid_Column) const;
  void set_ColumnForeColor(Long Grid_Column, Long v);  // -1 all
  // The format for values of type 2..8; "" for another type. Setting another type sets all
  // seven.
  std::string ColumnFormat(Long Grid_Column, Long Data_Type) const;
  void set_ColumnFormat(Long Grid_Column, Long Data_Type, const std::string& v);  // -1 all
  Long ColumnHeaderForeColor(Long Grid_Column) const;
  void set_ColumnHeaderForeColor(Long Grid_Column, Long v);  // -1 all
  Long ColumnHeaderHeight() const;
  void set_ColumnHeaderHeight(Long New_Height);
  std::string ColumnHeaderText(Long Grid_Column) const;
  void set_ColumnHeaderText(Long Grid_Column, const std::string& v);  // -1 all
  Long ColumnHeaderTextAlign(Long Grid_Column) const;
  void set_ColumnHeaderTextAlign(Long Grid_Column, Long v);  // -1 all
  bool ColumnHeadings() const { return column_headings_; }
  void set_ColumnHeadings(bool bNewValue);
  Long ColumnLeft(Long Grid_Column) const;  // columns 0..Columns
  Long ColumnRenderMode(Long Grid_Column) const;
  void set_ColumnRenderMode(Long Grid_Column, Long New_RenderMode);
  Long Columns() const { return storage_.Columns(); }
  void set_Columns(Long New_Columns);  // below 1 raises 380
  bool ColumnSortIndicator() const { return column_sort_indicator_; }
  void set_ColumnSortIndicator(bool v) { column_sort_indicator_ = v; }
  Long ColumnSortOrder(Long Grid_Column) const;              // columns 0..Columns
  void set_ColumnSortOrder(Long Grid_Column, Long New_SortOrder);  // -1 all
  Long ColumnTextAlign(Long Grid_Column) const;
  void set_ColumnTextAlign(Long Grid_Column, Long v);  // -1 all
  Long ColumnWidth(Long Grid_Column) const;  // columns 0..Columns
  // Base and laid-out width, no cap; no layout. Column 0 is the row-header width.
  void set_ColumnWidth(Long Grid_Column, Long New_ColumnWidth);  // -1 all
  Long ColumnInitialSort() const { return sort_keys_.front(); }
  void set_ColumnInitialSort(Long v) { sort_keys_.front() = v; }
  Long ColumnInitialWidth() const { return column_initial_width_; }
  void set_ColumnInitialWidth(Long v);  // rebuilds the storage: every value is lost
  // For -1 the product of every column's value (1 without columns). Setting a negative
  // value stores the column's InitialWidth instead.
  float ColumnWidthProportional(Long Grid_Column) const;
  void set_ColumnWidthProportional(Long Grid_Column, float v);

  // ---- Rows, selection and hit tests
  Long Rows() const { return storage_.Empty_Rows() ? 0 : storage_.Row_Count(); }
  void set_Rows(Long New_Rows);  // below 0 raises 380; 0 keeps one row unshown
  Long RowHeight(Long Grid_Row) const;  // rows 0..Rows
  void set_RowHeight(Long Grid_Row, Long New_RowHeight);  // below 0 raises 380; no layout
  Long RowInitialHeight() const { return row_initial_height_; }
  void set_RowInitialHeight(Long v);  // below 0 raises 380
  void set_SelectRow(Long New_Select_Row);  // -1 all, 0 none
  void SelectRowClick(Integer Button, Integer Shift, Long New_Click_Row);
  void set_SelectRowClear(Long v);
  void SetFocus();
  bool RowCopy(Long Original_Grid_Row, Long Copy_Grid_Row);
  Long ReturnColumnHit(float X) const;  // X in twips
  Long ReturnColumnMouseDown() const { return down_column_; }
  Long ReturnRowHit(float Y) const;
  Long ReturnRowMouseDown() const { return down_row_; }
  Long RowBackColor(Long Grid_Row) const;
  void set_RowBackColor(Long Grid_Row, Long v);  // -1 all
  Long RowColorMode() const { return row_color_mode_; }
  void set_RowColorMode(Long v);
  Long RowForeColor(Long Grid_Row) const;
  void set_RowForeColor(Long Grid_Row, Long v);  // -1 all
  bool RowChanged(Long Grid_Row) const;
  void set_RowChanged(Long Grid_Row, bool v);
  Long RowColor() const { return row_color_; }
  void set_RowColor(Long v);
  // Return_Domain 0: the data row shown at a position; 1: the position of a data row.
  Long Return_Domain_Row(Long Initial_Domain_Row, Long Return_Domain) const;
  Long RowHeaderWidth() const { return storage_.Column(0).Width; }
  void set_RowHeaderWidth(Long New_Width);
  bool RowHeadings() const { return row_headings_; }
  void set_RowHeadings(bool v);

  // ---- Active cell and editor box
  Long ActiveColumn() const { return active_column_; }
  void set_ActiveColumn(Long New_Active_Column);  // below -1 or above Columns raises 380
  Long ActiveRow() const { return active_row_; }
  void set_ActiveRow(Long New_Active_Row);  // below -1 or above Rows raises 380
  Long ActiveRowIndicator() const { return active_row_indicator_; }
  void set_ActiveRowIndicator(Long v);  // stored only while RowHeadings
  Long ActiveSelLength() const;
  void set_ActiveSelLength(Long v);
  Long ActiveSelStart() const;
  void set_ActiveSelStart(Long v);
  std::string ActiveSelText() const;
  void set_ActiveSelText(const std::string& v);
  std::string ActiveText() const;
  Variant ActiveValue() const;
  void set_ActiveValue(const Variant& v);

  // ---- Visible range and geometry (pixels; rows are display positions)
  bool ColumnVisible(Long Test_Column) const;
  bool RowVisible(Long Test_Row) const;
  Long GridLeftColumn() const { return layout_.GridLeftColumn; }
  Long GridTopRow() const { return layout_.GridTopRow; }
  Long GridRightColumn() const { return layout_.GridRightColumn; }
  Long GridBottomRow() const { return layout_.GridBottomRow; }
  Long GridWidth() const;
  Long GridHeight() const;

  // ---- Cells (data rows)
  Long CellBackColor(Long Grid_Column, Long Grid_Row) const;
  void set_CellBackColor(Long Grid_Column, Long Grid_Row, Long v);
  Long CellAttribute(Long Grid_Column, Long Grid_Row) const;
  void set_CellAttribute(Long Grid_Column, Long Grid_Row, Long v);
  void CellForceVisible(Long Grid_Column, Long Grid_Row);
  Long CellForeColor(Long Grid_Column, Long Grid_Row) const;
  void set_CellForeColor(Long Grid_Column, Long Grid_Row, Long v);
  Variant GridData() const;
  void set_GridData(const Variant& New_Grid_Data);
  // -1 unless the cell is visible; 1 top, 2 bottom, 3 left, 4 right.
  Long CellGeometry(Long Grid_Column, Long Grid_Row, Long Geometry_Selector) const;
  bool CellHidden(Long Grid_Column, Long Grid_Row) const;
  void set_CellHidden(Long Grid_Column, Long Grid_Row, bool v);
  const Variant& CellPreviousValue() const { return cell_previous_value_; }
  std::string CellText(Long Grid_Column, Long Grid_Row) const;
  Variant CellValue(Long Grid_Column, Long Grid_Row) const;
  // Row 0 sets the header text. A bad address raises 0x800403E9.
  void set_CellValue(Long Grid_Column, Long Grid_Row, const Variant& New_CellValue);
  Variant CellVisible(Long Grid_Column, Long Grid_Row) const;

  // ---- Grid properties
  Long BackColor() const { return back_color_; }
  void set_BackColor(Long v);
  Long ForeColor() const { return fore_color_; }
  void set_ForeColor(Long v);
  Long PanelColor() const { return panel_color_; }
  void set_PanelColor(Long v);
  bool HorzLines() const { return horz_lines_; }
  void set_HorzLines(bool Lines);
  void Update();
  bool VertLines() const { return vert_lines_; }
  void set_VertLines(bool Lines);
  Long HorzLinesColor() const { return horz_lines_color_; }
  void set_HorzLinesColor(Long LinesColor);  // also turns HorzLines on
  Long VertLinesColor() const { return vert_lines_color_; }
  void set_VertLinesColor(Long LinesColor);  // also turns VertLines on
  // Visible: the extender's (Control::Visible / set_Visible).
  void Clear();  // deletes every row, keeps the columns, turns the headings off
  void SortColumn(Long Column_To_Sort, Long Sort_Order);
  Long TabBehavior() const { return tab_behavior_; }
  void set_TabBehavior(Long v);
  // Tab, and Enter where it acts as Tab, move between the cells when TabBehavior gives them a
  // direction; Enter in an open cell stores its edit and Esc closes it unstored: the window's
  // keyboard leaves those to the grid.
  bool takes_key(int vk) const override;
  // The editor box holds the keyboard for the whole grid, so the grid shows the focus while
  // the editor has it: the dotted focus rectangle around the active cell of a grid that edits
  // or copies its cells, else across the visible cells of the row the arrow keys move from
  // (a single-selection list's one selected row, else the active row; without one, the row
  // selected last); around the whole cell area while the grid shows no rows or that row lies
  // out of view. Client pixels.
  bool focus_held_inside() const override { return true; }
  std::optional<QRect> focus_rect() const override;
  Integer TextAlign() const { return text_align_; }
  void set_TextAlign(Integer v);
  bool AutoPaint() const { return auto_paint_; }
  void set_AutoPaint(bool v);
  // One line of text drawn in the cell area, below the headings, while the grid shows no
  // rows: why a listing is empty (a folder that cannot be read). "" draws nothing. Setting it
  // repaints; it is no stored property.
  const std::string& EmptyMessage() const { return empty_message_; }
  void set_EmptyMessage(std::string Message);
  bool ScrollTrack() const { return scroll_track_; }
  void set_ScrollTrack(bool v);
  Integer DataAlign() const { return data_align_; }
  void set_DataAlign(Integer v);
  Integer DataFormat() const { return data_format_; }
  void set_DataFormat(Integer v);
  void DeleteColumns(Long Delete_From_Column, Long Delete_Column_Count);
  void DeleteRows(Long Delete_From_Row, Long Delete_Row_Count);
  void DeleteSelectedRows();
  void InsertColumns(Long Insert_As_Column, Long Insert_Column_Count);
  void InsertRows(Long Insert_As_Row, Long Insert_Row_Count);
  bool EditCellActive() const { return edit_cell_active_; }
  void EditCellCancel();
  bool EditCellExit();
  bool EditCellChanged() const { return edit_cell_changed_; }
  std::string EditCellText() const;
  void set_EditCellText(const std::string& v);
  void set_EditCellSelLength(Long v);
  void set_EditCellSelStart(Long v);
  void set_EditCellSelText(const std::string& v);
  void EditCellUpdate();
  void set_MouseIcon(std::shared_ptr<platform::Picture> icon);  // the cell area's
  void set_MousePointer(Integer pointer);
  // ScaleX / ScaleY: the control's own conversions (Container::ScaleX / ScaleY).
  Long Left() const;
  Long Top() const;
  // Name: the control's (Control::Name).
  void Paint();
  void SelectedRowsClear();
  // Redimensions the array 0 To count and fills entries 1..count; returns the count.
  Long SelectedRowsReturn(std::vector<Long>& Selected_Row_Index) const;
  Long SelectedRowsCount() const { return selection_.Count(); }
  Long SelectionReturn(Long Selection_Index) const { return selection_.Entry(Selection_Index); }
  void CellHit(float X, float Y, Long& Grid_Column, Long& Grid_Row) const;
  void CellMouseDown(Long& Grid_Column, Long& Grid_Row) const;
  Long zanGrid_Field_Column(const std::string& Field_Name) const;
  bool zanGrid_Find_Cell(const std::string& Find_Cell_Like, bool Find_Invisible_Cell,
                         bool Case_Sensitive);
  // The only selected data row, -1 with none, -2 with several.
  Long SelectedRow() const;
  bool SelectedRowTest(Long Row_Index) const { return selection_.Contains(Row_Index); }
  bool ToolTipEnabled() const { return tooltip_enabled_; }
  void set_ToolTipEnabled(bool v) { tooltip_enabled_ = v; }
  bool AllowColumnSort() const { return allow_column_sort_; }
  void set_AllowColumnSort(bool v);
  bool AllowCopy() const { return allow_copy_; }
  void set_AllowCopy(bool v);
  bool AllowExpression() const { return allow_expression_; }
  void set_AllowExpression(bool v);
  bool AllowUpdate() const { return allow_update_; }
  void set_AllowUpdate(bool v);
  bool AllowAddNew() const { return allow_add_new_; }
  void set_AllowAddNew(bool v);
  bool AllowCellRowSelect() const { return allow_cell_row_select_; }
  void set_AllowCellRowSelect(bool v);
  bool AllowColumnControlUpdate() const { return allow_column_control_update_; }
  void set_AllowColumnControlUpdate(bool v);
  bool AllowColumnSizing() const { return allow_column_sizing_; }
  void set_AllowColumnSizing(bool v);
  bool SortNullSmallest() const { return sort_null_smallest_; }
  void set_SortNullSmallest(bool v);
  Long SelectionMode() const { return selection_mode_; }
  void set_SelectionMode(Long New_SelectionMode);  // 0..3, else 0x800403E8

  // ---- Events, by number
  platform::Event<> Click;                                        // 1
  platform::Event<> DblClick;                                     // 2
  platform::Event<int&, int&, float&, float&> MouseDown;          // 3 Button, Shift, X, Y
  platform::Event<int&, int&, float&, float&> MouseMove;          // 4
  platform::Event<int&, int&, float&, float&> MouseUp;            // 5
  platform::Event<Long> ColumnHeaderClick;                        // 6 Click_Column
  platform::Event<Long> ColumnHeaderDblClick;                     // 7
  platform::Event<int&, int&, float&, float&> ColumnHeaderMouseDown;  // 8
  platform::Event<int&, int&, float&, float&> ColumnHeaderMouseUp;    // 9
  platform::Event<Long> RowHeaderClick;                           // 10 Click_Row
  platform::Event<Long> RowHeaderDblClick;                        // 11
  platform::Event<int&, int&, float&, float&> RowHeaderMouseDown;  // 12
  platform::Event<int&, int&, float&, float&> RowHeaderMouseUp;    // 13
  platform::Event<Long, Long> CellClick;                          // 14 Cell_Column, Cell_Row
  platform::Event<Long, Long> CellButtonClick;                    // 15
  platform::Event<Long, Long> CellDblClick;                       // 16
  platform::Event<Long, Long> ActiveCellExit;                     // 17
  platform::Event<Long, Long, bool&> ActiveCellEdit;              // 18 ..., Cancel
  platform::Event<const std::string&> ActiveCellChange;           // 19 New_Cell_Text
  platform::Event<Long, Long, bool&> CellBeforeUpdate;            // 20
  platform::Event<Long, Long, bool&> CellAfterUpdate;             // 21
  platform::Event<Long, Long> ActiveCellEnter;                    // 22
  platform::Event<Long, Long, bool&> GridRowAppend;               // 23
  platform::Event<Long> ColumnSort;                               // 24 Sort_Column
  platform::Event<> ColumnConfigure;                              // 25
  platform::Event<int&, int&> KeyDown;                            // 26 KeyCode, Shift
  platform::Event<int&> KeyPress;                                 // 27 KeyAscii
  platform::Event<int&, int&> KeyUp;                              // 28
  platform::Event<Long, Long, bool&> RowColChange;                // 29 New column, row, Cancel
  platform::Event<> SelChange;                                    // 30
  platform::Event<> Scroll;                                       // 31

  // ---- Colours as painting resolves them (rows are display positions)
  // The row's back colour by RowColorMode; -1 when the rule gives none.
  Long Resolve_Row_BackColor(Long position) const;
  // Cell, column, row, then the grid's BackColor.
  Long Resolve_Cell_BackColor(Long column, Long position) const;

  // ---- For the layers built on this one and for tests
  const Grid_Storage& storage() const { return storage_; }
  const Grid_Layout& layout() const { return layout_; }
  Layout_View View() const;
  // Lays out now (Force), as a resize does.
  void Layout_Grid(bool Force);
  // The end of a header drag that moves Sizing_Column's right edge to client x.
  void End_Column_Sizing(float X);
  Long Sizing_Column() const { return sizing_column_; }
  void set_Sizing_Column(Long c) { sizing_column_ = c; }
  Long Layout_Depth() const { return layout_depth_; }
  bool Designing() const { return !Ambient().UserMode; }

  // Constituent controls, under their own names.
  platform::Ctl<platform::Label> Column_Header_Label, Row_Header_Label, zanGrid_ToolTip_Label,
      Drag_Label;
  platform::Ctl<platform::TextBox> zanCell_Text;
  platform::Ctl<platform::HScrollBar> zanGrid_HScroll;
  platform::Ctl<platform::VScrollBar> zanGrid_VScroll;

 protected:
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(platform::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Terminate() override;
  void create_controls() override;

  void UserControl_Paint() override;

  // Painting (zan_grid_paint.cpp), on the control's own window over its backing image. At run
  // time nothing is drawn while AutoPaint is False; in design mode the grid always draws.
  // Paint_Grid draws the whole control; Paint_Row the cells and lines of one visible display
  // position; Paint_Header_Cell a column-header cell (row 0) or row-header cell (column 0) in
  // state 1 plain, 2 current row, 3 current row with an unsaved edit, 4 the third indicator,
  // Force filling the button face first; Paint_Cell one data cell at a display position, its
  // background left alone without Force when it is BackColor.
  void Paint_Grid();
  void Paint_Cell(Long column, Long position, bool force);
  void Paint_Header_Cell(Long column, Long position, Long state, bool force);
  void Paint_Row(Long position);

  // Sorting (zan_grid_sort.cpp). Sort_Keys element 0 is the column whose header shows the
  // sort glyph (ColumnInitialSort), elements 1.. the keys, major first.
  void Clear_Sort_Keys();
  void Add_Sort_Key(Long column, bool keep);  // columns 1..Columns only
  // Reorders the index map by the keys; no repaint, no event. Nothing changes without keys,
  // with a key column that no longer exists, or with fewer than two rows.
  void Sort_Rows();

  void UserControl_Click() override;

  // The editing engine (zan_grid_edit.cpp). Set_Active_Cell moves the active cell with its
  // events (RowColChange can cancel the move), raising 380 outside -1..Columns and -1..Rows.
  // Move_Active_Cell_Edit commits, closes the editor, moves and opens the editor again; a
  // refused commit leaves everything as it was. Begin_Edit opens the editor on the active cell
  // (ActiveCellEdit can refuse it), locked unless the cell is editable; Position_Editor places
  // it over the cell, short of a button cell's glyph; Hide_Editor closes it without storing.
  // Commit_Edit stores a changed text (true when nothing was changed or the store succeeded);
  // Store_Edited_Text converts it to the type of the cell's value (Convert_Text: Currency,
  // Date, Double, Integer, Long and Single by the runtime's en-US conversions, anything else as
  // a String; a text that does not convert shows its error in an exclamation box titled with
  // the application's title) and lets CellBeforeUpdate and CellAfterUpdate cancel it.
  void Set_Active_Cell(Long column, Long row);
  void Move_Active_Cell_Edit(Long column, Long row);
  void Begin_Edit();
  void Position_Editor();
  void Hide_Editor();
  bool Commit_Edit();
  bool Store_Edited_Text(const std::string& text);
  bool Convert_Text(const std::string& text, int type, Variant& value);
  // Before rows or columns move under the editor (a sort, rows or columns deleted or
  // inserted): an open edit is stored into the cell it was opened on, as leaving the cell
  // stores it, and the editor closes, so the text never lands on whatever comes to lie under
  // the editor. False when the store was refused (a text that does not convert, a host's
  // cancel): with refusable the editor stays open with its text and the caller leaves the
  // rows as they are; otherwise the editor closes without storing and the cell keeps its
  // value. Inside a store in progress (a host's update handler moving rows) it does nothing.
  bool End_Edit_Before_Move(bool refusable);
  // The data row under the active cell, 0 without an active row.
  Long Active_Data_Row() const;
  // After the rows moved: the active cell goes to the position where its data row (numbered
  // as after the move) now shows; an editor still open goes with it.
  void Follow_Active_Row(Long data_row);
  // The host controls attached to a column (0: every column) show the active row's text.
  void Update_Column_Controls(Long column);
  // A left click on the row at a display position, by the selection mode (none, one row,
  // several with Ctrl and Shift, extended), then SelChange.
  void Row_Select_Click(Integer Button, Integer Shift, Long position);
  // AllowUpdate and the column's AllowUpdate; false outside 0..Columns.
  bool Column_Editable(Long column) const;
  // Change the selection and repaint the rows it changed, but leave the focus mark, which
  // may stand on the row selected last: the caller tells it (focus_rect_moved) once the whole
  // change is made, so selecting every row asks where the mark goes once, not once a row.
  void Clear_Selection();
  void Set_Row_Selected(Long data_row, bool selected);
  void Ensure_Cell_Visible(Long column, Long row);
  [[noreturn]] void Raise_Grid_Error(std::int32_t number) const;
  void Mark_Changed(const char* name);
  // A persisted property's setter: stores and marks it changed; the second also lays out
  // and repaints.
  template <class T, class V>
  void Store(T& field, V v, const char* name) {
    field = static_cast<T>(v);
    Mark_Changed(name);
  }
  template <class T, class V>
  void Store_Laid_Out(T& field, V v, const char* name) {
    Store(field, v, name);
    Layout_And_Paint();
  }
  void Layout_And_Paint();

 private:
  // The runtime error a refused size, row height or active cell raises.
  static constexpr std::int32_t kInvalidPropertyValue = 380;

  void Set_Grid_Defaults();
  void Apply_Size(Long columns, Long rows, bool empty_rows);
  void Reset_View_State();
  New_Column_Defaults Column_Defaults() const;
  void Apply_Layout_Result(const Grid_Layout::Result& result);
  void Set_Scroll_Bar(platform::ScrollBar& bar, const Bar_Settings& settings);
  // Runs f for column c, or for every column with -1 (all_allowed); columns 0..Columns
  // when with_zero.
  template <class F>
  void For_Columns(Long c, bool all_allowed, bool with_zero, F&& f);
  template <class F>
  void For_Rows(Long r, F&& f);
  bool Is_Cell(Long c, Long r) const;
  void Repaint_Cell_Of(Long c, Long data_row);
  // A cell's colour (or attribute) field: -1 while designed, 0 outside the cells; the setter
  // repaints the cell.
  Long Cell_Field(Long c, Long r, Long Cell_Record::*field) const;
  void set_Cell_Field(Long c, Long r, Long Cell_Record::*field, Long v);
  // After a deletion: an active cell that lost its row or column, or lies outside the grid,
  // returns to (0, 0) and a pending edit is dropped.
  void Drop_Lost_Active_Cell(bool row_lost, bool column_lost);
  Long Pixels_X(float twips) const;
  Long Pixels_Y(float twips) const;

  // Input (zan_grid_input.cpp): the overlay's mouse and tooltips, the editor's keys and text,
  // the scroll bars.
  void Connect_Input();
  bool Column_Shown(Long column) const;  // a data column in the visible range
  bool Row_Shown(Long position) const;   // a shown data row in the visible range
  Long Column_Under(float X) const;      // X, Y: twips of the overlay
  Long Row_Under(float Y) const;
  void Overlay_MouseDown(int Button, int Shift, float X, float Y);
  void Overlay_MouseMove(int Button, int Shift, float X, float Y);
  void Overlay_MouseUp(int Button, int Shift, float X, float Y);
  void Overlay_DblClick();
  std::string Cell_ToolTip(Long column, Long position) const;
  void Editor_KeyDown(int& KeyCode, int Shift);
  void Editor_KeyPress(int& KeyAscii);
  void Tab_Key(int& KeyAscii);
  void Editor_Change();
  void Scrolled(bool horizontal);

  // The header bands (zan_grid_headers.cpp). X, Y: twips of the label.
  void Connect_Headers();
  Long Header_Pixel_X(float X) const;  // client x of a point on the column-header label
  void Column_Header_MouseDown(int Button, int Shift, float X, float Y);
  void Column_Header_MouseMove(int Button, int Shift, float X, float Y);
  void Column_Header_MouseUp(int Button, int Shift, float X, float Y);
  // Starts dragging the edge of the sizable column beside column c when the press lay
  // within reach of that edge; false when no drag started.
  bool Start_Column_Sizing(Long c, Long x);
  void Column_Header_Hover(Long c, Long x);
  // A drop on one of the four targets at client x; in_band false when the drop lay below the
  // header band.
  void Column_Sizing_Drop(platform::Control* source, Long x, bool in_band);
  void Row_Header_MouseUp(int Button, int Shift, float X, float Y);

  // Painting's pieces, on a painter that holds the window's DC for one drawing step.
  bool Painting_Allowed() const;
  void Paint_Cell_With(Grid_Painter& painter, Long column, Long position, bool force);
  void Paint_Header_Cell_With(Grid_Painter& painter, Long column, Long position, Long state,
                              bool force);
  void Paint_Header_Row(Grid_Painter& painter, Long x_right);
  void Paint_Row_Headers(Grid_Painter& painter, Long y_bottom);
  void Paint_Data_Area(Grid_Painter& painter, Long y_top, Long y_bottom, Long y_limit);
  void Paint_Panel_And_Frame(Grid_Painter& painter, Long x_right, Long y_bottom);
  // The text colour of a data cell that is not selected: cell, column, row by RowColorMode,
  // grid.
  Long Resolve_Cell_ForeColor(Long column, Long position) const;

  Grid_Storage storage_;
  Grid_Layout layout_;
  Row_Selection selection_;
  std::vector<Long> sort_keys_{-1};

  bool horz_lines_ = true, vert_lines_ = true;
  Long horz_lines_color_ = 0, vert_lines_color_ = 0;
  Long back_color_ = 0, fore_color_ = 0, panel_color_ = 0;
  std::string empty_message_;
  Integer text_align_ = 0, data_align_ = 0, data_format_ = 0;
  bool allow_cell_row_select_ = true, sort_null_smallest_ = true;
  bool column_headings_ = true, row_headings_ = true;
  Long tab_behavior_ = 0;
  bool scroll_track_ = false;
  bool allow_add_new_ = false, allow_column_control_update_ = false, allow_column_sizing_ = false,
       allow_column_sort_ = false, allow_copy_ = false, allow_expression_ = false,
       allow_update_ = false;
  Long column_initial_width_ = 75;
  Long row_color_mode_ = 0, row_color_ = 0;
  Long row_initial_height_ = 18;
  Long selection_mode_ = 1;
  bool column_sort_indicator_ = false, tooltip_enabled_ = false, auto_paint_ = false;

  Long active_column_ = 0, active_row_ = 0, active_row_indicator_ = 0;
  Long down_column_ = -1, down_row_ = -1, hit_column_ = -1, hit_row_ = -1;
  Long sizing_column_ = -1;
  int header_down_button_ = 0;
  float header_down_x_ = 0, header_down_y_ = 0;
  float resize_zone_ = 60;
  Long layout_depth_ = 0;
  bool edit_cell_active_ = false, edit_cell_changed_ = false, text_set_busy_ = false,
       edit_exit_busy_ = false, storing_edit_ = false;
  Variant cell_previous_value_;
  Variant grid_data_;
  bool rows_in_order_ = true;  // worked out by painting
};

}  // namespace korvo
