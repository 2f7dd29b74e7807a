/*
 * Creates the pens, brushes, stock objects and one-bit bitmaps that drawing uses, and does the
 * rectangle arithmetic. The creation functions normalise or reject their arguments, build a Pen or
 * Brush and register it with add_object, which yields the handle. Two process-wide tables hold
 * shared state, each behind its own mutex: one remembers which device bitmaps are monochrome, the
 * other caches stock objects and system colour brushes. Cached objects are made on first request
 * and pinned with make_permanent. The rectangle functions stand apart and use no shared state.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/pixels.h"

namespace platform {
namespace gdi {
namespace {

// Device bitmaps by handle, with whether each is monochrome. Entries of deleted bitmaps are
// dropped whenever the table has doubled since the last sweep.
struct DeviceBitmaps {
  // Guards both the map and swept_size.
  std::mutex mutex;
  struct Entry {
    // The weak reference lets a deleted bitmap go while its entry waits for the next sweep.
    std::weak_ptr<Object> object;
    bool mono;
  };
  std::unordered_map<std::uintptr_t, Entry> all;
  // The number of entries left by the last sweep, but at least 64, so the first sweep comes at 128
  // entries.
  std::size_t swept_size = 64;
};

DeviceBitmaps& device_bitmaps() {
  // Allocated once and never freed, so it stays usable while other static objects are being
  // destroyed.
  static DeviceBitmaps* const registry = new DeviceBitmaps();
  return *registry;
}

}  // namespace

HBITMAP make_device_bitmap(int width, int height, bool mono) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so row 0 is the top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = mono ? 1 : 32;
  info.bmiHeader.biCompression = BI_RGB;
  if (mono) {
    // Index 0 is black and index 1 white, so a set bit means white, as GetIconInfo and
    // CreateBitmap rely on.
    info.bmiHeader.biClrUsed = 2;
    info.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
  }
  const HBITMAP bitmap = create_device_bitmap(&info);
  if (!bitmap) return nullptr;
  DeviceBitmaps& registry = device_bitmaps();
  std::lock_guard lock(registry.mutex);
  // Sweeping only after the table has doubled keeps the average cost per new bitmap constant.
  if (registry.all.size() >= 2 * registry.swept_size) {
    std::erase_if(registry.all, [](const auto& entry) { return entry.second.object.expired(); });
    registry.swept_size = std::max<std::size_t>(64, registry.all.size());
  }
  // Assignment replaces a stale entry if the handle value has been used before.
  registry.all[handle_value(bitmap)] = DeviceBitmaps::Entry{find_object<Object>(bitmap), mono};
  return bitmap;
}

namespace {

// The mutex covers all the other members. made is kept apart from objects because a finished
// request may have produced a null handle.
struct Stock {
  std::mutex mutex;
  std::array<HGDIOBJ, 20> objects{};
  std::array<bool, 20> made{};
  StockFontFactory font_factory = nullptr;
  std::array<HBRUSH, 31> sys_brushes{};
};

Stock& stock() {
  static Stock* const s = new Stock();
  return *s;
}

template <class T>
int copy_out(const T& value, int size, void* out) {
  // A null buffer asks for the size needed. A buffer that is too small gets nothing and returns 0,
  // and a larger one receives only sizeof(T) bytes.
  if (out == nullptr) return int(sizeof(T));
  if (size < int(sizeof(T))) return 0;
  std::memcpy(out, &value, sizeof(T));
  return int(sizeof(T));
}

HGDIOBJ make_stock(int i) {
  auto brush = [](UINT style, COLORREF color) -> HGDIOBJ {
    return add_object<HBRUSH>(std::make_shared<Brush>(LOGBRUSH{style, color, 0}));
  };
  auto pen = [](UINT style, COLORREF color) -> HGDIOBJ {
    return add_object<HPEN>(std::make_shared<Pen>(LOGPEN{style, {1, 0}, color}));
  };
  switch (i) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case DC_BRUSH: {
      auto object = std::make_shared<Brush>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
      // This mark is all that tells the object from WHITE_BRUSH, whose description is the same;
      // DC_PEN and BLACK_PEN differ in the same way.
      object->set_dc_color();
      return add_object<HBRUSH>(object);
    }
    case DC_PEN: {
      auto object = std::make_shared<Pen>(LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)});
      object->set_dc_color();
      return add_object<HPEN>(object);
    }
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case ANSI_VAR_FONT: case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: case SYSTEM_FIXED_FONT: case DEFAULT_GUI_FONT: {
      StockFontFactory factory;
      {
        // The lock covers only the read of the pointer. Calling the factory under it would
        // deadlock if the factory asked for a stock object, since this mutex is not recursive.
        std::lock_guard lock(stock().mutex);
        factory = stock().font_factory;
      }
      return factory ? reinterpret_cast<HGDIOBJ>(factory(i)) : nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace

int Pen::get_object(int size, void* out) const { return copy_out(pen_, size, out); }

// The brush owns its pixels, in colors or in mono_bits. The bitmap handle is stored only as a
// number in lbHatch, where get_object reports it.
Brush::Brush(ULONG_PTR bitmap_handle, int width, int height, std::vector<COLORREF> colors,
             std::vector<std::uint8_t> mono_bits)
    : brush_{BS_PATTERN, 0, bitmap_handle},
      pattern_width_(width),
      pattern_height_(height),
      pattern_(std::move(colors)),
      mono_(std::move(mono_bits)) {}

int Brush::get_object(int size, void* out) const { return copy_out(brush_, size, out); }

bool is_mono_device_bitmap(HBITMAP bitmap) {
  DeviceBitmaps& registry = device_bitmaps();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.all.find(handle_value(bitmap));
  // A bitmap that was not made by make_device_bitmap is reported as not monochrome.
  return it != registry.all.end() && it->second.mono;
}

HBITMAP default_bitmap() {
  // The static initialiser runs once even with several threads, so every caller shares one 1 x 1
  // monochrome bitmap.
  static const HBITMAP bitmap = [] {
    const HBITMAP b = make_device_bitmap(1, 1, true);
    make_permanent(reinterpret_cast<HGDIOBJ>(b));
    return b;
  }();
  return bitmap;
}

// Stock font requests made before this call return null and are not cached, so they can succeed
// afterwards.
void set_stock_font_factory(StockFontFactory factory) {
  Stock& s = stock();
  std::lock_guard lock(s.mutex);
  s.font_factory = factory;
}

void make_permanent(HGDIOBJ object) {
  // Adds a selection that nothing here takes back, so the object counts as selected for good. A
  // dead handle is ignored.
  if (const std::shared_ptr<Object> o = find_object<Object>(object)) o->add_selection();
}

}  // namespace gdi

using gdi::Brush;
using gdi::Pen;

HPEN CreatePenIndirect(const LOGPEN& plpen) {
  LOGPEN pen = plpen;
  // Only the low four bits choose the style; higher bits pass this check and stay in the stored
  // pen unless the style is replaced below. PS_DASH with width 3 is stored as PS_SOLID with width
  // 3.
  const UINT style = pen.lopnStyle & PS_STYLE_MASK;
  if (style > PS_INSIDEFRAME) return nullptr;
  if (pen.lopnWidth.x < 0) pen.lopnWidth.x = 0;
  pen.lopnWidth.y = 0;
  // Styled pens wider than a pixel draw solid.
  if (pen.lopnWidth.x > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) pen.lopnStyle = PS_SOLID;
  return add_object<HPEN>(std::make_shared<Pen>(pen));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // Tested before the cast, because masking could hide a negative value: -16 has low bits 0 and
  // would pass as PS_SOLID.
  if (iStyle < 0) return nullptr;
  return CreatePenIndirect(LOGPEN{static_cast<UINT>(iStyle), {cWidth, 0}, color});
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return add_object<HBRUSH>(std::make_shared<Brush>(LOGBRUSH{BS_SOLID, color, 0}));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
  return add_object<HBRUSH>(
      std::make_shared<Brush>(LOGBRUSH{BS_HATCHED, color, static_cast<ULONG_PTR>(iHatch)}));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  const std::shared_ptr<Bitmap> bitmap = find_object<Bitmap>(hbm);
  if (!bitmap) return nullptr;
  const int w = bitmap->width(), h = bitmap->height();
  // A pattern is a small tile; refuse tiles whose copy would be unreasonably large.
  if (std::uint64_t(w) * std::uint64_t(h) > (std::uint64_t{1} << 24)) return nullptr;
  // This decides which vector is filled. A monochrome tile keeps its bare bits with no colours
  // fixed at creation; any other tile is converted to colours now.
  const bool mono = gdi::is_mono_device_bitmap(hbm);
  std::vector<COLORREF> colors;
  std::vector<std::uint8_t> bits;
  (mono ? bits.reserve(std::size_t(w) * h) : colors.reserve(std::size_t(w) * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t raw = gdi::read_raw(*bitmap, x, y);
      if (mono) bits.push_back(static_cast<std::uint8_t>(raw & 1));
      else colors.push_back(gdi::raw_to_color(*bitmap, raw));
    }
  // All pixels have been copied, so the brush no longer depends on the bitmap, which may be
  // changed or deleted.
  return add_object<HBRUSH>(
      std::make_shared<Brush>(handle_value(hbm), w, h, std::move(colors), std::move(bits)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& plbrush) {
  switch (plbrush.lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush.lbColor);
    case BS_NULL: return add_object<HBRUSH>(std::make_shared<Brush>(LOGBRUSH{BS_NULL, 0, 0}));
    // CreateHatchBrush checks the range after the cast, so an unknown hatch gives null.
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(plbrush.lbHatch), plbrush.lbColor);
    case BS_PATTERN: return CreatePatternBrush(handle_from_value<HBITMAP>(plbrush.lbHatch));
    default: return nullptr;
  }
}

HBRUSH GetSysColorBrush(int nIndex) {
  // Index 25 is a gap in the system colour numbering.
  if (nIndex < 0 || nIndex > 30 || nIndex == 25) return nullptr;
  gdi::Stock& s = gdi::stock();
  std::lock_guard lock(s.mutex);
  HBRUSH& brush = s.sys_brushes[std::size_t(nIndex)];
  // Made on first use with the lock held, so two threads cannot create two brushes. The cached
  // brush keeps the colour GetSysColor returned at that time.
  if (!brush) {
    brush = CreateSolidBrush(GetSysColor(nIndex));
    gdi::make_permanent(brush);
  }
  return brush;
}

HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i >= 20) return nullptr;
  gdi::Stock& s = gdi::stock();
  gdi::StockFontFactory factory;
  {
    std::lock_guard lock(s.mutex);
    if (s.made[std::size_t(i)]) return s.objects[std::size_t(i)];
    factory = s.font_factory;
  }
  // The font indices run from 10 to 17, with DEFAULT_PALETTE at 15 in between.
  const bool font = i >= OEM_FIXED_FONT && i <= DEFAULT_GUI_FONT && i != DEFAULT_PALETTE;
  if (font && !factory) return nullptr;  // ask again once the text layer has its fonts
  // Made outside the lock: the font factory may itself ask for stock objects.
  HGDIOBJ object = gdi::make_stock(i);
  std::lock_guard lock(s.mutex);
  // The check is repeated because the lock was released in between. The losing thread deletes its
  // object before it is made permanent, so all callers get the same handle.
  if (s.made[std::size_t(i)]) {
    DeleteObject(object);  // another thread was first
    return s.objects[std::size_t(i)];
  }
  gdi::make_permanent(object);
  s.objects[std::size_t(i)] = object;
  s.made[std::size_t(i)] = true;
  return object;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nPlanes != 1 || nBitCount != 1) return nullptr;
  const HBITMAP bitmap = gdi::make_device_bitmap(nWidth, nHeight, true);
  // Without source bits the bitmap is returned as it was created.
  if (!bitmap || !lpBits) return bitmap;
  const std::shared_ptr<Bitmap> object = find_object<Bitmap>(bitmap);
  // The caller's rows are padded to 16 bits.
  const std::size_t src_stride = (std::size_t(nWidth) + 15) / 16 * 2;
  // Only the bytes that hold pixels are copied, since source and destination rows may be padded
  // differently. A width of 17 has 4-byte source rows, of which 3 are copied.
  const std::size_t row_bytes = (std::size_t(nWidth) + 7) / 8;
  const auto* src = static_cast<const std::uint8_t*>(lpBits);
  for (int y = 0; y < nHeight; ++y)
    std::memcpy(object->row(y), src + std::size_t(y) * src_stride, row_bytes);
  return bitmap;
}

// Rectangles.
bool SetRect(RECT* lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return false;
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return true;
}

bool IsRectEmpty(const RECT* lprc) {
  // A null pointer and reversed edges both count as empty.
  return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

bool PtInRect(const RECT* lprc, POINT pt) {
  // The left and top edges are inside, the right and bottom ones outside: {0, 0, 10, 10} contains
  // (0, 0) but not (10, 5).
  return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
         pt.y < lprc->bottom;
}

bool OffsetRect(RECT* lprc, int dx, int dy) {
  if (!lprc) return false;
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return true;
}

bool IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return false;
  // Built in a local, so the destination may be one of the sources. Rectangles that only touch do
  // not intersect: {0, 0, 5, 5} and {5, 0, 9, 5} give left = right = 5, so the destination is
  // zeroed.
  const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
               std::min(lprcSrc1->right, lprcSrc2->right),
               std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
  if (IsRectEmpty(&r)) {
    *lprcDst = RECT{0, 0, 0, 0};
    return false;
  }
  *lprcDst = r;
  return true;
}

bool UnionRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return false;
  // An empty rectangle is left out, so its coordinates cannot stretch the union.
  const bool e1 = IsRectEmpty(lprcSrc1), e2 = IsRectEmpty(lprcSrc2);
  if (e1 && e2) {
    *lprcDst = RECT{0, 0, 0, 0};
    return false;
  }
  if (e1) *lprcDst = *lprcSrc2;
  else if (e2) *lprcDst = *lprcSrc1;
  else
    *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                    std::max(lprcSrc1->right, lprcSrc2->right),
                    std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
  return true;
}

// The result must be a single rectangle, so the first one shrinks only where the overlap spans its
// full width or height and reaches an edge. {0, 0, 10, 10} minus {0, 0, 10, 4} gives {0, 4, 10,
// 10}, whereas minus {0, 3, 10, 6} it stays whole, as two pieces would remain.
bool SubtractRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return false;
  RECT result = *lprcSrc1;
  if (IsRectEmpty(lprcSrc1)) {
    *lprcDst = RECT{0, 0, 0, 0};
    return false;
  }
  RECT overlap;
  if (IntersectRect(&overlap, lprcSrc1, lprcSrc2)) {
    const RECT& a = *lprcSrc1;
    const bool full_width = overlap.left == a.left && overlap.right == a.right;
    const bool full_height = overlap.top == a.top && overlap.bottom == a.bottom;
    // The second rectangle covers the first entirely, so nothing is left and the result is false.
    if (full_width && full_height) {
      *lprcDst = RECT{0, 0, 0, 0};
      return false;
    }
    if (full_width) {
      if (overlap.top == a.top) result.top = overlap.bottom;
      else if (overlap.bottom == a.bottom) result.bottom = overlap.top;
    } else if (full_height) {
      if (overlap.left == a.left) result.left = overlap.right;
      else if (overlap.right == a.right) result.right = overlap.left;
    }
  }
  *lprcDst = result;
  return true;
}

}  // namespace platform
