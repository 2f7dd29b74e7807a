/*
 * Builds sets of pixels from rectangles, loose spans and polygons, combines them, and lets callers
 * reach them through region handles. combine, SpanBuilder and fill_polygons pass their rows from
 * top to bottom to append_band, which drops empty rows and merges equal neighbours. One set of
 * pixels therefore has one list of bands, and complexity and the comparison of regions rest on
 * that. The handle functions look up the Region object, read or replace its set, and report
 * failure when a handle gives no region.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {
namespace gdi {
namespace {

using i128 = __int128;

// Row limit of polygon fills: far beyond any surface, and it bounds the work a wild
// coordinate can cause.
constexpr std::int32_t kRowLimit = 1 << 18;

// Division in C++ rounds towards zero, so an inexact negative quotient is one too high for a
// floor: -7 / 16 gives 0, and the step down makes it -1.
i128 floor_div_128(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
i128 ceil_div_128(i128 a, i128 b) { return -floor_div_128(-a, b); }

std::int32_t clamp32(i128 v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Spans a op b for sorted disjoint span lists.
void combine_spans(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b,
                   int mode, std::vector<std::int32_t>& out) {
  // The output is cleared before the inputs are read, so it must be a different vector from a and
  // b.
  out.clear();
  out.reserve(a.size() + b.size());
  std::size_t i = 0, j = 0;
  bool in_a = false, in_b = false, in_out = false;
  while (i < a.size() || j < b.size()) {
    std::int32_t x;
    if (j >= b.size() || (i < a.size() && a[i] <= b[j])) x = a[i];
    else x = b[j];
    // Every boundary at x is taken from both lists before the result is judged. With RGN_OR, [0,
    // 5) and [5, 9) both switch at 5, the result stays inside, and one span [0, 9) comes out.
    while (i < a.size() && a[i] == x) { in_a = !in_a; ++i; }
    while (j < b.size() && b[j] == x) { in_b = !in_b; ++j; }
    bool now;
    switch (mode) {
      case RGN_AND: now = in_a && in_b; break;
      case RGN_OR: now = in_a || in_b; break;
      case RGN_XOR: now = in_a != in_b; break;
      case RGN_DIFF: now = in_a && !in_b; break;
      default: now = in_a; break;
    }
    if (now != in_out) {
      out.push_back(x);
      in_out = now;
    }
  }
}

// Keeps the band list in its merged form. Rows must arrive from top to bottom, as only the last
// band is compared with the new rows.
void append_band(std::vector<PixelSet::Band>& bands, std::int32_t top, std::int32_t bottom,
                 const std::vector<std::int32_t>& xs) {
  if (xs.empty() || bottom <= top) return;
  if (!bands.empty() && bands.back().bottom == top && bands.back().xs == xs) {
    bands.back().bottom = bottom;
    return;
  }
  bands.push_back(PixelSet::Band{top, bottom, xs});
}

}  // namespace

PixelSet PixelSet::rect(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
  PixelSet set;
  if (right > left && bottom > top) set.bands_.push_back(Band{top, bottom, {left, right}});
  return set;
}

RECT PixelSet::bounds() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  RECT r{std::numeric_limits<LONG>::max(), bands_.front().top,
         std::numeric_limits<LONG>::min(), bands_.back().bottom};
  for (const Band& band : bands_) {
    r.left = std::min(r.left, band.xs.front());
    r.right = std::max(r.right, band.xs.back());
  }
  return r;
}

int PixelSet::complexity() const {
  if (bands_.empty()) return NULLREGION;
  // This holds only because equal neighbouring bands are merged; a rectangle split into two bands
  // would count as complex.
  return bands_.size() == 1 && bands_.front().xs.size() == 2 ? SIMPLEREGION : COMPLEXREGION;
}

bool PixelSet::contains(std::int32_t x, std::int32_t y) const {
  // Finds the first band that ends below y. The row may still lie in a gap above that band, hence
  // the test of its top.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](std::int32_t v, const Band& b) { return v < b.bottom; });
  if (it == bands_.end() || y < it->top) return false;
  // Inside when an odd number of boundaries lie at or left of x.
  auto pos = std::upper_bound(it->xs.begin(), it->xs.end(), x);
  return ((pos - it->xs.begin()) & 1) != 0;
}

bool PixelSet::intersects(const RECT& r) const {
  if (r.right <= r.left || r.bottom <= r.top) return false;
  for (const Band& band : bands_) {
    if (band.bottom <= r.top) continue;
    if (band.top >= r.bottom) break;
    for (std::size_t i = 0; i < band.xs.size(); i += 2)
      if (band.xs[i] < r.right && band.xs[i + 1] > r.left) return true;
  }
  return false;
}

std::uint64_t PixelSet::pixel_count() const {
  std::uint64_t n = 0;
  for (const Band& band : bands_) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < band.xs.size(); i += 2)
      w += std::uint64_t(std::int64_t(band.xs[i + 1]) - band.xs[i]);
    n += w * std::uint64_t(std::int64_t(band.bottom) - band.top);
  }
  return n;
}

std::vector<RECT> PixelSet::rects() const {
  std::vector<RECT> out;
  for (const Band& band : bands_)
    for (std::size_t i = 0; i < band.xs.size(); i += 2)
      out.push_back(RECT{band.xs[i], band.top, band.xs[i + 1], band.bottom});
  return out;
}

PixelSet PixelSet::combine(const PixelSet& a, const PixelSet& b, int mode) {
  // The order of these shortcuts matters. An empty b leaves a unchanged for RGN_OR, RGN_XOR and
  // RGN_DIFF, and an empty a gives b for RGN_OR and RGN_XOR, so an empty a that gets past them
  // leaves nothing to subtract from.
  if (mode == RGN_COPY) return a;
  if (mode == RGN_AND && (a.empty() || b.empty())) return {};
  if (b.empty() && mode != RGN_AND) return a;
  if (a.empty() && (mode == RGN_OR || mode == RGN_XOR)) return b;
  if (a.empty()) return {};
  // Two rectangles meet in a rectangle: the common case of a clip over a drawing's bounds,
  // asked at every drawing call, without the band sweep's working lists.
  if (mode == RGN_AND && a.bands_.size() == 1 && b.bands_.size() == 1 &&
      a.bands_[0].xs.size() == 2 && b.bands_[0].xs.size() == 2) {
    const Band& p = a.bands_[0];
    const Band& q = b.bands_[0];
    return rect(std::max(p.xs[0], q.xs[0]), std::max(p.top, q.top),
                std::min(p.xs[1], q.xs[1]), std::min(p.bottom, q.bottom));
  }

  // The tops and bottoms of both sets cut the rows into strips inside which neither set changes.
  // Rows [0, 10) and [5, 15) give the strips [0, 5), [5, 10) and [10, 15), and the spans are
  // combined once for each strip.
  std::vector<std::int32_t> ys;
  ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
  for (const Band& band : a.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  for (const Band& band : b.bands_) { ys.push_back(band.top); ys.push_back(band.bottom); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  static const std::vector<std::int32_t> kNone;
  PixelSet result;
  std::vector<std::int32_t> xs;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const std::int32_t y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
    // A band that has begun by y0 covers the whole strip, because its bottom is also one of the
    // ys.
    const auto& sa = ia < a.bands_.size() && a.bands_[ia].top <= y0 ? a.bands_[ia].xs : kNone;
    const auto& sb = ib < b.bands_.size() && b.bands_[ib].top <= y0 ? b.bands_[ib].xs : kNone;
    combine_spans(sa, sb, mode, xs);
    append_band(result.bands_, y0, y1, xs);
  }
  return result;
}

void PixelSet::offset(std::int32_t dx, std::int32_t dy) {
  for (Band& band : bands_) {
    band.top += dy;
    band.bottom += dy;
    for (std::int32_t& x : band.xs) x += dx;
  }
}

void PixelSet::append_rows(std::int32_t top, std::int32_t bottom,
                           const std::vector<std::int32_t>& xs) {
  // Rows that start above the end of the last band are ignored as a whole, which keeps the bands
  // sorted.
  if (!bands_.empty() && top < bands_.back().bottom) return;
  append_band(bands_, top, bottom, xs);
}

void SpanBuilder::add(std::int32_t y, std::int32_t x0, std::int32_t x1) {
  if (x1 <= x0) return;
  // Runs along a row (a line's pixels, one after another) join the span before them.
  if (!spans_.empty()) {
    Span& last = spans_.back();
    // Touching counts as well as overlapping, on either side: a line drawn leftwards that adds [5,
    // 6) and then [4, 5) keeps one span [4, 6).
    if (last.y == y && x0 <= last.x1 && x1 >= last.x0) {
      last.x0 = std::min(last.x0, x0);
      last.x1 = std::max(last.x1, x1);
      return;
    }
  }
  spans_.push_back(Span{y, x0, x1});
}

PixelSet SpanBuilder::build() {
  std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  PixelSet set;
  std::vector<std::int32_t> xs;
  std::size_t i = 0;
  while (i < spans_.size()) {
    const std::int32_t y = spans_[i].y;
    xs.clear();
    for (; i < spans_.size() && spans_[i].y == y; ++i) {
      if (!xs.empty() && spans_[i].x0 <= xs.back()) {
        // The larger end is kept because a later span may lie inside the current one: [0, 10)
        // followed by [2, 4) still ends at 10.
        xs.back() = std::max(xs.back(), spans_[i].x1);
      } else {
        xs.push_back(spans_[i].x0);
        xs.push_back(spans_[i].x1);
      }
    }
    append_band(set.bands_, y, y + 1, xs);
  }
  spans_.clear();
  return set;
}

FixedPoint to_fixed(POINT p) {
  // The largest pixel value whose sixteenfold still fits in 32 bits: 134217727 * 16 = 2147483632.
  // Clamping therefore has to come before the multiplication.
  constexpr std::int32_t kMax = (1 << 27) - 1;
  auto c = [kMax](LONG v) { return std::clamp<std::int32_t>(v, -kMax, kMax) * 16; };
  return FixedPoint{c(p.x), c(p.y)};
}

// 24 is one and a half pixels and gives 2, and 40 is two and a half and also gives 2. For -8 the
// floor is -1 and the remainder 8, which gives 0.
POINT to_pixel(FixedPoint p) {
  auto r = [](std::int32_t v) {
    std::int32_t q = v >> 4;  // floor
    const std::int32_t rem = v & 15;
    if (rem > 8 || (rem == 8 && (q & 1) != 0)) ++q;
    return q;
  };
  return POINT{r(p.x), r(p.y)};
}

// Walks the pixel rows from top to bottom, finds where the edges cross the centre line of the row,
// and lets the fill mode decide which stretches between crossings are inside. Crossings are exact
// fractions, so nothing is rounded before a pixel column is chosen.
PixelSet fill_polygons(std::span<const std::vector<FixedPoint>> polygons, int fill_mode,
                       const RECT* limit) {
  struct Edge {
    std::int64_t x0, y0, x1, y1;  // y0 < y1
    int dir;
  };
  std::vector<Edge> edges;
  for (const auto& poly : polygons) {
    const std::size_t n = poly.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const FixedPoint a = poly[i], b = poly[(i + 1) % n];
      // A horizontal edge would make den zero below. It can be left out because the edges at its
      // ends bound the fill.
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back(Edge{a.x, a.y, b.x, b.y, 1});
      else edges.push_back(Edge{b.x, b.y, a.x, a.y, -1});
    }
  }
  PixelSet set;
  if (edges.empty()) return set;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  std::int64_t ymin = edges.front().y0, ymax = ymin;
  for (const Edge& e : edges) ymax = std::max(ymax, e.y1);
  // Rows whose centre 16y lies in [ymin, ymax).
  std::int64_t row = static_cast<std::int64_t>(ceil_div_128(ymin, 16));
  // With ymin 8 and ymax 40 the rows are 1 and 2, whose centres are 16 and 32.
  std::int64_t row_end = static_cast<std::int64_t>(ceil_div_128(ymax, 16));  // exclusive
  std::int64_t lo = -kRowLimit, hi = kRowLimit;
  if (limit) {
    lo = std::max<std::int64_t>(lo, limit->top);
    hi = std::min<std::int64_t>(hi, limit->bottom);
  }
  row = std::max(row, lo);
  row_end = std::min(row_end, hi);

  struct Crossing {
    i128 num;
    i128 den;  // > 0
    int dir;
  };
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::vector<std::int32_t> xs;
  std::size_t next = 0;
  for (std::int64_t y = row; y < row_end; ++y) {
    const std::int64_t cy = 16 * y;
    while (next < edges.size() && edges[next].y0 <= cy) active.push_back(&edges[next++]);
    // An edge counts for y0 <= cy < y1. Where two edges meet on the centre line, the one that ends
    // there is dropped and the one that begins there is used, so a boundary passing through is
    // crossed once.
    std::erase_if(active, [cy](const Edge* e) { return e->y1 <= cy; });
    crossings.clear();
    for (const Edge* e : active) {
      if (e->y0 > cy) continue;
      const i128 den = e->y1 - e->y0;
      // This is the crossing's x times den. For the edge from (0, 0) to (32, 64) at cy 16, den is
      // 64 and num is 512, so x is 8, half a pixel, and the first column at or right of it is 1.
      const i128 num = i128(e->x0) * den + i128(cy - e->y0) * (e->x1 - e->x0);
      crossings.push_back(Crossing{num, den, e->dir});
    }
    if (crossings.size() < 2) {
      if (next >= edges.size() && active.empty()) break;
      continue;
    }
    // Both denominators are positive, so multiplying crosswise orders the fractions exactly
    // without dividing.
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
      return a.num * b.den < b.num * a.den;
    });
    xs.clear();
    int winding = 0;
    bool inside = false;
    for (const Crossing& c : crossings) {
      // Two nested squares drawn in the same direction give 1, 2, 1, 0 under WINDING and are
      // filled through. Under ALTERNATE the count runs 1, 2, 3, 4 and leaves a hole.
      winding += fill_mode == WINDING ? c.dir : 1;
      const bool now = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (now != inside) {
        // First pixel whose centre is at or right of the crossing.
        const std::int32_t x = clamp32(ceil_div_128(c.num, c.den * 16));
        // This also joins spans that touch: with 3, 7 in xs, a span starting at 7 removes the 7,
        // and its end at 9 then gives 3, 9.
        if (!xs.empty() && xs.back() == x) xs.pop_back();  // an empty span closes up
        else xs.push_back(x);
        inside = now;
      }
    }
    // Drop empty spans left by crossings that round to the same pixel.
    std::vector<std::int32_t> clean;
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      if (xs[i + 1] > xs[i]) {
        if (!clean.empty() && clean.back() >= xs[i]) clean.back() = std::max(clean.back(), xs[i + 1]);
        else { clean.push_back(xs[i]); clean.push_back(xs[i + 1]); }
      }
    // The rows were limited before the loop; this trims the columns. xs is free to take the result
    // by now, while clean is an input.
    if (limit && !clean.empty()) {
      combine_spans(clean, {limit->left, limit->right}, RGN_AND, xs);
      clean = xs;
    }
    set.append_rows(static_cast<std::int32_t>(y), static_cast<std::int32_t>(y + 1), clean);
  }
  return set;
}

// Region objects.
const PixelSet* region_set(HRGN hrgn) {
  const std::shared_ptr<Region> region = find_object<Region>(hrgn);
  return region ? &region->set : nullptr;  // the table keeps the object alive
}

HRGN make_region(PixelSet set) {
  return add_object<HRGN>(std::make_shared<Region>(std::move(set)));
}

}  // namespace gdi

using gdi::PixelSet;

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  return gdi::make_region(
      PixelSet::rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
}

HRGN CreatePolyPolygonRgn(std::span<const POINT> pptl, std::span<const int> pc, int iMode) {
  if (iMode != ALTERNATE && iMode != WINDING) return nullptr;
  std::vector<std::vector<gdi::FixedPoint>> polygons;
  std::size_t at = 0;
  for (int count : pc) {
    // at never exceeds pptl.size(), so the subtraction cannot wrap, and a negative count is caught
    // before the cast.
    if (count < 2 || std::size_t(count) > pptl.size() - at) return nullptr;
    std::vector<gdi::FixedPoint>& poly = polygons.emplace_back();
    for (int i = 0; i < count; ++i) poly.push_back(gdi::to_fixed(pptl[at + i]));
    at += std::size_t(count);
  }
  return gdi::make_region(gdi::fill_polygons(polygons, iMode));
}

HRGN CreatePolygonRgn(std::span<const POINT> pptl, int iMode) {
  if (pptl.size() < 2 || pptl.size() > std::size_t(std::numeric_limits<int>::max())) return nullptr;
  const int count = static_cast<int>(pptl.size());
  return CreatePolyPolygonRgn(pptl, std::span<const int>(&count, 1), iMode);
}

bool SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  if (!region) return false;
  region->set = PixelSet::rect(std::min(left, right), std::min(top, bottom),
                               std::max(left, right), std::max(top, bottom));
  return true;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  if (iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  const std::shared_ptr<gdi::Region> dst = find_object<gdi::Region>(hrgnDst);
  const std::shared_ptr<gdi::Region> a = find_object<gdi::Region>(hrgnSrc1);
  if (!dst || !a) return ERROR;
  // Copying never looks up hrgnSrc2, which may then be null.
  if (iMode == RGN_COPY) {
    dst->set = a->set;
  } else {
    const std::shared_ptr<gdi::Region> b = find_object<gdi::Region>(hrgnSrc2);
    if (!b) return ERROR;
    // The result is complete before it is assigned, so the destination may also be one of the
    // sources.
    dst->set = PixelSet::combine(a->set, b->set, iMode);
  }
  return dst->set.complexity();
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  if (!region) return ERROR;
  region->set.offset(x, y);
  return region->set.complexity();
}

int GetRgnBox(HRGN hrgn, RECT* lprc) {
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  if (!region || !lprc) return ERROR;
  *lprc = region->set.bounds();
  return region->set.complexity();
}

bool EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  const std::shared_ptr<gdi::Region> a = find_object<gdi::Region>(hrgn1);
  const std::shared_ptr<gdi::Region> b = find_object<gdi::Region>(hrgn2);
  // Comparing the bands is enough because equal sets have equal bands. Two handles without regions
  // are not equal.
  return a && b && a->set == b->set;
}

bool PtInRegion(HRGN hrgn, int x, int y) {
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  return region && region->set.contains(x, y);
}

bool RectInRegion(HRGN hrgn, const RECT* lprect) {
  const std::shared_ptr<gdi::Region> region = find_object<gdi::Region>(hrgn);
  if (!region || !lprect) return false;
  // intersects takes an inverted rectangle as empty, so the corners are put in order first.
  RECT r{std::min(lprect->left, lprect->right), std::min(lprect->top, lprect->bottom),
         std::max(lprect->left, lprect->right), std::max(lprect->top, lprect->bottom)};
  return region->set.intersects(r);
}

}  // namespace platform
