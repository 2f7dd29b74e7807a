// Drawing a bitmap into a picture box scaled to fit and centred (the Adjust window's preview).
#pragma once

#include <cstdint>

#include "platform/core/handles.h"

namespace platform {
class PictureBox;
}

namespace korvo {

// Draws the whole bitmap into the rectangle (x, y, width, height, in the box's scale units) of
// the box's device context, as large as fits and centred, with colour-on-colour stretching.
//   - A rectangle wider or taller than the box's inside is first cut to it and moved to 1 on
//     that axis.
//   - The scale is the one that fits the bitmap's proportion into the rectangle (compared in
//     single precision), at most 375.
//   - The drawn rectangle is left = x + N(width - scale * bitmap width) \ 2 (likewise top),
//     N rounding halves to even and \ truncating; its four values are turned into pixels with
//     the box's ScaleX and ScaleY and rounded.
// False for a null bitmap, a bitmap whose size cannot be read or that has no pixels, one
// selected into another device context, or when no memory context can be made. The bitmap
// stays the caller's and is selected nowhere afterwards.
bool Stretch_Bitmap_To_DC(platform::HBITMAP bitmap, platform::PictureBox& box, std::int32_t x,
                          std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace korvo
