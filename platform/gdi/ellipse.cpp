#include "platform/gdi/ellipse.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gdi {
namespace {

using i128 = __int128;

// Largest x >= 0 with x * x <= q.
i128 isqrt(i128 q) {
  if (q <= 0) return 0;
  i128 x = static_cast<i128>(std::sqrt(static_cast<long double>(q)));
  while (x > 0 && x * x > q) --x;
  while ((x + 1) * (x + 1) <= q) ++x;
  return x;
}

bool odd(i128 v) { return (v & 1) != 0; }

// One quarter of the ellipse in doubled offsets from the box's centre, so that every pixel
// centre has whole offsets: the ideal curve is V^2 u^2 + U^2 v^2 = U^2 V^2, with U and V the
// box's width and height less one. Offsets of pixels along an axis have the parity of that
// axis's U or V. Everything is written once for columns (u across, v along the column) and
// used for rows with the axes swapped.
struct Axis {
  i128 U, V;    // the doubled semi-axes across and along
  i128 pU, pV;  // smallest offsets (parities) across and along

  Axis swapped() const { return Axis{V, U, pV, pU}; }

  // The offset along column u of the pixel nearest the curve, halfway going inward: the
  // largest v with the midpoint below it, v - 1, strictly inside the ellipse.
  i128 nearest(i128 u) const {
    const i128 r = U * U * V * V - V * V * u * u;
    if (U == 0 || r <= 0) return pV;
    i128 v = isqrt((r - 1) / (U * U)) + 1;  // largest v with U^2 (v - 1)^2 < r
    if (odd(v - pV)) --v;
    return std::max(v, pV);
  }

  // The largest column u whose nearest pixel lies at v or beyond; pU - 2 when there is none.
  i128 reach(i128 v) const {
    if (v <= pV) return U;
    const i128 r = U * U * (V * V - (v - 1) * (v - 1));
    if (U == 0 || r <= 0) return pU - 2;
    i128 u = std::min(isqrt((r - 1) / (V * V)), U);  // V^2 u^2 < r
    if (odd(u - pU)) --u;
    return u < pU ? pU - 2 : u;
  }

  // The last column that samples along columns: where the curve is no steeper than 45
  // degrees, or its pixel lies on the flat side of the line where the slope is 45 degrees
  // (both hold for a first run of columns).
  i128 last_flat() const {
    i128 curve = isqrt(U * U * U * U / (U * U + V * V));
    if (odd(curve - pU)) --curve;
    auto pixel_flat = [this](i128 u) { return V * V * u <= U * U * nearest(u); };
    i128 pixel = pU - 2;
    if (pixel_flat(pU)) {
      i128 lo = 0, hi = (U - pU) / 2;  // pixel_flat(pU + 2 lo) holds
      while (lo < hi) {
        const i128 mid = lo + (hi - lo + 1) / 2;
        if (pixel_flat(pU + 2 * mid)) lo = mid;
        else hi = mid - 1;
      }
      pixel = pU + 2 * lo;
    }
    return std::min(std::max(curve, pixel), U);
  }
};

class Quarter {
 public:
  Quarter(i128 a, i128 b)
      : cols_{a, b, a & 1, b & 1}, rows_(cols_.swapped()),
        last_col_(cols_.last_flat()), last_row_(rows_.last_flat()) {}

  // The outline's offsets on row offset v: up to two runs [first, last], and the outermost.
  struct Row {
    std::pair<i128, i128> runs[2];
    int count = 0;
    i128 outermost = -1;
  };

  i128 first_column() const { return cols_.pU; }

  Row row(i128 v) const {
    Row out;
    auto add = [&out](i128 a, i128 b) {
      out.runs[out.count++] = {a, b};
      out.outermost = std::max(out.outermost, b);
    };
    const i128 hi = std::min(cols_.reach(v), last_col_);
    const i128 lo = cols_.reach(v + 2) + 2;
    if (lo <= hi) add(lo, hi);
    if (v <= last_row_) {
      const i128 u = rows_.nearest(v);
      if (u < lo || u > hi) add(u, u);
    }
    return out;
  }

 private:
  Axis cols_, rows_;
  i128 last_col_, last_row_;
};

}  // namespace

EllipseSets ellipse_sets(RECT box, const RECT& limit) {
  EllipseSets sets;
  const i128 a = i128(box.right) - box.left - 1, b = i128(box.bottom) - box.top - 1;
  if (a < 0 || b < 0) return sets;
  if (a == 0 && b == 0) {  // a figure of no length has no outline, but covers its pixel
    if (box.left >= limit.left && box.left < limit.right && box.top >= limit.top &&
        box.top < limit.bottom)
      sets.fill = PixelSet::rect(box.left, box.top, box.left + 1, box.top + 1);
    return sets;
  }
  const Quarter quarter(a, b);
  const i128 sx = i128(box.left) + box.right - 1, sy = i128(box.top) + box.bottom - 1;
  const std::int64_t y0 = std::max<std::int64_t>(box.top, limit.top);
  const std::int64_t y1 = std::min<std::int64_t>(box.bottom, limit.bottom);
  SpanBuilder fill, outline;
  // Adds the pixels at doubled offsets [u0, u1] on both sides of the centre, within limit.
  auto add = [&](SpanBuilder& to, std::int32_t y, i128 u0, i128 u1) {
    auto put = [&](i128 x0, i128 x1) {  // inclusive pixel columns
      x0 = std::max<i128>(x0, limit.left);
      x1 = std::min<i128>(x1, i128(limit.right) - 1);
      if (x0 <= x1) to.add(y, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1 + 1));
    };
    put((sx + u0) / 2, (sx + u1) / 2);
    put((sx - u1) / 2, (sx - u0) / 2);
  };
  for (std::int64_t y = y0; y < y1; ++y) {
    const i128 d = 2 * i128(y) - sy;
    const Quarter::Row row = quarter.row(d < 0 ? -d : d);
    if (row.outermost < 0) continue;
    const auto yy = static_cast<std::int32_t>(y);
    for (int i = 0; i < row.count; ++i) add(outline, yy, row.runs[i].first, row.runs[i].second);
    add(fill, yy, quarter.first_column(), row.outermost);
  }
  sets.fill = fill.build();
  sets.outline = outline.build();
  return sets;
}

std::vector<FixedPoint> ellipse_points(RECT box, double from, double sweep) {
  const double cx = (double(box.left) + box.right - 1) / 2.0;
  const double cy = (double(box.top) + box.bottom - 1) / 2.0;
  const double a = std::max(0.0, (double(box.right) - box.left - 1) / 2.0);
  const double b = std::max(0.0, (double(box.bottom) - box.top - 1) / 2.0);
  // Enough points that each chord stays within a quarter pixel of the curve.
  const double radius = std::max(a, b);
  int steps = 4;
  if (radius > 0.25) {
    const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / radius));
    steps = std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / step)));
  }
  steps = std::min(steps, 1 << 16);
  std::vector<FixedPoint> points;
  points.reserve(std::size_t(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = from + sweep * i / steps;
    const double x = cx + a * std::cos(t), y = cy - b * std::sin(t);
    points.push_back(FixedPoint{static_cast<std::int32_t>(std::lround(x * 16)),
                                static_cast<std::int32_t>(std::lround(y * 16))});
  }
  return points;
}

bool on_arc(RECT box, POINT start, POINT end, std::int32_t x, std::int32_t y) {
  const std::int64_t sx = std::int64_t(box.left) + box.right - 1;
  const std::int64_t sy = std::int64_t(box.top) + box.bottom - 1;
  // Doubled offsets from the centre, with y pointing up.
  auto vec = [&](std::int64_t px, std::int64_t py) {
    return std::pair<i128, i128>{2 * px - sx, sy - 2 * py};
  };
  const auto s = vec(start.x, start.y), e = vec(end.x, end.y), p = vec(x, y);
  auto cross = [](std::pair<i128, i128> u, std::pair<i128, i128> v) {
    return u.first * v.second - u.second * v.first;
  };
  auto dot = [](std::pair<i128, i128> u, std::pair<i128, i128> v) {
    return u.first * v.first + u.second * v.second;
  };
  if (p.first == 0 && p.second == 0) return true;
  if (s.first == 0 && s.second == 0) return true;
  // Half of the turn from s a vector lies in: 0 for [0, pi), 1 for [pi, 2 pi).
  auto half = [&](std::pair<i128, i128> v) {
    const i128 c = cross(s, v);
    return (c > 0 || (c == 0 && dot(s, v) > 0)) ? 0 : 1;
  };
  // Whether u comes before or with v, turning counter-clockwise from s.
  auto not_after = [&](std::pair<i128, i128> u, std::pair<i128, i128> v) {
    const int hu = half(u), hv = half(v);
    if (hu != hv) return hu < hv;
    return cross(u, v) >= 0;
  };
  if (e.first == 0 && e.second == 0) return true;
  if (cross(s, e) == 0 && dot(s, e) > 0) return true;  // equal radials: the whole ellipse
  return not_after(p, e);
}

void sort_along_arc(RECT box, POINT start, std::vector<POINT>& pixels) {
  const std::int64_t sx = std::int64_t(box.left) + box.right - 1;
  const std::int64_t sy = std::int64_t(box.top) + box.bottom - 1;
  using V = std::pair<i128, i128>;
  auto vec = [&](std::int64_t px, std::int64_t py) { return V{2 * px - sx, sy - 2 * py}; };
  V s = vec(start.x, start.y);
  if (s.first == 0 && s.second == 0) s = V{1, 0};
  auto cross = [](V u, V v) { return u.first * v.second - u.second * v.first; };
  auto dot = [](V u, V v) { return u.first * v.first + u.second * v.second; };
  auto half = [&](V v) {
    const i128 c = cross(s, v);
    return (c > 0 || (c == 0 && dot(s, v) > 0)) ? 0 : 1;
  };
  // Counter-clockwise from the start radial; along one ray, nearer the centre first.
  std::stable_sort(pixels.begin(), pixels.end(), [&](POINT a, POINT b) {
    const V u = vec(a.x, a.y), v = vec(b.x, b.y);
    const int hu = half(u), hv = half(v);
    if (hu != hv) return hu < hv;
    const i128 c = cross(u, v);
    if (c != 0) return c > 0;
    return dot(u, u) < dot(v, v);
  });
}

}  // namespace platform::gdi
