// A picture from the clipboard: the packed DIB that other programs put there, turned into a
// new 24-bit RGB bitmap. The block is outside input: its header, colour masks, colour table
// and rows must all lie inside it, and nothing is allocated before the sizes are checked.
#pragma once

#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"
#include "platform/core/handles.h"

namespace pelorix {

// Converts a packed DIB: a 40- or 108-byte header, BI_RGB or BI_BITFIELDS, at 1, 4, 8, 16,
// 24 or 32 bits per pixel; 16-bit pixels are 5-5-5 unless colour masks are given, and masks
// are honoured at 16 and 32 bits. Palette indices beyond the colour table read as black. A
// top-down picture (negative height) is turned the right way up. Null when the block is
// refused or no bitmap can be made.
HBITMAP Convert_Clipboard_DIB(std::span<const std::uint8_t> block);

// The clipboard's picture through the platform's clipboard hook, or null. The window is the
// clipboard owner the caller names; the hook needs none.
HBITMAP Read_Clipboard_Picture(platform::HWND window);

}  // namespace pelorix
