// Where everything of the grid lies, in pixels of its client area: the visible range of
// columns and rows, whether each scroll bar is needed with its place and 16-bit range,
// the laid-out column widths (proportional growth to fill the width), the left of each
// visible column and the top of each visible row, the header labels' rectangles, and the
// hit tests from a point to a column or row.
//
// The visible range is decided on the columns' base widths before growth; widths grow only
// when every column already fits. A layout walks all columns but only the rows in view, so
// its cost does not depend on the row count (rows are read through Row_Metrics). Rounding is
// half to even throughout.
#pragma once

#include <span>

#include "grid/grid_storage.h"

namespace korvo {

// The grid's rounding of its pixel arithmetic to a Long: Round_Long's (half to even, stopping
// at the Long range), except that NaN (a zero over a zero) gives the largest Long.
rt::Long Grid_Long(double v);

// What the layout reads of the control.
struct Layout_View {
  rt::Long Client_Width = 0;
  rt::Long Client_Height = 0;
  bool Row_Headings = true;
  bool Column_Headings = true;
  rt::Long VScroll_Width = 17;   // pixels of the vertical bar's width
  rt::Long HScroll_Height = 17;  // pixels of the horizontal bar's height
};

struct Rect_Px {
  rt::Long Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const Rect_Px&, const Rect_Px&) = default;
};

// A scroll bar's settings as the layout wants them, before 16-bit scaling.
struct Bar_Settings {
  bool Visible = false;
  Rect_Px Place;
  rt::Long Min = 1, Max = 1, Value = 1, SmallChange = 1, LargeChange = 1;
};

// The five values a 16-bit scroll bar takes, and the ratio that scaled them (0 when they
// were used as given). The ratio goes into the bar's Tag so the scroll handlers can map a
// value back to a column or row.
struct Scaled_Bar {
  rt::Long Min = 0, Max = 0, Value = 0, SmallChange = 1, LargeChange = 1;
  rt::Single Ratio = 0;
};
// When the largest value is 32768 or more, every value is scaled by 32767 / largest and
// rounded: Min at least 1, Max at most 32767, Value within Min..Max, SmallChange and
// LargeChange at least 1 and LargeChange at most Max. Otherwise the values stand.
Scaled_Bar Scale_Scroll_Bar(rt::Long min, rt::Long max, rt::Long value, rt::Long small_change,
                            rt::Long large_change);
// The Tag text of a ratio (en-US, as CStr writes it; "" for 0), and the ratio read back
// (0 for an empty or unreadable Tag).
std::string Ratio_Tag(rt::Single ratio);
rt::Single Tag_Ratio(std::string_view tag);

// The base and cap widths of a column whose right edge was dropped at x: at least 7 pixels
// from its left; the base converts the dragged laid-out width back through the column's
// base-to-laid-out ratio, the cap is the dragged width.
struct Sized_Column {
  rt::Long Base = 0;
  rt::Long Cap = 0;
};
Sized_Column Column_Size_From_Drop(const Column_Record& column, float x);

class Grid_Layout {
 public:
  // The visible range (display positions for rows) and the bars' presence, as laid out.
  rt::Long GridLeftColumn = 1, GridRightColumn = 1, GridTopRow = 1, GridBottomRow = 1;
  bool HScroll_Shown = false, VScroll_Shown = false;
  // 0: no proportional growth; else the column that takes the rounding remainder.
  rt::Long Proportional_Column = 0;

  struct Result {
    Bar_Settings HScroll, VScroll;
    Rect_Px Column_Header, Row_Header;
    bool Column_Header_Visible = true, Row_Header_Visible = true;
  };
  // Lays out: needs at least one column and one row (the caller checks). Writes the
  // columns' Left and Width and the visible rows' Top.
  Result Layout(const Layout_View& view, std::span<Column_Record> columns, Row_Metrics& rows);

  // Width left for the cells: client width less the row headers and the vertical bar.
  rt::Long Grid_Width(const Layout_View& view, std::span<const Column_Record> columns) const;
  rt::Long Grid_Height(const Layout_View& view, const Row_Metrics& rows) const;

  rt::Long Last_Visible_Column(const Layout_View& view, std::span<const Column_Record> columns) const;
  rt::Long Last_Visible_Row(const Layout_View& view, const Row_Metrics& rows) const;
  rt::Long Max_Left_Column(const Layout_View& view, std::span<const Column_Record> columns) const;
  rt::Long Max_Top_Row(const Layout_View& view, const Row_Metrics& rows) const;

  // Scrolls so that the cell is fully visible; true when the visible range moved (the
  // caller then lays out and repaints).
  bool Ensure_Cell_Visible(const Layout_View& view, std::span<const Column_Record> columns,
                           const Row_Metrics& rows, rt::Long column, rt::Long row);

  // The column under x: 0 left of the first visible column (the row headers), -1 in a gap,
  // GridRightColumn + 1 past the last visible one. Row_Hit likewise in y (0 the header row).
  rt::Long Column_Hit(std::span<const Column_Record> columns, rt::Long x) const;
  rt::Long Row_Hit(const Row_Metrics& rows, rt::Long y) const;

 private:
  void Visible_Columns(const Layout_View& view, std::span<const Column_Record> columns,
                       rt::Long last_column);
  void Visible_Rows(const Layout_View& view, const Row_Metrics& rows);
  void Grow_Widths(const Layout_View& view, std::span<Column_Record> columns, rt::Long last_column);
};

}  // namespace korvo
