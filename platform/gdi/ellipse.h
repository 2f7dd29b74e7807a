// Ellipse and arc pixels: which pixels an ellipse's outline, its inside and its arcs cover.
//
// The ideal ellipse of a box (left, top, right, bottom) runs through the centres of the box's
// outer pixels: columns left and right - 1, rows top and bottom - 1 (the right and bottom are
// left out, as for rectangles). Its outline is a walk along that curve, one pixel a step (across,
// out or both, so the outline is 8-connected), from the left side at the centre row (or rows:
// two for an even height) to the top-centre column, each step chosen by the sign of an error
// term of the curve; the other quarters are its mirror images. So the outline is symmetric
// about the box's centre lines and always reaches the left and right sides; where the curve
// is shallow it runs in flat runs, an odd width's top is a single pixel, and a box far taller
// than wide reaches its centre column before its top row, so it stops short of the top and
// bottom (as Windows-compatible drawing does). A box one or two pixels wide is its whole box;
// a box of one pixel gives no outline (a figure of no length) and an inside of that pixel. The
// inside is every pixel of a row between the row's outermost outline pixels, the outline
// included; rows the outline does not reach have no inside.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

struct EllipseSets {
  PixelSet fill;     // the outline and everything inside it
  PixelSet outline;
};
// The sets of the box's ellipse (box in order). Only rows and columns of `limit` are worked
// out, each row in time logarithmic in the box's size, which bounds the work of wild boxes.
// Boxes more than 2^30 pixels across or high give empty sets (the drawing calls keep boxes
// far within that).
EllipseSets ellipse_sets(RECT box, const RECT& limit);

// Points along the ideal ellipse of the box, counter-clockwise on the screen from angle `from`
// through `sweep` radians, in 28.4; a closed loop when sweep is 2*pi. Wide pens and paths
// follow these.
std::vector<FixedPoint> ellipse_points(RECT box, double from, double sweep);
// Whether pixel (x, y) of the box's ellipse lies on the counter-clockwise sweep from the
// start radial to the end radial (the end included; equal radials take the whole ellipse).
bool on_arc(RECT box, POINT start, POINT end, std::int32_t x, std::int32_t y);
// Puts pixels of the box's ellipse in counter-clockwise order from the start radial, so that
// styled pens can step along an outline.
void sort_along_arc(RECT box, POINT start, std::vector<POINT>& pixels);

// The largest box side arc_pixels walks; larger boxes give nullopt.
inline constexpr std::int64_t kLargestArcWalk = std::int64_t(1) << 15;
// The pixels a one-pixel pen's Arc covers, in drawing order: the outline walked in the arc's
// direction from the first pixel past the start radial up to the first pixel past the end
// radial, that one and the pixel before it left out (as a line leaves out its last pixel);
// equal radials, or radials with no outline pixel between them, take the whole outline less
// one pixel. Radials run from the whole-number centre ((left+right)/2, (top+bottom)/2)
// rounded down, and one from that centre itself points east. The outline is walked as four
// mirrored quarters, and a pixel's angle is taken from its quarter's own innermost pixel, so
// a pixel on a radial falls on the side the quarter's walk puts it (a hair to the left; on a
// level radial, to the east the upper quarter's pixel lies a hair above and the lower one's a
// hair below, and to the west both lie past the radial). Boxes two pixels across or high are
// walked their own way (see thin_arc in ellipse.cpp): a box two pixels wide only along its
// centre rows, and a radial picks the first pixel at or past it within its own quarter.
// nullopt when a side of the box is longer than kLargestArcWalk: the caller then uses on_arc.
std::optional<std::vector<POINT>> arc_pixels(RECT box, POINT start, POINT end, bool clockwise);

}  // namespace platform::gdi
