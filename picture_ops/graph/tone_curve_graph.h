// The tone-curve graph editor: draws the current channel's curve of the tone-curve model
// (picture_ops/tone_curve.h) into a picture box, with input and output level ramps, a
// histogram strip of the picture being corrected, the shadow and highlight handles and markers
// for the inner points, and turns mouse actions on the box into edits of the model's current
// state. There is one editor, bound to one picture box at a time; like the model it is
// module-level state of the user-interface thread.
//
// Geometry, in pixels of the box (W its scale width, H its scale height, each in pixels and
// rounded; the box is taller than wide):
//   curve square    left 5, right W - 1, top 0, bottom W - 6; input level L at x = L * xs + 5,
//                   output level L at y = L * ys + W - 6, with xs = (W - 6) / 255, ys = -xs
//   input ramp      rows W - 5 to W, columns 5 to W - 1
//   output ramp     columns 0 to 4, rows 0 to W - 6
//   histogram strip left 5, top W + 1, right W - 1, bottom H - 1; n = W - 7 columns of
//                   resampled bins, column i at x = 6 + i; the handle row is H - 6 < y < H - 1
// The editor draws in pixels, so the box's ScaleMode is to be pixels; mouse positions arrive in
// the box's scale and are turned into whole pixels. Every drawn line includes both its ends.
//
// Calling order: Set_Map_Picture, Reset_Map_History with the channel to show, then
// Set_Map_Histogram. The window passes left-button presses to Map_Picture_Mouse_Down, moves
// to Map_Picture_Mouse_Move and releases to Map_Picture_Mouse_Up; it opens and discards history
// states around a drag and clears the grab state itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "picture_ops/wrappers.h"
#include "platform/core/handles.h"
#include "platform/forms/controls.h"

namespace korvo {

// Attaches a picture box (an empty reference detaches) and, when it is loaded, computes the
// geometry from its size. The box's form must stay alive while it is attached; drawing and the
// mouse do nothing once its controls are unloaded.
void Set_Map_Picture(platform::Ctl<platform::PictureBox> box);

// Keeps the histogram's component (8 or 7 luminance; 1 red, 2 green, 4 blue; any other
// non-zero code goes to the component histogram unchanged), computes the histogram of the
// bitmap and, when that counted pixels, redraws.
void Set_Map_Histogram(platform::HBITMAP bitmap, std::int32_t component);

// The histogram of the bitmap for the kept component, and its columns. A null bitmap changes
// nothing. Otherwise the bins are cleared and refilled; the pixel count becomes the library's
// total (-1 when it refuses). Component 0 fills no bins and keeps the previous pixel count
// (the columns then become 0). True when pixels were counted.
bool Compute_Map_Histogram(platform::HBITMAP bitmap);

// Redraws everything; does nothing while no loaded box is attached.
void Refresh_Map_Picture();
void Draw_Map_Picture();
// The histogram strip alone; drawn only when the histogram counted pixels.
void Draw_Map_Histogram();

// A press takes hold of the shadow or highlight handle within 3 pixels in the handle row, or,
// when the curve has inner points, of the inner point nearest in x from the input ramp or in y
// from the output ramp; the held thing is drawn in the held colour and a drag starts. True when
// something was taken hold of. Button and shift are not examined.
bool Map_Picture_Mouse_Down(std::int16_t button, std::int16_t shift, float x, float y);
// With the left button alone and something held: drags it (Drag_Map_Point). With any other
// button state only the box's pointer changes: the west-east arrow over a handle or, from the
// input ramp, an inner point within 3 pixels; the north-south arrow from the output ramp near
// an inner point; else the default pointer. True when a point was set.
bool Map_Picture_Mouse_Move(std::int16_t button, std::int16_t shift, float x, float y);
// Ends any drag; the held point stays held. Always false.
bool Map_Picture_Mouse_Up(std::int16_t button, std::int16_t shift, float x, float y);

// Moves what the drag holds to a position in pixels: a handle along the strip, an inner point's
// input level (sliding along the curve) from the input ramp, or its output level from the output
// ramp. A level stays at least one above the point before and one below the point after. Stores
// the curve and redraws; true when a point was set, false for a position outside the drag's
// zone.
bool Drag_Map_Point(std::int32_t px, std::int32_t py);

// The current channel's shadow and highlight levels, and the percentage of the histogram's
// pixels at or below the shadow level and at or above the highlight level (0 while the
// histogram has counted no pixels). Outputs stay as they were before the model has a state.
void Get_Map_Shadow_Highlight_Levels(std::uint8_t& shadow_level, float& shadow_share,
                                     std::uint8_t& highlight_level, float& highlight_share);

// ---- the histogram strip's arithmetic ----

// The 256 bins resampled into n columns; none when n < 2.
std::vector<std::int64_t> Map_Histogram_Columns(std::span<const std::int32_t, 256> bins,
                                                std::int32_t n);
// The clip threshold of the bars: starting from N \ 64, halving steps move it until four to six
// columns exceed it or the step falls below 2; never below 1.
std::int64_t Map_Histogram_Threshold(std::span<const std::int64_t> columns,
                                     std::int64_t pixel_count);

}  // namespace korvo
