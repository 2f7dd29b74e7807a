// The grid's storage without a window: sizing, inserting and deleting rows and columns,
// column types, cell texts, the search, the field lookup, image slots and the selection.
#include "grid/grid_storage.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image_list.h"
#include "grid/grid_cell_text.h"
#include "grid/grid_selection.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

// A storage of `columns` x `rows` whose cells hold "c:r" texts.
Grid_Storage Filled(rt::Long columns, rt::Long rows) {
  // The last argument is the height given to new rows. The texts name the original column and row,
  // so after a move a cell still tells where it came from.
  Grid_Storage s;
  s.Apply_Size(columns, rows, {}, 18);
  for (rt::Long r = 1; r <= rows; ++r) {
    for (rt::Long c = 1; c <= columns; ++c) {
      s.Cell(c, r).Value = std::to_string(c) + ":" + std::to_string(r);
    }
  }
  return s;
}

// Column 1 of every row, as texts ("" for Null).
std::vector<std::string> First_Column(const Grid_Storage& s) {
  // Reads by data row, not by shown position, so a changed sort order does not affect the result.
  std::vector<std::string> out;
  for (rt::Long r = 1; r <= s.Row_Count(); ++r) out.push_back(Cell_Text(s, 1, r));
  return out;
}

TEST(GridStorage, SizingClearsEveryValueAndKeepsTheHeightsOfRowsThatRemain) {
  Grid_Storage s = Filled(3, 10);
  // Heights 21 to 30 all differ from the 18 used before and the 25 used next, so a kept height
  // cannot be mistaken for a default.
  for (rt::Long r = 1; r <= 10; ++r) s.Row(r).Height = 20 + r;
  s.Apply_Size(3, 12, {}, 25);
  ASSERT_EQ(s.Row_Count(), 12);
  for (rt::Long r = 1; r <= 12; ++r) {
    // The column count is unchanged and rows 1 to 10 existed before, yet their values go too.
    // Callers must fill the cells again after any sizing.
    for (rt::Long c = 1; c <= 3; ++c) EXPECT_TRUE(s.Cell(c, r).Value.is_null()) << c << "," << r;
  }
  for (rt::Long r = 1; r <= 10; ++r) EXPECT_EQ(s.Row(r).Height, 20 + r);
  EXPECT_EQ(s.Row(11).Height, 25);
  EXPECT_EQ(s.Row(12).Height, 25);
}

TEST(GridStorage, RowsInsertedIntoAGridShowingNoneAreExactlyThatManyNullRows) {
  Grid_Storage s = Filled(2, 4);
  // The storage keeps one unshown row when all are deleted, and Empty_Rows is what tells this
  // state from a grid with one real row.
  s.Delete_All_Rows();
  ASSERT_TRUE(s.Empty_Rows());
  // The kept row must not be counted: three inserted rows have to give three, not four.
  s.Insert_Row_Range(1, 3, 18);
  EXPECT_FALSE(s.Empty_Rows());
  ASSERT_EQ(s.Row_Count(), 3);
  for (rt::Long r = 1; r <= 3; ++r) EXPECT_TRUE(s.Cell(1, r).Value.is_null()) << r;
}

TEST(GridStorage, InsertedRowsPushTheLaterOnesDownAndResetHeightsAndSortOrder) {
  struct Case {
    const char* name;
    // The row the new ones go in front of, and how many. Values of before past the last row
    // append, while 0 is ignored.
    rt::Long before, n;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"in the middle", 2, 2, {"1:1", "", "", "1:2", "1:3"}},
      {"at the top", 1, 1, {"", "1:1", "1:2", "1:3"}},
      {"after the last", 4, 1, {"1:1", "1:2", "1:3", ""}},
      {"far past the end appends", 99, 1, {"1:1", "1:2", "1:3", ""}},
      {"before row 0 does nothing", 0, 2, {"1:1", "1:2", "1:3"}},
      {"no rows does nothing", 2, 0, {"1:1", "1:2", "1:3"}},
  };
  for (const Case& c : cases) {
    Grid_Storage s = Filled(2, 3);
    s.Row(2).Height = 40;
    // Makes position 1 show row 3, as after a sort, so that the reset of the mapping can be seen
    // below.
    s.Row(1).Shown_Row = 3;
    s.Insert_Row_Range(c.before, c.n, 22);
    EXPECT_EQ(First_Column(s), c.expected) << c.name;
    // Calls that insert nothing are left out, since heights and mapping are reset only by a real
    // insertion.
    if (c.n > 0 && c.before > 0) {
      // In most cases row 1 is an old row that had height 18. Finding 22 shows that the given
      // height is applied to existing rows, not just to new ones.
      EXPECT_EQ(s.Row(1).Height, 22) << c.name;
      EXPECT_EQ(s.Data_Row(1), 1) << c.name;
    }
  }
}

TEST(GridStorage, DeletedRowRangesAreCutToTheRowsThatExist) {
  struct Case {
    const char* name;
    // The first row and the count asked for, then the count really deleted. From row 4 of 5,
    // asking for 9 removes rows 4 and 5 and returns 2.
    rt::Long first, n, deleted;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"two from the second", 2, 2, 2, {"1:1", "1:4", "1:5"}},
      {"past the end is cut", 4, 9, 2, {"1:1", "1:2", "1:3"}},
      {"beyond the last row", 6, 1, 0, {"1:1", "1:2", "1:3", "1:4", "1:5"}},
      {"row 0", 0, 1, 0, {"1:1", "1:2", "1:3", "1:4", "1:5"}},
      {"every row leaves one unshown", 1, 5, 5, {""}},
  };
  for (const Case& c : cases) {
    Grid_Storage s = Filled(2, 5);
    EXPECT_EQ(s.Delete_Row_Range(c.first, c.n), c.deleted) << c.name;
    // With all rows gone the unshown row remains, so the state is checked through Empty_Rows and
    // the blank text of row 1 rather than through the list of texts.
    if (c.deleted == 5) {
      EXPECT_TRUE(s.Empty_Rows()) << c.name;
      EXPECT_EQ(Cell_Text(s, 1, 1), "") << c.name;
    } else {
      EXPECT_EQ(First_Column(s), c.expected) << c.name;
    }
  }
}

// Compares the single pass with a simple reference that deletes row by row, over sets with
// neighbours, both ends, no rows and all rows but the last.
TEST(GridStorage, DeletingMarkedRowsInOnePassEndsAsDeletingThemOneByOneHighestFirst) {
  const std::vector<std::vector<rt::Long>> marked_sets = {
      {2, 5, 3}, {1}, {9}, {1, 9}, {4, 5, 6, 7}, {}, {1, 2, 3, 4, 5, 6, 7, 8}};
  for (const auto& marked : marked_sets) {
    Grid_Storage one_pass = Filled(3, 9);
    Grid_Storage reference = Filled(3, 9);
    // The flags are indexed by row number, so nine rows need ten entries and entry 0 is unused.
    std::vector<std::uint8_t> doomed(10, 0);
    for (rt::Long r : marked) doomed[static_cast<std::size_t>(r)] = 1;
    one_pass.Delete_Rows(doomed);
    // Going from the highest row down keeps the lower numbers valid. Deleting row 2 first would
    // turn the old row 3 into row 2, and the mark for 3 would then hit the old row 4.
    for (rt::Long r = 9; r >= 1; --r) {
      if (doomed[static_cast<std::size_t>(r)]) reference.Delete_Row_Range(r, 1);
    }
    ASSERT_EQ(one_pass.Row_Count(), reference.Row_Count()) << marked.size();
    for (rt::Long r = 1; r <= reference.Row_Count(); ++r) {
      for (rt::Long c = 1; c <= 3; ++c) {
        EXPECT_EQ(Cell_Text(one_pass, c, r), Cell_Text(reference, c, r)) << c << "," << r;
      }
    }
  }
  // A fixed expected list as well, because the comparison above would not notice a mistake that
  // both ways of deleting share.
  Grid_Storage s = Filled(1, 9);
  std::vector<std::uint8_t> doomed(10, 0);
  doomed[2] = doomed[5] = doomed[3] = 1;
  s.Delete_Rows(doomed);
  EXPECT_EQ(First_Column(s), (std::vector<std::string>{"1:1", "1:4", "1:6", "1:7", "1:8", "1:9"}));
}

TEST(GridStorage, ColumnsMoveWithTheirCellsAndNewOnesTakeTheGridsDefaults) {
  Grid_Storage s = Filled(3, 2);
  s.Column(2).Field = "two";
  // The braces give the new columns' initial width, automatic alignment and default format. Two
  // columns go in before column 2, so the old column 2 becomes column 4, with its cells and its
  // field name.
  s.Insert_Column_Range(2, 2, {40, true, true});
  ASSERT_EQ(s.Columns(), 5);
  EXPECT_EQ(Cell_Text(s, 1, 2), "1:2");
  EXPECT_TRUE(s.Cell(2, 2).Value.is_null());
  EXPECT_TRUE(s.Cell(3, 1).Value.is_null());
  EXPECT_EQ(Cell_Text(s, 4, 2), "2:2");
  EXPECT_EQ(s.Column(4).Field, "two");
  EXPECT_EQ(s.Column(2).InitialWidth, 40);
  // The current width starts out equal to the initial width.
  EXPECT_EQ(s.Column(2).Width, 40);
  EXPECT_TRUE(s.Column(2).AutoAlign);
  EXPECT_TRUE(s.Column(3).DefaultFormat);

  // A position past the end appends. The old column 3 is at 5 by now, and the new column becomes
  // 6.
  s.Insert_Column_Range(99, 1, {});
  EXPECT_EQ(s.Columns(), 6);
  EXPECT_EQ(Cell_Text(s, 5, 1), "3:1");

  // Removes the two columns inserted first, so the old column 2 is back in its place and four
  // columns remain.
  EXPECT_EQ(s.Delete_Column_Range(2, 2), 2);
  EXPECT_EQ(Cell_Text(s, 2, 1), "2:1");
  EXPECT_EQ(s.Column(2).Field, "two");
  // Of the four columns, only 3 and 4 lie in the range, so the count is cut to 2.
  EXPECT_EQ(s.Delete_Column_Range(3, 99), 2);
  EXPECT_EQ(s.Columns(), 2);
  EXPECT_EQ(s.Delete_Column_Range(3, 1), 0);
}

TEST(GridStorage, ADataTypeSetsAlignmentAndFormatOnlyWhereTheColumnAsks) {
  struct Case {
    const char* name;
    rt::Integer type;
    // The column's two switches: the first lets the type choose the alignment, the second lets it
    // choose the format.
    bool auto_align, default_format;
    rt::Long align;
    std::string format;
  };
  const Case cases[] = {
      {"Double with both", rt::vbDouble, true, true, 1, "0.00"},
      {"Single with both", rt::vbSingle, true, true, 1, "0.00"},
      {"Currency", rt::vbCurrency, true, true, 1, "Currency"},
      {"Date", rt::vbDate, true, true, 1, "General Date"},
      {"Long keeps its format", rt::vbLong, true, true, 1, "kept"},
      {"String is left-aligned", rt::vbString, true, true, 0, "kept"},
      {"neither", rt::vbDouble, false, false, 2, "kept"},
  };
  for (const Case& c : cases) {
    Grid_Storage s = Filled(1, 1);
    s.Column(1).AutoAlign = c.auto_align;
    s.Column(1).DefaultFormat = c.default_format;
    // Alignment 2 and the text "kept" are values that no data type sets here, so whatever still
    // holds them at the end was left alone.
    s.Column(1).TextAlign = 2;
    s.Column(1).Formats.fill("kept");
    s.Set_Column_Data_Type(1, c.type);
    EXPECT_EQ(s.Column(1).DataType, c.type) << c.name;
    EXPECT_EQ(s.Column(1).TextAlign, c.align) << c.name;
    // Formats has one slot per data type, found at the type number less 2, so type 7 uses slot 5.
    // The array starts at 0; a type below 2 would have no slot.
    EXPECT_EQ(s.Column(1).Formats[static_cast<std::size_t>(c.type - 2)], c.format) << c.name;
  }
}

TEST(GridCellText, ValuesShowWithTheirColumnsFormatForTheirType) {
  struct Case {
    const char* name;
    rt::Variant value;
    std::string expected;
    // Defaults to 0, so only the hidden case has to give it.
    rt::Long attributes = 0;
  };
  // The raw numbers behind some texts: Currency counts ten-thousandths, so 12345000 is 1234.5;
  // date 45000.5 is day 45000 at noon; and 2.125 is exact in binary, so 2.13 shows that a half
  // rounds away from zero.
  const Case cases[] = {
      {"Double under 0.00", 1.5, "1.50"},
      {"String in that column as stored", std::string("1.5 m"), "1.5 m"},
      {"Null", rt::Null{}, ""},
      {"Empty", rt::Variant(), ""},
      {"Long without a format", rt::Long{42}, "42"},
      {"Single under 0.00", rt::Single{2.125f}, "2.13"},
      {"Currency", rt::Currency{12345000}, "$1,234.50"},
      {"Date", rt::DateTime{45000.5}, "3/15/2023 12:00:00 PM"},
      {"Boolean", true, "True"},
      {"hidden", 1.5, "", kHiddenBit},
  };
  for (const Case& c : cases) {
    Grid_Storage s = Filled(1, 1);
    s.Column(1).Formats[rt::vbDouble - 2] = "0.00";
    s.Column(1).Formats[rt::vbSingle - 2] = "0.00";
    s.Column(1).Formats[rt::vbCurrency - 2] = "Currency";
    s.Column(1).Formats[rt::vbDate - 2] = "General Date";
    // As a format, > would turn text into capitals. The String case expects "1.5 m" and not "1.5
    // M", which proves that texts bypass their format.
    s.Column(1).Formats[rt::vbString - 2] = ">";
    s.Cell(1, 1).Value = c.value;
    s.Cell(1, 1).Attributes = c.attributes;
    EXPECT_EQ(Cell_Text(s, 1, 1), c.expected) << c.name;
  }
}

TEST(GridCellText, AddressesOutsideTheDataGiveHeaderTextOrNothing) {
  Grid_Storage s = Filled(2, 2);
  s.Column(2).HeaderText = std::string("Name");
  // Row 0 addresses the header. Column 0 has no such meaning and gives an empty text, like the
  // other addresses outside the data.
  EXPECT_EQ(Cell_Text(s, 2, 0), "Name");
  EXPECT_EQ(Cell_Text(s, 0, 1), "");
  EXPECT_EQ(Cell_Text(s, 3, 1), "");
  EXPECT_EQ(Cell_Text(s, 1, 3), "");
  EXPECT_EQ(Cell_Text(s, -1, 1), "");
  // Header texts belong to the columns, so they outlast the rows, while the row kept in storage
  // must not be readable.
  s.Delete_All_Rows();
  EXPECT_EQ(Cell_Text(s, 1, 1), "") << "the kept row is not shown";
  EXPECT_EQ(Cell_Text(s, 2, 0), "Name");
}

TEST(GridFind, MatchesTextLikeThePatternBelowTheStartRow) {
  Grid_Storage s;
  s.Apply_Size(3, 4, {}, 18);
  s.Cell(1, 1).Value = "notes.txt";
  s.Cell(2, 2).Value = "a.jpg";
  s.Cell(3, 3).Value = "b.JPG";
  s.Cell(1, 4).Value = "c.jpg";
  struct Case {
    const char* name;
    std::string pattern;
    bool invisible, case_sensitive;
    // The search begins at the position after this one, so 0 searches from the top and 2 begins at
    // position 3.
    rt::Long after;
    bool found;
    rt::Long column, position;
  };
  const Case cases[] = {
      {"star and upper-case extension, case-blind", "*.JPG", false, false, 0, true, 2, 2},
      {"the same, case-sensitive setting", "*.JPG", false, true, 0, true, 2, 2},
      {"starts below the active row", "*.jpg", false, false, 2, true, 3, 3},
      {"does not wrap to the top", "notes*", false, false, 1, false, 0, 0},
      {"one character", "?.jpg", false, false, 0, true, 2, 2},
      {"nothing matches", "*.tif", false, false, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto found = Find_Cell(s, c.pattern, c.invisible, c.case_sensitive, c.after);
    // An assertion, because the column and position below can be read only from a result that
    // exists.
    ASSERT_EQ(found.has_value(), c.found) << c.name;
    if (found) {
      EXPECT_EQ(found->Column, c.column) << c.name;
      EXPECT_EQ(found->Position, c.position) << c.name;
    }
  }
  // Width 0 hides column 2, so the match in row 2 is passed over and the next one, in column 3 of
  // row 3, is found. The third argument set to true brings hidden columns back in.
  s.Column(2).Width = 0;
  EXPECT_EQ(Find_Cell(s, "*.jpg", false, false, 0)->Column, 3) << "a width-0 column is skipped";
  EXPECT_EQ(Find_Cell(s, "*.jpg", true, false, 0)->Column, 2) << "unless asked";
  // Rows 1 and 3 trade places, and both entries are set so that each data row is still shown once.
  // Position 1 now shows row 3, which holds "b.JPG", and the result names the position, not the
  // data row.
  s.Row(1).Shown_Row = 3;
  s.Row(3).Shown_Row = 1;
  const auto sorted = Find_Cell(s, "*.jpg", true, false, 0);
  EXPECT_EQ(sorted->Position, 1) << "positions show their mapped data rows";
}

TEST(GridFind, FieldNamesMatchCaseBlindAndAnUnknownNameIsZero) {
  Grid_Storage s = Filled(3, 1);
  s.Column(2).Field = "FileName";
  // Differs from column 2 only in case, so the lookup has two candidates and must return the
  // first.
  s.Column(3).Field = "filename";
  EXPECT_EQ(Field_Column(s, "FILENAME"), 2);
  EXPECT_EQ(Field_Column(s, "Size"), 0);
  EXPECT_EQ(Field_Column(s, ""), 1) << "an empty field name is the first column without one";
}

TEST(GridFind, PicturesOutsideAColumnsListAreNone) {
  Grid_Storage s = Filled(2, 1);
  auto images = std::make_shared<zanImage>();
  // Adding at 2 stretches the list over slot 1 without giving that slot a picture, which provides
  // both a gap and an end to ask beyond.
  images->zanImage_Add_Image(2, "NO_SUCH_BITMAP");
  s.Column(1).DataImages = images;
  EXPECT_EQ(Column_Image(s, 1, 3), nullptr) << "past the list";
  EXPECT_EQ(Column_Image(s, 1, -1), nullptr);
  EXPECT_EQ(Column_Image(s, 1, 1), nullptr) << "a slot never filled";
  EXPECT_EQ(Column_Image(s, 2, 0), nullptr) << "a column without a list";
  EXPECT_EQ(Column_Image(s, 5, 0), nullptr);
}

TEST(GridSelection, DeletedRowsLeaveTheSelectionAndLaterOnesMoveUpInOrder) {
  struct Case {
    const char* name;
    std::vector<rt::Long> selected;
    // The range of data rows already deleted. The expected list uses the numbers that hold after
    // the deletion.
    rt::Long first, n;
    std::vector<rt::Long> expected;
  };
  const Case cases[] = {
      {"rows 2 and 3 of 1, 3, 5", {1, 3, 5}, 2, 2, {1, 3}},
      {"order of selection kept", {5, 1, 3}, 2, 2, {3, 1}},
      {"nothing deleted", {4, 2}, 9, 0, {4, 2}},
      {"every selected row deleted", {2, 3}, 1, 5, {}},
  };
  for (const Case& c : cases) {
    Row_Selection selection;
    for (rt::Long d : c.selected) selection.Add(d);
    // For 5, 1, 3 with rows 2 and 3 deleted, 3 drops out, 5 moves up to 3 and 1 stays, leaving 3,
    // 1. The 3 in the result is the old row 5.
    selection.Rows_Deleted(c.first, c.n);
    EXPECT_EQ(selection.Rows(), c.expected) << c.name;
    for (rt::Long d = 1; d <= 6; ++d) {
      const bool listed = std::find(c.expected.begin(), c.expected.end(), d) != c.expected.end();
      // Membership is checked for each row besides the list itself, so that an old number such as
      // 5 is not still reported as selected after its row moved up.
      EXPECT_EQ(selection.Contains(d), listed) << c.name << " row " << d;
    }
  }
}

TEST(GridSelection, AddingTwiceRemovingAndEntriesOutsideTheList) {
  Row_Selection selection;
  EXPECT_TRUE(selection.Add(7));
  // A row already selected is refused and the list stays as it was, so row 7 appears once and a
  // single Remove is enough.
  EXPECT_FALSE(selection.Add(7));
  EXPECT_TRUE(selection.Add(2));
  // Entries count from 1 in the order of selection, not of row number; an entry outside the list
  // gives -1.
  EXPECT_EQ(selection.Entry(1), 7);
  EXPECT_EQ(selection.Entry(3), -1);
  EXPECT_EQ(selection.Entry(0), -1);
  EXPECT_TRUE(selection.Remove(7));
  EXPECT_FALSE(selection.Remove(7));
  // Removing the first entry closes the gap, so row 2 moves up to entry 1. Code that walks the
  // entries while removing has to allow for that.
  EXPECT_EQ(selection.Entry(1), 2);
  // Contains has to accept any number, including negative ones and rows far beyond those ever
  // added.
  EXPECT_FALSE(selection.Contains(-3));
  EXPECT_FALSE(selection.Contains(100000));
}

}  // namespace
}  // namespace korvo
