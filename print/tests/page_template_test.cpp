/*
 * Pins down the built-in page templates: where their cells lie, how six layout orders number those
 * cells, and how templates and cells are looked up. A layout order has a code from 1 to 6, but a
 * cell stores its numbers in a different sequence, so the tests compare both the raw storage and
 * what is read through the code. Positions returned by the lookups start at 1, with 0 for nothing
 * found, and callers subtract 1 before indexing.
 */
#include "print/page_template.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using Numbers = std::array<std::int32_t, Layout_Order_Count>;

// The sequence numbers of a cell in code order: LRTB, TBLR, BTLR, LRBT, TBRL, RLTB.
Numbers By_Code(const Template_Cell& cell) {
  // Codes start at 1, so code n lands at index n - 1. Going through Sequence_Number rather than
  // copying cell.Sequence is the point, since the two are ordered differently: a cell stored as
  // {4, 1, 2, 1, 6, 6} reads as {4, 2, 1, 1, 6, 6}.
  Numbers numbers{};
  for (std::int32_t code = 1; code <= Layout_Order_Count; ++code) {
    numbers[static_cast<std::size_t>(code - 1)] = cell.Sequence_Number(code);
  }
  return numbers;
}

TEST(PageTemplates, GridsNumberTheirCellsUnderEveryLayoutOrder) {
  Page_Template one;
  Build_Grid_Template(one, 1, 1);
  ASSERT_EQ(one.Cell_Count(), 1);
  const Template_Cell& only = one.Cells[0];
  // Cell places and sizes are fractions of the whole area, so a single cell starts at 0, 0 and
  // measures 1 by 1.
  EXPECT_EQ(std::vector<float>({only.Left, only.Top, only.Width, only.Height}),
            std::vector<float>({0, 0, 1, 1}));
  EXPECT_EQ(only.Sequence, (Numbers{1, 1, 1, 1, 1, 1}));

  Page_Template six;
  Build_Grid_Template(six, 3, 2);
  ASSERT_EQ(six.Cell_Count(), 6);
  EXPECT_EQ(six.Columns, 3);
  EXPECT_EQ(six.Rows, 2);
  // Stored order: LRTB, LRBT, TBLR, BTLR, TBRL, RLTB.
  const std::array<Numbers, 6> stored = {{{1, 4, 1, 2, 5, 3},
                                          {2, 5, 3, 4, 3, 2},
                                          {3, 6, 5, 6, 1, 1},
                                          {4, 1, 2, 1, 6, 6},
                                          {5, 2, 4, 3, 4, 5},
                                          {6, 3, 6, 5, 2, 4}}};
  // Cells are kept row by row from the top left, so cell 4 starts the bottom row of this grid of
  // three columns and two rows. It comes fourth in LRTB, first in LRBT, where the bottom row
  // leads, and second in TBLR, just below cell 1.
  for (std::size_t k = 0; k < stored.size(); ++k) {
    EXPECT_EQ(six.Cells[k].Sequence, stored[k]) << "cell " << k + 1;
  }
  // And read through the codes: LRTB, TBLR, BTLR, LRBT, TBRL, RLTB.
  EXPECT_EQ(By_Code(six.Cells[3]), (Numbers{4, 2, 1, 1, 6, 6}));
  // Cell 6 is in the third column and second row: two of three widths from the left, one of two
  // heights down. A third has no exact float value, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(six.Cells[5].Left, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(six.Cells[5].Top, 0.5f);
}

TEST(PageTemplates, EveryGridMirrorsItsRightToLeftOrders) {
  for (const Page_Template& entry : Build_Template_Catalogue()) {
    // The three-picture templates carry 0 columns and do not follow the mirror rule. In 3P-T2P-B1L
    // the first cell has BTLR 2 and TBRL 3, where mirroring would give 3 + 1 - 2 = 2.
    if (entry.Columns == 0) continue;
    const std::int32_t count = entry.Cell_Count();
    ASSERT_EQ(count, entry.Columns * entry.Rows) << entry.ID;
    // One flag for each pair of order and number. There are as many flags as numbers read, so a
    // number used twice in an order must leave another flag unset.
    std::vector<bool> seen(static_cast<std::size_t>(count) * Layout_Order_Count, false);
    for (const Template_Cell& cell : entry.Cells) {
      // Mirroring runs the order backwards: in a grid of six, the cell with BTLR 4 has TBRL 6 + 1
      // - 4 = 3.
      EXPECT_EQ(cell.Sequence_Number(Layout_TBRL), count + 1 - cell.Sequence_Number(Layout_BTLR))
          << entry.ID;
      EXPECT_EQ(cell.Sequence_Number(Layout_RLTB), count + 1 - cell.Sequence_Number(Layout_LRBT))
          << entry.ID;
      for (std::int32_t code = 1; code <= Layout_Order_Count; ++code) {
        const std::int32_t number = cell.Sequence_Number(code);
        // These two stop the test before a number out of range could index outside the flags.
        ASSERT_GE(number, 1);
        ASSERT_LE(number, count);
        // Each order owns a run of count flags. With six cells, code 2 and number 3 give (2 - 1) *
        // 6 + 3 - 1 = 8.
        seen[static_cast<std::size_t>((code - 1) * count + number - 1)] = true;
      }
    }
    // Each order numbers the cells 1 .. count, each once.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) << entry.ID;
  }
}

TEST(PageTemplates, CatalogueHoldsTheTwentyBuiltIns) {
  struct Expected {
    const char* id;
    const char* name;
    // 1 is portrait and 2 is landscape, matching the P or L after the number in the id.
    std::int32_t orientation;
    std::int32_t cells;
  };
  // The order of the rows matters as well as their content, because Find_Template answers with a
  // position in this list: 36L-6Cx6R is last and so is found at 20.
  const std::vector<Expected> expected = {
      {"1L", "One (1 Picture)", 2, 1},
      {"2P", "Two (2 Pictures)", 1, 2},
      {"3P-T2P-B1L", "Three (2P Top, 1L Bottom)", 1, 3},
      {"3P-T1L-B2P", "Three (1L Top, 2P Bottom)", 1, 3},
      {"3L-L2L-R1P", "Three (2L Left, 1P Right)", 2, 3},
      {"3L-L1P-R2L", "Three (1P Left, 2L Right)", 2, 3},
      {"4L-2Cx2R", "Four (2 Columns x 2 Rows)", 2, 4},
      {"6L-3Cx2R", "Six (3 Columns x 2 Rows)", 2, 6},
      {"6P-2Cx3R", "Six (2 Columns x 3 Rows)", 1, 6},
      {"8P-2Cx4R", "Eight (2 Columns x 4 Rows)", 1, 8},
      {"9L-3Cx3R", "Nine (3 Columns x 3 Rows)", 2, 9},
      {"12L-4Cx3R", "Twelve (4 Columns x 3 Rows)", 2, 12},
      {"12P-3Cx4R", "Twelve (3 Columns x 4 Rows)", 1, 12},
      {"16L-4Cx4R", "Sixteen (4 Columns x 4 Rows)", 2, 16},
      {"20L-5Cx4R", "Twenty (5 Columns x 4 Rows)", 2, 20},
      {"20P-4Cx5R", "Twenty (4 Columns x 5 Rows)", 1, 20},
      {"25L-5Cx5R", "Twenty Five (5 Columns x 5 Rows)", 2, 25},
      {"30L-6Cx5R", "Thirty (6 Columns x 5 Rows)", 2, 30},
      {"30P-5Cx6R", "Thirty (5 Columns x 6 Rows)", 1, 30},
      {"36L-6Cx6R", "Thirty Six (6 Columns x 6 Rows)", 2, 36},
  };
  const Template_Catalogue catalogue = Build_Template_Catalogue();
  // The loop indexes the catalogue by the expected rows, so a difference in size has to end the
  // test here.
  ASSERT_EQ(catalogue.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(catalogue[i].ID, expected[i].id);
    EXPECT_EQ(catalogue[i].Name, expected[i].name);
    EXPECT_EQ(catalogue[i].Kind, Template_Built_In);
    EXPECT_EQ(catalogue[i].Orientation, expected[i].orientation);
    EXPECT_EQ(catalogue[i].Cell_Count(), expected[i].cells);
  }
}

TEST(PageTemplates, ThreePictureTemplatesHaveTheirOwnCells) {
  struct Cell_Row {
    float left, top, width, height;
    Numbers stored;  // LRTB, LRBT, TBLR, BTLR, TBRL, RLTB
  };
  struct Three {
    const char* id;
    std::array<Cell_Row, 3> cells;
  };
  // Cells are listed by their top left corner, row by row, which makes LRTB 1, 2, 3 in each
  // template. In 3L-L2L-R1P the tall right cell is therefore second, ahead of the lower left one.
  const std::vector<Three> table = {
      {"3P-T2P-B1L",
       {{{0, 0, 0.5f, 0.5f, {1, 2, 1, 2, 3, 2}},
         {0.5f, 0, 0.5f, 0.5f, {2, 3, 3, 3, 1, 1}},
         {0, 0.5f, 1, 0.5f, {3, 1, 2, 1, 2, 3}}}}},
      {"3P-T1L-B2P",
       {{{0, 0, 1, 0.5f, {1, 3, 1, 2, 1, 1}},
         {0, 0.5f, 0.5f, 0.5f, {2, 1, 2, 1, 3, 3}},
         {0.5f, 0.5f, 0.5f, 0.5f, {3, 2, 3, 3, 2, 2}}}}},
      {"3L-L2L-R1P",
       {{{0, 0, 0.5f, 0.5f, {1, 3, 1, 2, 2, 2}},
         {0.5f, 0, 0.5f, 1, {2, 2, 3, 3, 1, 1}},
         {0, 0.5f, 0.5f, 0.5f, {3, 1, 2, 1, 3, 3}}}}},
      {"3L-L1P-R2L",
       {{{0, 0, 0.5f, 1, {1, 1, 1, 1, 3, 2}},
         {0.5f, 0, 0.5f, 0.5f, {2, 3, 2, 3, 1, 1}},
         {0.5f, 0.5f, 0.5f, 0.5f, {3, 2, 3, 2, 2, 3}}}}},
  };
  const Template_Catalogue catalogue = Build_Template_Catalogue();
  for (const Three& expected : table) {
    SCOPED_TRACE(expected.id);
    const std::int32_t position = Find_Template(catalogue, expected.id);
    // A missing id gives 0, and 0 - 1 would turn into a huge index below.
    ASSERT_GT(position, 0);
    const Page_Template& entry = catalogue[static_cast<std::size_t>(position - 1)];
    EXPECT_EQ(entry.Columns, 0);
    EXPECT_EQ(entry.Rows, 0);
    ASSERT_EQ(entry.Cell_Count(), 3);
    for (std::size_t k = 0; k < 3; ++k) {
      const Template_Cell& cell = entry.Cells[k];
      const Cell_Row& row = expected.cells[k];
      // Exact comparison works here because 0, 0.5 and 1 have exact float values.
      EXPECT_EQ(std::vector<float>({cell.Left, cell.Top, cell.Width, cell.Height}),
                std::vector<float>({row.left, row.top, row.width, row.height}));
      EXPECT_EQ(cell.Sequence, row.stored) << "cell " << k + 1;
    }
  }
}

TEST(PageTemplates, TextsAndCodesFallBack) {
  struct Orientation_Case {
    const char* text;
    std::int32_t code;
  };
  // The whole word must match in any letter case. Whatever else comes in, an empty text or
  // "portraits" included, counts as landscape.
  for (const Orientation_Case& c : std::vector<Orientation_Case>{
           {"portrait", 1}, {"PorTRAIT", 1}, {"landscape", 2}, {"LANDSCAPE", 2}, {"", 2},
           {"portraits", 2}, {"upright", 2}}) {
    EXPECT_EQ(Orientation_Code(c.text), c.code) << '"' << c.text << '"';
  }
  struct Code_Text {
    std::int32_t code;
    const char* orientation;
    const char* layout;
  };
  // The way back has no such default: a code out of range gives an empty text, not the name of the
  // fallback. Codes 3 to 6 name a layout order but no orientation.
  for (const Code_Text& c : std::vector<Code_Text>{{0, "", ""},
                                                   {1, "portrait", "LRTB"},
                                                   {2, "landscape", "TBLR"},
                                                   {3, "", "BTLR"},
                                                   {4, "", "LRBT"},
                                                   {5, "", "TBRL"},
                                                   {6, "", "RLTB"},
                                                   {7, "", ""},
                                                   {-1, "", ""}}) {
    EXPECT_EQ(Orientation_Text(c.code), c.orientation) << c.code;
    EXPECT_EQ(Layout_Order_Text(c.code), c.layout) << c.code;
  }
  struct Layout_Case {
    const char* text;
    std::int32_t code;
  };
  // "RLBT" looks plausible but is not among the six orders, so it falls back to 1, as do an empty
  // text and a name with a letter too many.
  for (const Layout_Case& c : std::vector<Layout_Case>{{"rltb", 6}, {"TbRl", 5}, {"LRBT", 4},
                                                       {"btlr", 3}, {"tblr", 2}, {"LRTB", 1},
                                                       {"RLBT", 1}, {"", 1}, {"LRTBX", 1}}) {
    EXPECT_EQ(Layout_Order_Code(c.text), c.code) << '"' << c.text << '"';
  }
}

TEST(PageTemplates, FindTemplateIgnoresLetterCase) {
  const Template_Catalogue catalogue = Build_Template_Catalogue();
  EXPECT_EQ(Find_Template(catalogue, "36l-6cx6r"), 20);
  EXPECT_EQ(Find_Template(catalogue, "1L"), 1);
  EXPECT_EQ(Find_Template(catalogue, "3p-t1l-b2p"), 4);
  EXPECT_EQ(Find_Template(catalogue, "37L-6Cx6R"), 0);
  EXPECT_EQ(Find_Template(catalogue, ""), 0);
  // An empty catalogue is a valid argument and simply finds nothing.
  EXPECT_EQ(Find_Template({}, "1L"), 0);
}

TEST(PageTemplates, FindCellBySequenceReadsTheOrdersStoragePlace) {
  Page_Template six;
  Build_Grid_Template(six, 3, 2);
  struct Case {
    std::int32_t count, sequence, order, cell;
  };
  // The order is given as a code and must be translated to its storage place. Number 1 under LRBT
  // is in cell 4; using code 4 directly as a storage place would look at BTLR numbers. A count
  // above the cells present, such as 99, is cut down to them, and an order outside 1 to 6 finds
  // nothing.
  for (const Case& c : std::vector<Case>{
           {6, 1, Layout_LRTB, 1}, {6, 1, Layout_LRBT, 4}, {6, 1, Layout_TBLR, 1},
           {6, 1, Layout_BTLR, 4}, {6, 1, Layout_TBRL, 3}, {6, 1, Layout_RLTB, 3},
           {6, 2, Layout_TBLR, 4}, {6, 6, Layout_BTLR, 3},
           {3, 1, Layout_LRBT, 0},  // the cell holding it lies beyond the count
           {6, 7, Layout_LRTB, 0}, {0, 1, Layout_LRTB, 0}, {6, 1, 0, 0}, {6, 1, 7, 0},
           {99, 6, Layout_LRTB, 6}}) {
    EXPECT_EQ(Find_Cell_By_Sequence(six.Cells, c.count, c.sequence, c.order), c.cell)
        << "count " << c.count << " sequence " << c.sequence << " order " << c.order;
  }
}

}  // namespace
}  // namespace korvo
