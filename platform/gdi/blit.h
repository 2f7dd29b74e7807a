// Block transfers: a pattern (the DC's brush), a source rectangle and the destination combine
// by a ternary raster code, bit by bit, as its truth table gives. The source is converted to
// the destination's pixels first: monochrome device bitmaps take the destination's text
// colour for 0 bits and background colour for 1 bits; colour sources blitted to a monochrome
// target give 1 where the pixel equals the source DC's background colour; indexed sections go
// through their colour tables.
#pragma once

#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

bool PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// Source pixels outside the source surface draw nothing. When source and destination are the
// same surface, the source is read before anything is written.
bool BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Destination pixel i samples source pixel floor((2i + 1) * wSrc / (2 * wDest)); a negative
// width or height on either side mirrors. On reduction the stretch mode combines the source
// pixels each destination pixel covers: BLACKONWHITE ANDs them, WHITEONBLACK ORs them,
// HALFTONE averages them, COLORONCOLOR keeps the sample.
bool StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop);

}  // namespace platform
