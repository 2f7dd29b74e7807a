/*
 * Picks the back colour of one display position from the colour mode, changing nothing in the
 * storage.
 */
#include "grid/grid_colors.h"

namespace korvo {

rt::Long Resolve_Row_BackColor(const Grid_Storage& storage, rt::Long p, rt::Long row_color_mode,
                               rt::Long row_color, bool rows_in_order) {
  if (p < 1 || p > storage.Row_Count()) return -1;
  if (row_color_mode == 0) return storage.Row(p).BackColor;
  if (row_color_mode == -1) return rows_in_order ? storage.Row(p).BackColor : -1;
  if (row_color_mode == -2) return storage.Row(storage.Data_Row(p)).BackColor;
  // With a mode of 3, positions 3, 6 and 9 get row_color.
  if (row_color_mode >= 1) return p % row_color_mode == 0 ? row_color : -1;
  return -1;
}

}  // namespace korvo
