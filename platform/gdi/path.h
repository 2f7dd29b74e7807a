// Paths: between BeginPath and EndPath the figure calls (MoveToEx, LineTo, Polyline, Polygon,
// Rectangle, Ellipse, Arc, PolyBezier and text) add their outlines to the DC's path instead
// of drawing (path_figures.h). Points are kept in 28.4 fixed point; Béziers stay curves until
// the path is flattened, filled or turned into a region, when they are split to quarter-pixel
// flatness. Stroking and filling a path paint through the figure code (draw_internal.h).
#pragma once

#include "platform/core/handles.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/path_figures.h"
#include "platform/gdi/region.h"

namespace platform {

bool BeginPath(HDC hdc);
bool EndPath(HDC hdc);
bool AbortPath(HDC hdc);
bool CloseFigure(HDC hdc);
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
