// For the tests of this folder: top-down 32-bit bitmaps whose pixels a function gives.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/bitmap.h"

namespace korvo::test {

// Pixel (x, y) from the top-left is fill(x, y), as 0x00rrggbb.
inline platform::HBITMAP Make_Section(int width, int height,
                                      const std::function<std::uint32_t(int, int)>& fill) {
  platform::BITMAPINFO info{};
  info.bmiHeader = platform::BITMAPINFOHEADER{40, width, -height, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const platform::HBITMAP bitmap = platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
  auto* px = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) px[y * width + x] = fill(x, y);
  }
  return bitmap;
}

}  // namespace korvo::test
