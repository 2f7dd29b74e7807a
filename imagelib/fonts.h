// The list of TrueType face names the library hands to the program as one text: the names
// separated by TABs, with a NUL after the last TAB.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/handles.h"

namespace pelorix {

// Lays the names out in buffer[0 .. capacity): each name is stored by the text transfer at
// the current position with the remaining capacity; a name equal to the one stored before
// it (compared case-blind on a-z) is skipped, and a name that does not fit whole ends the
// list with a total of -1. Then every NUL written becomes a TAB, and a NUL goes at position
// total, or on the last byte written when the total is -1 or not below the capacity.
// *out_length is the total; returns the number of names stored whole. A null buffer or a
// capacity below 1 stores nothing: out length -1, result 0.
std::int32_t Layout_Face_Names(std::span<const std::string> names, char* buffer,
                               std::int32_t capacity, std::int32_t* out_length);

// The installed face names through the platform's font families (the aliased Windows faces
// included). A null device context returns 0 with out length -1 and leaves the buffer alone.
std::int32_t Get_TrueType_Font_FaceNames(platform::HDC device_context, char* buffer,
                                         std::int32_t capacity, std::int32_t* out_length);

}  // namespace pelorix
