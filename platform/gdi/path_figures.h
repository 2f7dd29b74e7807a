// The DC's path as the figure calls build it: the points they add between BeginPath and
// EndPath, and the path flattened into polygons. It paints nothing, so the figure code
// (draw.cpp) builds on it and the path calls (path.h) build on both.
#pragma once

#include <span>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

// Whether the DC is between BeginPath and EndPath (figure calls add to its path).
bool path_is_open(HDC hdc);
// Adds points to the open path: types as GetPath gives them (PT_MOVETO starts a figure,
// PT_LINETO, PT_BEZIERTO in threes, PT_CLOSEFIGURE or'ed into a figure's last point). Text
// output adds glyph outlines this way, as closed figures. False when no path is open or
// the types are malformed.
bool path_add(HDC hdc, std::span<const FixedPoint> points, std::span<const BYTE> types);

// A Bézier from p0 through p1, p2 to p3 split into lines until every piece lies within a
// quarter pixel of its chord; appends the points after p0.
void flatten_bezier(FixedPoint p0, FixedPoint p1, FixedPoint p2, FixedPoint p3,
                    std::vector<FixedPoint>& out);

// What the figure calls add to an open path. Lines and curves run on from the figure being
// built, or start one at the current position; the caller moves the current position.
void path_line_to(DcState& state, FixedPoint p);
void path_bezier_to(DcState& state, FixedPoint c1, FixedPoint c2, FixedPoint p);
// A closed figure of its own (rectangles, ellipses, polygons, glyph outlines).
void path_closed_figure(DcState& state, std::span<const FixedPoint> points);
// An open figure of its own (Polyline, Arc).
void path_open_figure(DcState& state, std::span<const FixedPoint> points);

// The path's figures as polygons of points (curves flattened), with whether each is closed.
struct Figures {
  std::vector<std::vector<FixedPoint>> points;
  std::vector<bool> closed;
};
Figures flatten_path(const Path& path);

}  // namespace platform::gdi
