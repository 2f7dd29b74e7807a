// Reordering the picture list by a drop: the selected pictures moved as one block to an
// insertion position, in their selection order. Records move whole (keys, bitmaps, scripts);
// nothing is reloaded.
#pragma once

#include <cstdint>
#include <vector>

#include "main_window/picture_list.h"

namespace korvo {

// Moves the selected pictures to the insertion position drop_index (1 .. Picture_Count + 1:
// before that picture, or after the last) as a block in selection order; the selection then
// lists the block's positions in the same order. Returns how many pictures moved, 0 (and
// nothing changes) when the position is outside that range or nothing is selected.
// new_index, when given, receives for every old index 1 .. Picture_Count its new index
// (element 0 unused), so that whatever else names a picture by index can follow it.
std::int32_t Move_Selected_Pictures(Picture_List& list, std::int32_t drop_index,
                                    std::vector<std::int32_t>* new_index = nullptr);

}  // namespace korvo
