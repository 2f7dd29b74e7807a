// Small surfaces for pixel tests: a memory DC over a top-down section of any depth, and
// pictures of its pixels as text rows so a failing test shows what was drawn; the plain
// colours the tests paint with.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

namespace platform::gdi::test {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
// A background that no drawing call produces by chance.
inline constexpr COLORREF kGround = RGB(10, 200, 30);

class Surface {
 public:
  // A memory DC over a w x h top-down section; indexed depths take `palette`.
  Surface(int w, int h, int bpp = 32, std::vector<RGBQUAD> palette = {}) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1,
                                      static_cast<WORD>(bpp), BI_RGB, 0, 0, 0,
                                      static_cast<DWORD>(palette.size()), 0};
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) info.bmiColors[i] = palette[i];
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  // A memory DC over an existing bitmap (a device bitmap, say).
  explicit Surface(HBITMAP existing) : bitmap(existing) {
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }

  Bitmap& bmp() const { return *find_object<Bitmap>(bitmap); }
  int width() const { return bmp().width(); }
  int height() const { return bmp().height(); }
  std::uint32_t raw(int x, int y) const { return read_raw(bmp(), x, y); }
  void set_raw(int x, int y, std::uint32_t v) { write_raw(bmp(), x, y, v); }
  COLORREF color(int x, int y) const { return raw_to_color(bmp(), raw(x, y)); }
  void fill(COLORREF c) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) set_raw(x, y, color_to_raw(bmp(), c));
  }
  std::vector<std::uint8_t> snapshot() const {
    const Bitmap& b = bmp();
    return std::vector<std::uint8_t>(b.bits(), b.bits() + b.size_bytes());
  }
  // One text row per pixel row: '.' for the background colour, '#' for anything else.
  std::vector<std::string> picture(COLORREF background = RGB(0, 0, 0)) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height(); ++y) {
      std::string row;
      for (int x = 0; x < width(); ++x) row += color(x, y) == background ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
  int count_not(COLORREF background) const {
    int n = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) n += color(x, y) != background;
    return n;
  }

  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
};

// The surface as rows of characters, one per colour in `legend`, '?' for others.
inline std::vector<std::string> chart(const Surface& s, const std::map<COLORREF, char>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      auto it = legend.find(s.color(x, y));
      row += it == legend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// Selects an object for the scope and deletes it after.
class Use {
 public:
  Use(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  ~Use() {
    SelectObject(dc_, old_);
    DeleteObject(object_);
  }

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

inline HGDIOBJ obj(HPEN h) { return h; }
inline HGDIOBJ obj(HBRUSH h) { return h; }

}  // namespace platform::gdi::test
