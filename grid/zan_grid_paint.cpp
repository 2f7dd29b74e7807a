// zanGrid: painting. The whole control, one row, one header cell or one data cell, drawn on
// the control's own window with the colours resolved through cell, column, row and grid; and
// where the focus mark stands.
#include <algorithm>
#include <optional>

#include "foundation/named_colors.h"
#include "grid/grid_cell_text.h"
#include "grid/grid_colors.h"
#include "grid/grid_glyphs.h"
#include "grid/grid_painter.h"
#include "grid/zan_grid.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// The high bit marks an index into the system colours instead of an RGB value, so these colours
// follow the system settings.
constexpr rt::Long kHighlight = static_cast<rt::Long>(0x8000000Du);
constexpr rt::Long kHighlightText = static_cast<rt::Long>(0x8000000Eu);
constexpr rt::Long k3DHighlight = static_cast<rt::Long>(0x80000014u);
constexpr rt::Long kBlack = 0;

// DrawText: single line, no prefix processing for cells; alignment 0 left, 1 right, 2 centre.
constexpr platform::UINT kSingleLine = 0x20;
// Cells show an ampersand as typed. Header text is drawn without this flag, so there an ampersand
// underlines the next character.
constexpr platform::UINT kNoPrefix = 0x800;
constexpr platform::UINT kWordBreak = 0x10;
constexpr platform::UINT kBreakLongWords = 0x2000;  // DT_EDITCONTROL

// The two numberings cross: alignment 1 is right, which DrawText calls 2, and alignment 2 is
// centre, which it calls 1. Other values fall back to left.
platform::UINT Align_Flags(rt::Long align) {
  if (align == 1) return 0x2;
  if (align == 2) return 0x1;
  return 0;
}

// The cell value as a colour; none for a value that is not a number.
std::optional<rt::Long> Color_Value(const rt::Variant& v) {
  // Paint_Cell_With also uses this to read a picture index, where an empty result likewise means
  // there is nothing to draw.
  try {
    return rt::CLng(v);
  } catch (const rt::RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace

// The painters read column and row records directly, so at least one of each must exist. While
// designing, the grid paints even with auto_paint_ off.
bool zanGrid::Painting_Allowed() const {
  return (Designing() || auto_paint_) && zanCell_Text.loaded() && Columns() >= 1 &&
         storage_.Row_Count() >= 1;
}

void zanGrid::UserControl_Paint() {
  // A repaint the window asks for: whatever fails in it must not reach the window system.
  try {
    Paint_Grid();
  } catch (const rt::RuntimeError&) {
  }
}

// ---------------------------------------------------------------------------------------
// Colours

rt::Long zanGrid::Resolve_Row_BackColor(Long position) const {
  return korvo::Resolve_Row_BackColor(storage_, position, row_color_mode_, row_color_,
                                      rows_in_order_);
}

// The value -1 means not set, and the first colour that is set wins: cell, column, row, grid. With
// the cell and column at -1 and the row at 255, the result is 255.
rt::Long zanGrid::Resolve_Cell_BackColor(Long column, Long position) const {
  if (!storage_.Is_Column(column) || position < 1 || position > storage_.Row_Count()) {
    return back_color_;
  }
  const Long d = storage_.Data_Row(position);
  // Cell colours belong to the data row, while the row's colour is looked up by display position;
  // after a sort the two numbers differ.
  Long color = storage_.Cell(column, d).BackColor;
  if (color == -1) color = storage_.Column(column).BackColor;
  if (color == -1) color = Resolve_Row_BackColor(position);
  return color == -1 ? back_color_ : color;
}

// Unlike the background version this does not check its arguments, so the column and position must
// be valid; Paint_Cell_With checks them first.
rt::Long zanGrid::Resolve_Cell_ForeColor(Long column, Long position) const {
  const Long d = storage_.Data_Row(position);
  Long color = storage_.Cell(column, d).ForeColor;
  if (color == -1) color = storage_.Column(column).ForeColor;
  if (color == -1) {
    // The mode decides whose row colour counts. For data row 7 shown at position 2, mode 0 reads
    // row 2, mode -2 reads row 7, and mode -1 reads none because the row is not at its own place.
    if (row_color_mode_ == 0) color = storage_.Row(position).ForeColor;
    if (row_color_mode_ == -1 && d == position) color = storage_.Row(position).ForeColor;
    if (row_color_mode_ == -2) color = storage_.Row(d).ForeColor;
  }
  return color == -1 ? fore_color_ : color;
}

// ---------------------------------------------------------------------------------------
// One cell

void zanGrid::Paint_Cell(Long column, Long position, bool force) {
  // Opens a painter for a single cell. Paint_Row and Paint_Grid open one and share it between
  // their cells.
  if (!Painting_Allowed()) return;
  Grid_Painter painter(hWnd(), Font());
  if (painter.ok()) Paint_Cell_With(painter, column, position, force);
}

// Without force, a cell whose background equals the grid's is not filled, which is right only when
// the area has just been filled, as Paint_Data_Area does. Other callers pass true to wipe the old
// content.
void zanGrid::Paint_Cell_With(Grid_Painter& painter, Long c, Long p, bool force) {
  if (!storage_.Is_Column(c) || p < 1 || p > storage_.Row_Count()) return;
  const Column_Record& column = storage_.Column(c);
  const Row_Record& row = storage_.Row(p);
  const Long cw = client_width(), ch = client_height();
  const Long left = column.Left, right = left + column.Width;
  const Long top = row.Top, bottom = top + row.Height;
  const Long d = storage_.Data_Row(p);
  // The selection is kept by data row, so the highlight stays with a row when the order changes.
  const bool selected = SelectedRowTest(d);

  const Long back = selected ? kHighlight : Resolve_Cell_BackColor(c, p);
  if (back != back_color_ || force) {
    // The fill ends one pixel early where a grid line belongs, and before the frame at the
    // window's edge. A column at 100 with width 80 is filled up to 179, leaving pixel 179 for the
    // line.
    const Long r = std::min<Long>(vert_lines_ ? right - 1 : right, cw - 1);
    const Long b = std::min<Long>(horz_lines_ ? bottom - 1 : bottom, ch - 1);
    painter.Fill(left, top, r, b, back);
  }

  if (column.RenderMode == 2) {
    // A value that is not a picture of the column's list draws nothing.
    const std::optional<Long> index = Color_Value(CellValue(c, d));
    const auto picture = index ? Column_Image(storage_, c, *index) : nullptr;
    if (!picture) return;
    // Picture sizes are in HIMETRIC units and are converted at the screen's resolution before the
    // picture is centred.
    const int w = platform::himetric_to_pixels(picture->Width(), platform::Screen::dpi());
    const int h = platform::himetric_to_pixels(picture->Height(), platform::Screen::dpi());
    // Centres the picture inside a one-pixel margin. In a column 80 wide, a picture of 16 starts
    // at 1 + (80 - 2 - 16) / 2, which is 32 pixels from the left.
    painter.Picture(*picture, left + 1 + (column.Width - 2 - w) / 2,
                    top + 1 + (row.Height - 2 - h) / 2, w, h);
    return;
  }

  // An alignment of -1 takes the grid's own setting.
  const Long align = column.TextAlign == -1 ? text_align_ : column.TextAlign;
  const platform::UINT flags = kNoPrefix | kSingleLine | Align_Flags(align);
  const Long fore = selected ? kHighlightText : Resolve_Cell_ForeColor(c, p);
  const Long a = CellAttribute(c, d);
  if (a & kColorCellBit) {
    // The frame is drawn before the value is read, so a value that is not a number leaves an empty
    // box without a name.
    painter.Frame(left + 1, top + 1, left + 16, bottom - 2, kBlack);
    const std::optional<Long> v = Color_Value(CellValue(c, d));
    // Here -1 means no colour; it is shown hatched so that it cannot be mistaken for a real one.
    if (v && *v == -1) {
      painter.Hatch(left + 2, top + 2, left + 15, bottom - 3);
    } else if (v) {
      painter.Fill(left + 2, top + 2, left + 15, bottom - 3, *v);
    }
    if (v) painter.Text(Return_Color_Name(*v), left + 19, top + 1, right - 3, bottom - 1, flags, fore);
  } else {
    painter.Text(CellText(c, d), left + 3, top + 1, right - 3, bottom - 1, flags, fore);
  }
  // Drawn after the text, so the button covers the end of a text that is too long for the cell.
  if (a & kIndicatorBits) {
    painter.Glyph(kCellButtonBitmap, (a & kIndicatorBits) == 1 ? 20 : 2, 15, 15,
                  right - kCellButtonWidth, top + 1, platform::SRCCOPY);
  }
}

// ---------------------------------------------------------------------------------------
// Header cells

void zanGrid::Paint_Header_Cell(Long column, Long position, Long state, bool force) {
  if (!Painting_Allowed()) return;
  Grid_Painter painter(hWnd(), Font());
  if (painter.ok()) Paint_Header_Cell_With(painter, column, position, state, force);
}

// Draws the inside of a header cell: row 0 is the column-header band and column 0 the row headers.
// State 1 is a plain cell; other states add a marker glyph.
void zanGrid::Paint_Header_Cell_With(Grid_Painter& painter, Long c, Long r, Long state,
                                     bool force) {
  if (c < 0 || c > Columns() || r < 0 || r > storage_.Row_Count()) return;
  const Long cw = client_width(), ch = client_height();
  const Column_Record& column = storage_.Column(c);
  const Long left = c == 0 ? 0 : column.Left;
  const Long right = left + column.Width;
  const Long top = r == 0 ? 0 : storage_.Row(r).Top;
  const Long bottom = top + storage_.Row(r).Height;
  // The three pixels left free at the right and bottom are where the shadow and black lines run,
  // so a repaint of one header cell does not damage them.
  const Long inner_right = std::min<Long>(right - 3, cw - 1);
  const Long inner_bottom = std::min<Long>(bottom - 3, ch - 1);

  // A plain cell can skip the fill because its band has just been filled as a whole. A marker
  // needs it: SRCAND can only darken, so an old marker would show through the new one.
  if (state != 1 || force) painter.Fill(left + 1, top + 1, inner_right, inner_bottom, kButtonFace);
  if (state != 1) {
    const int frame = state == 3 ? 20 : state == 4 ? 38 : 2;
    painter.Glyph(kRecordSelectBitmap, frame, 15, 13, left + 1, top + 2, platform::SRCAND);
  }
  // Row headers carry a marker but no text.
  if (c == 0) return;

  const Long fore = column.HeaderForeColor == -1 ? fore_color_ : column.HeaderForeColor;
  Long shift = 0;
  // The arrow appears on the first sort key alone, so other sorted columns show none. sort_keys_
  // must not be empty here, as front() requires an entry.
  if (column_sort_indicator_ && r == 0 && c == sort_keys_.front() &&
      (column.SortOrder == 1 || column.SortOrder == -1)) {
    painter.Glyph(kColumnSortBitmap, column.SortOrder == 1 ? 1 : 12, 9, 12, left + 2, top + 2,
                  platform::SRCAND);
    // The text moves right by the width of the arrow, so it starts 12 pixels into the column
    // instead of 3.
    shift = 9;
  }
  // Headings are stored as the cells of data row 0.
  painter.Text(CellText(c, 0), left + 3 + shift, top, right - 3, bottom - 1,
               kSingleLine | Align_Flags(column.HeaderTextAlign), fore);
}

// ---------------------------------------------------------------------------------------
// One row

void zanGrid::Paint_Row(Long p) {
  // Repaints the cells and lines of one row after a change, without its header cell.
  if (!Painting_Allowed() || !RowVisible(p) || p > storage_.Row_Count()) return;
  Grid_Painter painter(hWnd(), Font());
  if (!painter.ok()) return;
  const Row_Record& row = storage_.Row(p);
  const Long top = row.Top, bottom = top + row.Height;
  for (Long c = layout_.GridLeftColumn; c <= layout_.GridRightColumn; ++c) {
    // Nothing has been filled beforehand here, so the cells are forced to paint their own
    // background.
    Paint_Cell_With(painter, c, p, true);
    const Column_Record& column = storage_.Column(c);
    const Long right = column.Left + column.Width;
    // The line at the right of the last visible column is not redrawn; the cell's fill stops short
    // of it, so it stays as the last full paint left it.
    if (vert_lines_ && c != layout_.GridRightColumn) {
      painter.Fill(right - 1, top, right, bottom, vert_lines_color_);
    }
  }
  if (horz_lines_) {
    const Column_Record& last = storage_.Column(layout_.GridRightColumn);
    // A line in the colour of the row itself would vanish, so the grid's background colour is used
    // in its place.
    const Long line = Resolve_Row_BackColor(p) == horz_lines_color_ ? back_color_ : horz_lines_color_;
    painter.Fill(storage_.Column(layout_.GridLeftColumn).Left, bottom - 1, last.Left + last.Width,
                 bottom, line);
  }
}

// ---------------------------------------------------------------------------------------
// The whole control

void zanGrid::Paint_Grid() {
  // Paints from back to front: header bands, cells, then the panel and frame, which cover whatever
  // ran over the edges. It does nothing while a layout or another paint is under way.
  if (!Painting_Allowed() || layout_depth_ > 0) return;
  ++layout_depth_;
  // The depth was raised above, and this lowers it on each way out, including the return for a
  // painter that failed and an exception.
  struct Depth_Guard {
    Long& depth;
    ~Depth_Guard() { --depth; }
  } guard{layout_depth_};
  Grid_Painter painter(hWnd(), Font());
  if (!painter.ok()) return;

  const Long ch = client_height();
  const Column_Record& right_column = storage_.Column(layout_.GridRightColumn);
  const Long x_right = right_column.Left + right_column.Width;
  const Row_Record& top_row = storage_.Row(layout_.GridTopRow);
  const Row_Record& bottom_row = storage_.Row(layout_.GridBottomRow);
  // An empty grid has no first row to measure from, so the area starts directly under the column
  // headers, or at 0 without them.
  const Long y_top = storage_.Empty_Rows() ? (column_headings_ ? storage_.Row(0).Height : 0)
                                           : top_row.Top;
  Long y_bottom = bottom_row.Top + bottom_row.Height;
  // Column fills end above the last row's line and above the frame. With rows down to 200, lines
  // on and a height of 150, the limit is 149.
  const Long y_limit = std::min<Long>(horz_lines_ ? y_bottom - 1 : y_bottom, ch - 1);
  // Refreshed before the cells are drawn because Resolve_Row_BackColor reads it. Paint_Row and
  // Paint_Cell do not refresh it and use the value from the last full paint.
  if (row_color_mode_ == -1) rows_in_order_ = storage_.Rows_In_Order();

  if (column_headings_) Paint_Header_Row(painter, x_right);
  if (storage_.Empty_Rows()) {
    // With no rows the panel begins right under the header, so it also clears rows painted
    // earlier.
    y_bottom = y_top;
  } else {
    if (row_headings_) Paint_Row_Headers(painter, y_bottom);
    Paint_Data_Area(painter, y_top, y_bottom, y_limit);
  }
  Paint_Panel_And_Frame(painter, x_right, y_bottom);
  if (storage_.Empty_Rows() && !empty_message_.empty()) {
    // On the panel, from where the first row would stand, inside the frame; wrapped over the
    // lines below (a folder name wider than the grid inside the name), so the message is read
    // whole.
    painter.Text(empty_message_, 4, y_top + 2, client_width() - 4, ch - 2,
                 kNoPrefix | kWordBreak | kBreakLongWords, fore_color_);
  }
  // The window has been painted in full, so areas still marked for repainting are cleared and do
  // not cause a second paint.
  platform::ValidateRect(hWnd(), nullptr);
}

void zanGrid::Paint_Header_Row(Grid_Painter& painter, Long x_right) {
  const Long h = storage_.Row(0).Height;
  const Long w0 = storage_.Column(0).Width;
  // The band is filled in one go and its bottom edge built from two lines. For a height of 20, the
  // shadow lies on pixel row 18 and the black line on 19.
  painter.Fill(0, 1, x_right, h - 2, kButtonFace);
  painter.Fill(1, h - 2, x_right - 1, h - 1, kButtonShadow);
  painter.Fill(0, h - 1, x_right, h, kBlack);
  if (row_headings_) {
    painter.Fill(w0 - 2, 1, w0 - 1, h - 1, kButtonShadow);
    painter.Fill(w0 - 1, 1, w0, h, kBlack);
  }
  for (Long c = layout_.GridLeftColumn; c <= layout_.GridRightColumn; ++c) {
    // The band is already filled, so without force this adds just the text and the sort arrow.
    Paint_Header_Cell_With(painter, c, 0, 1, false);
    const Column_Record& column = storage_.Column(c);
    const Long right = column.Left + column.Width;
    // The column's edges come after its text, so a heading that reaches them does not break the
    // lines.
    painter.Fill(column.Left, 1, column.Left + 1, h - 2, k3DHighlight);
    painter.Fill(right - 2, 1, right - 1, h - 1, kButtonShadow);
    painter.Fill(right - 1, 1, right, h, kBlack);
  }
}

// Fills the strip for the visible rows at once, then adds the marker and edge lines of each drawn
// row.
void zanGrid::Paint_Row_Headers(Grid_Painter& painter, Long y_bottom) {
  const Long w0 = storage_.Column(0).Width;
  const Long y0 = column_headings_ ? storage_.Row(0).Height : 0;
  painter.Fill(1, y0, w0 - 2, y_bottom - 2, kButtonFace);
  painter.Fill(w0 - 2, y0, w0 - 1, y_bottom - 1, kButtonShadow);
  painter.Fill(w0 - 1, y0, w0, y_bottom, kBlack);
  for (Long r = layout_.GridTopRow; r <= layout_.GridBottomRow; ++r) {
    const Row_Record& row = storage_.Row(r);
    if (!row.Drawn) continue;
    Long state = 1;
    if (r == active_row_) {
      // A nonzero indicator chosen for the active row takes precedence. Otherwise state 3 shows
      // typed text not yet stored and state 2 a row without such text.
      state = active_row_indicator_ != 0 ? active_row_indicator_ : edit_cell_changed_ ? 3 : 2;
    }
    Paint_Header_Cell_With(painter, 0, r, state, false);
    const Long top = row.Top, bottom = top + row.Height;
    painter.Fill(0, top, w0 - 1, top + 1, k3DHighlight);
    painter.Fill(1, bottom - 2, w0 - 1, bottom - 1, kButtonShadow);
    painter.Fill(0, bottom - 1, w0 - 1, bottom, kBlack);
  }
}

void zanGrid::Paint_Data_Area(Grid_Painter& painter, Long y_top, Long y_bottom, Long y_limit) {
  const Long cw = client_width();
  for (Long c = layout_.GridLeftColumn; c <= layout_.GridRightColumn; ++c) {
    const Column_Record& column = storage_.Column(c);
    const Long right = column.Left + column.Width;
    // Each column is first filled with the grid's colour, so cells of that same colour can skip
    // their own fill below.
    painter.Fill(column.Left, y_top, std::min<Long>(vert_lines_ ? right - 1 : right, cw - 1),
                 y_limit, back_color_);
    for (Long r = layout_.GridTopRow; r <= layout_.GridBottomRow; ++r) {
      const Row_Record& row = storage_.Row(r);
      if (!row.Drawn) continue;
      Paint_Cell_With(painter, c, r, false);
      if (horz_lines_) {
        const Long bottom = row.Top + row.Height;
        // The same colour substitution as in Paint_Row, so a row repainted alone matches a full
        // paint.
        const Long line =
            Resolve_Row_BackColor(r) == horz_lines_color_ ? back_color_ : horz_lines_color_;
        painter.Fill(column.Left, bottom - 1, right, bottom, line);
      }
    }
    // Drawn after the rows, so the vertical line runs unbroken across the horizontal ones.
    if (vert_lines_) painter.Fill(right - 1, y_top, right, y_bottom, vert_lines_color_);
  }
}

void zanGrid::Paint_Panel_And_Frame(Grid_Painter& painter, Long x_right, Long y_bottom) {
  const Long cw = client_width(), ch = client_height();
  // The panel fills what the columns and rows leave free on the right and below. When they reach
  // past the window there is nothing to fill.
  if (cw > x_right) painter.Fill(x_right, 0, cw, ch, panel_color_);
  if (ch > y_bottom) painter.Fill(0, y_bottom, cw, ch, panel_color_);
  // With both bars shown, neither covers the corner where they meet, and cell content could show
  // there.
  if (layout_.HScroll_Shown && layout_.VScroll_Shown) {
    const QRect v = zanGrid_VScroll->pixel_rect();
    const QRect h = zanGrid_HScroll->pixel_rect();
    painter.Fill(v.left(), h.top(), cw, ch, panel_color_);
  }
  // The frame comes last because the cells and the panel may have painted over the window's edge.
  painter.Fill(0, 0, cw - 1, 1, k3DHighlight);
  painter.Fill(0, 0, 1, ch - 1, k3DHighlight);
  painter.Fill(cw - 1, 0, cw, ch, kBlack);
  painter.Fill(0, ch - 1, cw, ch, kBlack);
}

// ---------------------------------------------------------------------------------------
// The focus mark

std::optional<QRect> zanGrid::focus_rect() const {
  // Asked while the grid goes (its parts unloaded first), it shows nothing.
  if (!zanGrid_VScroll.loaded() || !zanGrid_HScroll.loaded()) return std::nullopt;
  const Long cw = client_width(), ch = client_height();
  // The cells' area: inside the frame, right of the row headers, below the column headers and
  // clear of the scroll bars.
  const Long area_left = row_headings_ ? storage_.Column(0).Width : 1;
  const Long area_top = column_headings_ ? storage_.Row(0).Height : 1;
  // These edges are inclusive, hence the extra -1. With a width of 300 and no bar, the frame takes
  // pixel 299 and the area ends at 298.
  const Long area_right =
      (layout_.VScroll_Shown ? zanGrid_VScroll->pixel_rect().left() : cw - 1) - 1;
  const Long area_bottom =
      (layout_.HScroll_Shown ? zanGrid_HScroll->pixel_rect().top() : ch - 1) - 1;
  const QRect area(QPoint(area_left, area_top), QPoint(area_right, area_bottom));
  // While painting is off the row positions are not consulted, and the whole cell area stands in
  // as the mark.
  if (!Painting_Allowed()) return area;

  // The row the arrow keys move from: the one selected row of a single-selection list, else the
  // active row; without an active row, the row selected last.
  const bool cells = Column_Editable(active_column_) || allow_copy_;
  // The first choice follows the same rule as Editor_KeyDown, so the mark stands on the row from
  // which the next arrow key will move.
  Long position = active_row_;
  if (!cells && selection_mode_ == 1 && selection_.Count() == 1) {
    position = storage_.Display_Position(selection_.Entry(1));
  } else if (active_row_ < 1 && selection_.Count() >= 1) {
    position = storage_.Display_Position(selection_.Entry(selection_.Count()));
  }
  if (!Row_Shown(position)) return area;
  const Row_Record& row = storage_.Row(position);
  // The bottom is inclusive too. A row at 20 with height 18 covers 20 to 37; with lines on, 37
  // belongs to the line and the mark ends at 36.
  const Long top = row.Top, bottom = top + row.Height - (horz_lines_ ? 2 : 1);
  // Where cells can be edited or copied, the mark surrounds the active cell. Otherwise, or when
  // that column is out of view, it spans the visible columns.
  const Long first =
      cells && Column_Shown(active_column_) ? active_column_ : layout_.GridLeftColumn;
  const Long last =
      cells && Column_Shown(active_column_) ? active_column_ : layout_.GridRightColumn;
  const Long left = storage_.Column(first).Left;
  const Long right =
      storage_.Column(last).Left + storage_.Column(last).Width - (vert_lines_ ? 2 : 1);
  // Clipping keeps the mark off the headers, scroll bars and frame when the row or column is
  // partly out of view.
  return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(area);
}

}  // namespace korvo
