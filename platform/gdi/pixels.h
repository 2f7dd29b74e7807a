// Raw pixel values of every section format and the colours they show. They work on a
// bitmap alone, with no DC: the DC, the objects and the raster code all build on them. The
// coordinates must lie inside the bitmap; nothing here checks them.
#pragma once

#include <cstdint>

#include "platform/core/bitmap.h"
#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

// Raw pixel values: the palette index, the packed 16-bit value, or the 24- or 32-bit word as
// stored (blue in the low byte). Raster operations work bitwise on these.
std::uint32_t read_raw(const Bitmap& bitmap, std::int32_t x, std::int32_t y);
void write_raw(Bitmap& bitmap, std::int32_t x, std::int32_t y, std::uint32_t raw);
// The bits a raw value of this bitmap has.
std::uint32_t raw_mask(const Bitmap& bitmap);
COLORREF raw_to_color(const Bitmap& bitmap, std::uint32_t raw);
// The raw value that shows a colour: packed by the masks, or the nearest palette entry (the
// first of equals).
std::uint32_t color_to_raw(const Bitmap& bitmap, COLORREF color);

}  // namespace platform::gdi
