#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

using i128 = __int128;

constexpr std::int32_t kBoxMax = (1 << 27) - 1;
constexpr int kMaxPenWidth = 1 << 15;
// Wide strokes are worked out within this many pixels of the origin.
constexpr std::int64_t kStrokeMax = std::int64_t(1) << 24;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

int mod(std::int64_t a, int m) {
  const std::int64_t r = a % m;
  return static_cast<int>(r < 0 ? r + m : r);
}

// Whether cell (cx, cy) of an 8 x 8 hatch cell, counted from the brush origin, is a line.
bool hatch_on(int hatch, int cx, int cy) {
  switch (hatch) {
    case HS_HORIZONTAL: return cy == 3;
    case HS_VERTICAL: return cx == 4;
    case HS_FDIAGONAL: return cx == cy;
    case HS_BDIAGONAL: return cx + cy == 7;
    case HS_CROSS: return cy == 3 || cx == 4;
    case HS_DIAGCROSS: return cx == cy || cx + cy == 7;
    default: return false;
  }
}

// Whether the pixel centre (16x, 16y) lies within r of segment a-b (all in 28.4).
bool in_capsule(std::int64_t px, std::int64_t py, FixedPoint a, FixedPoint b, std::int64_t r) {
  const std::int64_t vx = std::int64_t(b.x) - a.x, vy = std::int64_t(b.y) - a.y;
  const std::int64_t wx = px - a.x, wy = py - a.y;
  const i128 r2 = i128(r) * r;
  const i128 l2 = i128(vx) * vx + i128(vy) * vy;
  const i128 t = i128(wx) * vx + i128(wy) * vy;
  if (l2 == 0 || t <= 0) return i128(wx) * wx + i128(wy) * wy <= r2;
  if (t >= l2) {
    const std::int64_t ux = px - b.x, uy = py - b.y;
    return i128(ux) * ux + i128(uy) * uy <= r2;
  }
  // Segments are cut to within 2^28 units of the origin, so both sides stay below 2^123.
  const i128 cross = i128(wx) * vy - i128(wy) * vx;
  return cross * cross <= r2 * l2;
}

// Cuts segment a-b to the box (28.4); false when nothing of it lies inside.
bool clip_segment(FixedPoint& a, FixedPoint& b, std::int64_t l, std::int64_t t, std::int64_t r,
                  std::int64_t bottom) {
  auto inside = [&](FixedPoint p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= bottom; };
  if (inside(a) && inside(b)) return true;
  long double t0 = 0, t1 = 1;
  const long double dx = (long double)b.x - a.x, dy = (long double)b.y - a.y;
  auto edge = [&](long double p, long double q) {  // p * t <= q
    if (p == 0) return q >= 0;
    const long double u = q / p;
    if (p < 0) { if (u > t1) return false; if (u > t0) t0 = u; }
    else { if (u < t0) return false; if (u < t1) t1 = u; }
    return true;
  };
  if (!edge(-dx, (long double)a.x - l) || !edge(dx, (long double)r - a.x) ||
      !edge(-dy, (long double)a.y - t) || !edge(dy, (long double)bottom - a.y))
    return false;
  const FixedPoint a0 = a;
  auto at = [&](long double u) {
    return FixedPoint{static_cast<std::int32_t>(std::llround(a0.x + dx * u)),
                      static_cast<std::int32_t>(std::llround(a0.y + dy * u))};
  };
  if (t1 < 1) b = at(t1);
  if (t0 > 0) a = at(t0);
  return true;
}

}  // namespace

std::uint32_t rop2_apply(int rop2, std::uint32_t p, std::uint32_t d) {
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(d | p);
    case R2_MASKNOTPEN: return d & ~p;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return d ^ p;
    case R2_NOTMASKPEN: return ~(d & p);
    case R2_MASKPEN: return d & p;
    case R2_NOTXORPEN: return ~(d ^ p);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return d | ~p;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return d | p;
    case R2_WHITE: return 0xFFFFFFFFu;
    default: return d;
  }
}

std::uint32_t rop3_apply(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((table >> i) & 1)) continue;
    const std::uint32_t mp = (i & 4) ? p : ~p;
    const std::uint32_t ms = (i & 2) ? s : ~s;
    const std::uint32_t md = (i & 1) ? d : ~d;
    r |= mp & ms & md;
  }
  return r;
}

bool Paint::at(std::int32_t x, std::int32_t y, std::uint32_t& out) const {
  switch (kind) {
    case Kind::Solid: out = raw; return true;
    case Kind::Hatch:
      if (hatch_on(hatch, mod(std::int64_t(x) - origin.x, 8), mod(std::int64_t(y) - origin.y, 8))) {
        out = raw;
        return true;
      }
      out = background;
      return opaque_background;
    case Kind::Pattern:
      out = raws[std::size_t(mod(std::int64_t(y) - origin.y, height)) * std::size_t(width) +
                 std::size_t(mod(std::int64_t(x) - origin.x, width))];
      return true;
    default: return false;
  }
}

Paint solid_paint(const Dc& dc, COLORREF color) {
  Paint paint;
  paint.kind = Paint::Kind::Solid;
  paint.color = color;
  if (const Bitmap* target = dc.target()) paint.raw = color_to_raw(*target, color);
  return paint;
}

LOGPEN effective_pen(const Dc& dc) {
  const auto* pen = dynamic_cast<const Pen*>(dc.state().pen.get());
  if (!pen) return LOGPEN{PS_NULL, {0, 0}, 0};
  LOGPEN lp = pen->logpen();
  if (pen->dc_color()) lp.lopnColor = dc.state().dc_pen_color;
  return lp;
}

LOGBRUSH effective_brush(const Dc& dc, const Object* object) {
  const auto* brush = dynamic_cast<const Brush*>(object);
  if (!brush) return LOGBRUSH{BS_NULL, 0, 0};
  LOGBRUSH lb = brush->logbrush();
  if (brush->dc_color()) lb.lbColor = dc.state().dc_brush_color;
  return lb;
}

Paint pen_paint(const Dc& dc) {
  const LOGPEN lp = effective_pen(dc);
  if ((lp.lopnStyle & PS_STYLE_MASK) == PS_NULL) return Paint{};
  return solid_paint(dc, lp.lopnColor);
}

Paint brush_paint(const Dc& dc, const Object* object) {
  const auto* brush = dynamic_cast<const Brush*>(object);
  Paint paint;
  if (!brush) return paint;
  const LOGBRUSH lb = effective_brush(dc, object);
  const Bitmap* target = dc.target();
  auto raw = [&](COLORREF c) { return target ? color_to_raw(*target, c) : 0u; };
  // Hatches and pattern bitmaps repeat from the DC's brush origin in every use of the brush:
  // fills, PatBlt and every raster operation that mixes the pattern with a source. That is
  // the documented meaning of the brush origin, and it keeps a pattern seamless across
  // neighbouring blits. A Windows-compatible implementation used as a reference agrees for
  // fills, PatBlt and most codes, but for MERGECOPY, PATPAINT and PDSxxn it lines the hatch
  // up with something else whenever the blit's corner is not on a multiple of 8 (it agrees
  // when it is); that undocumented placement is not copied.
  paint.origin = dc.state().brush_org;
  paint.color = lb.lbColor;
  switch (lb.lbStyle) {
    case BS_SOLID:
      paint.kind = Paint::Kind::Solid;
      paint.raw = raw(lb.lbColor);
      break;
    case BS_HATCHED:
      paint.kind = Paint::Kind::Hatch;
      paint.hatch = static_cast<int>(lb.lbHatch);
      paint.raw = raw(lb.lbColor);
      paint.background = raw(dc.state().bk_color);
      paint.opaque_background = dc.state().bk_mode != TRANSPARENT;
      break;
    case BS_PATTERN: {
      if (brush->pattern_width() <= 0 || brush->pattern_height() <= 0) break;
      paint.kind = Paint::Kind::Pattern;
      paint.width = brush->pattern_width();
      paint.height = brush->pattern_height();
      const std::size_t n = std::size_t(paint.width) * std::size_t(paint.height);
      paint.raws.resize(n);
      const auto& mono = brush->mono_pattern();
      const std::uint32_t fore = raw(dc.state().text_color), back = raw(dc.state().bk_color);
      for (std::size_t i = 0; i < n; ++i)
        paint.raws[i] = mono.empty() ? raw(brush->pattern()[i]) : (mono[i] ? back : fore);
      break;
    }
    default: break;
  }
  return paint;
}

void paint_pixels(Dc& dc, const PixelSet& pixels, const Paint& paint, int rop2) {
  Bitmap* target = dc.target();
  if (!target || paint.kind == Paint::Kind::None || pixels.empty()) return;
  // Most drawing calls paint inside the surface and the clip rectangle: they need not build
  // the visible set and intersect it.
  const bool all_visible = dc.wholly_visible(pixels.bounds());
  const PixelSet clipped =
      all_visible ? PixelSet() : PixelSet::combine(pixels, dc.visible(), RGN_AND);
  const PixelSet& set = all_visible ? pixels : clipped;
  if (set.empty()) return;
  const RECT area = dc.area();
  const std::int32_t ox = area.left, oy = area.top;
  const std::uint32_t mask = raw_mask(*target);
  const bool wide = target->bits_per_pixel() == 32;
  const bool packed = target->bits_per_pixel() == 24;
  std::vector<std::uint32_t> values;
  std::vector<std::uint8_t> use;
  for (const PixelSet::Band& band : set.bands()) {
    for (std::int32_t y = band.top; y < band.bottom; ++y) {
      const std::int32_t ty = y + oy;
      std::uint8_t* row = target->row(ty);
      for (std::size_t i = 0; i < band.xs.size(); i += 2) {
        const std::int32_t x0 = band.xs[i], x1 = band.xs[i + 1];
        const std::size_t n = std::size_t(x1 - x0);
        if (paint.kind == Paint::Kind::Solid && wide && rop2 == R2_COPYPEN) {
          auto* p = reinterpret_cast<std::uint32_t*>(row) + (x0 + ox);
          std::fill(p, p + n, paint.raw);
          continue;
        }
        // The paint's values along the span, then one pass through the mix mode.
        values.resize(n);
        use.assign(n, 1);
        if (paint.kind == Paint::Kind::Solid) {
          std::fill(values.begin(), values.end(), paint.raw);
        } else if (paint.kind == Paint::Kind::Hatch) {
          const int cy = mod(std::int64_t(y) - paint.origin.y, 8);
          int cx = mod(std::int64_t(x0) - paint.origin.x, 8);
          for (std::size_t k = 0; k < n; ++k, cx = (cx + 1) & 7) {
            if (hatch_on(paint.hatch, cx, cy)) values[k] = paint.raw;
            else if (paint.opaque_background) values[k] = paint.background;
            else use[k] = 0;
          }
        } else {
          const std::size_t py = std::size_t(mod(std::int64_t(y) - paint.origin.y, paint.height));
          const std::uint32_t* prow = paint.raws.data() + py * std::size_t(paint.width);
          std::size_t px = std::size_t(mod(std::int64_t(x0) - paint.origin.x, paint.width));
          for (std::size_t k = 0; k < n; ++k) {
            values[k] = prow[px];
            if (++px == std::size_t(paint.width)) px = 0;
          }
        }
        if (wide) {
          auto* p = reinterpret_cast<std::uint32_t*>(row) + (x0 + ox);
          for (std::size_t k = 0; k < n; ++k)
            if (use[k]) p[k] = rop2 == R2_COPYPEN ? values[k] : rop2_apply(rop2, values[k], p[k]);
          continue;
        }
        if (packed) {
          // Three bytes a pixel, low byte first, straight in the row: what read_raw and
          // write_raw do, without finding the row and the depth again for every pixel (large
          // fills, such as text drawn enlarged to be smoothed, spend most of their time there).
          std::uint8_t* p = row + 3 * std::size_t(x0 + ox);
          for (std::size_t k = 0; k < n; ++k, p += 3) {
            if (!use[k]) continue;
            const std::uint32_t old = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                      (std::uint32_t(p[2]) << 16);
            const std::uint32_t v = rop2_apply(rop2, values[k], old) & mask;
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
          }
          continue;
        }
        for (std::size_t k = 0; k < n; ++k) {
          if (!use[k]) continue;
          const std::int32_t x = x0 + static_cast<std::int32_t>(k) + ox;
          write_raw(*target, x, ty, rop2_apply(rop2, values[k], read_raw(*target, x, ty)) & mask);
        }
      }
    }
  }
  RECT b = set.bounds();
  b.left += ox; b.right += ox; b.top += oy; b.bottom += oy;
  dc.add_dirty(b);
}

bool fill_solid_rect(HDC hdc, const RECT& rect, COLORREF color) {
  const std::shared_ptr<Dc> dc = find_dc(hdc);
  if (!dc) return false;
  paint_pixels(*dc, PixelSet::rect(rect.left, rect.top, rect.right, rect.bottom),
               solid_paint(*dc, color), R2_COPYPEN);
  return true;
}

void line_pixels(POINT a, POINT b, bool exclude_last, const RECT& limit,
                 std::vector<POINT>& out) {
  const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
  if (dx == 0 && dy == 0) {
    if (!exclude_last) out.push_back(a);
    return;
  }
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Major and minor coordinates, walked from the end with the smaller major coordinate.
  auto major = [x_major](POINT p) { return std::int64_t(x_major ? p.x : p.y); };
  auto minor = [x_major](POINT p) { return std::int64_t(x_major ? p.y : p.x); };
  const POINT lo = major(a) <= major(b) ? a : b;
  const POINT hi = major(a) <= major(b) ? b : a;
  const std::int64_t dmaj = major(hi) - major(lo), dmin = minor(hi) - minor(lo);
  std::int64_t first = major(lo), last = major(hi);
  const std::int64_t lim_lo = x_major ? limit.left : limit.top;
  const std::int64_t lim_hi = (x_major ? limit.right : limit.bottom) - 1;
  first = std::max(first, lim_lo);
  last = std::min(last, lim_hi);
  if (first > last) return;
  out.reserve(out.size() + static_cast<std::size_t>(last - first + 1));
  const bool forward = major(a) <= major(b);  // the call runs from lo to hi
  const std::int64_t end_major = major(b);
  auto emit = [&](std::int64_t m) {
    if (exclude_last && m == end_major) return;
    // minor = lo.minor + round_half_down(k * dmin / dmaj), k = m - lo.major.
    const std::int64_t k = m - major(lo);
    const std::int64_t n = 2 * k * dmin - dmaj;  // (2 * k * dmin / dmaj - 1) / 2, times dmaj
    const std::int64_t off = ceil_div(n, 2 * dmaj);
    const std::int64_t mi = minor(lo) + off;
    POINT p = x_major ? POINT{static_cast<LONG>(m), static_cast<LONG>(mi)}
                      : POINT{static_cast<LONG>(mi), static_cast<LONG>(m)};
    out.push_back(p);
  };
  if (forward)
    for (std::int64_t m = first; m <= last; ++m) emit(m);
  else
    for (std::int64_t m = last; m >= first; --m) emit(m);
}

PixelSet wide_stroke(const std::vector<std::vector<FixedPoint>>& polylines, int width,
                     const RECT& limit) {
  SpanBuilder builder;
  width = std::clamp(width, 1, kMaxPenWidth);
  const std::int64_t r = std::int64_t(8) * width;  // width / 2 in 28.4
  // Far-off segments are cut to a box that keeps every product below inside 128 bits; the
  // cut does not depend on the limit, so a stroke is the same whatever part of it is drawn.
  constexpr std::int64_t bl = -16 * kStrokeMax, bt = -16 * kStrokeMax;
  constexpr std::int64_t br = 16 * kStrokeMax, bb = 16 * kStrokeMax;
  for (const auto& line : polylines) {
    if (line.empty()) continue;
    const std::size_t segments = line.size() == 1 ? 1 : line.size() - 1;
    for (std::size_t s = 0; s < segments; ++s) {
      FixedPoint a = line[s], b = line.size() == 1 ? line[s] : line[s + 1];
      if (!clip_segment(a, b, bl, bt, br, bb)) continue;
      std::int64_t y0 = ceil_div(std::min<std::int64_t>(a.y, b.y) - r, 16);
      std::int64_t y1 = floor_div(std::max<std::int64_t>(a.y, b.y) + r, 16);
      y0 = std::max<std::int64_t>(y0, limit.top);
      y1 = std::min<std::int64_t>(y1, std::int64_t(limit.bottom) - 1);
      const std::int64_t xmin = ceil_div(std::min<std::int64_t>(a.x, b.x) - r, 16);
      const std::int64_t xmax = floor_div(std::max<std::int64_t>(a.x, b.x) + r, 16);
      for (std::int64_t y = y0; y <= y1; ++y) {
        const std::int64_t cy = 16 * y;
        // A point of the row nearest the segment: where the segment crosses the row, or
        // below/above the nearer end.
        std::int64_t cx;
        if ((a.y <= cy && cy <= b.y) || (b.y <= cy && cy <= a.y)) {
          if (a.y == b.y) cx = a.x;
          else cx = a.x + (cy - a.y) * (std::int64_t(b.x) - a.x) / (std::int64_t(b.y) - a.y);
        } else {
          cx = std::abs(cy - a.y) < std::abs(cy - b.y) ? a.x : b.x;
        }
        auto inside = [&](std::int64_t x) { return in_capsule(16 * x, cy, a, b, r); };
        std::int64_t seed = floor_div(cx, 16);
        if (!inside(seed)) {
          ++seed;
          if (!inside(seed)) continue;
        }
        // The row of a capsule is one run holding the seed: search for its ends.
        std::int64_t lo = xmin - 1, hi = seed;  // lo outside, hi inside
        while (hi - lo > 1) {
          const std::int64_t mid = lo + (hi - lo) / 2;
          (inside(mid) ? hi : lo) = mid;
        }
        const std::int64_t left = hi;
        lo = seed;
        hi = xmax + 1;  // lo inside, hi outside
        while (hi - lo > 1) {
          const std::int64_t mid = lo + (hi - lo) / 2;
          (inside(mid) ? lo : hi) = mid;
        }
        const std::int64_t right = lo;
        const std::int64_t l = std::max<std::int64_t>(left, std::int64_t(limit.left) - 1);
        const std::int64_t rr = std::min<std::int64_t>(right, limit.right);
        if (l <= rr)
          builder.add(static_cast<std::int32_t>(y), static_cast<std::int32_t>(l),
                      static_cast<std::int32_t>(rr + 1));
      }
    }
  }
  return builder.build();
}

RECT normalized_box(int left, int top, int right, int bottom) {
  auto c = [](int v) { return std::clamp(v, -kBoxMax, kBoxMax); };
  return RECT{c(std::min(left, right)), c(std::min(top, bottom)), c(std::max(left, right)),
              c(std::max(top, bottom))};
}

}  // namespace platform::gdi
