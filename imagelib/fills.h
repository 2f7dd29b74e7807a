// Region selections on a Flag mask: the bucket fill that inverts a connected region, the fill
// bounded by a Blocking mask, the size of an island and the toggling of small islands (stray
// specks and holes of a selection), and the colour-tolerance selection (the wand) around a
// sampled colour, either where it connects to the clicked point or anywhere in the picture.
//
// Regions are eight-connected. Every fill first finds its whole region with an explicit stack
// of pending row spans (never by recursion), and only then pushes the selection history and
// changes bit 0: a fill that cannot finish (its stack cannot grow) reports false and leaves
// the mask exactly as it was. Every mask has the size of the picture it goes with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "imagelib/bitmap.h"
#include "imagelib/masks.h"

namespace pelorix {

// The most row spans a fill may hold pending at once. Memory is the only limit in use; tests
// lower it to show what a fill that cannot finish does.
struct Fill_Limits {
  std::size_t max_pending_spans = std::numeric_limits<std::size_t>::max();
};

// Pushes the history (keeping the current bit), then inverts the eight-connected region of
// pixels whose bit 0 equals the seed's: clicking inside the selection removes that selected
// region, clicking outside selects the enclosed unselected one. False for a point outside the
// mask, or when the fill cannot finish (nothing changes then).
bool Paint_Fill_Mask_From_Point(Mask_Buffer& mask, std::int32_t x, std::int32_t y,
                                const Fill_Limits& limits = {});

// Pushes the history (keeping the current bit), then selects every pixel connected to the
// seed through pixels whose Blocking-mask bit 0 is clear; a blocked seed selects nothing
// (true). False for a point outside the mask, a Blocking mask of another size, or when the
// fill cannot finish.
bool Paint_Fill_To_Blocking_Mask_From_Point(Mask_Buffer& mask, const Mask_Buffer& blocking,
                                            std::int32_t x, std::int32_t y,
                                            const Fill_Limits& limits = {});

// The number of pixels in the seed's region (pixels whose bit 0 equals the seed's), the seed
// included; the mask is not changed. nullopt for a point outside the mask or when the walk
// cannot finish.
std::optional<std::uint64_t> Count_Size_Of_Mask_Island(const Mask_Buffer& mask, std::int32_t x,
                                                        std::int32_t y,
                                                        const Fill_Limits& limits = {});

// Pushes the history (keeping the current bit), then inverts every island (an eight-connected
// region of the other value) that touches the seed's region and has at most largest_island
// pixels: clicking inside a selection fills its small holes, clicking outside removes small
// specks. False for a point outside the mask or when a walk cannot finish (nothing changes).
bool Toggle_Mask_Islands_From_Point(Mask_Buffer& mask, std::int32_t x, std::int32_t y,
                                    std::int64_t largest_island, const Fill_Limits& limits = {});

// A colour-tolerance selection. The reference colour is the average of the square of side
// 2 x radius + 1 around the point, limited to the bitmap; a pixel passes when each of its
// components lies within the tolerance of the reference's, the bounds limited to 0 to 255.
// `operation` is a Flag_Mask_Operation code; its history push comes first. With
// adjacent_only the pixels that pass and connect to the point through passing pixels are
// chosen (with code 4 only through selected ones), the point itself only when it passes;
// otherwise every passing pixel of the picture (with code 4 every passing selected one).
struct Tolerance_Selection {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t radius = 0;
  // Red (or grey), green and blue tolerances; or hue, saturation and value tolerances.
  std::int32_t tolerance[3] = {0, 0, 0};
  std::int32_t operation = 1;
  bool adjacent_only = true;
};

// Compares grey values (grey bitmaps, with the first tolerance) or red, green and blue. False
// for a bitmap that is neither grey nor RGB, a point outside it, a mask not of the bitmap's
// size, or when the fill cannot finish; the mask is unchanged then.
bool Calculate_RGB_Tolerance_Mask_From_Point(const Bitmap_Object& bitmap, Mask_Buffer& mask,
                                             const Tolerance_Selection& selection,
                                             const Fill_Limits& limits = {});

// Compares hue (within either of the two intervals Hue_Range gives around the reference hue),
// saturation and value. As the RGB variant, but false unless the bitmap is RGB.
bool Calculate_HSV_Tolerance_Mask_From_Point(const Bitmap_Object& bitmap, Mask_Buffer& mask,
                                             const Tolerance_Selection& selection,
                                             const Fill_Limits& limits = {});

}  // namespace pelorix
