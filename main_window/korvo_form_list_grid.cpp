// The details grid: the picture list as a table laid over the whole window, opened with the
// window's selection; releasing a mouse button over it takes its row selection over as the
// window's selection and returns to the thumbnails.
#include <cmath>

#include "foundation/paths.h"
#include "main_window/korvo_form.h"
#include "main_window/main_icons.h"

namespace korvo {

namespace {

using Long = rt::Long;

constexpr rt::Integer Type_Long = 3, Type_Date = 7, Type_String = 8;
constexpr Long Align_Left = 0, Align_Right = 1, Align_Centre = 2;
constexpr int Inches = 5, Pixels = 3;
// A whole number with thousands separators, then the letters KB in double quotes.
constexpr char Size_Format[] = "#,##0\"KB\"";

// The design of one column. The width is held in inches and turned into pixels when the grid is
// filled, so it follows the screen's resolution.
struct List_Column {
  const char* header;
  rt::Integer type;
  Long align;
  double inches;
  bool proportional;
};

// The order here fixes the column numbers: the first entry is column 1. Show_Picture_List_Grid
// uses those numbers directly, for the formats of columns 2 and 7 and for every cell it fills, so
// adding or moving an entry means renumbering there.
constexpr List_Column List_Columns[] = {
    {"", Type_Long, Align_Right, 0.25, false},
    {"*", Type_String, Align_Centre, 0.15, false},
    {"Path", Type_String, Align_Left, 1.125, true},
    {"Name", Type_String, Align_Left, 1.125, true},
    {"Type", Type_String, Align_Left, 0.375, false},
    {"Last Modified", Type_Date, Align_Left, 1.325, false},
    {"Size", Type_Long, Align_Right, 0.625, false},
    {"Horz", Type_Long, Align_Right, 0.375, false},
    {"Vert", Type_Long, Align_Right, 0.375, false},
    {"Bits", Type_Long, Align_Right, 0.375, false},
    {"Speed, f/Stop, Flash", Type_String, Align_Left, 0.75, true},
    {"Description", Type_String, Align_Left, 1.125, true},
};

}  // namespace

// Rebuilds the whole table on each opening, with painting switched off until it is complete. An
// empty list opens no grid.
void Korvo_Form::Show_Picture_List_Grid() {
  if (list_.Picture_Count < 1) return;
  zanGrid& grid = *Picture_List_zanGrid;
  grid.set_AutoPaint(false);
  // The rows are dropped first and set to the picture count later. Columns 1 and 2 are filled for
  // some pictures and not for others, so a kept row could still show an old position or star.
  grid.set_Rows(0);
  grid.set_Columns(static_cast<Long>(std::size(List_Columns)));
  grid.set_ActiveRow(0);
  grid.set_ActiveColumn(0);
  grid.set_ColumnWidthProportional(-1, 0);
  Long column = 1;
  for (const List_Column& design : List_Columns) {
    grid.set_ColumnDataType(column, design.type);
    if (column == 2) grid.set_ColumnHeaderTextAlign(column, Align_Centre);
    grid.set_ColumnTextAlign(column, design.align);
    if (column == 7) grid.set_ColumnFormat(column, Type_Long, Size_Format);
    // At 96 pixels to the inch, 0.375 inches becomes 36 pixels, and 1.325 inches becomes 127.2,
    // rounded to 127.
    grid.set_ColumnWidth(column, static_cast<Long>(std::nearbyint(
                                     grid.ScaleX(static_cast<float>(design.inches), Inches, Pixels))));
    if (design.proportional) grid.set_ColumnWidthProportional(column, -1);
    grid.set_CellValue(column, 0, design.header);
    ++column;
  }
  grid.set_RowColorMode(2);
  grid.set_RowColor(0xFFFFC0);  // light cyan: red 192, green 255, blue 255
  grid.set_HorzLines(false);
  grid.set_VertLinesColor(0xFFC0C0);  // light blue: red 192, green 192, blue 255
  grid.set_SelectionMode(2);
  grid.set_Rows(list_.Picture_Count);
  // Row i holds picture i of the list. Leave_Picture_List_Grid depends on this when it takes row
  // numbers back as list positions.
  for (Long i = 1; i <= list_.Picture_Count; ++i) {
    const Picture_Record& record = list_.Picture_Records[i];
    if (record.Picture_Rotate != 0) grid.set_CellValue(2, i, "*");
    grid.set_CellValue(3, i, record.Picture_Folder);
    grid.set_CellValue(4, i, Return_Base_Name(record.Picture_File_Name));
    grid.set_CellValue(5, i, Return_File_Extension(record.Picture_File_Name));
    grid.set_CellValue(6, i, rt::DateTime{record.Picture_File_Date});
    grid.set_CellValue(7, i, Long{record.Picture_File_Size});
    grid.set_CellValue(8, i, Long{record.Picture_Horz_Pixels});
    grid.set_CellValue(9, i, Long{record.Picture_Vert_Pixels});
    grid.set_CellValue(10, i, Long{record.Picture_Pixel_Depth});
    grid.set_CellValue(11, i, record.Camera_Summary);
    grid.set_CellValue(12, i, record.Picture_Description);
    const std::int32_t position = list_.Return_Selected_Position(i);
    // Positions count from 1. An unselected picture gets no number and its cell stays blank.
    if (position > 0) {
      grid.set_CellValue(1, i, Long{position});
      grid.set_SelectRow(i);
    }
  }
  grid.set_AllowCellRowSelect(false);
  grid.set_AllowUpdate(false);
  grid.set_AllowColumnSizing(true);
  grid.set_AllowColumnSort(true);
  grid.set_SortNullSmallest(false);
  Arrange_Picture_List_Grid();
  grid.set_Visible(true);
  grid.ZOrder(0);
  grid.set_ActiveRowIndicator(1);
  grid.set_AutoPaint(true);
  // Cleared last, so that the rows selected while filling do not count as a change by the user.
  List_Grid_Selection_Changed = false;
}

// Does nothing when the grid is hidden, so Return_To_Thumbnails can call it at any time. If the
// user changed no selection, the list's own selection stays untouched and the grid is simply
// hidden.
void Korvo_Form::Leave_Picture_List_Grid() {
  zanGrid& grid = *Picture_List_zanGrid;
  if (!grid.Visible()) return;
  std::int32_t last = 0;
  if (List_Grid_Selection_Changed) {
    // The grid's selection holds its filled rows, which are the list's positions, in the
    // order the user selected them; a sort of the grid does not change them.
    list_.Selected_Count = 0;
    for (Long k = 1; k <= grid.SelectedRowsCount(); ++k) {
      const Long row = grid.SelectionReturn(k);
      // Passes over rows that stand for no picture. With ten pictures and returned rows 5, 0 and
      // 2, pictures 5 and 2 are selected in that order and 2 becomes the current one.
      if (row < 1 || row > list_.Picture_Count) continue;
      list_.Set_Index_Selected(row, true);
      last = row;
    }
    Update_Picture_Status();
    List_Grid_Selection_Changed = false;
  }
  grid.set_Visible(false);
  // With no usable row, the current picture stays as it was, even if the selection is now empty.
  if (last > 0) Set_Current_Picture(last);
}

// Covers everything from the toolbar's top to the status bar's bottom, so it must run after those
// two have been placed, as it does in Arrange_Window.
void Korvo_Form::Arrange_Picture_List_Grid() {
  zanGrid& grid = *Picture_List_zanGrid;
  const zanButtonPanel& toolbar = *Korvo_zanButtonPanel;
  const float top = toolbar.Top();
  grid.Move(toolbar.Left(), top, toolbar.Width(),
            std::max(0.0f, Status_Frame->Top() + Status_Frame->Height() - top));
  grid.set_MousePointer(platform::vbCustom);
  grid.set_MouseIcon(Main_Icon_Picture("IDI_ZOOM_OUT"));
}

}  // namespace korvo
