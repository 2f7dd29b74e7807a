/*
 * Works out which columns and rows are on screen, which scroll bars are needed, how far columns
 * grow and where the visible parts lie. Layout runs the whole pass: it limits the scroll position,
 * settles the bars, grows the widths, then sets the positions of the visible columns and rows. The
 * scroll position, the right and bottom ends and the two Shown flags are shared state; Grid_Width
 * and Grid_Height read the flags, so the order of the steps matters. The hit tests and
 * Ensure_Cell_Visible build on what the last Layout left. Index 0 is the headings; data columns
 * and rows count from 1.
 */
#include "grid/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/round_long.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// Top of the signed 16-bit range into which large scroll values are squeezed.
constexpr rt::Long kMost16 = 32767;
// A drop nearer than this to the column's left edge, or left of it, counts as this far away, so a
// drag never gives a width of 0.
constexpr rt::Long kNarrowestDrag = 7;

// The width before any growing, so that a column widened by an earlier layout does not make
// Visible_Columns ask for a bar.
rt::Long Base_Width(std::span<const Column_Record> columns, rt::Long c) {
  return columns[static_cast<std::size_t>(c)].InitialWidth;
}

}  // namespace

// NaN has no integer value and is caught before the rounding; it becomes the largest Long.
rt::Long Grid_Long(double v) { return std::isnan(v) ? INT32_MAX : Round_Long(v); }

// Brings the five values into 16 bits with one common ratio; a Ratio of 0 means they already
// fitted. With a max of 65534 the ratio is 0.5, so a value of 1000 becomes 500 and a large change
// of 40 becomes 20.
Scaled_Bar Scale_Scroll_Bar(rt::Long min, rt::Long max, rt::Long value, rt::Long small_change,
                            rt::Long large_change) {
  const rt::Long most = std::max({min, max, value, small_change, large_change});
  Scaled_Bar bar{min, max, value, small_change, large_change, 0};
  if (most < kMost16 + 1) return bar;
  bar.Ratio = static_cast<rt::Single>(kMost16) / static_cast<rt::Single>(most);
  const auto scaled = [&](rt::Long v) {
    return Grid_Long(static_cast<double>(static_cast<rt::Single>(v) * bar.Ratio));
  };
  bar.Min = std::max<rt::Long>(scaled(min), 1);
  bar.Max = std::min(scaled(max), kMost16);
  // The bar refuses a value outside its range and a large change below 1; rounding the top
  // row of a very long grid would otherwise give both.
  bar.Value = std::clamp(scaled(value), std::min(bar.Min, bar.Max), std::max(bar.Min, bar.Max));
  // A small change of 1 could scale down to 0, and the arrows would then move nothing.
  bar.SmallChange = std::max<rt::Long>(scaled(small_change), 1);
  bar.LargeChange = std::max<rt::Long>(std::min(scaled(large_change), bar.Max), 1);
  return bar;
}

// Stores the ratio as text. An unscaled bar gets an empty tag, which Tag_Ratio reads back as 0.
std::string Ratio_Tag(rt::Single ratio) {
  return ratio == 0 ? std::string() : rt::CStr(rt::Variant(ratio));
}

rt::Single Tag_Ratio(std::string_view tag) {
  if (tag.empty()) return 0;
  try {
    return rt::CSng(rt::Variant(tag));
  } catch (const rt::RuntimeError&) {
    // Text that is no number counts as an unscaled bar.
    return 0;
  }
}

// Gives the new initial width and the dragged width. The initial width is stretched by the same
// factor as the shown one: a column of Width 200 and InitialWidth 100 dragged to 300 gets an
// initial width of about 150.
Sized_Column Column_Size_From_Drop(const Column_Record& column, float x) {
  x = std::max(x, static_cast<float>(column.Left + kNarrowestDrag));
  const float dragged = x - static_cast<float>(column.Left);
  // Widths below 1 were reset to the initial width by the caller; guard the division anyway.
  const rt::Long width = std::max<rt::Long>(column.Width, 1);
  const float scaled = dragged * static_cast<float>(column.InitialWidth);
  return {Grid_Long(static_cast<double>(scaled) / width + 0.5), Grid_Long(dragged)};
}

// Room for the data columns. It depends on VScroll_Shown, so that flag must be set before the
// call, and it can be negative in a very small window.
rt::Long Grid_Layout::Grid_Width(const Layout_View& view,
                                 std::span<const Column_Record> columns) const {
  return view.Client_Width - (view.Row_Headings ? columns[0].Width : 0) -
         (VScroll_Shown ? view.VScroll_Width : 0);
}

rt::Long Grid_Layout::Grid_Height(const Layout_View& view, const Row_Metrics& rows) const {
  return view.Client_Height - (view.Column_Headings ? rows.Row_Height(0) : 0) -
         (HScroll_Shown ? view.HScroll_Height : 0);
}

// The last column that fits wholly, counted from GridLeftColumn, which is accepted even when it is
// too wide itself. With a room of 250 and three columns of 100 the answer is 2, as the third would
// leave -50.
rt::Long Grid_Layout::Last_Visible_Column(const Layout_View& view,
                                          std::span<const Column_Record> columns) const {
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  rt::Long c = GridLeftColumn;
  if (c < 1 || c > count) return c;
  std::int64_t room = Grid_Width(view, columns) - columns[static_cast<std::size_t>(c)].Width;
  while (room >= 1 && c < count) {
    room -= columns[static_cast<std::size_t>(c + 1)].Width;
    if (room < 0) break;
    ++c;
  }
  return c;
}

rt::Long Grid_Layout::Last_Visible_Row(const Layout_View& view, const Row_Metrics& rows) const {
  const rt::Long count = rows.Row_Count();
  rt::Long r = GridTopRow;
  if (r < 1 || r > count) return r;
  std::int64_t room = Grid_Height(view, rows) - rows.Row_Height(r);
  while (room >= 1 && r < count) {
    room -= rows.Row_Height(r + 1);
    if (room < 0) break;
    ++r;
  }
  return r;
}

// The first column from which everything up to the last one fits, found by walking back from the
// end. A room of 250 and three columns of 100 give 2. If even the last column is too wide, it is
// the answer itself; without columns the result is 0, so callers raise it to 1.
rt::Long Grid_Layout::Max_Left_Column(const Layout_View& view,
                                      std::span<const Column_Record> columns) const {
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  std::int64_t room = Grid_Width(view, columns);
  rt::Long c = count;
  for (; c >= 1; --c) {
    room -= columns[static_cast<std::size_t>(c)].Width;
    if (room < 0) break;
  }
  return std::min(c + 1, count);
}

// The same walk over rows: a room of 100 and ten rows of 30 give 8, since rows 8 to 10 take 90.
rt::Long Grid_Layout::Max_Top_Row(const Layout_View& view, const Row_Metrics& rows) const {
  const rt::Long count = rows.Row_Count();
  std::int64_t room = Grid_Height(view, rows);
  rt::Long r = count;
  for (; r >= 1; --r) {
    room -= rows.Row_Height(r);
    if (room < 0) break;
  }
  return std::min(r + 1, count);
}

// Finds the right end, which may be a column shown only in part, and turns the horizontal bar on
// when columns are left over. It never turns the bar off.
void Grid_Layout::Visible_Columns(const Layout_View& view, std::span<const Column_Record> columns,
                                  rt::Long last_column) {
  const std::int64_t room = Grid_Width(view, columns);
  // Summed in 64 bits, so many wide columns cannot overflow a Long.
  std::int64_t sum = 0;
  rt::Long c = GridLeftColumn;
  for (; c <= last_column; ++c) {
    sum += Base_Width(columns, c);
    if (sum >= room) break;
  }
  GridRightColumn = std::min(c, last_column);
  // Three columns of 100 fill a room of 300 exactly and need no bar; with a fourth,
  // GridRightColumn stays at 3, short of the last, and the bar comes on.
  if (sum > room || GridRightColumn < last_column) HScroll_Shown = true;
}

void Grid_Layout::Visible_Rows(const Layout_View& view, const Row_Metrics& rows) {
  const rt::Long count = rows.Row_Count();
  const std::int64_t room = Grid_Height(view, rows);
  std::int64_t sum = 0;
  rt::Long r = GridTopRow;
  for (; r <= count; ++r) {
    sum += rows.Row_Height(r);
    if (sum >= room) break;
  }
  // Without rows this gives 0, so the loops up to GridBottomRow do not run.
  GridBottomRow = std::min(r, count);
  if (sum > room || GridBottomRow < count) VScroll_Shown = true;
}

// Shares spare room among the columns by their WidthProportional weights, in up to three steps:
// all columns, then those without a cap, then the rounding remainder.
void Grid_Layout::Grow_Widths(const Layout_View& view, std::span<Column_Record> columns,
                              rt::Long last_column) {
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  const std::int64_t room = Grid_Width(view, columns);
  std::vector<std::int64_t> w(columns.size(), 0);
  std::int64_t sum = 0;
  double weights = 0;
  for (rt::Long c = 1; c <= count; ++c) {
    const Column_Record& column = columns[static_cast<std::size_t>(c)];
    w[static_cast<std::size_t>(c)] = column.InitialWidth;
    sum += column.InitialWidth;
    // Columns without an initial width stay hidden, so their weight must not claim a share.
    if (column.InitialWidth > 0) weights += column.WidthProportional;
  }
  if (Proportional_Column == 0 || GridLeftColumn != 1 || GridRightColumn != last_column ||
      sum >= room) {
    return;
  }
  const auto total = [&] {
    std::int64_t s = 0;
    for (rt::Long c = 1; c <= count; ++c) s += w[static_cast<std::size_t>(c)];
    return s;
  };
  // With a room of 400 and two columns of 100 weighted 1 and 3, the spare 200 is split 50 and 150,
  // giving 150 and 250.
  if (weights > 0) {
    const double extra = static_cast<double>(room - sum);
    for (rt::Long c = 1; c <= count; ++c) {
      auto& wc = w[static_cast<std::size_t>(c)];
      const Column_Record& column = columns[static_cast<std::size_t>(c)];
      if (wc <= 0) continue;
      wc = Grid_Long(column.WidthProportional / weights * extra + static_cast<double>(wc));
      // A LayoutWidth of 0 or more caps the growth; a negative one means no cap.
      if (column.LayoutWidth >= 0) wc = std::min<std::int64_t>(wc, column.LayoutWidth);
    }
    sum = total();
  }
  // Room that capped columns could not take goes to the uncapped ones. If the second column above
  // is capped at 200, the 50 left over brings the first to 200.
  if (sum < room) {
    double free_weights = 0;
    for (rt::Long c = 1; c <= count; ++c) {
      const Column_Record& column = columns[static_cast<std::size_t>(c)];
      if (w[static_cast<std::size_t>(c)] > 0 && column.LayoutWidth < 0) {
        free_weights += column.WidthProportional;
      }
    }
    if (free_weights > 0) {
      const double extra = static_cast<double>(room - sum);
      for (rt::Long c = 1; c <= count; ++c) {
        auto& wc = w[static_cast<std::size_t>(c)];
        const Column_Record& column = columns[static_cast<std::size_t>(c)];
        if (wc <= 0 || column.LayoutWidth >= 0) continue;
        wc = Grid_Long(column.WidthProportional / free_weights * extra + static_cast<double>(wc));
      }
      sum = total();
    }
  }
  if (sum != room) {
    // The remainder goes to the proportional column, or the nearest column before it that
    // has a width (wrapping round from the first to the last).
    rt::Long k = std::clamp<rt::Long>(Proportional_Column, 1, count);
    // The count of tries ends the search even if every column has width 0.
    for (rt::Long tries = 0; tries < count && w[static_cast<std::size_t>(k)] == 0; ++tries) {
      k = k > 1 ? k - 1 : count;
    }
    // Rounding can leave a few units over or go beyond the room, so this amount may be negative.
    // Three columns of 10 with equal weights in a room of 100 grow to 33 each, and 1 remains.
    w[static_cast<std::size_t>(k)] += room - sum;
  }
  for (rt::Long c = 1; c <= count; ++c) {
    columns[static_cast<std::size_t>(c)].Width = static_cast<rt::Long>(w[static_cast<std::size_t>(c)]);
  }
}

Grid_Layout::Result Grid_Layout::Layout(const Layout_View& view, std::span<Column_Record> columns,
                                        Row_Metrics& rows) {
  Result result;
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  const rt::Long row_count = rows.Row_Count();
  rt::Long last_column = 0;
  // Trailing columns without an initial width are passed over, so they cannot call for a
  // horizontal bar.
  for (rt::Long c = count; c >= 1; --c) {
    if (Base_Width(columns, c) > 0) {
      last_column = c;
      break;
    }
  }

  // Both bars are assumed at first. That gives the least room and so the farthest allowed scroll
  // position; assuming no bars could pull a scrolled grid back too early.
  HScroll_Shown = VScroll_Shown = true;
  GridLeftColumn = std::max<rt::Long>(std::min(GridLeftColumn, Max_Left_Column(view, columns)), 1);
  GridTopRow = std::max<rt::Long>(std::min(GridTopRow, Max_Top_Row(view, rows)), 1);
  // A scrolled grid needs its bar for the way back; otherwise the bars start off and the rounds
  // below turn them on.
  HScroll_Shown = GridLeftColumn != 1;
  VScroll_Shown = GridTopRow != 1;
  GridRightColumn = GridLeftColumn;
  GridBottomRow = GridTopRow;
  // Two rounds, so that each bar's presence can react to the other's.
  for (int round = 0; round < 2; ++round) {
    // A vertical bar found in the first round narrows the columns' room, which can bring on the
    // horizontal bar in the second.
    Visible_Columns(view, columns, last_column);
    Visible_Rows(view, rows);
  }

  if (HScroll_Shown) {
    Bar_Settings& bar = result.HScroll;
    bar.Visible = true;
    bar.Place = {0, view.Client_Height - view.HScroll_Height, 0, view.HScroll_Height};
    bar.Place.Width = std::max<rt::Long>(
        view.Client_Width - (VScroll_Shown ? view.VScroll_Width : 0), 0);
    bar.Place.Top = std::max<rt::Long>(bar.Place.Top, 0);
    // Limited again now that the bars are settled: if the other bar proved unneeded, there is more
    // room and the farthest start may be smaller.
    GridLeftColumn = std::max<rt::Long>(std::min(GridLeftColumn, Max_Left_Column(view, columns)), 1);
    // The top value is the farthest useful start, not the column count, so the end of the bar
    // shows the last column.
    bar.Max = Max_Left_Column(view, columns);
    bar.Value = GridLeftColumn;
    // A page is the number of wholly visible columns, at least 1 so that paging always moves.
    bar.LargeChange = std::max<rt::Long>(1, Last_Visible_Column(view, columns) - GridLeftColumn + 1);
  }
  if (VScroll_Shown) {
    Bar_Settings& bar = result.VScroll;
    bar.Visible = true;
    bar.Place = {std::max<rt::Long>(view.Client_Width - view.VScroll_Width, 0), 0,
                 view.VScroll_Width, 0};
    bar.Place.Height = std::max<rt::Long>(
        view.Client_Height - (HScroll_Shown ? view.HScroll_Height : 0), 0);
    GridTopRow = std::max<rt::Long>(std::min(GridTopRow, Max_Top_Row(view, rows)), 1);
    bar.Max = Max_Top_Row(view, rows);
    bar.Value = GridTopRow;
    bar.LargeChange = std::max<rt::Long>(1, Last_Visible_Row(view, rows) - GridTopRow + 1);
  }

  // Comes after the bars, which fix the room to fill, and before the Left positions, which add up
  // the grown widths.
  Grow_Widths(view, columns, last_column);

  columns[0].Left = 0;
  rows.Set_Row_Top(0, 0);
  rt::Long y = view.Column_Headings ? rows.Row_Height(0) : 0;
  const rt::Long top = y;
  // Only visible rows get a new top here, so tops outside this range must not be relied on.
  for (rt::Long r = GridTopRow; r <= GridBottomRow && r <= row_count; ++r) {
    rows.Set_Row_Top(r, y);
    y += rows.Row_Height(r);
  }
  result.Row_Header = {0, top, columns[0].Width, y - top};
  result.Row_Header_Visible = view.Row_Headings;

  rt::Long x = view.Row_Headings ? columns[0].Width : 0;
  const rt::Long left = x;
  for (rt::Long c = GridLeftColumn; c <= GridRightColumn && c <= count; ++c) {
    columns[static_cast<std::size_t>(c)].Left = x;
    x += columns[static_cast<std::size_t>(c)].Width;
  }
  result.Column_Header = {left, 0, x - left, rows.Row_Height(0)};
  result.Column_Header_Visible = view.Column_Headings;
  return result;
}

// Moves only the scroll position and tells whether it changed. The right and bottom ends and all
// positions stay as they were until Layout runs again.
bool Grid_Layout::Ensure_Cell_Visible(const Layout_View& view,
                                      std::span<const Column_Record> columns,
                                      const Row_Metrics& rows, rt::Long column, rt::Long row) {
  const rt::Long old_left = GridLeftColumn;
  const rt::Long old_top = GridTopRow;
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  const rt::Long row_count = rows.Row_Count();
  if (column < GridLeftColumn) {
    // A column of 0 or below is no data column and leaves the position alone; rows are treated
    // alike.
    if (column > 0) GridLeftColumn = column;
  } else if (Last_Visible_Column(view, columns) < column && column <= count) {
    // The right column may show only in part, hence the extra 1: with GridRightColumn 5 and column
    // 7 of 10, the left edge moves on by 3.
    rt::Long shift = column - GridRightColumn + 1;
    if (GridRightColumn + shift > count) shift = count - GridRightColumn;
    GridLeftColumn = std::min(GridLeftColumn + shift, count);
  }
  if (row < GridTopRow) {
    if (row > 0) GridTopRow = row;
  } else {
    const rt::Long last = Last_Visible_Row(view, rows);
    if (last < row && row <= row_count && last < row_count) {
      // Scrolled by the rows between the last fully visible one and the cell's, so the
      // cell's row becomes the last fully visible one.
      GridTopRow = std::min({GridTopRow + row - last, Max_Top_Row(view, rows), row_count});
    }
  }
  return GridLeftColumn != old_left || GridTopRow != old_top;
}

// Answers 0 left of the first visible column, -1 in a gap before a column, and GridRightColumn + 1
// beyond the right end, which may exceed the column count. With column 2 at Left 40 and Width 60,
// x from 40 to 99 gives 2.
rt::Long Grid_Layout::Column_Hit(std::span<const Column_Record> columns, rt::Long x) const {
  const rt::Long count = static_cast<rt::Long>(columns.size()) - 1;
  if (GridLeftColumn < 1 || GridLeftColumn > count) return 0;
  if (x < columns[static_cast<std::size_t>(GridLeftColumn)].Left) return 0;
  for (rt::Long c = GridLeftColumn; c <= GridRightColumn && c <= count; ++c) {
    const Column_Record& column = columns[static_cast<std::size_t>(c)];
    if (x < column.Left) return -1;
    if (x < column.Left + column.Width) return c;
  }
  return GridRightColumn + 1;
}

// The same answers for rows, from the tops Layout set; below the last visible row it gives
// GridBottomRow + 1, which need not be an existing row.
rt::Long Grid_Layout::Row_Hit(const Row_Metrics& rows, rt::Long y) const {
  const rt::Long count = rows.Row_Count();
  if (GridTopRow < 1 || GridTopRow > count) return 0;
  if (y < rows.Row_Top(GridTopRow)) return 0;
  for (rt::Long r = GridTopRow; r <= GridBottomRow && r <= count; ++r) {
    if (y < rows.Row_Top(r)) return -1;
    if (y < rows.Row_Top(r) + rows.Row_Height(r)) return r;
  }
  return GridBottomRow + 1;
}

}  // namespace korvo
