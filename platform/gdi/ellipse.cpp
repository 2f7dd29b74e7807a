#include "platform/gdi/ellipse.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gdi {
namespace {

using i128 = __int128;

// Wider boxes would overflow the walk's error term.
constexpr i128 kLargestSide = i128(1) << 30;

// One quarter of the outline, as a walk from the box's left side at its centre row out to its
// top-centre column, one pixel a step: across, out or both. Each step is decided by an error
// term of the ideal ellipse of the box's outer pixel centres, which is kept in whole numbers
// (a and b are the box's width and height less one). Because that term is a closed form of
// the walk's position, each row's run is found directly, without walking up to it.
//
// i counts columns in from the left side, j rows out from the centre row. The walk steps out
// where twice the error is at most dy(j) and across where it is at least dx(i); along a row the
// first of these turns on once and stays on (but for the centre column of an odd width), and
// along a column the second does, so each row's run ends where the walk first steps out.
class Quarter {
 public:
  Quarter(i128 a, i128 b)
      : a2_(a * a), b2_(b * b), dx0_(4 * (1 - a) * b * b), dy0_(4 * ((b & 1) + 1) * a * a),
        e0_(dx0_ + dy0_ + (b & 1) * a * a), last_(a / 2) {}

  // The columns [first, last] the outline takes on row j; first > last when it takes none
  // (a narrow box's walk reaches its centre column before its top row).
  std::pair<i128, i128> row(i128 j) const {
    i128 first = 0;
    if (j > 0) {
      const i128 before = leaves(j - 1);
      first = before + (across(before, j - 1) ? 1 : 0);
    }
    if (first > last_) return {1, 0};
    return {first, std::max(first, std::min(leaves(j), last_))};
  }

 private:
  i128 error(i128 i, i128 j) const {
    return e0_ + i * dx0_ + 4 * b2_ * i * (i + 1) + j * dy0_ + 4 * a2_ * j * (j + 1);
  }
  bool out(i128 i, i128 j) const { return 2 * error(i, j) <= dy0_ + 8 * a2_ * j; }
  bool across(i128 i, i128 j) const { return 2 * error(i, j) >= dx0_ + 8 * b2_ * i; }

  // The smallest i in [lo, hi] where `holds` turns on (hi + 1 when it does not).
  template <class Holds>
  static i128 first_of(i128 lo, i128 hi, Holds holds) {
    while (lo <= hi) {
      const i128 mid = lo + (hi - lo) / 2;
      if (holds(mid)) hi = mid - 1;
      else lo = mid + 1;
    }
    return lo;
  }

  // The column where the walk leaves row j: where it first may step out, or, where the curve
  // is steep, the first column it reaches no lower than row j.
  i128 leaves(i128 j) const {
    i128 up = first_of(0, last_ - 1, [&](i128 i) { return out(i, j); });
    if (up >= last_) up = out(last_, j) ? last_ : last_ + 1;
    if (j == 0) return up;
    const i128 steep = first_of(0, last_ + 1, [&](i128 i) { return !across(i, j - 1); });
    return std::max(up, steep);
  }

  i128 a2_, b2_, dx0_, dy0_, e0_, last_;
};

}  // namespace

EllipseSets ellipse_sets(RECT box, const RECT& limit) {
  EllipseSets sets;
  const i128 a = i128(box.right) - box.left - 1, b = i128(box.bottom) - box.top - 1;
  if (a < 0 || b < 0 || a > kLargestSide || b > kLargestSide) return sets;
  const std::int64_t y0 = std::max<std::int64_t>(box.top, limit.top);
  const std::int64_t y1 = std::min<std::int64_t>(box.bottom, limit.bottom);
  const std::int64_t x0 = std::max<std::int64_t>(box.left, limit.left);
  const std::int64_t x1 = std::min<std::int64_t>(box.right, limit.right);
  if (y0 >= y1 || x0 >= x1) return sets;
  if (a == 0 && b == 0) {  // a figure of no length has no outline, but covers its pixel
    sets.fill = PixelSet::rect(box.left, box.top, box.left + 1, box.top + 1);
    return sets;
  }
  if (a <= 1) {  // one or two pixels wide: the whole box
    sets.fill = sets.outline = PixelSet::rect(std::int32_t(x0), std::int32_t(y0),
                                              std::int32_t(x1), std::int32_t(y1));
    return sets;
  }
  const Quarter quarter(a, b);
  // The walk's centre rows: one for an odd height, two for an even one.
  const std::int64_t below = std::int64_t(box.top) + std::int64_t((b + 1) / 2);
  const std::int64_t above = below - std::int64_t(b & 1);
  SpanBuilder fill, outline;
  // Adds columns [i0, i1] in from both sides, within limit.
  auto add = [&](SpanBuilder& to, std::int32_t y, i128 i0, i128 i1) {
    auto put = [&](i128 from, i128 to_x) {  // inclusive pixel columns
      from = std::max<i128>(from, x0);
      to_x = std::min<i128>(to_x, x1 - 1);
      if (from <= to_x)
        to.add(y, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to_x + 1));
    };
    put(box.left + i0, box.left + i1);
    put(i128(box.right) - 1 - i1, i128(box.right) - 1 - i0);
  };
  for (std::int64_t y = y0; y < y1; ++y) {
    const i128 j = y >= below ? y - below : above - y;
    const auto [first, last] = quarter.row(j);
    if (first > last) continue;
    const auto yy = static_cast<std::int32_t>(y);
    add(outline, yy, first, last);
    add(fill, yy, first, a / 2);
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

namespace platform::gdi {
namespace {

std::int64_t floor_half(std::int64_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// The outline in counter-clockwise walking order and, per pixel, its offset from the innermost
// pixel of its quarter (y pointing up) and whether it lies in an upper quarter.
struct Walk {
  std::vector<POINT> pixels;
  std::vector<std::pair<std::int64_t, std::int64_t>> offsets;
  std::vector<bool> upper;
};

// keep_wrap keeps the east end pixel of an odd height twice, as the walk's first pixel and
// again as its last (the lower quarter's end), which a level radial to the east tells apart.
Walk outline_walk(RECT box, bool keep_wrap) {
  const std::int64_t w = std::int64_t(box.right) - box.left, h = std::int64_t(box.bottom) - box.top;
  const std::int64_t xl = box.left + (w - 1) / 2, xr = box.left + w / 2;
  const std::int64_t yt = box.top + (h - 1) / 2, yb = box.top + h / 2;
  std::vector<POINT> all;
  for (const RECT& r : ellipse_sets(box, box).outline.rects())
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) all.push_back(POINT{x, y});
  // The quarters counter-clockwise from the east, each walked from its start to its end;
  // quarters of an odd side share their end pixels, which the walk passes once.
  Walk walk;
  auto quarter = [&](bool right, bool top, auto key) {
    std::vector<POINT> q;
    for (POINT p : all)
      if ((right ? p.x >= xr : p.x <= xl) && (top ? p.y <= yt : p.y >= yb)) q.push_back(p);
    std::sort(q.begin(), q.end(), [&](POINT a, POINT b) { return key(a) < key(b); });
    for (POINT p : q) {
      if (!walk.pixels.empty() && walk.pixels.back() == p) continue;
      walk.pixels.push_back(p);
      walk.offsets.emplace_back(p.x >= xr ? p.x - xr : p.x - xl, p.y <= yt ? yt - p.y : yb - p.y);
      walk.upper.push_back(top);
    }
  };
  using K = std::pair<std::int64_t, std::int64_t>;
  quarter(true, true, [](POINT p) { return K{-p.y, -p.x}; });
  quarter(false, true, [](POINT p) { return K{p.y, -p.x}; });
  quarter(false, false, [](POINT p) { return K{p.y, p.x}; });
  quarter(true, false, [](POINT p) { return K{-p.y, p.x}; });
  if (!keep_wrap && walk.pixels.size() > 1 && walk.pixels.front() == walk.pixels.back()) {
    walk.pixels.pop_back();
    walk.offsets.pop_back();
    walk.upper.pop_back();
  }
  return walk;
}

using Vec = std::pair<i128, i128>;
i128 cross(Vec u, Vec v) { return u.first * v.second - u.second * v.first; }
i128 dot(Vec u, Vec v) { return u.first * v.first + u.second * v.second; }

// Where a pixel lies from a radial, walking in the arc's direction: just past it (0), at a
// turn (1, ordered by `turn`), or just before it again (2).
struct Place {
  int band;
  Vec turn;
};

// Index of the first pixel of `walk` (in the order given) past the radial `ray`.
std::size_t first_past(const Walk& walk, const std::vector<std::size_t>& order, Vec ray,
                       bool clockwise) {
  // Clockwise walks are counter-clockwise ones in the mirror image.
  const Vec r = clockwise ? Vec{ray.first, -ray.second} : ray;
  auto place = [&](std::size_t i) {
    const auto [ox, oy] = walk.offsets[i];
    const Vec o{ox, clockwise ? -i128(oy) : i128(oy)};
    if (cross(r, o) == 0 && dot(r, o) > 0) {
      bool past;
      if (ray.second != 0) past = (ray.second > 0) != clockwise;  // a hair to the left
      else if (ray.first < 0) past = true;
      else past = walk.upper[i] != clockwise;
      return Place{past ? 0 : 2, o};
    }
    return Place{1, o};
  };
  // The turn from r to o, counter-clockwise: first the half before the opposite direction.
  auto before = [&](const Place& a, const Place& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.band != 1) return false;
    auto half = [&](Vec v) { return cross(r, v) > 0 ? 0 : 1; };
    const int ha = half(a.turn), hb = half(b.turn);
    if (ha != hb) return ha < hb;
    return cross(a.turn, b.turn) > 0;
  };
  auto same = [&](const Place& a, const Place& b) { return !before(a, b) && !before(b, a); };
  const std::size_t n = order.size();
  std::size_t best = 0;
  Place best_place = place(order[0]);
  for (std::size_t k = 1; k < n; ++k) {
    const Place p = place(order[k]);
    if (before(p, best_place)) {
      best = k;
      best_place = p;
    }
  }
  // Of pixels at the same place, the walk reaches the earliest first.
  for (std::size_t steps = 0; steps < n && same(place(order[(best + n - 1) % n]), best_place);
       ++steps)
    best = (best + n - 1) % n;
  return best;
}

// Boxes two pixels wide or high walk their outline differently: only the centre rows of a
// box two pixels wide (the quarter walk reaches the centre column at once), and every quarter
// in full, so a pixel two quarters share comes twice. A radial picks a quarter by its
// direction (upper right up to and including north and due east, upper left up to and
// including due west, lower left, lower right from due south), and the first pixel of that
// quarter's walk at or past it; a quarter's innermost pixel counts as past in an upper quarter
// and before in a lower one. When no pixel of its quarter lies past it, a radial takes the
// next quarter's first pixel, lying just before that pixel. Clockwise walks are
// counter-clockwise ones in the mirror image.
struct ThinEntry {
  POINT pixel;
  int quarter;          // 0 upper right, 1 upper left, 2 lower left, 3 lower right
  std::int64_t across;  // columns out from the quarter's innermost pixel (negative to the left)
};

std::vector<ThinEntry> thin_walk(RECT box) {
  const std::int64_t w = std::int64_t(box.right) - box.left, h = std::int64_t(box.bottom) - box.top;
  const std::int64_t xl = (w - 1) / 2, xr = w / 2;
  const LONG yt = LONG(box.top + (h - 1) / 2), yb = LONG(box.top + h / 2);
  std::vector<ThinEntry> walk;
  auto put = [&](std::int64_t x, LONG y, int quarter) {
    const std::int64_t inner = quarter == 0 || quarter == 3 ? xr : xl;
    walk.push_back({POINT{LONG(box.left + x), y}, quarter, x - inner});
  };
  for (std::int64_t x = w - 1; x >= xr; --x) put(x, yt, 0);
  for (std::int64_t x = xl; x >= 0; --x) put(x, yt, 1);
  for (std::int64_t x = 0; x <= xl; ++x) put(x, yb, 2);
  for (std::int64_t x = xr; x < w; ++x) put(x, yb, 3);
  return walk;
}

// Index of the first entry past the radial (y pointing up), counter-clockwise, and whether it
// was found in the radial's own quarter.
std::pair<std::size_t, bool> thin_first_past(const std::vector<ThinEntry>& walk, Vec r) {
  const int quarter = r.second > 0 ? (r.first >= 0 ? 0 : 1)
                      : r.second == 0 ? (r.first > 0 ? 0 : 1)
                                      : (r.first < 0 ? 2 : 3);
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const ThinEntry& t = walk[i];
    if (t.quarter != quarter) continue;
    // Every pixel here lies level with its quarter's innermost one: past the radial when the
    // turn from the radial to it is counter-clockwise or none.
    const bool past = t.across == 0 ? quarter < 2 : -r.second * t.across >= 0;
    if (past) return {i, true};
  }
  const int next = (quarter + 1) % 4;
  std::size_t i = 0;
  while (walk[i].quarter != next) ++i;
  return {i, false};
}

std::vector<POINT> thin_arc(RECT box, Vec start, Vec end, bool clockwise) {
  const std::vector<ThinEntry> walk = thin_walk(box);
  const std::size_t n = walk.size();
  auto mirrored = [&](Vec v) { return clockwise ? Vec{v.first, -v.second} : v; };
  const auto [s, s_in_quarter] = thin_first_past(walk, mirrored(start));
  const auto [e, e_in_quarter] = thin_first_past(walk, mirrored(end));
  std::size_t count = (e + n - s) % n;
  // A start found only in the next quarter lies just before that quarter's first pixel, so
  // an end found on that pixel in its own quarter leaves nothing between them.
  if (count == 0) count = !s_in_quarter && e_in_quarter ? 1 : n;
  // A named copy of the start: lambdas may not capture structured bindings in every
  // compiler this builds with.
  const std::size_t first = s;
  auto pixel = [&](std::size_t k) {
    POINT p = walk[(first + k) % n].pixel;
    if (clockwise) p.y = LONG(std::int64_t(box.top) + box.bottom - 1 - p.y);
    return p;
  };
  std::vector<POINT> drawn;
  for (std::size_t k = 0; k + 1 < count; ++k) drawn.push_back(pixel(k));
  // The pixel left out before the end is left out wherever the walk holds it twice in a row.
  const POINT left_out = pixel(count - 1);
  while (!drawn.empty() && drawn.back() == left_out) drawn.pop_back();
  return drawn;
}

}  // namespace

std::optional<std::vector<POINT>> arc_pixels(RECT box, POINT start, POINT end, bool clockwise) {
  const std::int64_t w = std::int64_t(box.right) - box.left, h = std::int64_t(box.bottom) - box.top;
  if (w > kLargestArcWalk || h > kLargestArcWalk) return std::nullopt;
  std::vector<POINT> drawn;
  if (w < 1 || h < 1) return drawn;
  const std::int64_t cx = floor_half(std::int64_t(box.left) + box.right);
  const std::int64_t cy = floor_half(std::int64_t(box.top) + box.bottom);
  auto ray = [&](POINT p) {
    const Vec v{i128(p.x) - cx, i128(cy) - p.y};
    return v.first == 0 && v.second == 0 ? Vec{1, 0} : v;
  };
  if (w == 2 || h == 2)
    return thin_arc(box, ray(start), ray(end), clockwise);
  auto east = [](Vec v) { return v.second == 0 && v.first > 0; };
  const Walk walk = outline_walk(box, east(ray(start)) || east(ray(end)));
  const std::size_t n = walk.pixels.size();
  if (n == 0) return drawn;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = clockwise ? n - 1 - i : i;
  const std::size_t s = first_past(walk, order, ray(start), clockwise);
  const std::size_t e = first_past(walk, order, ray(end), clockwise);
  std::size_t count = (e + n - s) % n;
  if (count == 0) count = n;
  for (std::size_t k = 0; k + 1 < count; ++k) drawn.push_back(walk.pixels[order[(s + k) % n]]);
  return drawn;
}

}  // namespace platform::gdi
