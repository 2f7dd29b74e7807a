// A small 32-bit surface with a memory DC for the text, icon and printer tests, and the
// pixels it holds as sets and boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform::gdi::test {

class TextSurface {
 public:
  TextSurface(int w, int h, COLORREF fill = RGB(0, 0, 0)) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    this->fill(fill);
  }
  TextSurface(const TextSurface&) = delete;
  TextSurface& operator=(const TextSurface&) = delete;
  ~TextSurface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return w_; }
  int height() const { return h_; }

  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(find_object<Bitmap>(bitmap_)->row(y));
  }
  COLORREF at(int x, int y) const {
    const std::uint32_t v = row(y)[x];
    return RGB(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
  }
  void set(int x, int y, COLORREF c) {
    row(y)[x] = (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                GetBValue(c);
  }
  void fill(COLORREF c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) set(x, y, c);
  }

  // The pixels that differ from a colour.
  std::set<std::pair<int, int>> other_than(COLORREF c) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) != c) out.insert({x, y});
    return out;
  }
  // The bounding box of the pixels that differ from a colour; all zero when none do.
  RECT box_other_than(COLORREF c) const {
    RECT r{w_, h_, 0, 0};
    bool any = false;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) != c) {
          any = true;
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return any ? r : RECT{0, 0, 0, 0};
  }

 private:
  int w_, h_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace platform::gdi::test
