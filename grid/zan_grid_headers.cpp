// zanGrid: the two header bands. The column-header label sorts on a click, shows the resize
// pointer and the header tooltip, and starts a column resize by dragging Drag_Label from a
// column's edge; four drop targets end that drag. The row-header label makes a row active and
// selects it on a release.
#include <cmath>
#include <cstdlib>

#include "grid/zan_grid.h"
#include "platform/forms/application.h"
#include "platform/forms/dragdrop.h"

namespace korvo {

namespace {

constexpr int kLeftButton = 1;
constexpr int kCtrlMask = 2;
constexpr int kResizePointer = 99;  // the label's own icon: the two-headed arrow
// How near an edge, in pixels, a press or the pointer must be to size that column.
constexpr rt::Long kEdgeReach = 3;

}  // namespace

void zanGrid::Connect_Headers() {
  platform::Label& columns = *Column_Header_Label;
  columns.MouseDown.connect([this](int b, int s, float x, float y) { Column_Header_MouseDown(b, s, x, y); });
  columns.MouseMove.connect([this](int b, int s, float x, float y) { Column_Header_MouseMove(b, s, x, y); });
  columns.MouseUp.connect([this](int b, int s, float x, float y) { Column_Header_MouseUp(b, s, x, y); });
  columns.DblClick.connect([this] {
    if (hit_column_ >= layout_.GridLeftColumn && hit_column_ <= layout_.GridRightColumn) {
      ColumnHeaderDblClick.raise(hit_column_);
    }
  });
  platform::Label& rows = *Row_Header_Label;
  rows.MouseDown.connect([this](int b, int s, float x, float y) {
    float px = x, py = y;
    RowHeaderMouseDown.raise(b, s, px, py);
  });
  rows.MouseUp.connect([this](int b, int s, float x, float y) { Row_Header_MouseUp(b, s, x, y); });
  rows.DblClick.connect([this] {
    if (hit_row_ >= layout_.GridTopRow && hit_row_ <= layout_.GridBottomRow) {
      RowHeaderDblClick.raise(hit_row_);
    }
  });

  // The drop targets. Only the overlay and the vertical bar need the drop inside the header
  // band; the header label and the control's own surface take it anywhere.
  Column_Header_Label->DragDrop.connect([this](platform::Control* source, float x, float) {
    Column_Sizing_Drop(source, Pixels_X(x) + Column_Header_Label->pixel_rect().left(), true);
  });
  zanGrid_ToolTip_Label->DragDrop.connect([this](platform::Control* source, float x, float y) {
    Column_Sizing_Drop(source, Pixels_X(x) + zanGrid_ToolTip_Label->pixel_rect().left(),
                       Pixels_Y(y) < Column_Header_Label->pixel_rect().height());
  });
  zanGrid_VScroll->DragDrop.connect([this](platform::Control* source, float x, float y) {
    Column_Sizing_Drop(source, Pixels_X(x) + zanGrid_VScroll->pixel_rect().left(),
                       Pixels_Y(y) < Column_Header_Label->pixel_rect().height());
  });
  DragDrop.connect([this](platform::Control* source, float x, float) {
    Column_Sizing_Drop(source, Pixels_X(x), true);
  });
}

rt::Long zanGrid::Header_Pixel_X(float X) const {
  return Pixels_X(X) + Column_Header_Label->pixel_rect().left();
}

void zanGrid::Column_Header_MouseDown(int Button, int Shift, float X, float Y) {
  int button = Button, shift = Shift;
  float x = X, y = Y;
  ColumnHeaderMouseDown.raise(button, shift, x, y);
  if (button == 0) return;
  header_down_button_ = button;
  header_down_x_ = x;
  header_down_y_ = y;
}

void zanGrid::Column_Header_MouseMove(int Button, int /*Shift*/, float X, float Y) {
  const Long x = Header_Pixel_X(X);
  const Long c = layout_.Column_Hit(storage_.Column_Records(), x);
  if (allow_column_sizing_ && Button != 0 && Button == header_down_button_ &&
      (std::fabs(X - header_down_x_) >= resize_zone_ ||
       std::fabs(Y - header_down_y_) >= resize_zone_)) {
    header_down_button_ = 0;
    if (c >= 0 && Start_Column_Sizing(c, x)) return;
  }
  Column_Header_Hover(c, x);
}

bool zanGrid::Start_Column_Sizing(Long c, Long x) {
  Long k = c;
  if (c > Columns()) {
    k = Columns();
  } else {
    const Column_Record& column = storage_.Column(c);
    if (column.Left + column.Width / 2 > x) k = c - 1;
  }
  while (k >= 2 && storage_.Column(k).Width <= 0 && !storage_.Column(k).AllowSizing) --k;
  if (k < 1 || !storage_.Column(k).AllowSizing) return false;
  const Column_Record& column = storage_.Column(k);
  const Long xd = Header_Pixel_X(header_down_x_);
  if (std::labs(column.Left + column.Width - xd) > kEdgeReach &&
      std::labs(column.Left - xd) > kEdgeReach) {
    return false;
  }
  sizing_column_ = k;
  const QRect header = Column_Header_Label->pixel_rect();
  QRect place = Drag_Label->pixel_rect();
  place.moveTo(static_cast<int>(x), header.top());
  Drag_Label->set_pixel_rect(place);
  Drag_Label->set_DragIcon(Column_Header_Label->DragIcon());
  Drag_Label->Drag(platform::vbBeginDrag);
  return true;
}

void zanGrid::Column_Header_Hover(Long c, Long x) {
  platform::Label& label = *Column_Header_Label;
  if (c < layout_.GridLeftColumn || c > layout_.GridRightColumn) {
    label.set_MousePointer(0);
    if (tooltip_enabled_) label.set_ToolTipText("");
    return;
  }
  if (allow_column_sizing_) {
    const Column_Record& column = storage_.Column(c);
    const bool right_edge = std::labs(column.Left - x) > kEdgeReach &&
                            std::labs(column.Left + column.Width - x) <= kEdgeReach &&
                            column.AllowSizing;
    const bool left_edge = std::labs(column.Left - x) <= kEdgeReach && c > 1 &&
                           storage_.Column(c - 1).AllowSizing;
    label.set_MousePointer(right_edge || left_edge ? kResizePointer : 0);
  }
  if (tooltip_enabled_) label.set_ToolTipText(CellText(c, 0));
}

void zanGrid::Column_Sizing_Drop(platform::Control* source, Long x, bool in_band) {
  if (source) source->Drag(platform::vbEndDrag);
  // Only the grid's own resize drag sizes a column: any other object dropped here is the
  // host's business, and a resize drag that ended elsewhere must not be finished by it.
  if (source != Drag_Label.get() || !in_band) return;
  End_Column_Sizing(static_cast<float>(x));
}

void zanGrid::Column_Header_MouseUp(int Button, int Shift, float X, float Y) {
  hit_column_ = layout_.Column_Hit(storage_.Column_Records(), Header_Pixel_X(X));
  if (hit_column_ >= layout_.GridLeftColumn && hit_column_ <= layout_.GridRightColumn &&
      hit_column_ <= Columns()) {
    const Long c = hit_column_;
    ColumnHeaderClick.raise(c);
    // A text typed into a cell is stored before the rows move; a store refused keeps both
    // the editor and the order.
    if (Button == kLeftButton && allow_column_sort_ && End_Edit_Before_Move(true)) {
      Column_Record& column = storage_.Column(c);
      if (sort_keys_.front() == c && (column.SortOrder == 1 || column.SortOrder == -1)) {
        column.SortOrder = -column.SortOrder;
      }
      Add_Sort_Key(c, (Shift & kCtrlMask) != 0);
      if (Columns() > 0 && Rows() > 0) Sort_Rows();
      sort_keys_.front() = c;
      Paint_Grid();
      ColumnSort.raise(c);
    }
  } else {
    hit_column_ = -1;
  }
  int button = Button, shift = Shift;
  float x = X, y = Y;
  ColumnHeaderMouseUp.raise(button, shift, x, y);
}

void zanGrid::Row_Header_MouseUp(int Button, int Shift, float X, float Y) {
  hit_row_ = layout_.Row_Hit(storage_, Pixels_Y(Y) + Row_Header_Label->pixel_rect().top());
  if (hit_row_ >= layout_.GridTopRow && hit_row_ <= layout_.GridBottomRow && hit_row_ <= Rows()) {
    const Long p = hit_row_;
    RowHeaderClick.raise(p);
    set_ActiveRow(p);
    if (active_row_ == p) Row_Select_Click(Button, Shift, p);
  } else {
    hit_row_ = -1;
  }
  int button = Button, shift = Shift;
  float x = X, y = Y;
  RowHeaderMouseUp.raise(button, shift, x, y);
}

}  // namespace korvo
