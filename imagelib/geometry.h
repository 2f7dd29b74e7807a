// Geometric operations: each makes a new bitmap from a grey or RGB bitmap (bilevel and other
// formats give none) by cropping, skewing, turning by quarter turns or by any angle, mirroring,
// scaling through a resampling filter or by a whole factor, distorting rows horizontally for
// perspective correction, or adding a coloured border. The new bitmap belongs to the caller;
// none of them changes its source. Positive angles turn counter-clockwise. Coordinates count
// columns from the left and rows from the top, both from 0, unless a function says otherwise.
//
// Every size is computed in 64 bits and checked against the section limit before anything is
// made, intermediates included; a size that does not fit gives no bitmap.
#pragma once

#include <cstdint>

#include "imagelib/bitmap.h"

namespace pelorix {

// The width x height rectangle whose top-left pixel is (left, top), both counted from 1; none
// unless the whole rectangle lies inside the source and both sizes are at least 1.
HBITMAP Crop_Bitmap(const Bitmap_Object& source, std::int32_t left, std::int32_t top,
                    std::int32_t width, std::int32_t height);

// Shears the picture by `shift` samples, linearly interpolated between neighbours and filled
// with Background_Color, then trims `trim` samples off the new size. Horizontal: W + |shift| -
// trim wide; a positive shift moves the top row furthest right, a negative one the bottom row.
// Vertical (none for a negative trim): H + |shift| - trim high; a positive shift moves the
// left column furthest up, a negative one the right column.
HBITMAP Skew_Bitmap(const Bitmap_Object& source, std::int64_t shift, std::int64_t trim,
                    bool horizontal);

// 0 a copy, 90 a quarter turn counter-clockwise, 180 a half turn, 270 a quarter turn
// clockwise; none for any other angle.
HBITMAP Rotate_Bitmap_Rectilinearly(const Bitmap_Object& source, std::int32_t angle);

// Turns by any angle in degrees: the nearest quarter turn first, then the remaining angle
// (at most 45 degrees either way) by three shears. The corners the picture leaves uncovered
// get Background_Color.
HBITMAP Rotate_Bitmap_Arbitrarily(const Bitmap_Object& source, float angle);

// Mirrored left to right (horizontal) or upside down.
HBITMAP Flip_Bitmap(const Bitmap_Object& source, bool horizontal);

// Resized to new_width x new_height through a filter (1 to 8; other numbers are Box): rows
// first, then columns, each set of contribution lists built once.
HBITMAP Scale_Bitmap(const Bitmap_Object& source, std::int32_t new_width,
                     std::int32_t new_height, int filter);

// Enlarged by a whole factor (each pixel an n x n block) or reduced by it (each pixel the
// truncated mean of its block; blocks start at the left column and the bottom row, so the
// blocks the picture's edge cuts short lie at its right and top edges). None for a factor
// below 1.
HBITMAP Scale_Bitmap_Integrally(const Bitmap_Object& source, std::int32_t factor, bool enlarge);

// The spans of a horizontal distortion: the source span [a, b] of the top row moves linearly
// toward [c, d], and the destination span [e, f] toward [g, h], both reached one row below the
// bottom.
struct Distortion_Spans {
  std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
};
// Each row's source span resampled through the filter onto its destination span, in a bitmap
// max(f, h) + 1 wide filled with Background_Color. None unless 0 <= a <= b <= W - 1,
// 0 <= c <= d <= W - 1, 0 <= e <= f and 0 <= g <= h.
HBITMAP Distort_Bitmap_Horizontally(const Bitmap_Object& source, const Distortion_Spans& spans,
                                    int filter);

// The picture inside a border of border_width columns on the left and right and border_height
// rows at the top and bottom, in the colour (a grey bitmap's border takes the red value). None
// for a negative border size.
HBITMAP Edge_Bitmap(const Bitmap_Object& source, std::int32_t border_width,
                    std::int32_t border_height, Color_Bytes colour);

}  // namespace pelorix
