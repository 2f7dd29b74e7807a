// For the text layout's tests: a memory DC drawing on a small 32-bit picture whose pixels the
// test reads directly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace korvo::test {

class Canvas {
 public:
  // Every pixel holds a different colour unless `fill` gives one colour (0x00rrggbb) for all.
  explicit Canvas(int width = 240, int height = 200, std::int64_t fill = -1)
      : width_(width), height_(height) {
    platform::BITMAPINFO info{};
    info.bmiHeader = platform::BITMAPINFOHEADER{
        sizeof(platform::BITMAPINFOHEADER), width, -height, 1, 32, platform::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits);
    pixels_ = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
      pixels_[i] = fill >= 0 ? static_cast<std::uint32_t>(fill)
                             : static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    dc_ = platform::CreateCompatibleDC(nullptr);
    old_ = platform::SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    platform::SelectObject(dc_, old_);
    platform::DeleteDC(dc_);
    platform::DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  platform::HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // 0x00rrggbb.
  std::uint32_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu;
  }
  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> all(pixels_, pixels_ + static_cast<std::size_t>(width_) * height_);
    for (std::uint32_t& p : all) p &= 0xFFFFFFu;
    return all;
  }

 private:
  int width_, height_;
  platform::HBITMAP bitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  platform::HDC dc_ = nullptr;
  platform::HGDIOBJ old_ = nullptr;
};

}  // namespace korvo::test
