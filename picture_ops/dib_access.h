// Pixel bytes of 8- and 24-bit DIB sections, and small bitmaps built pixel by pixel for colour
// pickers and swatches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/handles.h"

namespace korvo {

// A bitmap's pixel memory as a byte array laid out exactly like it: stride bytes per row, rows
// in memory order (row 0 is the bottom row of a bottom-up bitmap). In a 24-bit row pixel x has
// blue at 3x, green at 3x + 1 and red at 3x + 2.
struct DIB_Bytes {
  std::vector<std::uint8_t> bytes;
  std::int32_t stride = 0;
  std::int32_t rows = 0;

  std::uint8_t& at(std::int32_t x, std::int32_t y) {
    return bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                 static_cast<std::size_t>(x)];
  }
  std::uint8_t at(std::int32_t x, std::int32_t y) const {
    return bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                 static_cast<std::size_t>(x)];
  }
};

// True only for a DIB section of 1 or 3 bytes per pixel. An invalid handle leaves the outputs
// alone; any other bitmap still sets bytes_per_pixel (0 for a device bitmap).
bool Get_DIB_Format(platform::HBITMAP bitmap, std::int32_t& width, std::int32_t& height,
                    std::int32_t& bytes_per_pixel);
// Both outputs 0 first; true when the handle is a bitmap (a device bitmap gives 0 and 0).
bool Get_Bitmap_Dimensions(platform::HBITMAP bitmap, std::int32_t& width, std::int32_t& height);
// The format as Get_DIB_Format, and a zeroed byte array of the bitmap's pixel memory.
bool Prepare_DIB_Bytes(platform::HBITMAP bitmap, DIB_Bytes& bytes, std::int32_t& width,
                       std::int32_t& height, std::int32_t& bytes_per_pixel);
// Copies the array into the target's pixels. A null target is first made like the source (an
// 8-bit one with a grey palette) and counted. False when a bitmap cannot be read or made, or
// the array is smaller than the target's pixel memory.
bool Set_DIB_Bytes(platform::HBITMAP source, platform::HBITMAP& target, const DIB_Bytes& bytes);

// New 24-bit bitmaps, counted, or 0: every hue at full saturation and value (360 x 1); the
// saturation (growing to the right) and value (growing upward) plane of one hue (256 x 256);
// an 8 x 8 swatch of one colour, its components limited to 0 to 255.
platform::HBITMAP Create_Hue_Strip_Bitmap();
platform::HBITMAP Create_Saturation_Value_Bitmap(std::int32_t hue);
platform::HBITMAP Create_Color_Swatch_Bitmap(std::int32_t red, std::int32_t green,
                                             std::int32_t blue);

}  // namespace korvo
