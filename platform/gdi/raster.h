// Raster operations shared by the figure, path and blit code: the binary and ternary
// operations on raw pixel values (pixels.h), and painting a set of pixels through a DC with
// a pen or brush.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/pixels.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

// R2_BLACK ... R2_WHITE on raw values (an unknown code leaves the destination).
std::uint32_t rop2_apply(int rop2, std::uint32_t pen, std::uint32_t dst);
// The ternary truth table (bits 16-23 of a raster code) on raw values.
std::uint32_t rop3_apply(std::uint8_t table, std::uint32_t pat, std::uint32_t src,
                         std::uint32_t dst);
constexpr std::uint8_t rop3_table(DWORD rop) { return static_cast<std::uint8_t>(rop >> 16); }

// What a pen or brush paints, resolved for one DC and its target's format.
struct Paint {
  enum class Kind : std::uint8_t { None, Solid, Hatch, Pattern };
  Kind kind = Kind::None;
  std::uint32_t raw = 0;          // Solid and the hatch lines
  std::uint32_t background = 0;   // the hatch's gaps
  bool opaque_background = true;  // hatch gaps painted (OPAQUE) or left (TRANSPARENT)
  int hatch = 0;
  int width = 0, height = 0;       // Pattern
  std::vector<std::uint32_t> raws; // Pattern, row by row
  POINT origin{0, 0};              // brush origin, in the DC's pixels
  COLORREF color = 0;              // Solid, as a colour (for recorders and text)

  // The raw value at a logical pixel; false where the paint leaves the pixel alone.
  bool at(std::int32_t x, std::int32_t y, std::uint32_t& out) const;
};

// A solid colour for the DC's target.
Paint solid_paint(const Dc& dc, COLORREF color);
// The DC's selected pen as a solid paint (None for a null pen), and its selected brush, or a
// given brush.
Paint pen_paint(const Dc& dc);
Paint brush_paint(const Dc& dc, const Object* brush);
// The pen's and brush's colours, for DC_PEN and DC_BRUSH.
LOGPEN effective_pen(const Dc& dc);
LOGBRUSH effective_brush(const Dc& dc, const Object* brush);

// Writes each pixel of the set (logical coordinates) that the DC may draw on once, as
// rop2(paint, destination). Returns the pixels written's bounds through the dirty rectangle.
void paint_pixels(Dc& dc, const PixelSet& pixels, const Paint& paint, int rop2);
// A hook for text output: fills a rectangle (logical coordinates) with a colour, honouring clip, without ROP2 (the
// opaque background of text cells).
bool fill_solid_rect(HDC hdc, const RECT& rect, COLORREF color);

// Pixel rules for figures: the sets a call covers, in logical coordinates.
// Each takes `limit`, the rectangle that can be drawn on: pixels outside it may be left out,
// which bounds the work of wild coordinates.
//
// A one-pixel line from a to b, in order from a; without its end point when exclude_last.
void line_pixels(POINT a, POINT b, bool exclude_last, const RECT& limit,
                 std::vector<POINT>& out);
// Pixel centres within width/2 of the polylines (segments with round caps and joins).
PixelSet wide_stroke(const std::vector<std::vector<FixedPoint>>& polylines, int width,
                     const RECT& limit);
// The box put in order (left <= right, top <= bottom) and clamped to the 28.4 range.
RECT normalized_box(int left, int top, int right, int bottom);

}  // namespace platform::gdi
