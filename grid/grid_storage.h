// The grid's storage: the column records 0..Columns, the row records 0..Rows and the cells
// (column 0..Columns, data row 0..Rows; row 0 and column 0 hold no data), with sizing,
// inserting and deleting rows and columns, a column's widths and data type, and the index
// map between display positions and data rows. It knows nothing of windows, so tests drive
// it directly; the control adds the active cell, the selection, layout and painting.
//
// Rows: `Empty_Rows` marks a grid that shows no data rows although it keeps row 1 (records
// and cells), so the arrays never lose their first data row; Row_Count() is then 1 and the
// control's Rows reads 0. Every operation ignores ranges it cannot apply. Cells of a row lie
// together, so rows move as blocks; inserting or deleting columns rebuilds the cells.
// Counts are Longs; the cell count is checked in 64 bits before anything is allocated
// (a grid too large to hold raises runtime error 7, out of memory, and keeps its old size).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "grid/grid_records.h"

namespace korvo {

// What the layout reads and writes of the rows, by display position (0 the header row).
// The grid's storage is one; tests count the reads with their own.
class Row_Metrics {
 public:
  virtual ~Row_Metrics() = default;
  virtual rt::Long Row_Count() const = 0;
  virtual rt::Long Row_Height(rt::Long position) const = 0;
  virtual rt::Long Row_Top(rt::Long position) const = 0;
  virtual void Set_Row_Top(rt::Long position, rt::Long top) = 0;
};

// What columns added by sizing or insertion start with.
struct New_Column_Defaults {
  rt::Long Initial_Width = 75;  // ColumnInitialWidth
  bool Auto_Align = false;      // DataAlign
  bool Default_Format = false;  // DataFormat
};

class Grid_Storage : public Row_Metrics {
 public:
  // Element 0 of each array only: no data column or row yet.
  Grid_Storage();

  rt::Long Columns() const { return static_cast<rt::Long>(columns_.size()) - 1; }
  // The rows held (1 while Empty_Rows).
  rt::Long Row_Count() const override { return static_cast<rt::Long>(rows_.size()) - 1; }
  bool Empty_Rows() const { return empty_rows_; }
  void set_Empty_Rows(bool v) { empty_rows_ = v; }
  bool Is_Column(rt::Long c) const { return c >= 1 && c <= Columns(); }
  // A data row shown to the host: 1..Row_Count() and not Empty_Rows.
  bool Is_Data_Row(rt::Long r) const { return !empty_rows_ && r >= 1 && r <= Row_Count(); }

  // Records by index; the caller keeps to 0..Columns and 0..Row_Count().
  Column_Record& Column(rt::Long c) { return columns_[static_cast<std::size_t>(c)]; }
  const Column_Record& Column(rt::Long c) const { return columns_[static_cast<std::size_t>(c)]; }
  std::span<Column_Record> Column_Records() { return columns_; }
  std::span<const Column_Record> Column_Records() const { return columns_; }
  Row_Record& Row(rt::Long r) { return rows_[static_cast<std::size_t>(r)]; }
  const Row_Record& Row(rt::Long r) const { return rows_[static_cast<std::size_t>(r)]; }
  Cell_Record& Cell(rt::Long c, rt::Long r) { return cells_[Cell_Offset(c, r)]; }
  const Cell_Record& Cell(rt::Long c, rt::Long r) const { return cells_[Cell_Offset(c, r)]; }

  rt::Long Row_Height(rt::Long p) const override { return Row(p).Height; }
  rt::Long Row_Top(rt::Long p) const override { return Row(p).Top; }
  void Set_Row_Top(rt::Long p, rt::Long top) override { Row(p).Top = top; }

  // The data row shown at display position p, and the display position of data row d;
  // a map entry below 1 means the number itself. Any number outside the rows is returned
  // as it is.
  rt::Long Data_Row(rt::Long p) const;
  rt::Long Display_Position(rt::Long d) const;
  // Forgets the sort order: every position shows its own row.
  void Clear_Index_Maps();
  // Position p shows data row shown[p] (p = 1..Row_Count(); element 0 is not read); shown must
  // be a permutation of 1..Row_Count(), which the caller ensures. Each data row then knows its
  // position.
  void Set_Shown_Rows(std::span<const rt::Long> shown);
  // True while every position shows its own row (no sort, or a sort that moved nothing);
  // known without walking the rows.
  bool Rows_In_Order() const { return rows_in_order_; }

  // Re-creates the cells for columns x rows (every data cell Null), keeps the records of the
  // columns and rows that remain, gives new ones their defaults (rows: row_initial_height),
  // and clears the index maps.
  void Apply_Size(rt::Long columns, rt::Long rows, const New_Column_Defaults& column_defaults,
                  rt::Long row_initial_height);

  // One row left, Empty_Rows set; row 1 keeps its values unshown.
  void Delete_All_Rows();
  // Deletes n rows from `first` (cut to the rows that exist); the count actually deleted,
  // 0 when the range names no row. Deleting every row is Delete_All_Rows.
  rt::Long Delete_Row_Range(rt::Long first, rt::Long n);
  // Deletes every data row whose entry in `doomed` (indexed by data row) is non-zero, in
  // one pass; the others keep their order. Every row doomed is Delete_All_Rows.
  void Delete_Rows(const std::vector<std::uint8_t>& doomed);
  // Inserts n Null rows before row `before` (at most Row_Count() + 1); into a grid showing
  // no rows the kept row 1 becomes the first of them. Every row then takes
  // row_initial_height and the index maps are cleared.
  void Insert_Row_Range(rt::Long before, rt::Long n, rt::Long row_initial_height);
  // Columns likewise; deleting returns the count deleted.
  rt::Long Delete_Column_Range(rt::Long first, rt::Long n);
  void Insert_Column_Range(rt::Long before, rt::Long n, const New_Column_Defaults& defaults);

  void Set_Column_Width(rt::Long c, rt::Long width, rt::Long layout_width);
  // DataType := t; with AutoAlign, right alignment for the number and date types 2..7, left
  // for the others; with DefaultFormat, "0.00" for Single and Double, "Currency" and
  // "General Date".
  void Set_Column_Data_Type(rt::Long c, rt::Integer t);
  // Drops the column's pictures and tooltip texts (-1: every column).
  void Release_Column_Images(rt::Long c);

 private:
  std::size_t Stride() const { return columns_.size(); }
  std::size_t Cell_Offset(rt::Long c, rt::Long r) const {
    return static_cast<std::size_t>(r) * Stride() + static_cast<std::size_t>(c);
  }
  void New_Column(Column_Record& column, const New_Column_Defaults& defaults);
  // A row of cells for row r: Null data cells, or unused ones for row 0.
  void Fill_Row_Cells(rt::Long r);
  static void Check_Cell_Count(std::int64_t columns, std::int64_t rows);

  std::vector<Column_Record> columns_;
  std::vector<Row_Record> rows_;
  std::vector<Cell_Record> cells_;
  bool empty_rows_ = false;
  bool rows_in_order_ = true;
};

}  // namespace korvo
