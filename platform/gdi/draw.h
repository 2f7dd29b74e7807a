// Lines, figures and fills. Every call first works out the pixels it covers, then writes each
// of them once through the DC's ROP2, so the same call on the same state always covers the
// same pixels and a figure drawn twice with R2_XORPEN leaves the target as it was.
//
// Pixel rules: the centre of pixel (x, y) is the point (x, y). A one-pixel line lights one
// pixel per step along its major axis and leaves out its last point. Fills take the pixel
// centres inside the figure, with the left and top edges included and the right and bottom
// edges excluded. Where pen and brush meet, the pen wins.
#pragma once

#include <span>

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

bool LineTo(HDC hdc, int x, int y);
bool Polyline(HDC hdc, std::span<const POINT> apt);
bool PolylineTo(HDC hdc, std::span<const POINT> apt);
bool Polygon(HDC hdc, std::span<const POINT> apt);
bool PolyPolygon(HDC hdc, std::span<const POINT> apt, std::span<const int> asz);
// Outlines (left, top)-(right-1, bottom-1) with the pen and fills inside it with the brush.
// A PS_INSIDEFRAME pen wider than one pixel stays inside the box with square outer corners.
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
// The box's ellipse outline (the pixels nearest the curve through the centres of the box's
// outer pixels, see ellipse.h) with the pen and its inside with the brush. A PS_INSIDEFRAME
// pen wider than one pixel keeps to the same outline and grows inward.
bool Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The ellipse's outline pixels from the start radial to the end radial, in the DC's arc
// direction (counter-clockwise as seen on the screen unless set otherwise).
bool Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// Cubic Béziers: a start point and three points per curve.
bool PolyBezier(HDC hdc, std::span<const POINT> apt);
bool PolyBezierTo(HDC hdc, std::span<const POINT> apt);

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);  // the colour written, or -1
bool SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the surface or the clip

// Rectangle fills with a brush, by R2_COPYPEN whatever the DC's ROP2 (as their namesakes).
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
bool InvertRect(HDC hdc, const RECT* lprc);
// Region fills. PaintRgn uses the selected brush and the DC's ROP2; the others copy.
bool FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
bool PaintRgn(HDC hdc, HRGN hrgn);
bool InvertRgn(HDC hdc, HRGN hrgn);
// Frames the region's pixels whose pixel w to the left or right, or h above or below, lies
// outside the region.
bool FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);

}  // namespace platform
