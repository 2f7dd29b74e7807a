// Ellipse and arc pixels: which pixels an ellipse's outline, its inside and its arcs cover.
//
// The ideal ellipse of a box (left, top, right, bottom) runs through the centres of the box's
// outer pixels: columns left and right - 1, rows top and bottom - 1 (the right and bottom are
// left out, as for rectangles). Its outline is the pixels nearest to that curve: where the
// curve is no steeper than 45 degrees, each column takes the pixel whose centre is nearest the
// curve along the column; where it is steeper, each row takes the pixel nearest along the
// row. A column also samples when its pixel lies on the flat side of the lines through the
// centre and the 45-degree points, and a row when its pixel lies on the steep side, so the
// two parts always meet. A curve exactly halfway between two pixels takes the one nearer the
// centre. So the outline has flat runs at its extremes, is symmetric about the box's centre lines and
// reaches each side of the box. A box one pixel wide or high gives its centre line; a box of
// one pixel gives no outline (a figure of no length) and an inside of that pixel. The inside
// is every pixel of a row between the row's outermost outline pixels, the outline included.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

struct EllipseSets {
  PixelSet fill;     // the outline and everything inside it
  PixelSet outline;
};
// The sets of the box's ellipse (box in order). Only rows and columns of `limit` are worked
// out, which bounds the work of wild boxes.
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

}  // namespace platform::gdi
