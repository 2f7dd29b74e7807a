/*
 * Supplies the built-in page templates and the numbers that say in which order a page's cells are
 * filled. Build_Template_Catalogue walks a constant table: regular grids are computed by
 * Build_Grid_Template, while the three-cell pages are copied from the table. Each cell keeps one
 * number per layout order, in a storage order that differs from the layout codes, so lookups by
 * code go through Sequence_Storage_Position. Catalogue and cell positions handed to callers start
 * at 1, with 0 for not found.
 */
#include "print/page_template.h"

#include <algorithm>

#include "platform/core/text.h"

namespace korvo {

namespace {

// The text at index i belongs to code i + 1; both conversions below depend on this order.
constexpr std::array<std::string_view, Layout_Order_Count> Layout_Texts = {"LRTB", "TBLR", "BTLR",
                                                                           "LRBT", "TBRL", "RLTB"};

// Storage position of each code 1 .. 6: LRTB first, LRBT second, TBLR third, BTLR fourth,
// TBRL fifth, RLTB sixth.
constexpr std::array<int, Layout_Order_Count> Storage_Of_Code = {0, 2, 3, 1, 4, 5};

// Position and size are fractions of the whole, so a width of 0.5 is half of it. For each layout
// order the three cells of a template hold 1, 2 and 3 once each.
struct Three_Cell {
  float left, top, width, height;
  std::array<std::int32_t, Layout_Order_Count> stored;  // LRTB, LRBT, TBLR, BTLR, TBRL, RLTB
};

// A column count above 0 describes a grid and leaves cells unused; 0 switches to the explicit
// cells.
struct Built_In {
  std::string_view id;
  std::string_view name;
  std::int32_t columns;  // 0: the three cells below
  std::int32_t rows;
  std::int32_t orientation;
  std::array<Three_Cell, 3> cells;
};

constexpr std::int32_t P = Orientation_Portrait;
constexpr std::int32_t L = Orientation_Landscape;

// The order here becomes the catalogue position, so moving a row changes the position callers see.
// In "3P-T2P-B1L" the bottom cell stores 3 first and 1 second: it is filled last in LRTB but first
// in LRBT.
constexpr std::array<Built_In, Built_In_Template_Count> Built_Ins = {{
    {"1L", "One (1 Picture)", 1, 1, L, {}},
    {"2P", "Two (2 Pictures)", 1, 2, P, {}},
    {"3P-T2P-B1L", "Three (2P Top, 1L Bottom)", 0, 0, P,
     {{{0, 0, 0.5f, 0.5f, {1, 2, 1, 2, 3, 2}},
       {0.5f, 0, 0.5f, 0.5f, {2, 3, 3, 3, 1, 1}},
       {0, 0.5f, 1, 0.5f, {3, 1, 2, 1, 2, 3}}}}},
    {"3P-T1L-B2P", "Three (1L Top, 2P Bottom)", 0, 0, P,
     {{{0, 0, 1, 0.5f, {1, 3, 1, 2, 1, 1}},
       {0, 0.5f, 0.5f, 0.5f, {2, 1, 2, 1, 3, 3}},
       {0.5f, 0.5f, 0.5f, 0.5f, {3, 2, 3, 3, 2, 2}}}}},
    {"3L-L2L-R1P", "Three (2L Left, 1P Right)", 0, 0, L,
     {{{0, 0, 0.5f, 0.5f, {1, 3, 1, 2, 2, 2}},
       {0.5f, 0, 0.5f, 1, {2, 2, 3, 3, 1, 1}},
       {0, 0.5f, 0.5f, 0.5f, {3, 1, 2, 1, 3, 3}}}}},
    {"3L-L1P-R2L", "Three (1P Left, 2L Right)", 0, 0, L,
     {{{0, 0, 0.5f, 1, {1, 1, 1, 1, 3, 2}},
       {0.5f, 0, 0.5f, 0.5f, {2, 3, 2, 3, 1, 1}},
       {0.5f, 0.5f, 0.5f, 0.5f, {3, 2, 3, 2, 2, 3}}}}},
    {"4L-2Cx2R", "Four (2 Columns x 2 Rows)", 2, 2, L, {}},
    {"6L-3Cx2R", "Six (3 Columns x 2 Rows)", 3, 2, L, {}},
    {"6P-2Cx3R", "Six (2 Columns x 3 Rows)", 2, 3, P, {}},
    {"8P-2Cx4R", "Eight (2 Columns x 4 Rows)", 2, 4, P, {}},
    {"9L-3Cx3R", "Nine (3 Columns x 3 Rows)", 3, 3, L, {}},
    {"12L-4Cx3R", "Twelve (4 Columns x 3 Rows)", 4, 3, L, {}},
    {"12P-3Cx4R", "Twelve (3 Columns x 4 Rows)", 3, 4, P, {}},
    {"16L-4Cx4R", "Sixteen (4 Columns x 4 Rows)", 4, 4, L, {}},
    {"20L-5Cx4R", "Twenty (5 Columns x 4 Rows)", 5, 4, L, {}},
    {"20P-4Cx5R", "Twenty (4 Columns x 5 Rows)", 4, 5, P, {}},
    {"25L-5Cx5R", "Twenty Five (5 Columns x 5 Rows)", 5, 5, L, {}},
    {"30L-6Cx5R", "Thirty (6 Columns x 5 Rows)", 6, 5, L, {}},
    {"30P-5Cx6R", "Thirty (5 Columns x 6 Rows)", 5, 6, P, {}},
    {"36L-6Cx6R", "Thirty Six (6 Columns x 6 Rows)", 6, 6, L, {}},
}};

}  // namespace

// Code 4 (LRBT), for example, is stored at index 1. Codes outside 1 to 6 give -1, which callers
// must test before indexing.
int Sequence_Storage_Position(std::int32_t layout_order) {
  if (layout_order < 1 || layout_order > Layout_Order_Count) return -1;
  return Storage_Of_Code[static_cast<std::size_t>(layout_order - 1)];
}

// An unknown order answers 0, which no built-in cell uses as a number.
std::int32_t Template_Cell::Sequence_Number(std::int32_t layout_order) const {
  const int position = Sequence_Storage_Position(layout_order);
  return position < 0 ? 0 : Sequence[static_cast<std::size_t>(position)];
}

// An unknown order is ignored without a sign to the caller.
void Template_Cell::Set_Sequence_Number(std::int32_t layout_order, std::int32_t number) {
  const int position = Sequence_Storage_Position(layout_order);
  if (position >= 0) Sequence[static_cast<std::size_t>(position)] = number;
}

std::string Orientation_Text(std::int32_t code) {
  if (code == Orientation_Portrait) return "portrait";
  if (code == Orientation_Landscape) return "landscape";
  return "";
}

// Everything that is not "portrait" counts as landscape, so the empty text Orientation_Text gives
// for an unknown code comes back as landscape.
std::int32_t Orientation_Code(std::string_view text) {
  return platform::text::equal_az(text, "portrait") ? Orientation_Portrait : Orientation_Landscape;
}

std::string Layout_Order_Text(std::int32_t code) {
  if (code < 1 || code > Layout_Order_Count) return "";
  return std::string(Layout_Texts[static_cast<std::size_t>(code - 1)]);
}

std::int32_t Layout_Order_Code(std::string_view text) {
  for (std::size_t i = 0; i < Layout_Texts.size(); ++i) {
    if (platform::text::equal_az(text, Layout_Texts[i])) return static_cast<std::int32_t>(i + 1);
  }
  // Unknown text falls back to LRTB, so the result is a valid code in every case.
  return Layout_LRTB;
}

void Build_Grid_Template(Page_Template& page_template, std::int32_t columns, std::int32_t rows) {
  // A grid without columns or rows becomes a template with no cells instead of dividing by zero
  // below.
  if (columns < 1 || rows < 1) {
    Build_Cell_Template(page_template, 0);
    return;
  }
  const std::int32_t count = columns * rows;
  page_template.Columns = columns;
  page_template.Rows = rows;
  page_template.Cells.assign(static_cast<std::size_t>(count), Template_Cell{});
  const float column_width = 1.0f / static_cast<float>(columns);
  const float row_height = 1.0f / static_cast<float>(rows);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      // Cells lie row by row, so their place in the vector agrees with their LRTB number.
      Template_Cell& cell = page_template.Cells[static_cast<std::size_t>(r * columns + c)];
      cell.Left = column_width * static_cast<float>(c);
      cell.Top = row_height * static_cast<float>(r);
      cell.Width = column_width;
      cell.Height = row_height;
      // In a grid of 3 columns and 2 rows, the top middle cell (r 0, c 1) gets LRTB 2, LRBT 1 * 3
      // + 1 + 1 = 5, TBLR 3 and BTLR 2 + 1 + 1 = 4.
      const std::int32_t lrbt = (rows - 1 - r) * columns + c + 1;
      const std::int32_t btlr = c * rows + (rows - 1 - r) + 1;
      cell.Set_Sequence_Number(Layout_LRTB, r * columns + c + 1);
      cell.Set_Sequence_Number(Layout_LRBT, lrbt);
      cell.Set_Sequence_Number(Layout_TBLR, c * rows + r + 1);
      cell.Set_Sequence_Number(Layout_BTLR, btlr);
      // TBRL is BTLR walked backwards, and RLTB is LRBT walked backwards, so counting from the
      // other end is enough. The same cell gets 6 - 4 + 1 = 3 and 6 - 5 + 1 = 2.
      cell.Set_Sequence_Number(Layout_TBRL, count - btlr + 1);
      cell.Set_Sequence_Number(Layout_RLTB, count - lrbt + 1);
    }
  }
}

// Zero columns and rows mark a template that is not a grid. Earlier cells are discarded, a
// negative count is taken as none, and the caller has to fill in the new cells.
void Build_Cell_Template(Page_Template& page_template, std::int32_t count) {
  page_template.Columns = 0;
  page_template.Rows = 0;
  page_template.Cells.assign(static_cast<std::size_t>(count < 0 ? 0 : count), Template_Cell{});
}

Template_Catalogue Build_Template_Catalogue() {
  Template_Catalogue catalogue(Built_Ins.size());
  for (std::size_t i = 0; i < Built_Ins.size(); ++i) {
    const Built_In& source = Built_Ins[i];
    Page_Template& entry = catalogue[i];
    entry.ID = source.id;
    entry.Kind = Template_Built_In;
    entry.Name = source.name;
    entry.Orientation = source.orientation;
    if (source.columns > 0) {
      Build_Grid_Template(entry, source.columns, source.rows);
      continue;
    }
    Build_Cell_Template(entry, static_cast<std::int32_t>(source.cells.size()));
    for (std::size_t k = 0; k < source.cells.size(); ++k) {
      const Three_Cell& from = source.cells[k];
      Template_Cell& cell = entry.Cells[k];
      cell.Left = from.left;
      cell.Top = from.top;
      cell.Width = from.width;
      cell.Height = from.height;
      // Copied whole because the table already uses the storage order; going through the layout
      // codes would gain nothing.
      cell.Sequence = from.stored;
    }
  }
  return catalogue;
}

// The first match wins: "2P" answers 2, its place in the built-in table.
std::int32_t Find_Template(const Template_Catalogue& catalogue, std::string_view id) {
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (platform::text::compare_case_blind(catalogue[i].ID, id) == 0) {
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

bool Is_Catalogue_Position(const Template_Catalogue& catalogue, std::int32_t position) {
  // The lower bound is tested first, so a negative position never reaches the unsigned cast.
  return position >= 1 && static_cast<std::size_t>(position) <= catalogue.size();
}

void Number_Cells_In_Order(std::vector<Template_Cell>& cells) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    // One number serves all six orders, so these cells are filled in vector order whichever layout
    // is chosen.
    cells[k].Sequence.fill(static_cast<std::int32_t>(k + 1));
  }
}

std::int32_t Find_Cell_By_Sequence(const std::vector<Template_Cell>& cells, std::int32_t count,
                                   std::int32_t sequence, std::int32_t layout_order) {
  // An unknown order has to stop here: Sequence_Number would answer 0 for it, and a search for 0
  // would wrongly match the first cell.
  if (count < 1 || Sequence_Storage_Position(layout_order) < 0) return 0;
  // The count may be smaller than the vector, leaving the rest unsearched, or larger, in which
  // case the vector's end is the limit.
  const std::size_t limit = std::min(cells.size(), static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < limit; ++k) {
    if (cells[k].Sequence_Number(layout_order) == sequence) return static_cast<std::int32_t>(k + 1);
  }
  return 0;
}

}  // namespace korvo
