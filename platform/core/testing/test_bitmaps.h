// Bitmaps of known pixels for tests and for the pictures that real-window tests show: a
// 24-bit top-down DIB section filled from a function of the pixel's place.
#pragma once

#include <functional>

#include "platform/core/bitmap.h"
#include "platform/core/colors.h"

namespace platform::test {

// A DIB section of width x height pixels, 24 bits each, whose pixel (x, y) is colour_of(x, y).
// Null when the section cannot be made (a size below 1, or more memory than a section may
// take). The caller owns the bitmap.
HBITMAP make_bitmap(int width, int height, const std::function<COLORREF(int, int)>& colour_of);

}  // namespace platform::test
