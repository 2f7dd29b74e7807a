// Regions: sets of whole pixels, kept as horizontal bands of disjoint spans. Every figure
// is first turned into such a set, so a region, a clip and a drawn figure agree pixel for
// pixel, and the same call always covers the same pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

namespace gdi {

// A point in 28.4 fixed point: 16 units per pixel. The centre of pixel (x, y) is (16x, 16y).
struct FixedPoint {
  std::int32_t x;
  std::int32_t y;
  friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

// A set of pixels. Bands are sorted top to bottom and do not touch with equal spans (they are
// merged); each band's spans are sorted, disjoint and not adjacent, as half-open [x0, x1).
class PixelSet {
 public:
  struct Band {
    std::int32_t top;     // first row
    std::int32_t bottom;  // one past the last row
    std::vector<std::int32_t> xs;  // x0, x1, x0, x1 ...
    friend bool operator==(const Band&, const Band&) = default;
  };

  PixelSet() = default;
  static PixelSet rect(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);  // empty when right <= left or bottom <= top

  bool empty() const { return bands_.empty(); }
  // The smallest rectangle holding every pixel; all zero when empty.
  RECT bounds() const;
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int complexity() const;
  bool contains(std::int32_t x, std::int32_t y) const;
  bool intersects(const RECT& r) const;
  std::uint64_t pixel_count() const;
  const std::vector<Band>& bands() const { return bands_; }
  // The set as YX-sorted rectangles, one per span of each band.
  std::vector<RECT> rects() const;

  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a less b); RGN_COPY gives a.
  static PixelSet combine(const PixelSet& a, const PixelSet& b, int mode);
  void offset(std::int32_t dx, std::int32_t dy);
  // Adds rows top <= y < bottom holding the spans xs (sorted, disjoint, not adjacent) below
  // every row already held.
  void append_rows(std::int32_t top, std::int32_t bottom, const std::vector<std::int32_t>& xs);

  friend bool operator==(const PixelSet&, const PixelSet&) = default;

 private:
  friend class SpanBuilder;
  std::vector<Band> bands_;
};

// Collects pixel spans in any order and overlap, and gives the set they cover.
class SpanBuilder {
 public:
  // Adds the pixels x0 <= x < x1 of row y; nothing when x1 <= x0.
  void add(std::int32_t y, std::int32_t x0, std::int32_t x1);
  void add_pixel(std::int32_t x, std::int32_t y) { add(y, x, x + 1); }
  // Room for n more spans, so adding them one by one allocates at most once; the room still
  // grows geometrically, so reserving before each of many small batches stays linear.
  void reserve(std::size_t n) {
    if (spans_.capacity() - spans_.size() < n)
      spans_.reserve(std::max(spans_.size() + n, 2 * spans_.capacity()));
  }
  PixelSet build();

 private:
  struct Span {
    std::int32_t y, x0, x1;
  };
  std::vector<Span> spans_;
};

// The pixels whose centres lie inside the polygons (each closed implicitly), by the fill mode
// (ALTERNATE even-odd, WINDING non-zero). A centre on a left or top edge is inside, one on a
// right or bottom edge outside, so polygons that share an edge share no pixel. Rows outside
// `limit` (when given) and beyond 2^18 pixels from the origin are left out.
PixelSet fill_polygons(std::span<const std::vector<FixedPoint>> polygons, int fill_mode,
                       const RECT* limit = nullptr);

// Pixel coordinates to 28.4, clamped to the range 28.4 can hold.
FixedPoint to_fixed(POINT p);
// The pixel a 28.4 point lies in, halves rounded to even.
POINT to_pixel(FixedPoint p);

class Region final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Region;
  explicit Region(PixelSet set = {}) : set(std::move(set)) {}
  ObjectKind kind() const override { return kKind; }
  PixelSet set;
};

// The set of a live region handle; null for anything else.
const PixelSet* region_set(HRGN hrgn);
// A new region handle holding the set.
HRGN make_region(PixelSet set);

}  // namespace gdi

HRGN CreateRectRgn(int x1, int y1, int x2, int y2);  // corners in either order
HRGN CreatePolygonRgn(std::span<const POINT> pptl, int iMode);
HRGN CreatePolyPolygonRgn(std::span<const POINT> pptl, std::span<const int> pc, int iMode);
// The pixels Ellipse covers (outline and inside) in the box one pixel narrower and lower,
// (left, top, right - 1, bottom - 1): like a rectangle's, the region leaves out the right
// column and bottom row that Ellipse draws in. Corners in either order.
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
HRGN CreateEllipticRgnIndirect(const RECT* lprect);
bool SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// Region results: NULLREGION, SIMPLEREGION, COMPLEXREGION, or ERROR for a bad handle or mode.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
int GetRgnBox(HRGN hrgn, RECT* lprc);
bool EqualRgn(HRGN hrgn1, HRGN hrgn2);
bool PtInRegion(HRGN hrgn, int x, int y);
bool RectInRegion(HRGN hrgn, const RECT* lprect);

}  // namespace platform
