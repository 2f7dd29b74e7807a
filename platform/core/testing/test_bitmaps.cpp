/*
 * Paints a new DIB section by asking a callback for the colour of each pixel, row by row from the
 * top.
 */
#include "platform/core/testing/test_bitmaps.h"

#include <cstddef>
#include <cstdint>

namespace platform::test {

HBITMAP make_bitmap(int width, int height, const std::function<COLORREF(int, int)>& colour_of) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  if (!bitmap || !bits) return bitmap;
  auto* p = static_cast<std::uint8_t*>(bits);
  // Each row is padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = p + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour_of(x, y);
      // A 24-bit DIB stores blue first and red last.
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  return bitmap;
}

}  // namespace platform::test
