#include "imagelib/brush_masks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/parallel_rows.h"

namespace pelorix {
namespace {

// The fraction of the full weight that profiles 1, 3 and 4 give at t; nullopt for a profile
// these do not cover (2, which falls with the distance itself, and unknown codes).
std::optional<double> Curve_Fraction(std::uint8_t profile, double t) {
  switch (profile) {
    case 1: return 1.0 - (1.0 - t) * (1.0 - t);
    case 3: return t * t;
    case 4: return t * t * t;
    default: return std::nullopt;
  }
}

bool Known_Profile(std::uint8_t profile) { return profile >= 1 && profile <= 4; }

std::uint8_t To_Weight(double weight) {
  return static_cast<std::uint8_t>(std::clamp(Round_Half_Up(weight), 0, 255));
}

}  // namespace

bool Polygon_Fits(std::span<const Polygon_Point> points) {
  return std::all_of(points.begin(), points.end(), [](const Polygon_Point& p) {
    return std::abs(std::int64_t{p.x}) <= kLargest_Polygon_Coordinate &&
           std::abs(std::int64_t{p.y}) <= kLargest_Polygon_Coordinate;
  });
}

// ---- Feathering ------------------------------------------------------------------------

namespace {

struct Offset {
  std::int8_t dx;
  std::int8_t dy;
};

// The feather rings, each given by its offsets (dx, dy) with dx, dy >= 0; every sign
// combination of each belongs to the ring. Ring 5 holds (2, 5) but not (5, 2).
constexpr std::array<std::array<Offset, 9>, 5> kRing_Bases{{
    {{{0, 1}, {1, 0}, {1, 1}}},
    {{{0, 2}, {1, 2}, {2, 0}, {2, 1}}},
    {{{0, 3}, {1, 3}, {3, 0}, {3, 1}, {2, 2}}},
    {{{0, 4}, {1, 4}, {4, 0}, {4, 1}, {2, 3}, {3, 2}, {3, 3}}},
    {{{0, 5}, {1, 5}, {2, 5}, {2, 4}, {3, 4}, {4, 3}, {4, 2}, {5, 0}, {5, 1}}},
}};
constexpr std::array<int, 5> kRing_Base_Counts{3, 4, 5, 7, 9};
constexpr int kLargest_Feather = 5;

// The offsets of ring k (1 to 5) in all four quadrants: 8, 12, 16, 24 and 32 of them.
std::vector<Offset> Ring_Offsets(int ring) {
  std::vector<Offset> offsets;
  const auto& bases = kRing_Bases[static_cast<std::size_t>(ring - 1)];
  for (int i = 0; i < kRing_Base_Counts[static_cast<std::size_t>(ring - 1)]; ++i) {
    const Offset b = bases[static_cast<std::size_t>(i)];
    for (const int sx : {1, -1}) {
      if (sx < 0 && b.dx == 0) continue;
      for (const int sy : {1, -1}) {
        if (sy < 0 && b.dy == 0) continue;
        offsets.push_back(Offset{static_cast<std::int8_t>(sx * b.dx), static_cast<std::int8_t>(sy * b.dy)});
      }
    }
  }
  return offsets;
}

// Whether each column of one row has an element 0 (or, with edge_outside, the outside)
// within n columns either side.
void Horizontal_Zero_Reach(const std::uint8_t* row, std::int32_t width, std::int32_t n,
                           bool edge_outside, std::uint8_t* out) {
  // zeros in [x - n, x + n] by a sliding count.
  std::int32_t zeros = 0;
  for (std::int32_t x = 0; x <= std::min(n, width - 1); ++x) zeros += row[x] == 0;
  for (std::int32_t x = 0; x < width; ++x) {
    const bool beyond = edge_outside && (x - n < 0 || x + n > width - 1);
    out[x] = (zeros > 0 || beyond) ? 1 : 0;
    if (x - n >= 0) zeros -= row[x - n] == 0;
    if (x + n + 1 < width) zeros += row[x + n + 1] == 0;
  }
}

}  // namespace

void Feather_Mask(Mask_Buffer& mask, std::int32_t feather_width, std::uint8_t value,
                  bool edge_outside) {
  if (feather_width <= 0 || mask.Size() == 0) return;
  const std::int32_t n = std::min(feather_width, kLargest_Feather);
  const std::int32_t width = mask.Width();
  const std::int32_t height = mask.Height();

  std::array<std::vector<Offset>, kLargest_Feather> rings;
  std::array<std::uint8_t, kLargest_Feather> ring_weight{};
  for (int k = 1; k <= n; ++k) {
    rings[static_cast<std::size_t>(k - 1)] = Ring_Offsets(k);
    ring_weight[static_cast<std::size_t>(k - 1)] =
        static_cast<std::uint8_t>(std::max(1, value * k / (n + 1)));
  }

  // Only an element with an element 0 (or the outside) in the square of side 2n + 1 around
  // it can reach one through the rings; the others, the inside of a large selection, keep
  // their value without a ring search. Written weights are never 0, so which elements are 0
  // does not change while the mask is worked through.
  const std::size_t window = static_cast<std::size_t>(2 * n + 1);
  std::vector<std::uint8_t> reach(window * static_cast<std::size_t>(width));
  std::vector<std::int32_t> column_reach(static_cast<std::size_t>(width), 0);
  const auto reach_row = [&](std::int32_t y) {
    return reach.data() + static_cast<std::size_t>(y) % window * static_cast<std::size_t>(width);
  };
  // A row without an element 0 reaches nothing (unless the outside counts): it adds nothing
  // to the column counts, and a row with no such row within n either side is passed over,
  // so the inside of a large selection costs a search for a 0 per row.
  const auto reaches = [&](std::int32_t y) {
    return edge_outside ||
           std::memchr(mask.Row(y), 0, static_cast<std::size_t>(width)) != nullptr;
  };
  std::vector<std::uint8_t> row_reaches(static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y)
    row_reaches[static_cast<std::size_t>(y)] = reaches(y) ? 1 : 0;
  std::int32_t rows_reaching = 0;  // among rows y - n to y + n
  const auto add_row = [&](std::int32_t y, int sign) {
    if (row_reaches[static_cast<std::size_t>(y)] == 0) return;
    rows_reaching += sign;
    if (sign > 0) Horizontal_Zero_Reach(mask.Row(y), width, n, edge_outside, reach_row(y));
    const std::uint8_t* r = reach_row(y);
    for (std::int32_t x = 0; x < width; ++x) column_reach[static_cast<std::size_t>(x)] += sign * r[x];
  };
  for (std::int32_t y = 0; y <= std::min(n, height - 1); ++y) add_row(y, 1);

  for (std::int32_t y = 0; y < height; ++y) {
    const bool rows_beyond = edge_outside && (y - n < 0 || y + n > height - 1);
    std::uint8_t* row = mask.Row(y);
    if (rows_reaching == 0 && !rows_beyond) {
      // Nothing within reach: the row keeps its values.
      if (y - n >= 0) add_row(y - n, -1);
      if (y + n + 1 < height) add_row(y + n + 1, 1);
      continue;
    }
    for (std::int32_t x = 0; x < width; ++x) {
      if (row[x] == 0 || (!rows_beyond && column_reach[static_cast<std::size_t>(x)] == 0)) continue;
      for (int k = 0; k < n; ++k) {
        bool reached = false;
        for (const Offset o : rings[static_cast<std::size_t>(k)]) {
          const std::int32_t ox = x + o.dx;
          const std::int32_t oy = y + o.dy;
          if (ox < 0 || oy < 0 || ox >= width || oy >= height) {
            if (edge_outside) {
              reached = true;
              break;
            }
            continue;
          }
          if (mask.At(ox, oy) == 0) {
            reached = true;
            break;
          }
        }
        if (reached) {
          row[x] = ring_weight[static_cast<std::size_t>(k)];
          break;
        }
      }
    }
    // Slide the window of rows down by one.
    if (y - n >= 0) add_row(y - n, -1);
    if (y + n + 1 < height) add_row(y + n + 1, 1);
  }
}

void Create_Weighted_Mask_From_Flag_Mask(const Mask_Buffer& flag_mask, Mask_Buffer& weight_mask,
                                         std::uint8_t value, std::int32_t feather_width,
                                         bool edge_outside) {
  if (flag_mask.Width() != weight_mask.Width() || flag_mask.Height() != weight_mask.Height()) {
    return;
  }
  Copy_Mask(flag_mask, weight_mask);
  Convert_Flag_Mask_To_Weighted_Mask(weight_mask, value, feather_width, edge_outside);
}

void Convert_Flag_Mask_To_Weighted_Mask(Mask_Buffer& mask, std::uint8_t value,
                                        std::int32_t feather_width, bool edge_outside) {
  mask.Flag_To_Value(value);
  if (feather_width > 0) Feather_Mask(mask, feather_width, value, edge_outside);
}

// ---- Round brush and profile shaping ---------------------------------------------------

namespace {

// The weight of the round brush at distance d; nullopt when the element needs a profile
// that is not known.
std::optional<std::uint8_t> Round_Brush_Weight(double d, double outer, double inner,
                                               std::uint8_t value, std::uint8_t profile) {
  if (d > outer) return std::uint8_t{0};
  if (d < inner) return value;
  const double band = outer - inner;
  if (!Known_Profile(profile)) return std::nullopt;
  // A band of no width (hardness 255) is all core.
  if (band <= 0.0) return value;
  if (profile == 2) return To_Weight(value * (band + 1.0 - (d - inner)) / (band + 1.0));
  return To_Weight(value * *Curve_Fraction(profile, (outer - d) / band));
}

}  // namespace

void Calculate_Weighted_Brush_Mask(Mask_Buffer& brush, std::int32_t radius,
                                   std::uint8_t hardness, std::uint8_t value,
                                   std::uint8_t profile) {
  if (radius < 0) return;
  const std::int64_t side = 2 * std::int64_t{radius} + 1;
  if (brush.Width() != side || brush.Height() != side) return;
  const double outer = radius + 0.5;
  const double inner = outer * hardness / 255;
  const auto distance = [](std::int64_t dx, std::int64_t dy) {
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
  };

  if (!Known_Profile(profile)) {
    // Element by element, stopping at the first one that needs the profile.
    for (std::int32_t y = 0; y < side; ++y) {
      for (std::int32_t x = 0; x < side; ++x) {
        const auto w = Round_Brush_Weight(distance(x - radius, y - radius), outer, inner, value,
                                          profile);
        if (!w) return;
        brush.At(x, y) = *w;
      }
    }
    return;
  }
  // The brush is symmetric: each weight of one quadrant goes to its four mirror places.
  for (std::int32_t dy = 0; dy <= radius; ++dy) {
    for (std::int32_t dx = 0; dx <= radius; ++dx) {
      const std::uint8_t w = *Round_Brush_Weight(distance(dx, dy), outer, inner, value, profile);
      brush.At(radius + dx, radius + dy) = w;
      brush.At(radius - dx, radius + dy) = w;
      brush.At(radius + dx, radius - dy) = w;
      brush.At(radius - dx, radius - dy) = w;
    }
  }
}

void Apply_Brush_Function_To_Mask(Mask_Buffer& mask, std::uint8_t hardness,
                                  std::uint8_t value, std::uint8_t profile) {
  const std::int32_t cx = (mask.Width() - 1) / 2;
  const std::int32_t cy = (mask.Height() - 1) / 2;
  const auto distance = [&](std::int32_t x, std::int32_t y) {
    const std::int64_t dx = x - cx;
    const std::int64_t dy = y - cy;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
  };
  double outer = 0.0;
  for (std::int32_t y = 0; y < mask.Height(); ++y) {
    for (std::int32_t x = 0; x < mask.Width(); ++x) {
      if (mask.At(x, y) != 0) outer = std::max(outer, distance(x, y));
    }
  }
  if (outer == 0.0) return;
  const double inner = outer * hardness / 255;
  const double band = outer - inner;
  for (std::int32_t y = 0; y < mask.Height(); ++y) {
    for (std::int32_t x = 0; x < mask.Width(); ++x) {
      std::uint8_t& o = mask.At(x, y);
      if (o == 0) continue;
      const double d = distance(x, y);
      if (d > outer) {
        o = 0;
      } else if (d < inner) {
        o = static_cast<std::uint8_t>(o * value / 255);
      } else {
        if (!Known_Profile(profile)) return;
        double fraction = 1.0;
        if (band > 0.0) {
          fraction = profile == 2 ? (band + 1.0 - (d - inner)) / (band + 1.0)
                                  : *Curve_Fraction(profile, (outer - d) / band);
        }
        o = To_Weight(fraction * value * o / 255);
      }
    }
  }
}

// ---- Polygon brush ---------------------------------------------------------------------

namespace {

// Where the row meets the side from p to q: the vertical side's x, or
// p.x + ((q.x - p.x)(row - p.y) +- |q.y - p.y| / 2) / (q.y - p.y) with the half taking the
// numerator's sign (the nearest whole x, halves away from p). nullopt when the side is
// horizontal or the row lies outside its y range.
std::optional<std::int64_t> Side_Crossing(Polygon_Point p, Polygon_Point q, std::int64_t row) {
  if (p.y == q.y) return std::nullopt;
  if (row < std::min(p.y, q.y) || row > std::max(p.y, q.y)) return std::nullopt;
  if (p.x == q.x) return std::int64_t{p.x};
  const std::int64_t dy = std::int64_t{q.y} - p.y;
  const std::int64_t half = std::abs(dy) / 2;
  std::int64_t numerator = (std::int64_t{q.x} - p.x) * (row - p.y);
  numerator += numerator >= 0 ? half : -half;
  return p.x + numerator / dy;
}

enum class Distance_Kind { horizontal, vertical };

// The distance of (px, py) from the line of the edge a-b along a row (horizontal) or a
// column (vertical), in the library's whole-number steps; -1 where a flat or upright edge's
// line never meets that row or column.
std::int64_t Edge_Distance(Distance_Kind kind, Polygon_Point a, Polygon_Point b, std::int64_t px,
                           std::int64_t py) {
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  const std::int64_t dy = std::int64_t{b.y} - a.y;
  if (kind == Distance_Kind::horizontal) {
    if (dy == 0) return py == a.y ? 0 : -1;
    return std::abs(px - a.x - (1 + 2 * dx * (py - a.y)) / (2 * dy));
  }
  if (dx == 0) return px == a.x ? 0 : -1;
  return std::abs(py - a.y - (2 * (px - a.x) * dy + 1) / (2 * dx));
}

// Weighs the elements of the triangle of the hot spot and the edge a-b. False when an
// element needs a profile that is not known (the brush then stops).
bool Weigh_Triangle(const Mask_Buffer& mask, Polygon_Point hot, Polygon_Point a, Polygon_Point b,
                    std::uint8_t hardness, std::uint8_t value, std::uint8_t profile) {
  const std::int64_t hot_horizontal = Edge_Distance(Distance_Kind::horizontal, a, b, hot.x, hot.y);
  const std::int64_t hot_vertical = Edge_Distance(Distance_Kind::vertical, a, b, hot.x, hot.y);
  const Distance_Kind kind =
      hot_horizontal > hot_vertical ? Distance_Kind::horizontal : Distance_Kind::vertical;
  const std::int64_t reach = std::max(hot_horizontal, hot_vertical);  // D
  const std::int64_t inner = hardness * reach / 255;                 // I
  const std::int64_t band = reach - inner;                           // B

  const std::int64_t top = std::max<std::int64_t>(std::min({hot.y, a.y, b.y}), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max({hot.y, a.y, b.y}), mask.Last_Row());
  const std::int64_t last_column = mask.Last_Column();
  for (std::int64_t row = top; row <= bottom; ++row) {
    std::int64_t left = INT64_MAX;
    std::int64_t right = INT64_MIN;
    for (const auto& [p, q] : {std::pair{hot, a}, std::pair{a, b}, std::pair{b, hot}}) {
      if (const auto x = Side_Crossing(p, q, row)) {
        const std::int64_t at = std::max<std::int64_t>(*x, 0);
        left = std::min(left, at);
        right = std::max(right, at);
      }
    }
    if (left > right) continue;
    left = std::clamp<std::int64_t>(left, 0, last_column);
    right = std::clamp<std::int64_t>(right, 0, last_column);
    std::uint8_t* elements = mask.Row(static_cast<std::int32_t>(row));
    for (std::int64_t x = left; x <= right; ++x) {
      std::uint8_t& e = elements[x];
      if (e == 0) continue;
      std::int64_t c = reach - Edge_Distance(kind, a, b, x, row);  // 0 at the hot spot
      if (c < 0) c = 0;
      if (c > reach) c = reach;
      if (c <= inner || band <= 0) {
        e = value;
        continue;
      }
      if (!Known_Profile(profile)) return false;
      const double band_width = static_cast<double>(band);
      const double fraction =
          profile == 2 ? (band_width + 1.0 - static_cast<double>(c - inner)) / (band_width + 1.0)
                       : *Curve_Fraction(profile, (static_cast<double>(reach) + 0.5 - static_cast<double>(c)) / band_width);
      e = To_Weight(fraction * value);
    }
  }
  return true;
}

}  // namespace

void Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask(Mask_Buffer& mask,
                                                       std::span<const Polygon_Point> polygon,
                                                       Polygon_Point hot_spot,
                                                       std::uint8_t hardness,
                                                       std::uint8_t value,
                                                       std::uint8_t profile) {
  if (!Polygon_Fits(polygon) || !Polygon_Fits({&hot_spot, 1})) return;
  mask.Flag_To_Value(1);
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    const Polygon_Point a = polygon[k];
    const Polygon_Point b = polygon[(k + 1) % polygon.size()];
    // An edge of no length (the closing edge of an outline whose last point repeats its
    // first) has no line to fall off towards; weighing its flat triangle would paint the
    // side from the hot spot to that point at full strength over its neighbours' weights.
    if (a == b) continue;
    if (!Weigh_Triangle(mask, hot_spot, a, b, hardness, value, profile)) return;
  }
}

// ---- Polygon fill ----------------------------------------------------------------------

namespace {

// A run of the closed outline along which y only grows (down, counting +1) or only
// shrinks (up, -1); vertices first to last of the outline's walk.
struct Chain {
  std::size_t first = 0;
  std::size_t last = 0;
  int count = 1;
  std::int64_t low = 0;   // least y
  std::int64_t high = 0;  // greatest y
};

struct Crossing {
  std::int64_t x = 0;
  int count = 0;
};

}  // namespace

void Calculate_Mask_From_Polyline(std::span<const Polygon_Point> polygon, Mask_Buffer& mask,
                                  std::int32_t operation, bool nonzero_winding) {
  if (!Polygon_Fits(polygon)) return;
  const Flag_Operation decoded = Decode_Flag_Mask_Operation(operation);
  mask.Push_History(decoded.keep_current);
  if (polygon.empty() || polygon.front() != polygon.back()) return;
  if (decoded.action == Mask_Action::none || mask.Size() == 0) return;
  const Mask_Action action = decoded.action;
  const auto apply = [&](std::int64_t x1, std::int64_t x2, std::int64_t row) {
    const std::int64_t limit = mask.Width();
    mask.Apply_Span(static_cast<std::int32_t>(std::clamp<std::int64_t>(x1, -1, limit)),
                    static_cast<std::int32_t>(std::clamp<std::int64_t>(x2, -1, limit)),
                    static_cast<std::int32_t>(row), action);
  };

  const auto [lowest, highest] = std::minmax_element(
      polygon.begin(), polygon.end(), [](const auto& p, const auto& q) { return p.y < q.y; });
  const std::int64_t least_y = lowest->y;
  const std::int64_t greatest_y = highest->y;
  if (least_y == greatest_y) {
    // A flat outline covers only its one row, and only when that row is in the mask.
    if (least_y < 0 || least_y > mask.Last_Row()) return;
    const auto [left, right] = std::minmax_element(
        polygon.begin(), polygon.end(), [](const auto& p, const auto& q) { return p.x < q.x; });
    apply(left->x, right->x, least_y);
    return;
  }
  const std::int64_t top = std::clamp<std::int64_t>(least_y, 0, mask.Last_Row());
  const std::int64_t bottom = std::clamp<std::int64_t>(greatest_y, 0, mask.Last_Row());

  // The outline walked once round from its first point with the least y (the last point
  // repeats the first, so the walk has polygon.size() - 1 steps).
  const std::size_t steps = polygon.size() - 1;
  const std::size_t start = static_cast<std::size_t>(lowest - polygon.begin());
  std::vector<Polygon_Point> walk(steps + 1);
  for (std::size_t i = 0; i <= steps; ++i) walk[i] = polygon[(start + i) % steps];

  std::vector<Chain> chains;
  Chain chain{0, 0, 1, walk[0].y, walk[0].y};
  for (std::size_t i = 1; i <= steps; ++i) {
    const bool continues = chain.count > 0 ? walk[i].y >= walk[i - 1].y : walk[i].y <= walk[i - 1].y;
    if (!continues) {
      chains.push_back(chain);
      chain = Chain{i - 1, i - 1, -chain.count, walk[i - 1].y, walk[i - 1].y};
    }
    chain.last = i;
    chain.low = std::min<std::int64_t>(chain.low, walk[i].y);
    chain.high = std::max<std::int64_t>(chain.high, walk[i].y);
  }
  chains.push_back(chain);

  std::vector<Crossing> crossings;
  for (std::int64_t row = top; row <= bottom; ++row) {
    crossings.clear();
    for (const Chain& c : chains) {
      if (row < c.low || row > c.high) continue;
      // The chain's first segment that holds the row: y is monotone along the chain, so the
      // first segment whose far end has reached the row.
      const auto reached = [&](std::size_t i) {
        return c.count > 0 ? walk[i].y >= row : walk[i].y <= row;
      };
      std::size_t lo = c.first + 1;
      std::size_t hi = c.last;
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (reached(mid)) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      const Polygon_Point p = walk[lo - 1];
      const Polygon_Point q = walk[lo];
      if (p.y == q.y) {
        apply(std::min(p.x, q.x), std::max(p.x, q.x), row);  // lying flat on the row
        continue;
      }
      crossings.push_back(Crossing{*Side_Crossing(p, q, row), c.count});
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    if (nonzero_winding) {
      int sum = 0;
      std::int64_t from = 0;
      for (const Crossing& c : crossings) {
        const int before = sum;
        sum += c.count;
        if (before == 0 && sum != 0) from = c.x;
        if (before != 0 && sum == 0) apply(from, c.x, row);
      }
    } else {
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        apply(crossings[i].x, crossings[i + 1].x, row);
      }
    }
  }
}

// ---- Effect merge ----------------------------------------------------------------------

void Apply_Weight_Mask_To_Effect_Mask(const Effect_Mask& effect, std::int32_t x, std::int32_t y,
                                      const Mask_Buffer& weight) {
  if (effect.Data() == nullptr || weight.Data() == nullptr) return;
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + weight.Height(), effect.Height());
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + weight.Width(), effect.Width());
  if (bottom <= top || right <= left) return;
  // Each element is its own: rows are shared among threads.
  Parallel_For(bottom - top, (right - left) * 3, [&](std::int64_t row0, std::int64_t row1) {
    for (std::int64_t ey = top + row0; ey < top + row1; ++ey) {
      std::uint16_t* out = effect.Row(static_cast<std::int32_t>(ey)) + left;
      const std::uint8_t* in = weight.Row(static_cast<std::int32_t>(ey - y)) + (left - x);
      for (std::int64_t n = right - left; n > 0; --n, ++out, ++in) {
        const std::uint16_t w = static_cast<std::uint16_t>(*in * 257);
        if (w > *out) *out = w;
      }
    }
  });
}

}  // namespace pelorix
