// The grid's layout arithmetic without a window: 16-bit scroll-bar scaling, the visible range
// and both bars, proportional widths, widths from a dragged edge, scrolling a cell into view,
// hit tests, and a layout whose row reads do not grow with the row count.
#include "grid/grid_layout.h"

#include <map>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Rows of one height that count how often the layout reads them.
class Counting_Rows : public Row_Metrics {
 public:
  Counting_Rows(rt::Long count, rt::Long height) : count_(count), height_(height) {}
  rt::Long Row_Count() const override { return count_; }
  // Position 0 is the header row, 17 high whatever height the test chose; height_ holds from
  // position 1 on. Reading the header's height counts as a read too.
  rt::Long Row_Height(rt::Long p) const override {
    ++reads;
    return p == 0 ? 17 : height_;
  }
  // A position whose top was never set reads as 0. Reading a top leaves the count alone, so reads
  // measures height lookups only.
  rt::Long Row_Top(rt::Long p) const override {
    auto it = tops_.find(p);
    return it == tops_.end() ? 0 : it->second;
  }
  void Set_Row_Top(rt::Long p, rt::Long top) override { tops_[p] = top; }
  // Mutable because Row_Height is const and still has to count.
  mutable long reads = 0;

 private:
  rt::Long count_, height_;
  // Holds only the tops that were set, so a million-row case costs no more memory than the rows
  // the layout places.
  std::map<rt::Long, rt::Long> tops_;
};

// Columns 0..n with the row-header width 18 and the given base widths.
std::vector<Column_Record> Columns_Of(std::vector<rt::Long> widths) {
  // One record more than the widths given: record 0 is the row header, so the column at index i of
  // the list becomes column i + 1.
  std::vector<Column_Record> columns(widths.size() + 1);
  columns[0].Width = 18;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // The base width and the shown width start equal; proportional growth then shows as Width
    // moving away from InitialWidth.
    columns[i + 1].InitialWidth = columns[i + 1].Width = widths[i];
  }
  return columns;
}

Layout_View View_Of(rt::Long width, rt::Long height) {
  Layout_View v;
  v.Client_Width = width;
  v.Client_Height = height;
  return v;
}

TEST(GridScrollBar, LargeRangesAreScaledToSixteenBitsWithinTheBarsLimits) {
  struct Case {
    const char* name;
    rt::Long min, max, value, small_change, large_change;
    rt::Long want_min, want_max, want_value, want_large;
    bool scaled;
  };
  const Case cases[] = {
      {"small ranges stand", 1, 500, 20, 1, 30, 1, 500, 20, 30, false},
      {"40,000 rows", 1, 40000, 20000, 1, 30, 1, 32767, 16384, 25, true},
      {"70,000 rows at the top", 1, 70000, 1, 1, 30, 1, 32767, 1, 14, true},
      {"70,000 rows at the bottom", 1, 70000, 70000, 1, 30, 1, 32767, 32767, 14, true},
      {"a page that rounds to 0", 1, 2000000, 1, 1, 1, 1, 32767, 1, 1, true},
  };
  // With 40,000 rows the ratio is 32767 / 40000 = 0.819, so value 20000 gives 16383.5, rounded to
  // 16384, and a page of 30 gives 24.6, rounded to 25. With 70,000 rows the ratio is 0.468: value
  // 1 would round to 0 and is held at Min, 1. With 2,000,000 rows a page of 1 gives 0.016 and is
  // held at 1.
  for (const Case& c : cases) {
    const Scaled_Bar bar = Scale_Scroll_Bar(c.min, c.max, c.value, c.small_change, c.large_change);
    EXPECT_EQ(bar.Min, c.want_min) << c.name;
    EXPECT_EQ(bar.Max, c.want_max) << c.name;
    EXPECT_EQ(bar.Value, c.want_value) << c.name;
    EXPECT_EQ(bar.LargeChange, c.want_large) << c.name;
    EXPECT_GE(bar.SmallChange, 1) << c.name;
    EXPECT_LE(bar.Min, bar.Value) << c.name;
    EXPECT_LE(bar.Value, bar.Max) << c.name;
    // A ratio of 0 means the bar was not scaled, so its values are the row numbers themselves.
    EXPECT_EQ(bar.Ratio != 0, c.scaled) << c.name;
    if (c.scaled) {
      EXPECT_FLOAT_EQ(bar.Ratio, 32767.0f / static_cast<float>(c.max)) << c.name;
      // Compared exactly, not as nearly equal: the text form must give back the very same float.
      EXPECT_EQ(Tag_Ratio(Ratio_Tag(bar.Ratio)), bar.Ratio) << c.name << ": the Tag reads back";
    } else {
      EXPECT_EQ(Ratio_Tag(bar.Ratio), "") << c.name;
    }
  }
  // Text that is no number reads as 0, the ratio of an unscaled bar.
  EXPECT_EQ(Tag_Ratio("not a number"), 0.0f);
}

TEST(GridLayout, EachBarAppearsWhenTheOtherTakesTheRoomItNeeded) {
  struct Case {
    const char* name;
    std::vector<rt::Long> widths;
    rt::Long rows;
    bool hscroll, vscroll;
  };
  // 200 x 137: 182 pixels across for the cells, 120 down (17 header, 6 rows of 20).
  const Case cases[] = {
      {"everything fits", {60, 60, 60}, 6, false, false},
      {"rows overflow; the vertical bar squeezes the columns", {60, 60, 60}, 7, true, true},
      {"columns overflow; the horizontal bar squeezes the rows", {60, 60, 70}, 6, true, true},
      {"rows overflow with room for the bar", {50, 50, 50}, 7, false, true},
  };
  // A bar is 17 thick. Seven rows need 140 of 120, so the vertical bar comes and leaves 182 - 17 =
  // 165 across, too little for 180. Columns of 190 bring the horizontal bar, which leaves 120 - 17
  // = 103 down, too little for six rows. Columns of 150 still fit in 165, so there the vertical
  // bar stays alone. An exact fit, 120 in 120, needs no bar.
  for (const Case& c : cases) {
    auto columns = Columns_Of(c.widths);
    Counting_Rows rows(c.rows, 20);
    Grid_Layout layout;
    const auto result = layout.Layout(View_Of(200, 137), columns, rows);
    EXPECT_EQ(layout.HScroll_Shown, c.hscroll) << c.name;
    EXPECT_EQ(layout.VScroll_Shown, c.vscroll) << c.name;
    EXPECT_EQ(result.HScroll.Visible, c.hscroll) << c.name;
    EXPECT_EQ(result.VScroll.Visible, c.vscroll) << c.name;
    if (c.vscroll) {
      // The bar stands at 200 - 17 = 183 and ends at 137 - 17 = 120 when both bars show, so the
      // two never overlap in the corner.
      EXPECT_EQ(result.VScroll.Place, (Rect_Px{183, 0, 17, c.hscroll ? 120 : 137})) << c.name;
    }
    if (c.hscroll) {
      EXPECT_EQ(result.HScroll.Place, (Rect_Px{0, 120, c.vscroll ? 183 : 200, 17})) << c.name;
    }
  }
}

TEST(GridLayout, ProportionalColumnsGrowToFillTheWidthExactly) {
  struct Case {
    const char* name;
    std::vector<rt::Long> widths;
    std::vector<float> weights;
    std::vector<rt::Long> caps;
    rt::Long proportional;
    std::vector<rt::Long> expected;
  };
  // 318 across less 18 of row headers: 300 for the cells.
  const Case cases[] = {
      {"weights 1 grow equally, the remainder to the proportional column",
       {50, 50, 50}, {1, 1, 1}, {-1, -1, -1}, 3, {100, 100, 100}},
      {"rounding past the width, taken back from the proportional column", {50, 50, 51}, {1, 1, 1},
       {-1, -1, -1}, 2, {100, 99, 101}},
      {"weights 0: the proportional column takes it all", {50, 50, 50}, {0, 0, 0}, {-1, -1, -1}, 2,
       {50, 200, 50}},
      {"a cap holds, the others share what it leaves", {50, 50, 50}, {1, 1, 1}, {-1, 60, -1}, 3,
       {120, 60, 120}},
      {"a hidden proportional column passes the rest back", {50, 50, 0}, {0, 0, 1}, {-1, -1, -1}, 3,
       {50, 250, 0}},
      {"no proportional column: no growth", {50, 50, 50}, {1, 1, 1}, {-1, -1, -1}, 0, {50, 50, 50}},
  };
  // Widths 50, 50, 51 leave 149 to share: 49.67 each rounds to 50, the sum becomes 301, and column
  // 2 gives back 1. With column 2 capped at 60 it takes 10 of the 150, and the other two get 70
  // each. A hidden column 3 cannot take the 200 left over, so column 2 grows to 250.
  for (const Case& c : cases) {
    auto columns = Columns_Of(c.widths);
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      columns[i + 1].WidthProportional = c.weights[i];
      // A LayoutWidth of -1 sets no cap.
      columns[i + 1].LayoutWidth = c.caps[i];
    }
    // Three rows and the header need 17 + 54 = 71 of the 200 pixels, so no vertical bar takes
    // width from the columns.
    Counting_Rows rows(3, 18);
    Grid_Layout layout;
    layout.Proportional_Column = c.proportional;
    layout.Layout(View_Of(318, 200), columns, rows);
    std::vector<rt::Long> widths;
    for (std::size_t i = 1; i < columns.size(); ++i) widths.push_back(columns[i].Width);
    EXPECT_EQ(widths, c.expected) << c.name;
    // Without a proportional column the widths stay at 150 in all and are not meant to reach the
    // grid's width.
    if (c.proportional != 0) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0),
                layout.Grid_Width(View_Of(318, 200), columns))
          << c.name;
    }
  }
}

TEST(GridLayout, ADraggedEdgeGivesABaseWidthAndACap) {
  struct Case {
    float dragged;
    rt::Long base, cap;
  };
  const Case cases[] = {{6, 8, 7}, {3, 8, 7}, {9, 10, 9}, {10, 10, 10}, {50, 50, 50}};
  // The column starts at 100, so the drop point less 100 is the width asked for. In these cases
  // the cap does not go below 7, and under 10 the base is one more than the cap: 3 gives 8 and 7,
  // 9 gives 10 and 9. From 10 on both equal the dragged width.
  for (const Case& c : cases) {
    Column_Record column;
    column.Left = 100;
    column.InitialWidth = column.Width = 40;
    const Sized_Column sized = Column_Size_From_Drop(column, 100 + c.dragged);
    EXPECT_EQ(sized.Base, c.base) << c.dragged;
    EXPECT_EQ(sized.Cap, c.cap) << c.dragged;
  }
  Column_Record grown;
  grown.Left = 0;
  grown.InitialWidth = 50;
  grown.Width = 100;
  // The column is shown at twice its base, 100 for 50, so a drop at 60 stands for a base of 60 *
  // 50 / 100 = 30.
  EXPECT_EQ(Column_Size_From_Drop(grown, 60).Base, 30) << "a grown column's drag maps back to base";
}

TEST(GridLayout, AColumnOfWidthZeroTakesNoSpaceAndIsNeverTheLast) {
  auto columns = Columns_Of({40, 0, 40, 0});
  Counting_Rows rows(2, 18);
  Grid_Layout layout;
  const auto result = layout.Layout(View_Of(300, 100), columns, rows);
  // Column 4 has width 0, so the right-most column is 3 although the list goes on.
  EXPECT_EQ(layout.GridRightColumn, 3);
  EXPECT_EQ(columns[2].Left, columns[3].Left);
  // 18 for the row header plus 40 for column 1; the hidden column 2 adds nothing, so columns 2 and
  // 3 start at the same x.
  EXPECT_EQ(columns[3].Left, 58);
  EXPECT_EQ(result.Column_Header, (Rect_Px{18, 0, 80, 17}));
  EXPECT_FALSE(layout.HScroll_Shown);
}

TEST(GridLayout, ACellOutsideTheViewIsScrolledIn) {
  auto columns = Columns_Of(std::vector<rt::Long>(20, 50));
  Counting_Rows rows(100, 20);
  Grid_Layout layout;
  // Both bars show: 237 - 17 - 17 = 203 pixels are left for rows, ten whole ones of 20, so from
  // top row 40 the rows 40 to 49 are whole.
  const Layout_View view = View_Of(300, 237);
  layout.GridLeftColumn = 8;
  layout.GridTopRow = 40;
  layout.Layout(view, columns, rows);

  // The call moves GridLeftColumn or GridTopRow itself and returns whether it did; Layout then
  // runs again before the next question, so that the visible range matches the new position.
  EXPECT_TRUE(layout.Ensure_Cell_Visible(view, columns, rows, 3, 45));
  EXPECT_EQ(layout.GridLeftColumn, 3) << "a column left of the view becomes the first";
  EXPECT_EQ(layout.GridTopRow, 40);
  layout.Layout(view, columns, rows);

  EXPECT_TRUE(layout.Ensure_Cell_Visible(view, columns, rows, 3, 70));
  layout.Layout(view, columns, rows);
  EXPECT_EQ(layout.Last_Visible_Row(view, rows), 70) << "a row below the view becomes the last";

  EXPECT_FALSE(layout.Ensure_Cell_Visible(view, columns, rows, 3, 65)) << "already in view";
  EXPECT_TRUE(layout.Ensure_Cell_Visible(view, columns, rows, 3, 10));
  EXPECT_EQ(layout.GridTopRow, 10);
}

TEST(GridLayout, HitTestsMapPointsToColumnsAndRows) {
  auto columns = Columns_Of({40, 60, 50});
  Counting_Rows rows(3, 20);
  Grid_Layout layout;
  layout.Layout(View_Of(400, 200), columns, rows);
  // The row cases reuse this struct: there x holds a y and column holds the expected row.
  struct Case {
    rt::Long x;
    rt::Long column;
  };
  const Case column_cases[] = {{0, 0}, {17, 0}, {18, 1}, {57, 1}, {58, 2}, {167, 3}, {168, 4}, {399, 4}};
  // Columns start at 18, 58 and 118 and end at 168. An edge belongs to the column that starts
  // there, and a point past the last column gives one more than its number, 4.
  for (const Case& c : column_cases) EXPECT_EQ(layout.Column_Hit(columns, c.x), c.column) << c.x;
  const Case row_cases[] = {{0, 0}, {16, 0}, {17, 1}, {36, 1}, {37, 2}, {76, 3}, {77, 4}};
  for (const Case& c : row_cases) EXPECT_EQ(layout.Row_Hit(rows, c.x), c.column) << "y " << c.x;
}

TEST(GridLayout, ALayoutReadsAsManyRowsForAMillionRowsAsForAHundredThousand) {
  for (const rt::Long top : {rt::Long{1}, rt::Long{50000}, rt::Long{99999}}) {
    long reads[2] = {0, 0};
    const rt::Long counts[2] = {100000, 1000000};
    for (int i = 0; i < 2; ++i) {
      auto columns = Columns_Of({60, 60});
      Counting_Rows rows(counts[i], 18);
      Grid_Layout layout;
      // Both counts keep the same distance to the last row: top 99999 of 100,000 becomes 999999 of
      // 1,000,000. Near the end a layout may have to look backwards, so equal distances are needed
      // for equal read counts.
      layout.GridTopRow = counts[i] - 100000 + top;
      layout.Layout(View_Of(300, 400), columns, rows);
      reads[i] = rows.reads;
      // About 21 rows of 18 fit below the header in 400 pixels. The bound leaves room for several
      // passes over them, but not for a walk over the whole grid.
      EXPECT_LT(reads[i], 200) << "only rows near the view are read";
    }
    EXPECT_EQ(reads[0], reads[1]) << "top row " << top;
  }
}

}  // namespace
}  // namespace korvo
