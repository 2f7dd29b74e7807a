// Sorting the grid's rows: the order a sort leaves, ties included, for one or more keys, Date
// columns, Null cells and case-blind texts; the sorts that change nothing; and a check over
// random tables against a plain reading of the algorithm that reads every key through
// CellValue on every comparison.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/zan_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_date.h"

namespace korvo {
namespace {

using Long = rt::Long;
using rt::Variant;

// The grid with its key members at hand, as the header clicks use them.
class Sort_Grid : public zanGrid {
 public:
  using zanGrid::zanGrid;
  using zanGrid::Add_Sort_Key;
  using zanGrid::Clear_Sort_Keys;
  using zanGrid::Sort_Rows;
};

// A loaded form with one grid built from an empty bag, so the tests start from the grid's
// defaults.
class Sort_Form : public platform::Form {
 public:
  Sort_Form() : platform::Form("Sort_Form") {}
  platform::Ctl<Sort_Grid> List_Grid;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    List_Grid = platform::add_user_control<Sort_Grid>(*this, *this, "List_Grid", {});
    List_Grid->Move(0, 0, 300, 200);
  }
};

// Wrapping the serial number in DateTime makes the cell hold a date and not a plain number.
Variant Date(int y, int m, int d) { return Variant(rt::DateTime{rt::DateSerial(y, m, d)}); }

// The constructor loads the form, so each test starts with a new grid. Fill writes the cells by
// data row, and Order and Shown read them back by position after a sort.
class GridSorting : public platform::test::FormsTest {
 protected:
  GridSorting() {
    form.Load();
    grid = form.List_Grid.get();
  }
  // Columns of values, one vector per column, all of one length.
  void Fill(const std::vector<std::vector<Variant>>& columns) {
    // The row count comes from the first column, so there must be at least one column, and the
    // others must be as long. Each cell is written, so no value of an earlier Fill remains.
    grid->set_Columns(static_cast<Long>(columns.size()));
    grid->set_Rows(static_cast<Long>(columns.front().size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
      for (std::size_t r = 0; r < columns[c].size(); ++r) {
        grid->set_CellValue(static_cast<Long>(c + 1), static_cast<Long>(r + 1), columns[c][r]);
      }
    }
  }
  // The data row shown at each position.
  std::vector<Long> Order() {
    std::vector<Long> out;
    // With 0 as second argument the call turns a position into a data row; with 1 it goes the
    // other way, as the random test checks.
    for (Long p = 1; p <= grid->Rows(); ++p) out.push_back(grid->Return_Domain_Row(p, 0));
    return out;
  }
  // Column c's texts by position ("N" for Null).
  std::vector<std::string> Shown(Long c) {
    std::vector<std::string> out;
    for (Long p = 1; p <= grid->Rows(); ++p) {
      const Variant v = grid->CellValue(c, grid->Return_Domain_Row(p, 0));
      // Null is tested before the conversion and gets a mark of its own, so it cannot be confused
      // with an empty text.
      out.push_back(v.is_null() ? "N" : rt::CStr(v));
    }
    return out;
  }
  Sort_Form form;
  // Points into the form's control and does not own it, so it is valid only while the form keeps
  // the grid.
  Sort_Grid* grid = nullptr;
};

// The expected orders list data rows by position: {3, 1, 2} would mean that row 3 is shown first.
// Tied rows are pinned down as well, because a shell sort does not in general keep ties in their
// former order.
TEST_F(GridSorting, OrdersByTheirKeysTiesAsTheShellSortLeavesThem) {
  struct Case {
    const char* name;
    std::vector<std::vector<Variant>> columns;
    std::function<void(Sort_Grid&)> sort;
    std::vector<Long> order;
  };
  const Case cases[] = {
      {"a Ctrl-added minor key sorts within the major key",
       {{"b", "a", "b", "a"}, {Long{2}, Long{2}, Long{1}, Long{1}}},
       [](Sort_Grid& g) {
         g.SortColumn(1, 1);
         // True appends column 2 behind column 1. Among the "a" rows 2 and 4, row 4 has the
         // smaller second value, and among the "b" rows 1 and 3 it is row 3, which gives 4, 2, 3,
         // 1.
         g.Add_Sort_Key(2, true);
         g.Sort_Rows();
       },
       {4, 2, 3, 1}},
      {"the major key stays first when the minor one descends",
       {{"b", "a", "b", "a"}, {Long{1}, Long{1}, Long{2}, Long{2}}},
       [](Sort_Grid& g) {
         g.SortColumn(1, 1);
         // The direction belongs to the column, not to the key list, and must be set before
         // Sort_Rows. It turns only the order within equal first values: the "a" rows still come
         // first.
         g.set_ColumnSortOrder(2, -1);
         g.Add_Sort_Key(2, true);
         g.Sort_Rows();
       },
       {4, 2, 3, 1}},
      {"a plain key replaces the keys",
       {{"b", "a", "b", "a"}, {Long{2}, Long{2}, Long{1}, Long{1}}},
       [](Sort_Grid& g) {
         g.set_ColumnSortOrder(-1, 1);
         g.Add_Sort_Key(1, false);
         // False drops the key on column 1. Column 2 alone puts rows 3 and 4, holding 1, before
         // rows 1 and 2, holding 2.
         g.Add_Sort_Key(2, false);
         g.Sort_Rows();
       },
       {3, 4, 1, 2}},
      {"a Date column with SortOrder 0 lists the newest first",
       {{Date(2020, 1, 5), Date(2023, 7, 1), Date(2019, 12, 31), Date(2021, 3, 3)}},
       [](Sort_Grid& g) {
         g.set_ColumnDataType(1, 7);
         g.SortColumn(1, 0);
       },
       {2, 4, 1, 3}},
      {"another type with SortOrder 0 ascends",
       {{Date(2020, 1, 5), Date(2023, 7, 1), Date(2019, 12, 31), Date(2021, 3, 3)}},
       [](Sort_Grid& g) {
         // The cells are the same dates as in the case before; only the column's declared type
         // differs, and that alone reverses the result.
         g.set_ColumnDataType(1, 3);
         g.SortColumn(1, 0);
       },
       {3, 1, 4, 2}},
      {"texts differing only in case are equal and keep their order",
       {{"b", "APPLE", "apple", "Apple", "a"}},
       [](Sort_Grid& g) { g.SortColumn(1, 1); },
       {5, 2, 3, 4, 1}},
      {"accented capitals fold as well",
       {{"éclair", "Zebra", "Éclair"}},
       [](Sort_Grid& g) { g.SortColumn(1, 1); },
       {2, 1, 3}},
      {"the number 9 comes before the text 10",
       {{"10", Long{9}}},
       [](Sort_Grid& g) { g.SortColumn(1, 1); },
       {2, 1}},
      {"Empty is 0 against numbers and \"\" against texts",
       {{Long{1}, Variant(), Long{-1}, "a"}},
       [](Sort_Grid& g) { g.SortColumn(1, 1); },
       {3, 2, 1, 4}},
  };
  // All cases share one grid, so a setting a case depends on has to be made in its own sort
  // function.
  for (const Case& c : cases) {
    Fill(c.columns);
    c.sort(*grid);
    EXPECT_EQ(Order(), c.order) << c.name;
  }
}

TEST_F(GridSorting, NullCellsGoToTheEndTheirSettingsName) {
  // SortNullSmallest places Null below or above the other values, and the sort order then turns
  // the whole sequence. Null therefore comes first when both settings ask for it or when both are
  // reversed.
  struct Case {
    bool null_smallest;
    Long order;
    std::vector<std::string> shown;
  };
  const Case cases[] = {{true, 1, {"N", "N", "1", "2", "3"}},
                        {true, -1, {"3", "2", "1", "N", "N"}},
                        {false, 1, {"1", "2", "3", "N", "N"}},
                        {false, -1, {"N", "N", "3", "2", "1"}}};
  for (const Case& c : cases) {
    // The two Null rows tie, and the check compares shown texts so that it does not depend on
    // which of them comes first.
    Fill({{Long{3}, rt::Null{}, Long{1}, rt::Null{}, Long{2}}});
    grid->set_SortNullSmallest(c.null_smallest);
    grid->SortColumn(1, c.order);
    EXPECT_EQ(Shown(1), c.shown) << "SortNullSmallest " << c.null_smallest << ", SortOrder " << c.order;
  }
}

TEST_F(GridSorting, SortsThatCannotRunChangeNothing) {
  // Starts each part from the order 3, 2, 1, so that a sort that ran ascending or a reset of the
  // mapping would show up as 1, 2, 3. A failed ASSERT_EQ leaves only this lambda, not the test.
  const auto reversed = [&] {
    Fill({{Long{1}, Long{2}, Long{3}}, {Long{1}, Long{2}, Long{3}}});
    grid->SortColumn(1, -1);
    ASSERT_EQ(Order(), (std::vector<Long>{3, 2, 1}));
  };
  reversed();
  grid->Clear_Sort_Keys();
  grid->Sort_Rows();
  EXPECT_EQ(Order(), (std::vector<Long>{3, 2, 1})) << "no keys";
  EXPECT_EQ(grid->ColumnInitialSort(), -1) << "clearing the keys clears the glyph's column";

  reversed();
  grid->Add_Sort_Key(2, false);
  // The key list still names column 2 when the column goes away, and the sort has to cope with a
  // key that has no column.
  grid->DeleteColumns(2, 1);
  grid->Sort_Rows();
  EXPECT_EQ(Order(), (std::vector<Long>{3, 2, 1})) << "a key column since deleted";

  reversed();
  grid->Add_Sort_Key(1, false);
  grid->Add_Sort_Key(7, true);
  grid->Sort_Rows();
  EXPECT_EQ(Order(), (std::vector<Long>{3, 2, 1})) << "a column that never was is no key";
  // The order changes without adding a key again, so the direction is read when sorting. That the
  // rows do move shows column 1 is still a usable key and the refused column 7 did not block the
  // sort.
  grid->set_ColumnSortOrder(1, 1);
  grid->Sort_Rows();
  EXPECT_EQ(Order(), (std::vector<Long>{1, 2, 3}));

  Fill({{Long{5}}});
  grid->SortColumn(1, -1);
  EXPECT_EQ(Order(), (std::vector<Long>{1})) << "one row";
  grid->set_Rows(0);
  grid->SortColumn(1, -1);
  EXPECT_EQ(grid->Rows(), 0);
}

TEST_F(GridSorting, SortColumnMakesItsColumnTheOnlyKeyAndShowsNoGlyph) {
  Fill({{"b", "a"}, {Long{1}, Long{2}}});
  grid->set_ColumnInitialSort(2);
  // Column 2 holds 1, 2 and would keep the rows as they are. The expected 2, 1 can only come from
  // column 1, so SortColumn must have dropped this key.
  grid->Add_Sort_Key(2, true);
  grid->SortColumn(1, 1);
  EXPECT_EQ(grid->ColumnSortOrder(1), 1);
  EXPECT_EQ(grid->ColumnInitialSort(), -1);
  EXPECT_EQ(Order(), (std::vector<Long>{2, 1}));
}

// The Part's algorithm as written: every comparison reads both keys through CellValue.
std::vector<Long> Reference_Order(zanGrid& g, const std::vector<Long>& keys) {
  const Long n = g.Rows();
  // Positions count from 1, so slot 0 stays unused and is cut off again on return.
  std::vector<Long> shown(static_cast<std::size_t>(n) + 1);
  for (Long p = 1; p <= n; ++p) shown[static_cast<std::size_t>(p)] = p;
  if (n < 2 || keys.empty()) return {shown.begin() + 1, shown.end()};
  const int s = g.SortNullSmallest() ? 1 : -1;
  std::vector<int> d;
  for (Long k : keys) {
    const Long order = g.ColumnSortOrder(k);
    // A positive order ascends and a negative one descends. Order 0 leaves it to the column type:
    // 7 descends, others ascend.
    d.push_back(order > 0 ? 1 : order < 0 ? -1 : (g.ColumnDataType(k) == 7 ? -1 : 1));
  }
  Long h = 1;
  // The loop body runs at least once, so the first gap is 4 or more. For n = 40 it goes 4, 13, 40,
  // and the sort then uses 13, 4 and 1, as 40 is too wide.
  do {
    h = 3 * h + 1;
  } while (h <= n / 3);
  for (; h > 0; h /= 3) {
    // A gap above n - 1 has no pair of positions to compare. With n = 5 a gap of 4 still compares
    // positions 1 and 5.
    if (h > n - 1) continue;
    for (Long i = h + 1; i <= n; ++i) {
      std::vector<Variant> key;
      for (Long k : keys) key.push_back(g.CellValue(k, shown[static_cast<std::size_t>(i)]));
      // The row being placed is held here, because the shifting below overwrites its slot.
      const Long t = shown[static_cast<std::size_t>(i)];
      Long j = i - h;
      while (j >= 1) {
        // Negative means the held row belongs before the row at j. While it is 0, the next key
        // decides.
        int c = 0;
        for (std::size_t m = 0; m < keys.size() && c == 0; ++m) {
          const Variant v = g.CellValue(keys[m], shown[static_cast<std::size_t>(j)]);
          const std::optional<int> cmp = rt::compare_values(key[m], v, rt::vbTextCompare);
          if (cmp && *cmp > 0) {
            c = d[m];
          } else if (cmp && *cmp < 0) {
            c = -d[m];
          } else if (v.is_null() && !key[m].is_null()) {
            // Only the row at j is Null. Ascending with Null smallest gives 1 * 1, so the Null row
            // stays in front.
            c = d[m] * s;
          } else if (key[m].is_null() && !v.is_null()) {
            c = -(d[m] * s);
          }
        }
        // Stopping on 0 too keeps tied rows from passing each other within one gap's chain.
        // Changing this to > 0 would alter the order of ties.
        if (c >= 0) break;
        shown[static_cast<std::size_t>(j + h)] = shown[static_cast<std::size_t>(j)];
        j -= h;
      }
      shown[static_cast<std::size_t>(j + h)] = t;
    }
  }
  return {shown.begin() + 1, shown.end()};
}

TEST_F(GridSorting, RandomTablesWithManyTiesSortAsThePlainAlgorithmDoes) {
  // A fixed seed makes the same tables on each run, so a reported trial number can be followed up.
  std::mt19937 random(20261213);
  // Mixed types have no single right order: Empty ties with 0 and with "", yet 0 sorts before "".
  // The result then depends on which pairs are compared, so the grid must make the same decisions
  // as the reference, not merely end up sorted.
  const std::vector<Variant> pool = {
      rt::Null{},  Variant(),      Long{0},    Long{1},      Long{-3},        rt::Integer{1},
      1.5,         -0.25,          "a",        "A",          "b",             "B",
      "",          "10",           "9",        "éclair",     "Éclair",        Date(2020, 1, 1),
      Date(2021, 6, 30), true,     false,      rt::Single{1.5f}};
  for (int trial = 0; trial < 60; ++trial) {
    const Long rows = static_cast<Long>(random() % 120);
    const Long columns = 3;
    std::vector<std::vector<Variant>> values(columns);
    // Few distinct values per column, so most comparisons tie on the major key.
    for (Long c = 0; c < columns; ++c) {
      // Each column draws from a window of 2 to 6 neighbouring pool entries that wraps at the end:
      // with 22 entries, offset 20 and span 4 give entries 20, 21, 0 and 1.
      const std::size_t span = 2 + random() % 5, offset = random() % pool.size();
      // Fill gets at least one row per column; a trial with no rows sets the count to 0
      // afterwards.
      for (Long r = 0; r < std::max<Long>(rows, 1); ++r) {
        values[c].push_back(pool[(offset + random() % span) % pool.size()]);
      }
    }
    Fill(values);
    if (rows == 0) grid->set_Rows(0);
    grid->set_SortNullSmallest(random() % 2 == 0);
    std::vector<Long> keys;
    grid->Clear_Sort_Keys();
    for (Long k = 1, n = 1 + random() % 3; k <= n; ++k) {
      // The same column may be drawn twice. In the reference a repeat has no effect, as it is
      // reached only after its first comparison tied.
      const Long c = 1 + random() % columns;
      grid->set_ColumnSortOrder(c, static_cast<Long>(random() % 3) - 1);
      grid->set_ColumnDataType(c, random() % 2 ? 7 : 8);
      grid->Add_Sort_Key(c, true);
      keys.push_back(c);
    }
    grid->Sort_Rows();
    const std::vector<Long> order = Order();
    // The reference takes directions, types and the Null setting from the grid, and its cells by
    // data row, so it can run after the grid has sorted.
    ASSERT_EQ(order, Reference_Order(*grid, keys)) << "trial " << trial;
    for (Long p = 1; p <= grid->Rows(); ++p) {
      EXPECT_EQ(grid->Return_Domain_Row(order[static_cast<std::size_t>(p - 1)], 1), p)
          << "Row_Position inverts Shown_Row, trial " << trial;
    }
  }
}

}  // namespace
}  // namespace korvo
