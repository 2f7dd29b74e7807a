// Pens, brushes, stock objects, device bitmaps and the rectangle helpers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

namespace gdi {

class Pen final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Pen;
  explicit Pen(const LOGPEN& pen) : pen_(pen) {}
  ObjectKind kind() const override { return kKind; }
  int get_object(int size, void* out) const override;  // LOGPEN
  const LOGPEN& logpen() const { return pen_; }
  UINT style() const { return pen_.lopnStyle & PS_STYLE_MASK; }
  // Width in pixels, at least 1.
  int width() const { return pen_.lopnWidth.x > 1 ? pen_.lopnWidth.x : 1; }
  // The stock DC_PEN: draws in the DC's pen colour.
  bool dc_color() const { return dc_color_; }
  void set_dc_color() { dc_color_ = true; }

 private:
  LOGPEN pen_;
  bool dc_color_ = false;
};

class Brush final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  ObjectKind kind() const override { return kKind; }
  int get_object(int size, void* out) const override;  // LOGBRUSH

  // A solid, hatched or null brush.
  explicit Brush(const LOGBRUSH& brush) : brush_(brush) {}
  // A pattern brush: the pattern bitmap's colours at the time the brush was made, as
  // COLORREFs, row by row from the top. A monochrome device bitmap's pattern keeps its bits
  // (mono_bits) so that it draws in the DC's text and background colours.
  Brush(ULONG_PTR bitmap_handle, int width, int height, std::vector<COLORREF> colors,
        std::vector<std::uint8_t> mono_bits);

  const LOGBRUSH& logbrush() const { return brush_; }
  UINT style() const { return brush_.lbStyle; }
  int pattern_width() const { return pattern_width_; }
  int pattern_height() const { return pattern_height_; }
  const std::vector<COLORREF>& pattern() const { return pattern_; }
  // Empty unless the pattern came from a monochrome device bitmap: one 0/1 per pixel.
  const std::vector<std::uint8_t>& mono_pattern() const { return mono_; }
  // The stock DC_BRUSH: fills in the DC's brush colour.
  bool dc_color() const { return dc_color_; }
  void set_dc_color() { dc_color_ = true; }

 private:
  LOGBRUSH brush_;
  bool dc_color_ = false;
  int pattern_width_ = 0;
  int pattern_height_ = 0;
  std::vector<COLORREF> pattern_;
  std::vector<std::uint8_t> mono_;
};

// Whether a bitmap is a monochrome device bitmap (CreateBitmap, CreateCompatibleBitmap) rather
// than a DIB section made by the caller: those take their colours from the DC they are blitted
// into.
bool is_mono_device_bitmap(HBITMAP bitmap);

// A new top-down section standing in for a device bitmap, zeroed (black): 1 bit with the
// colours {black, white} when mono, else 32 bits. Null for a size that is not positive or
// too large.
HBITMAP make_device_bitmap(int width, int height, bool mono);

// The 1 x 1 monochrome bitmap a new memory DC starts with. It lives for the whole run and
// cannot be deleted.
HBITMAP default_bitmap();

// GetStockObject's fonts belong to the text layer: it installs a factory that makes the font
// for a stock index (10-14, 16, 17); GetStockObject asks it once, on first use, keeps the
// answer and makes it undeletable. Without a factory the stock fonts are null.
using StockFontFactory = HFONT (*)(int index);
void set_stock_font_factory(StockFontFactory factory);

// Marks an object as never deletable (stock objects): DeleteObject refuses it.
void make_permanent(HGDIOBJ object);

}  // namespace gdi

// Pens. Styled pens wider than one pixel draw solid; an unknown style gives null.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& plpen);

// Brushes. CreatePatternBrush copies the bitmap's pixels (any size; monochrome device bitmaps
// draw in the text and background colours of the DC).
HBRUSH CreateSolidBrush(COLORREF color);
// Hatches repeat in 8 x 8 cells from the brush origin: HS_HORIZONTAL on row 3, HS_VERTICAL
// on column 4, HS_CROSS both, HS_FDIAGONAL where column = row, HS_BDIAGONAL where
// column + row = 7, HS_DIAGCROSS both diagonals.
HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP hbm);
HBRUSH CreateBrushIndirect(const LOGBRUSH& plbrush);
HBRUSH GetSysColorBrush(int nIndex);

// Stock objects 0-8 and 10-19 (DEFAULT_PALETTE gives null: there are no palettes). Stock
// objects cannot be deleted.
HGDIOBJ GetStockObject(int i);

// Device bitmaps. CreateBitmap makes monochrome bitmaps only (planes 1, 1 bit per pixel), from
// word-aligned rows of bits when lpBits is given; other depths give null. It is top-down and
// starts zeroed (black). CreateCompatibleBitmap is with the DCs (dc.h).
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);

// Rectangle helpers. Each returns false (and an empty result) where its namesake does.
bool SetRect(RECT* lprc, int xLeft, int yTop, int xRight, int yBottom);
bool IsRectEmpty(const RECT* lprc);
bool PtInRect(const RECT* lprc, POINT pt);
bool OffsetRect(RECT* lprc, int dx, int dy);
bool IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
bool UnionRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// lprcSrc1 less lprcSrc2 when that leaves a rectangle (lprcSrc2 covers a whole side);
// otherwise lprcSrc1 itself. False when the result is empty.
bool SubtractRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

}  // namespace platform
