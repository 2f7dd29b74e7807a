// Page templates of the print window: a template is a set of rectangular cells, each holding
// one picture, given as fractions of a page's printable area, with the place of every cell in
// the flow of pictures under each of six layout orders. The catalogue holds twenty built-in
// templates followed by the person's custom ones.
//
// Positions in the catalogue and cell numbers count from 1, as the window's lists show them;
// in C++ catalogue position X is entry X - 1 of the vector and cell k is Cells[k - 1]. Nothing
// here shows a message or throws; lookups answer 0 for "none".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

// Template_Kind: of a catalogue entry and of an album page. From_Album is used by pages only:
// a page whose template id was not in the catalogue when its album file was read.
inline constexpr std::int32_t Template_Built_In = 0;
inline constexpr std::int32_t Template_Custom = 1;
inline constexpr std::int32_t Template_From_Album = 2;

// Page_Orientation.
inline constexpr std::int32_t Orientation_Portrait = 1;
inline constexpr std::int32_t Orientation_Landscape = 2;

// Layout_Order codes: the direction inside a line first, then from line to line.
inline constexpr std::int32_t Layout_LRTB = 1;
inline constexpr std::int32_t Layout_TBLR = 2;
inline constexpr std::int32_t Layout_BTLR = 3;
inline constexpr std::int32_t Layout_LRBT = 4;
inline constexpr std::int32_t Layout_TBRL = 5;
inline constexpr std::int32_t Layout_RLTB = 6;
inline constexpr std::int32_t Layout_Order_Count = 6;

// Where a cell stores its sequence number for a layout order: the storage order is LRTB, LRBT,
// TBLR, BTLR, TBRL, RLTB, which is not the code order. 0 .. 5, or -1 for a code outside 1 .. 6.
// Every reader and writer of a sequence number goes through this.
int Sequence_Storage_Position(std::int32_t layout_order);

struct Template_Cell {
  // Fractions (0 .. 1) of the printable area, from its top-left corner.
  float Left = 0, Top = 0, Width = 0, Height = 0;
  // The room of the cell's picture as last drawn in the preview (surface units); 0 when built.
  float Preview_Left = 0, Preview_Top = 0, Preview_Width = 0, Preview_Height = 0;
  // In storage order (see Sequence_Storage_Position); a file writes them in this order.
  std::array<std::int32_t, Layout_Order_Count> Sequence{};

  // The cell's place in the flow under a layout order; 0 for an order outside 1 .. 6.
  std::int32_t Sequence_Number(std::int32_t layout_order) const;
  // Does nothing for an order outside 1 .. 6.
  void Set_Sequence_Number(std::int32_t layout_order, std::int32_t number);
};

struct Page_Template {
  std::string ID;
  std::int32_t Kind = Template_Built_In;
  std::string Name;  // may be empty for a custom template (the id is shown then)
  std::int32_t Columns = 0;  // 0 for a template of explicit cells
  std::int32_t Rows = 0;
  std::int32_t Orientation = Orientation_Landscape;
  std::vector<Template_Cell> Cells;

  std::int32_t Cell_Count() const { return static_cast<std::int32_t>(Cells.size()); }
};

using Template_Catalogue = std::vector<Page_Template>;

// The number of built-in templates at the start of every catalogue.
inline constexpr std::int32_t Built_In_Template_Count = 20;

// "portrait" for 1, "landscape" for 2, "" for any other code.
std::string Orientation_Text(std::int32_t code);
// 1 for "portrait" in any letter case; 2 for anything else ("landscape", "" and unknown texts).
std::int32_t Orientation_Code(std::string_view text);
// The four letters of a layout order code; "" for a code outside 1 .. 6.
std::string Layout_Order_Text(std::int32_t code);
// The code of four letters in any letter case; 1 (LRTB) for any other text.
std::int32_t Layout_Order_Code(std::string_view text);

// Makes the template a grid of columns x rows equal cells numbered in reading order, with the
// sequence numbers of every layout order. A count below 1 gives a template of no cells.
void Build_Grid_Template(Page_Template& page_template, std::int32_t columns, std::int32_t rows);
// Gives the template count cells with zero rectangles and sequence numbers (below 1: none),
// columns and rows 0; the caller then sets each cell.
void Build_Cell_Template(Page_Template& page_template, std::int32_t count);
// Exactly the twenty built-in templates, kind 0.
Template_Catalogue Build_Template_Catalogue();

// The catalogue position (from 1) of the first template whose id equals id without regard to
// letter case; 0 when none does.
std::int32_t Find_Template(const Template_Catalogue& catalogue, std::string_view id);
// True when position lies in 1 .. the catalogue's size.
bool Is_Catalogue_Position(const Template_Catalogue& catalogue, std::int32_t position);

// Gives cell k all six sequence numbers k, so that pictures fill the cells in cell order
// under every layout order (custom templates and edited pages).
void Number_Cells_In_Order(std::vector<Template_Cell>& cells);

// The cell number (from 1) among the first count cells whose sequence number under
// layout_order equals sequence; 0 when none does, when count is below 1 or when the order is
// outside 1 .. 6. A count above the list's length reads only the list.
std::int32_t Find_Cell_By_Sequence(const std::vector<Template_Cell>& cells, std::int32_t count,
                                   std::int32_t sequence, std::int32_t layout_order);

}  // namespace korvo
