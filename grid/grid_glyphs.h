// The grid's three named glyph bitmaps, drawn for this program (grid/resources, compiled in):
// "IDB_RECORD_SELECT" (row-header indicators, 15 x 13 frames at x 2, 20 and 38),
// "IDB_COLUMN_SORT" (sort arrows, 9 x 12 frames at x 1 ascending and x 12 descending) and
// "IDB_CELL_DISPLAYMODE_INDICATOR" (cell buttons, 15 x 15 frames at x 20 and x 2). The header
// glyphs are white where the button face shows through an AND.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/handles.h"
#include "platform/forms/cursors.h"

namespace korvo {

inline constexpr std::string_view kRecordSelectBitmap = "IDB_RECORD_SELECT";
inline constexpr std::string_view kColumnSortBitmap = "IDB_COLUMN_SORT";
inline constexpr std::string_view kCellButtonBitmap = "IDB_CELL_DISPLAYMODE_INDICATOR";

// A new bitmap of the named resource, which the caller deletes; the grid's own glyphs are
// registered again when the registry has lost them. Null for a name no resource has.
platform::HBITMAP Load_Grid_Bitmap(std::string_view name);

// The PNG bytes the build compiled in.
std::span<const platform::Embedded_Image> Embedded_Grid_Glyphs();

}  // namespace korvo
