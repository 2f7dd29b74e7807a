// zanGrid: the column members.
#include "grid/zan_grid.h"

#include <cmath>

#include "controls/image_list.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

// Weights whose magnitude is not above this count as no weight in set_ColumnWidthProportional.
constexpr float kNoWeight = 0.001f;

bool Is_Format_Type(rt::Long t) { return t >= kFirstFormatType && t <= kLastFormatType; }

}  // namespace

// Runs f on one column record, or for -1 on columns 1 to Columns() when all_allowed is set. Column
// 0 is reached only by naming it with with_zero set, never through -1. Any other number, including
// -1 without all_allowed, does nothing.
template <class F>
void zanGrid::For_Columns(Long c, bool all_allowed, bool with_zero, F&& f) {
  if (c == -1 && all_allowed) {
    for (Long k = 1; k <= Columns(); ++k) f(storage_.Column(k));
  } else if (c >= (with_zero ? 0 : 1) && c <= Columns()) {
    f(storage_.Column(c));
  }
}

void zanGrid::set_ColumnControl(Long Grid_Column, platform::Control* New_ColumnControl) {
  // The control's alive token is stored beside the raw pointer. A null control is not dereferenced
  // and gets a null token, which clears the reference.
  const Column_Control_Ref ref{New_ColumnControl,
                               New_ColumnControl ? New_ColumnControl->alive_token() : nullptr};
  For_Columns(Grid_Column, true, false, [&](Column_Record& col) { col.ColumnControl = ref; });
}

rt::Variant zanGrid::ColumnData(Long Grid_Column) const {
  return storage_.Is_Column(Grid_Column) ? storage_.Column(Grid_Column).ColumnData : Variant();
}

void zanGrid::set_ColumnData(Long Grid_Column, const Variant& New_Column_Data) {
  For_Columns(Grid_Column, true, false, [&](Column_Record& col) { col.ColumnData = New_Column_Data; });
}

void zanGrid::set_ColumnDataImages(Long Grid_Column, std::shared_ptr<zanImage> New_DataImages) {
  For_Columns(Grid_Column, false, false, [&](Column_Record& col) {
    // The pointer must be tested before the next line moves it away. The move itself is sound
    // because -1 is not allowed here, so the lambda runs once at most.
    col.RenderMode = New_DataImages ? 2 : 1;
    col.DataImages = std::move(New_DataImages);
  });
}

void zanGrid::set_ColumnDataToolTips(Long Grid_Column, const Variant& New_DataToolTips) {
  For_Columns(Grid_Column, false, false, [&](Column_Record& col) {
    col.DataToolTips = New_DataToolTips;
    // RenderMode is worked out again from the images the column already has, so setting tooltips
    // gives 2 with images and 1 without, replacing any mode set earlier.
    col.RenderMode = col.DataImages ? 2 : 1;
  });
}

rt::Integer zanGrid::ColumnDataType(Long Grid_Column) const {
  return storage_.Is_Column(Grid_Column) ? storage_.Column(Grid_Column).DataType : Integer{0};
}

void zanGrid::set_ColumnDataType(Long Grid_Column, Integer New_DataType) {
  if (Grid_Column == -1) {
    // Has its own loop because storage sets the type by column number, while For_Columns hands out
    // records.
    for (Long c = 1; c <= Columns(); ++c) storage_.Set_Column_Data_Type(c, New_DataType);
  } else if (storage_.Is_Column(Grid_Column)) {
    storage_.Set_Column_Data_Type(Grid_Column, New_DataType);
  }
}

// Generates a getter and setter pair for a plain record field. The getter returns Type{}, so 0 or
// false, for a column that does not exist. The last argument says whether the setter accepts -1
// for all columns.
#define KORVO_GRID_COLUMN_FIELD(Member, field, Type, all)                          \
  Type zanGrid::Member(Long Grid_Column) const {                                   \
    return storage_.Is_Column(Grid_Column) ? storage_.Column(Grid_Column).field : Type{}; \
  }                                                                                \
  void zanGrid::set_##Member(Long Grid_Column, Type v) {                           \
    For_Columns(Grid_Column, all, false, [&](Column_Record& col) { col.field = v; });  \
  }
KORVO_GRID_COLUMN_FIELD(ColumnAllowSizing, AllowSizing, bool, true)
KORVO_GRID_COLUMN_FIELD(ColumnAllowUpdate, AllowUpdate, bool, true)
KORVO_GRID_COLUMN_FIELD(ColumnBackColor, BackColor, rt::Long, true)
KORVO_GRID_COLUMN_FIELD(ColumnForeColor, ForeColor, rt::Long, true)
KORVO_GRID_COLUMN_FIELD(ColumnHeaderForeColor, HeaderForeColor, rt::Long, true)
KORVO_GRID_COLUMN_FIELD(ColumnHeaderTextAlign, HeaderTextAlign, rt::Long, true)
KORVO_GRID_COLUMN_FIELD(ColumnTextAlign, TextAlign, rt::Long, true)
KORVO_GRID_COLUMN_FIELD(ColumnFieldSize, FieldSize, rt::Long, false)
KORVO_GRID_COLUMN_FIELD(ColumnRenderMode, RenderMode, rt::Long, false)
#undef KORVO_GRID_COLUMN_FIELD

std::string zanGrid::ColumnField(Long Grid_Column) const {
  return storage_.Is_Column(Grid_Column) ? storage_.Column(Grid_Column).Field : std::string();
}

void zanGrid::set_ColumnField(Long Grid_Column, std::string v) {
  For_Columns(Grid_Column, false, false, [&](Column_Record& col) { col.Field = v; });
}

std::string zanGrid::ColumnFormat(Long Grid_Column, Long Data_Type) const {
  if (!storage_.Is_Column(Grid_Column) || !Is_Format_Type(Data_Type)) return {};
  // Formats is indexed from 0, so the first format type is subtracted. The range test above keeps
  // the index inside the array.
  return storage_.Column(Grid_Column).Formats[static_cast<std::size_t>(Data_Type - kFirstFormatType)];
}

void zanGrid::set_ColumnFormat(Long Grid_Column, Long Data_Type, const std::string& v) {
  For_Columns(Grid_Column, true, false, [&](Column_Record& col) {
    if (Is_Format_Type(Data_Type)) {
      col.Formats[static_cast<std::size_t>(Data_Type - kFirstFormatType)] = v;
    } else {
      // A data type outside the format range sets all formats of the column to v. Together with
      // column -1 this covers the whole grid.
      col.Formats.fill(v);
    }
  });
}

std::string zanGrid::ColumnHeaderText(Long Grid_Column) const {
  return storage_.Is_Column(Grid_Column) ? rt::CStr(storage_.Column(Grid_Column).HeaderText)
                                         : std::string();
}

void zanGrid::set_ColumnHeaderText(Long Grid_Column, const std::string& v) {
  For_Columns(Grid_Column, true, false, [&](Column_Record& col) { col.HeaderText = v; });
}

rt::Long zanGrid::ColumnLeft(Long Grid_Column) const {
  // The bounds are written out so that column 0 can be read too, as in the sort order and width
  // getters.
  return Grid_Column >= 0 && Grid_Column <= Columns() ? storage_.Column(Grid_Column).Left : 0;
}

rt::Long zanGrid::ColumnSortOrder(Long Grid_Column) const {
  return Grid_Column >= 0 && Grid_Column <= Columns() ? storage_.Column(Grid_Column).SortOrder : 0;
}

void zanGrid::set_ColumnSortOrder(Long Grid_Column, Long New_SortOrder) {
  For_Columns(Grid_Column, true, true, [&](Column_Record& col) { col.SortOrder = New_SortOrder; });
}

rt::Long zanGrid::ColumnWidth(Long Grid_Column) const {
  return Grid_Column >= 0 && Grid_Column <= Columns() ? storage_.Column(Grid_Column).Width : 0;
}

void zanGrid::set_ColumnWidth(Long Grid_Column, Long New_ColumnWidth) {
  For_Columns(Grid_Column, true, true, [&](Column_Record& col) {
    // InitialWidth follows the new width, and a later negative weight in
    // set_ColumnWidthProportional is taken from it. LayoutWidth goes back to -1 at the same time.
    col.InitialWidth = col.Width = New_ColumnWidth;
    col.LayoutWidth = -1;
  });
}

// For -1 the result is the product of all column weights, so a single zero weight makes it 0.
// Weights 1, 2 and 3 give 6, and a grid without columns gives 1.
float zanGrid::ColumnWidthProportional(Long Grid_Column) const {
  if (Grid_Column == -1) {
    float product = 1;
    for (Long c = 1; c <= Columns(); ++c) product *= storage_.Column(c).WidthProportional;
    return product;
  }
  return storage_.Is_Column(Grid_Column) ? storage_.Column(Grid_Column).WidthProportional : 0.0f;
}

void zanGrid::set_ColumnWidthProportional(Long Grid_Column, float v) {
  // Leaves early so that a column that does not exist is never recorded in Proportional_Column
  // below.
  if (Grid_Column != -1 && !storage_.Is_Column(Grid_Column)) return;
  For_Columns(Grid_Column, true, false, [&](Column_Record& col) {
    // A negative weight stands for the column's own initial width: with an InitialWidth of 120,
    // passing -1 stores 120.
    col.WidthProportional = v < 0 ? static_cast<float>(col.InitialWidth) : v;
  });
  // The magnitude is tested because negative values also set a weight. Giving a weight to all of 5
  // columns records column 5, and giving one to column 2 records 2. A zero weight resets the
  // record only for -1; for a single column it stays as it was.
  if (std::fabs(v) > kNoWeight) {
    layout_.Proportional_Column = Grid_Column == -1 ? Columns() : Grid_Column;
  } else if (Grid_Column == -1) {
    layout_.Proportional_Column = 0;
  }
}

}  // namespace korvo
