// The colour rules the grid's members and its painting share: the back colour of a row by
// the grid's RowColorMode. Colours are Longs; -1 means "none of its own".
#pragma once

#include "grid/grid_storage.h"

namespace korvo {

// The system colours the grid's defaults and its painting name.
inline constexpr rt::Long kButtonFace = static_cast<rt::Long>(0x8000000Fu);
inline constexpr rt::Long kButtonShadow = static_cast<rt::Long>(0x80000010u);

// The back colour of display position p: mode 0 the row record at p (colours stay with
// positions when sorted), -1 the same while the rows are in order, -2 the record of the data
// row shown at p (colours follow the data), N >= 1 row_color on every N-th position; -1 for
// any other mode or when the rule gives none.
rt::Long Resolve_Row_BackColor(const Grid_Storage& storage, rt::Long p, rt::Long row_color_mode,
                               rt::Long row_color, bool rows_in_order);

}  // namespace korvo
