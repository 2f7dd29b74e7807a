// What a cell shows as text, the search over the shown texts, and the other lookups that read
// the storage only: a column by field name and the picture of a render-mode-2 cell.
//
// Texts are the runtime's en-US forms: a number or date value is formatted with its column's
// format for the value's type (first day of the week Sunday, first week the one holding
// 1 January) when that format is not empty, anything else converts as CStr converts it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "grid/grid_storage.h"

namespace platform {
class Picture;
}

namespace korvo {

// The text of cell (c, data row r): "" outside columns 0..Columns and rows 0..Rows, for
// column 0, for a data row while the grid shows none, for a hidden cell (0x10) and for Null;
// the header text for row 0.
std::string Cell_Text(const Grid_Storage& storage, rt::Long c, rt::Long r);

// The value text of one cell value under a column's formats.
std::string Value_Text(const rt::Variant& value, const Column_Record& column);

struct Found_Cell {
  rt::Long Column = 0;
  rt::Long Position = 0;  // display position
};
// The first cell, from display position after_position + 1 (1 when that is below 1) down
// to the last row and left to right in each, whose text is Like the pattern compared
// case-blind; columns of Width 0 are passed over unless find_invisible. Case_Sensitive false
// folds the pattern and the texts to lower case first. Nothing when no cell matches (no
// wrap to the top). A bad pattern raises the runtime's 93.
std::optional<Found_Cell> Find_Cell(const Grid_Storage& storage, std::string_view pattern,
                                    bool find_invisible, bool case_sensitive,
                                    rt::Long after_position);

// The first column whose Field equals the name, letter case aside; 0 when none.
rt::Long Field_Column(const Grid_Storage& storage, std::string_view name);

// Picture `index` of the column's image list; none for a column without a list or an index
// that is not a slot of it.
std::shared_ptr<platform::Picture> Column_Image(const Grid_Storage& storage, rt::Long c,
                                                rt::Long index);

}  // namespace korvo
