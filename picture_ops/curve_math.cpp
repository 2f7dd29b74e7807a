/*
 * Converts between cubic Bezier segments and lists of points. Both flattenings halve a segment
 * recursively by midpoints, one until the halves are narrow in x and the other to a fixed depth,
 * and both emit points from left to right. The fit goes the other way: it gives each point of a
 * run a parameter from its distance along the run, then solves two linear equations per coordinate
 * for the inner control points.
 */
#include "picture_ops/curve_math.h"

#include <cmath>
#include <cstddef>

namespace korvo {
namespace {

// Enough halvings for a segment 65536 units wide; a level curve needs nine.
constexpr int Max_Flatten_Depth = 16;

// The uniform flattening stops at the sixth level: 32 halves of two points each.
constexpr int Uniform_Flatten_Levels = 6;

Curve_Point Midpoint(Curve_Point a, Curve_Point b) {
  return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// True when the half from a to b needs no further halving. Written so that a NaN span counts
// as narrow: it could never become narrower.
bool Narrow(Curve_Point a, Curve_Point b) { return !(std::fabs(a.x - b.x) > 1.0f); }

// Splits the segment at its middle by repeated midpoints: p0, q2, q3, q4 control the left half and
// q4, q5, q6, p3 the right. Each half adds just its end point, so the shared q4 appears once and
// the caller must have added p0 beforehand. Evenly spaced control points from x 0 to 4 add 1, 2, 3
// and 4.
void Flatten_Half(Curve_Point p0, Curve_Point p1, Curve_Point p2, Curve_Point p3,
                  Curve_Point_List& list, bool& started, int depth) {
  const Curve_Point q2 = Midpoint(p0, p1);
  const Curve_Point m = Midpoint(p1, p2);
  const Curve_Point q6 = Midpoint(p2, p3);
  const Curve_Point q3 = Midpoint(q2, m);
  const Curve_Point q5 = Midpoint(m, q6);
  const Curve_Point q4 = Midpoint(q3, q5);
  const bool last_level = depth >= Max_Flatten_Depth;
  if (last_level || Narrow(p0, q4)) {
    Append_Curve_Point(list, q4, started);
  } else {
    Flatten_Half(p0, q2, q3, q4, list, started, depth + 1);
  }
  if (last_level || Narrow(q4, p3)) {
    Append_Curve_Point(list, p3, started);
  } else {
    Flatten_Half(q4, q5, q6, p3, list, started, depth + 1);
  }
}

// The count, not the list's size, tells where the valid points end. An empty list grows to 11
// elements on the first append and to 22 on the twelfth; the elements past the count are fillers
// at (0, 0) or left from earlier use.
void Append_Counted(Curve_Point_List& list, std::int32_t& count, Curve_Point point) {
  ++count;
  if (static_cast<std::size_t>(count) > list.size()) {
    list.resize(static_cast<std::size_t>(count) + 10);
  }
  list[static_cast<std::size_t>(count) - 1] = point;
}

void Flatten_Uniform_Half(Curve_Point p0, Curve_Point p1, Curve_Point p2, Curve_Point p3,
                          Curve_Point_List& list, std::int32_t& count, int level) {
  const Curve_Point m01 = Midpoint(p0, p1);
  const Curve_Point m12 = Midpoint(p1, p2);
  const Curve_Point m23 = Midpoint(p2, p3);
  const Curve_Point m012 = Midpoint(m01, m12);
  const Curve_Point m123 = Midpoint(m12, m23);
  const Curve_Point m0123 = Midpoint(m012, m123);
  // Level 6 is reached by 2 to the power 5 = 32 calls, which add two points each, 64 in all.
  if (level >= Uniform_Flatten_Levels) {
    Append_Counted(list, count, m0123);
    Append_Counted(list, count, p3);
  } else {
    Flatten_Uniform_Half(p0, m01, m012, m0123, list, count, level + 1);
    Flatten_Uniform_Half(m0123, m123, m23, p3, list, count, level + 1);
  }
}

// Whole numbers here round half to even (the default rounding mode).
double Round_Even(double v) { return std::nearbyint(v); }

}  // namespace

void Append_Curve_Point(Curve_Point_List& list, Curve_Point point, bool& started) {
  if (!started) {
    // Assigning drops the old points but keeps the vector's storage, so a list reserved once can
    // serve several segments.
    list.assign(1, point);
    started = true;
  } else {
    list.push_back(point);
  }
}

void Flatten_Bezier(Curve_Point p0, Curve_Point p1, Curve_Point p2, Curve_Point p3,
                    Curve_Point_List& list, bool& started) {
  // Every call starts a fresh list: callers flatten one segment per list.
  started = false;
  Append_Curve_Point(list, p0, started);
  Flatten_Half(p0, p1, p2, p3, list, started, 1);
}

void Flatten_Bezier_Uniform(const Bezier_Control_Points& control, Curve_Point_List& list,
                            std::int32_t& count) {
  // A negative count would give an index below zero in Append_Counted.
  if (count < 0) count = 0;
  Flatten_Uniform_Half(control[0], control[1], control[2], control[3], list, count, 1);
}

void Fit_Bezier_To_Points(std::span<const Curve_Point> points, std::int32_t first,
                          std::int32_t count, Bezier_Control_Points& control) {
  if (first < 1 || count < 1) return;
  // The sum of start and count is taken in 64 bits so that a large first cannot wrap past the
  // bounds test.
  const std::int64_t start = static_cast<std::int64_t>(first) - 1;
  if (start + count > static_cast<std::int64_t>(points.size())) return;
  const auto run = points.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(count));

  const Curve_Point p0 = run.front();
  const Curve_Point p3 = run.back();
  // Set before the further checks, so that each later early return leaves this fallback in place.
  control = {p0, p3, p0, p3};
  if (count > Max_Fit_Points) return;

  std::vector<double> chord(run.size(), 0.0);
  double total = 0.0;
  for (std::size_t i = 1; i < run.size(); ++i) {
    const double dx = static_cast<double>(run[i].x) - run[i - 1].x;
    const double dy = static_cast<double>(run[i].y) - run[i - 1].y;
    // Steps of half a unit or less round to 0, so such a point gets the same parameter as the one
    // before it.
    chord[i] = Round_Even(std::sqrt(dx * dx + dy * dy));
    total += chord[i];
  }
  if (!(total > 0.0) || !std::isfinite(total)) return;

  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
  double x0 = 0, x3 = 0, y0 = 0, y3 = 0;
  double along = 0.0;
  for (std::size_t j = 0; j < run.size(); ++j) {
    along += chord[j];
    const double t = along / total;
    const double s = 1.0 - t;
    const double b0 = s * s * s;
    const double b1 = 3.0 * s * s * t;
    const double b2 = 3.0 * t * t * s;
    const double b3 = t * t * t;
    // The sums belong to two equations, one weighted by b0 and one by b3: a P0 + b P1 + c P2 + d
    // P3 = x0 and d P0 + e P1 + f P2 + g P3 = x3, and the same for y.
    a += b0 * b0;
    b += b0 * b1;
    c += b0 * b2;
    d += b0 * b3;
    e += b1 * b3;
    f += b2 * b3;
    g += b3 * b3;
    x0 += b0 * run[j].x;
    x3 += b3 * run[j].x;
    y0 += b0 * run[j].y;
    y3 += b3 * run[j].y;
  }
  const double det = b * f - c * e;
  // Both are divisors in solve. A run of two points has t = 0 and 1, where b1 is 0, so b is 0;
  // three points at equal distances add t = 0.5, where b1 equals b2, so det is 0.
  if (det == 0.0 || b == 0.0) return;

  const auto solve = [&](double v0, double v3, double end0, double end3, float& inner1,
                         float& inner2) {
    // The known end points move to the right side, which leaves two equations in P1 and P2. P2
    // comes from the determinant, and P1 by putting the unrounded P2 back into the first equation.
    const double r0 = v0 - (a * end0 + d * end3);
    const double r3 = v3 - (d * end0 + g * end3);
    const double second = (b * r3 - e * r0) / det;
    const double first_inner = (r0 - c * second) / b;
    inner1 = static_cast<float>(Round_Even(first_inner));
    inner2 = static_cast<float>(Round_Even(second));
  };
  solve(x0, x3, p0.x, p3.x, control[1].x, control[2].x);
  solve(y0, y3, p0.y, p3.y, control[1].y, control[2].y);
}

}  // namespace korvo
