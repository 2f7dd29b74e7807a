// Curve mathematics: appending to point lists, turning a cubic Bezier segment into a polyline
// (adaptively, at most one unit apart in x, or in 64 equal parameter steps), and fitting the
// two inner control points of a cubic Bezier through a run of points. Every curve here is a
// graph over x (an input level), which is why the adaptive flattening measures only x.
//
// Point lists are numbered from 1 as the windows count them; element 0 of a vector holds
// point 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace korvo {

struct Curve_Point {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Curve_Point&, const Curve_Point&) = default;
};

using Curve_Point_List = std::vector<Curve_Point>;

// P0 (start), P1, P2 (inner control points), P3 (end) at indexes 0 to 3.
using Bezier_Control_Points = std::array<Curve_Point, 4>;

// Points a fitted run may hold at most.
inline constexpr std::int32_t Max_Fit_Points = 1001;

// When started is false the list becomes the single point and started turns true; otherwise
// the point is appended.
void Append_Curve_Point(Curve_Point_List& list, Curve_Point point, bool& started);

// Replaces the list with the polyline of the segment: it starts with P0 and ends with P3, and
// consecutive points lie at most one unit apart in x (a part that rises steeply inside one
// unit of x becomes a single step). The segment is halved at t = 1/2 with single-precision
// midpoints, the left half first, until a half spans at most one unit in x. Halving stops
// after 16 levels (65537 points), so a segment far wider than the level range, or one with
// coordinates that are not finite, still ends with a bounded list.
void Flatten_Bezier(Curve_Point p0, Curve_Point p1, Curve_Point p2, Curve_Point p3,
                    Curve_Point_List& list, bool& started);

// Appends the curve at t = 1/64, 2/64, ..., 64/64 (P0 itself is not appended) at points
// count + 1 to count + 64. The list's size is its capacity and may run ahead of the count:
// when an append passes it, it grows to the new count + 10.
void Flatten_Bezier_Uniform(const Bezier_Control_Points& control, Curve_Point_List& list,
                            std::int32_t& count);

// The Bezier through the run of `count` points starting at point `first` (counted from 1) of
// `points`: P0 and P3 are the run's ends, P1 and P2 solve the least-squares system weighted at
// the rounded chord-length parameters, each coordinate rounded half to even. When the system
// cannot be solved (singular, all points on one spot, or more than Max_Fit_Points points) the
// inner points are taken from the opposite ends: P0, P3, P0, P3. A run that does not lie
// inside `points` leaves `control` unchanged.
void Fit_Bezier_To_Points(std::span<const Curve_Point> points, std::int32_t first,
                          std::int32_t count, Bezier_Control_Points& control);

}  // namespace korvo
