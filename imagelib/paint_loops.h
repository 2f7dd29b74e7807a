// The loops of the dodge and burn brushes over a row of RGB pixels (paint.cpp), written for
// the compiler's vectoriser and compiled once for each level of vector instructions
// (vector_copies.h).
#pragma once

#include <cstdint>

#include "imagelib/vector_copies.h"

namespace pelorix {

struct Paint_Loops {
  // Dodges or burns `count` (at least 0) RGB pixels of 3 bytes, blue first, by their Effect
  // elements, as Dodge_Or_Burn_Bitmap (paint.h) says: the source's levels through `table`
  // (256 entries, Dodge_Burn_Table) into the destination.
  void (*dodge_or_burn_row)(const std::uint8_t* source, std::uint8_t* destination,
                            const std::uint16_t* effect, std::int64_t count,
                            const std::uint8_t* table);
};

PELORIX_LOOPS_AT_EVERY_LEVEL(Paint_Loops, kPaint_Loops)

}  // namespace pelorix
