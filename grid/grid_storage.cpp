/*
 * Stores the grid's column, row and cell records and resizes, inserts and deletes them. Cells lie
 * row after row in one vector, with row 0 and column 0 as headers, so a change to columns rebuilds
 * the cells while a change to rows moves whole blocks. Sorting moves no data: each row record
 * holds half of a two-way map between display positions and data rows. Operations that change the
 * set of rows reset that map, so a sorted order has to be set again afterwards through
 * Set_Shown_Rows.
 */
#include "grid/grid_storage.h"

#include <algorithm>

#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

constexpr std::int32_t kOutOfMemory = 7;
// Far more cells than a window can page through; past it a size is refused, not attempted.
constexpr std::int64_t kMostCells = std::int64_t{1} << 28;

}  // namespace

Grid_Storage::Grid_Storage() : columns_(1), rows_(1), cells_(1, Unused_Cell()) {}

void Grid_Storage::Check_Cell_Count(std::int64_t columns, std::int64_t rows) {
  // The added ones count the header column and header row. The 64-bit arithmetic keeps the product
  // of two Long sizes from overflowing before it is compared.
  if ((columns + 1) * (rows + 1) > kMostCells) throw rt::RuntimeError(kOutOfMemory);
}

rt::Long Grid_Storage::Data_Row(rt::Long p) const {
  if (p < 1 || p > Row_Count()) return p;
  const rt::Long d = Row(p).Shown_Row;
  return d < 1 ? p : d;
}

// The inverse of Data_Row. Both return a number outside 1..Row_Count() unchanged.
rt::Long Grid_Storage::Display_Position(rt::Long d) const {
  if (d < 1 || d > Row_Count()) return d;
  const rt::Long p = Row(d).Row_Position;
  return p < 1 ? d : p;
}

void Grid_Storage::Clear_Index_Maps() {
  // Zero in both fields makes every row map to itself, so no numbering has to be written.
  for (Row_Record& row : rows_) row.Shown_Row = row.Row_Position = 0;
  rows_in_order_ = true;
}

// Needs Row_Count() + 1 elements, with element 0 ignored and the rest naming each data row once; a
// repeated row would leave another's Row_Position stale. For 0, 3, 1, 2, position 1 shows data row
// 3, so Row(1).Shown_Row is 3 and Row(3).Row_Position is 1.
void Grid_Storage::Set_Shown_Rows(std::span<const rt::Long> shown) {
  bool in_order = true;
  for (rt::Long p = 1; p <= Row_Count(); ++p) {
    const rt::Long d = shown[static_cast<std::size_t>(p)];
    Row(p).Shown_Row = d;
    Row(d).Row_Position = p;
    in_order = in_order && d == p;
  }
  rows_in_order_ = in_order;
}

void Grid_Storage::New_Column(Column_Record& column, const New_Column_Defaults& defaults) {
  column = Column_Record{};
  column.InitialWidth = column.Width = defaults.Initial_Width;
  column.LayoutWidth = -1;
  column.AutoAlign = defaults.Auto_Align;
  column.DefaultFormat = defaults.Default_Format;
}

void Grid_Storage::Fill_Row_Cells(rt::Long r) {
  const std::size_t first = static_cast<std::size_t>(r) * Stride();
  for (std::size_t c = 0; c < Stride(); ++c) {
    cells_[first + c] = (r == 0 || c == 0) ? Unused_Cell() : Cell_Record{};
  }
}

// Column and row records that remain keep their settings, but every cell is reset, so values do
// not survive a resize. At least one data row is kept, while the column count may be 0. The size
// check comes before the first change, so a refused size leaves the storage as it was.
void Grid_Storage::Apply_Size(rt::Long columns, rt::Long rows,
                              const New_Column_Defaults& column_defaults,
                              rt::Long row_initial_height) {
  columns = std::max<rt::Long>(columns, 0);
  rows = std::max<rt::Long>(rows, 1);
  Check_Cell_Count(columns, rows);
  const rt::Long old_columns = Columns();
  for (rt::Long c = columns + 1; c <= old_columns; ++c) Release_Column_Images(c);
  columns_.resize(static_cast<std::size_t>(columns) + 1);
  for (rt::Long c = old_columns + 1; c <= columns; ++c) New_Column(Column(c), column_defaults);

  const rt::Long old_rows = Row_Count();
  rows_.resize(static_cast<std::size_t>(rows) + 1);
  Clear_Index_Maps();
  for (rt::Long r = old_rows + 1; r <= rows; ++r) {
    Row(r) = Row_Record{};
    Row(r).Height = row_initial_height;
  }

  cells_.assign(static_cast<std::size_t>(rows + 1) * Stride(), Cell_Record{});
  for (rt::Long r = 0; r <= rows; ++r) Fill_Row_Cells(r);
}

// Keeps the header row and row 1, so Row_Count() stays 1; empty_rows_ marks that row as a
// placeholder, which Insert_Row_Range later reuses.
void Grid_Storage::Delete_All_Rows() {
  rows_.resize(2);
  cells_.resize(2 * Stride());
  empty_rows_ = true;
  Clear_Index_Maps();
}

rt::Long Grid_Storage::Delete_Row_Range(rt::Long first, rt::Long n) {
  const rt::Long count = Row_Count();
  if (n < 1 || first < 1 || first > count) return 0;
  // Cuts the range at the last row: with 10 rows, first 8 and n 5, three rows are deleted and 3 is
  // returned.
  n = std::min(n, count - first + 1);
  if (n == count) {
    Delete_All_Rows();
    return n;
  }
  rows_.erase(rows_.begin() + first, rows_.begin() + first + n);
  const auto block = static_cast<std::ptrdiff_t>(Stride());
  cells_.erase(cells_.begin() + first * block, cells_.begin() + (first + n) * block);
  Clear_Index_Maps();
  return n;
}

// Closes the gaps in one pass by moving each kept row down to the next free number. With row 2 of
// 4 doomed, row 1 stays, 3 moves to 2 and 4 to 3. Rows past the end of doomed are kept, so the
// vector may be shorter than the row count.
void Grid_Storage::Delete_Rows(const std::vector<std::uint8_t>& doomed) {
  const rt::Long count = Row_Count();
  const auto is_doomed = [&](rt::Long r) {
    return static_cast<std::size_t>(r) < doomed.size() && doomed[static_cast<std::size_t>(r)] != 0;
  };
  rt::Long kept = 0;
  for (rt::Long r = 1; r <= count; ++r) {
    if (is_doomed(r)) continue;
    ++kept;
    if (kept == r) continue;
    Row(kept) = std::move(Row(r));
    std::move(cells_.begin() + static_cast<std::ptrdiff_t>(Cell_Offset(0, r)),
              cells_.begin() + static_cast<std::ptrdiff_t>(Cell_Offset(0, r + 1)),
              cells_.begin() + static_cast<std::ptrdiff_t>(Cell_Offset(0, kept)));
  }
  // Tested before the zero case, so a storage without data rows returns here and gets no
  // placeholder.
  if (kept == count) return;
  if (kept == 0) {
    Delete_All_Rows();
    return;
  }
  rows_.resize(static_cast<std::size_t>(kept) + 1);
  cells_.resize(static_cast<std::size_t>(kept + 1) * Stride());
  Clear_Index_Maps();
}

void Grid_Storage::Insert_Row_Range(rt::Long before, rt::Long n, rt::Long row_initial_height) {
  if (before < 1 || n < 1) return;
  rt::Long to_add = n;
  if (empty_rows_) {
    empty_rows_ = false;
    before = 1;
    // The placeholder row counts as the first inserted one: inserting 3 rows into an emptied grid
    // adds 2 and ends with 3.
    to_add = n - 1;
  }
  if (to_add > 0) {
    before = std::min(before, Row_Count() + 1);
    Check_Cell_Count(Columns(), std::int64_t{Row_Count()} + to_add);
    rows_.insert(rows_.begin() + before, static_cast<std::size_t>(to_add), Row_Record{});
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(Cell_Offset(0, before)),
                  static_cast<std::size_t>(to_add) * Stride(), Cell_Record{});
  }
  const rt::Long last = std::min(before + n - 1, Row_Count());
  // The block was inserted as plain cells, so this gives column 0 its unused cells and also clears
  // a reused placeholder row.
  for (rt::Long r = before; r <= last; ++r) {
    Row(r) = Row_Record{};
    Fill_Row_Cells(r);
  }
  Clear_Index_Maps();
  for (rt::Long r = 1; r <= Row_Count(); ++r) Row(r).Height = row_initial_height;
}

rt::Long Grid_Storage::Delete_Column_Range(rt::Long first, rt::Long n) {
  const rt::Long count = Columns();
  if (n < 1 || first < 1 || first > count) return 0;
  n = std::min(n, count - first + 1);
  const std::size_t old_stride = Stride();
  std::vector<Cell_Record> cells;
  cells.reserve(static_cast<std::size_t>(Row_Count() + 1) * (old_stride - static_cast<std::size_t>(n)));
  for (rt::Long r = 0; r <= Row_Count(); ++r) {
    for (rt::Long c = 0; c <= count; ++c) {
      // Cells are read at their old offsets, so columns_ must keep its old size until this copy is
      // complete.
      if (c < first || c >= first + n) cells.push_back(std::move(Cell(c, r)));
    }
  }
  columns_.erase(columns_.begin() + first, columns_.begin() + first + n);
  cells_ = std::move(cells);
  return n;
}

void Grid_Storage::Insert_Column_Range(rt::Long before, rt::Long n,
                                       const New_Column_Defaults& defaults) {
  if (before < 1 || n < 1) return;
  before = std::min(before, Columns() + 1);
  Check_Cell_Count(std::int64_t{Columns()} + n, Row_Count());
  const rt::Long old_count = Columns();
  std::vector<Cell_Record> cells;
  cells.reserve(static_cast<std::size_t>(Row_Count() + 1) * (Stride() + static_cast<std::size_t>(n)));
  for (rt::Long r = 0; r <= Row_Count(); ++r) {
    for (rt::Long c = 0; c <= old_count; ++c) {
      if (c == before) cells.insert(cells.end(), static_cast<std::size_t>(n), Cell_Record{});
      cells.push_back(std::move(Cell(c, r)));
    }
    // The inner loop stops at old_count, so columns appended after the last one are added here, at
    // the end of each row.
    if (before == old_count + 1) cells.insert(cells.end(), static_cast<std::size_t>(n), Cell_Record{});
  }
  Column_Record fresh;
  New_Column(fresh, defaults);
  columns_.insert(columns_.begin() + before, static_cast<std::size_t>(n), fresh);
  cells_ = std::move(cells);
}

void Grid_Storage::Set_Column_Width(rt::Long c, rt::Long width, rt::Long layout_width) {
  Column_Record& column = Column(c);
  column.InitialWidth = column.Width = width;
  column.LayoutWidth = layout_width;
}

// Alignment and format follow the type only where the column asks for it. TextAlign becomes 1 for
// vbInteger to vbDate and 0 otherwise. Types without a default below keep their present format.
void Grid_Storage::Set_Column_Data_Type(rt::Long c, rt::Integer t) {
  Column_Record& column = Column(c);
  column.DataType = t;
  if (column.AutoAlign) column.TextAlign = (t >= rt::vbInteger && t <= rt::vbDate) ? 1 : 0;
  if (column.DefaultFormat) {
    const auto format = [&](rt::Integer type) -> std::string& {
      // Formats starts at type 2, so vbDouble, which is 5, uses element 3. The calls below pass
      // only types within the array.
      return column.Formats[static_cast<std::size_t>(type - kFirstFormatType)];
    };
    if (t == rt::vbSingle || t == rt::vbDouble) format(t) = "0.00";
    if (t == rt::vbCurrency) format(t) = "Currency";
    if (t == rt::vbDate) format(t) = "General Date";
  }
}

// A c of -1 means all columns, the row-header column included; any other number outside
// 0..Columns() gives an empty loop. Only this column's reference to the images is dropped, so
// other holders keep theirs.
void Grid_Storage::Release_Column_Images(rt::Long c) {
  const rt::Long first = c == -1 ? 0 : c;
  const rt::Long last = c == -1 ? Columns() : c;
  for (rt::Long k = std::max<rt::Long>(first, 0); k <= std::min(last, Columns()); ++k) {
    Column(k).DataImages.reset();
    Column(k).DataToolTips = rt::Variant();
  }
}

}  // namespace korvo
