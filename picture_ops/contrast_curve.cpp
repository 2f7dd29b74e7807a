/*
 * Builds 256-entry lookup tables that turn an input level into an output level. For the contrast
 * table the slider positions give a centre point and a slope through it, and from these come seven
 * control points for two Bezier segments that share the centre. Each segment is flattened into one
 * reused point list and written into the table, which must be filled with -1 before the first
 * segment goes in.
 */
#include "picture_ops/contrast_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "picture_ops/curve_math.h"

namespace korvo {
namespace {

// The length of the handles either side of the centre and of the flat ends.
constexpr float Handle = 48.0f;

float Clamp_Level(float v) { return std::clamp(v, 0.0f, 255.0f); }

Curve_Point Clamped(double x, double y) {
  return {Clamp_Level(static_cast<float>(x)), Clamp_Level(static_cast<float>(y))};
}

void Write_Segment(Curve_Point p0, Curve_Point p1, Curve_Point p2, Curve_Point p3,
                   Curve_Point_List& points, std::span<std::int32_t, 256> map) {
  bool started = false;
  Flatten_Bezier(p0, p1, p2, p3, points, started);
  for (const Curve_Point& point : points) {
    const double ix = std::nearbyint(point.x);
    // The negated test also skips a NaN, which must not reach the cast to an index.
    if (!(ix >= 0.0 && ix <= 255.0)) continue;
    map[static_cast<std::size_t>(ix)] = static_cast<std::int32_t>(std::nearbyint(point.y));
  }
}

}  // namespace

Contrast_Curve_Centre Contrast_Curve_Centre_Point(std::int32_t tonal_range, std::int32_t value) {
  Contrast_Curve_Centre centre;
  switch (tonal_range) {
    case 1: centre.x = 64; break;
    case 2: centre.x = 128; break;
    case 3: centre.x = 191; break;
    default: centre.x = 0; break;
  }
  // Multiplying in 64 bits keeps large positions from overflowing. Range 1 with value 50 has room
  // 191, so the shift of 95.5 rounds to 96 and y is 160; with value -50 the room is 64 and y is
  // 32.
  const std::int64_t room = value > 0 ? 255 - centre.x : centre.x;
  const double shift = static_cast<double>(room * value) / 100.0;
  centre.y = centre.x + static_cast<std::int32_t>(std::nearbyint(shift));
  return centre;
}

void Build_Contrast_Value_Map(std::int32_t tonal_range, std::int32_t contrast, std::int32_t value,
                              std::span<std::int32_t, 256> value_map) {
  const Contrast_Curve_Centre centre = Contrast_Curve_Centre_Point(tonal_range, value);
  float slope = 1.0f;
  if (contrast != 0) {
    // Counting from 101 keeps the divisor at 1 or more up to position 100: 50 gives about 1.96 and
    // 100 gives 100. A negative position takes the reciprocal, so -100 gives 0.01.
    const double steep = 100.0 / (101.0 - std::abs(static_cast<double>(contrast)));
    slope = static_cast<float>(steep);
    if (contrast < 0) slope = static_cast<float>(1.0 / static_cast<double>(slope));
  }
  const auto angle = static_cast<float>(std::atan(static_cast<double>(slope)));
  // Splitting the handle by angle keeps its length at 48 for every slope, until Clamped cuts it at
  // the edge of the level range.
  const double dx = Handle * std::cos(static_cast<double>(angle));
  const double dy = Handle * std::sin(static_cast<double>(angle));
  const double cx = centre.x, cy = centre.y;
  const Curve_Point p1 = Clamped(0, 0), p2 = Clamped(Handle, 0), p3 = Clamped(cx - dx, cy - dy),
                    p4 = Clamped(cx, cy), p5 = Clamped(cx + dx, cy + dy),
                    p6 = Clamped(255 - Handle, 255), p7 = Clamped(255, 255);
  std::fill(value_map.begin(), value_map.end(), -1);
  // A segment spans at most 255 levels, flattened into at most 512 points.
  Curve_Point_List points;
  points.reserve(512);
  Write_Segment(p1, p2, p3, p4, points, value_map);
  Write_Segment(p4, p5, p6, p7, points, value_map);
}

void Build_Identity_Map(std::span<std::int32_t, 256> map) {
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::int32_t>(i);
}

}  // namespace korvo
