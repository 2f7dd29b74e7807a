// The drawing primitives of the drawn scroll bar: colour translation and blending, boxes and
// lines in GDI's conventions (right and bottom edges and a line's last point left out), the
// arrow glyph, and the two-tone polygon of the slider pointer. Each draws into the DC it is
// given; none keeps state. A null DC draws nothing.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/colors.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace korvo {

// The colours the bar draws in, as OLE colours.
inline constexpr platform::OLE_COLOR kFaceColor = 0x8000000Fu;
inline constexpr platform::OLE_COLOR kHighlightColor = 0x80000014u;
inline constexpr platform::OLE_COLOR kShadowColor = 0x80000010u;
inline constexpr platform::OLE_COLOR kDarkShadowColor = 0x80000015u;

// "No pen" or "hollow brush" for Draw_Bar_Box.
inline constexpr platform::COLORREF kNoColor = 0xFFFFFFFFu;

// Arrow directions of Draw_Arrow_Glyph and Draw_Arrow_Button; any other value has no glyph.
enum ArrowDirection : int { Arrow_Up = 1, Arrow_Right = 2, Arrow_Down = 3, Arrow_Left = 4 };

// The RGB of an OLE colour (system colours at their present value); 0 when it fails.
platform::COLORREF Translate_Color(platform::OLE_COLOR color);
// Each of red, green and blue the mean of the two, rounded down.
platform::COLORREF Blend_Colors(platform::COLORREF a, platform::COLORREF b);
// The light tone between face and highlight that tracks and pointers use.
platform::COLORREF Track_Light_Color();

// A GDI rectangle with a one-pixel outline (kNoColor: none) and a solid fill (kNoColor:
// hollow) when both sizes differ from 0; the single pixel in the pen colour when the corners
// coincide; otherwise a line from (x1, y1) to (x2, y2) in the pen.
void Draw_Bar_Box(platform::HDC dc, int x1, int y1, int x2, int y2, platform::COLORREF pen,
                  platform::COLORREF brush);
// A solid one-pixel line without its last point.
void Draw_Bar_Line(platform::HDC dc, int x1, int y1, int x2, int y2, platform::COLORREF color);
// A 16-pixel triangle with its apex at (X, Y) pointing the given way: the apex, then rows (or
// columns) of 3, 5 and 7 pixels behind it.
void Draw_Arrow_Glyph(platform::HDC dc, int X, int Y, int direction, platform::COLORREF color);

// Whether the edge P-Q of a polygon whose bounding box is `box` (right and bottom inclusive)
// lies on its lit (left or top) side.
bool Edge_Is_Light(const platform::RECT& box, platform::POINT P, platform::POINT Q);
// A polygon outlined in two tones: edges on the left and top in `light`, the others in
// `dark`, each with both end points; filled first (without outline) when `fill` is set. With
// `shrink`, every point then moves one pixel inward, so a second call draws the inner ring.
// Nothing for fewer than 3 points or a box without width or height.
void Draw_3D_Polygon(platform::HDC dc, std::span<platform::POINT> points,
                     platform::COLORREF light, platform::COLORREF dark, bool fill,
                     platform::COLORREF fill_color, bool shrink);

}  // namespace korvo
