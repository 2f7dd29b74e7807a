// Paths: between BeginPath and EndPath the figure calls (MoveToEx, LineTo, Polyline, Polygon,
// Rectangle, Ellipse, Arc, PolyBezier and text) add their outlines to the DC's path instead
// of drawing. Points are kept in 28.4 fixed point; Béziers stay curves until the path is
// flattened, filled or turned into a region, when they are split to quarter-pixel flatness.
#pragma once

#include <span>
#include <vector>

#include "platform/core/handles.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace platform {

namespace gdi {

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

}  // namespace gdi

bool BeginPath(HDC hdc);
bool EndPath(HDC hdc);
bool AbortPath(HDC hdc);
bool CloseFigure(HDC hdc);
bool FlattenPath(HDC hdc);
// Replaces the path by the outline of the pixels the selected pen would paint along it, so
// FillPath then paints exactly the pen's pixels.
bool WidenPath(HDC hdc);
bool FillPath(HDC hdc);
bool StrokePath(HDC hdc);
bool StrokeAndFillPath(HDC hdc);
// The pixels inside the path (the DC's fill mode, the centre rule); the path is used up.
HRGN PathToRegion(HDC hdc);
// The closed path's points in whole pixels (halves rounded to even) and their types. With
// cpt 0 (or null arrays) the count of points; -1 when there is no closed path or the arrays
// are too small.
int GetPath(HDC hdc, POINT* apt, BYTE* aj, int cpt);

}  // namespace platform
