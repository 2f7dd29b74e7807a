// Masked colour adjustments: each makes a copy of a picture and changes only the pixels a
// mask selects: shift or set colours in RGB or HSV, blend towards a target colour with
// per-channel weights, invert, or draw a two-pixel border along the selection's edge.
//
// Masks are a byte per pixel of the bitmap's size, top row first. With a Flag mask a pixel is
// selected when bit 0 of its byte is set; with a Weight mask when its weight is not 0. A
// missing mask, or one shorter than the bitmap, refuses the call. Every operation returns a
// new bitmap of the source's format, or null when the format is refused or no copy can be
// made. Colour values and weights are taken as bytes (their low 8 bits); hues are brought
// onto the circle 0 to 359.
#pragma once

#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"

namespace pelorix {

// Each channel c of a selected pixel becomes Wrap_Add(c, its delta, 0, 255), so 250 + 10 gives
// 4. Grey and RGB; grey uses the red delta.
HBITMAP Create_RGB_Adjusted_Masked_Bitmap(const Bitmap_Object& source,
                                          std::span<const std::uint8_t> flag_mask,
                                          std::int32_t red_delta, std::int32_t green_delta,
                                          std::int32_t blue_delta);

// A selected pixel's hue wraps round 0 to 359 by its delta, its saturation and value round
// 0 to 255 by theirs. RGB only.
HBITMAP Create_HSV_Adjusted_Masked_Bitmap(const Bitmap_Object& source,
                                          std::span<const std::uint8_t> flag_mask,
                                          std::int32_t hue_delta, std::int32_t saturation_delta,
                                          std::int32_t value_delta);

// Every byte b of a selected pixel becomes 255 - b, so the same call twice restores the
// picture. Grey and RGB.
HBITMAP Create_XORed_Masked_Bitmap(const Bitmap_Object& source,
                                   std::span<const std::uint8_t> flag_mask);

// With the pixel's weight w: 255 sets each channel to its value, otherwise c becomes
// (c (255 - w) + value w) / 255. Grey and RGB; grey uses red.
HBITMAP Create_RGB_Set_Masked_Bitmap(const Bitmap_Object& source,
                                     std::span<const std::uint8_t> weight_mask, std::int32_t red,
                                     std::int32_t green, std::int32_t blue);

// A value and a weight per channel.
struct Weighted_Value {
  std::int32_t value = 0;
  std::int32_t weight = 0;
};

// Each channel c of a selected pixel becomes (c (255 - weight) + value weight) / 255 with its
// own value and weight. RGB only.
HBITMAP Create_RGB_Weight_Set_Masked_Bitmap(const Bitmap_Object& source,
                                            std::span<const std::uint8_t> flag_mask,
                                            Weighted_Value red, Weighted_Value green,
                                            Weighted_Value blue);

// A selected pixel's hue moves towards the hue value across the shorter arc (Blend_Hues,
// out of 255), its saturation and value towards theirs as in the RGB weight set; then back to
// RGB. RGB only.
HBITMAP Create_HSV_Weight_Set_Masked_Bitmap(const Bitmap_Object& source,
                                            std::span<const std::uint8_t> flag_mask,
                                            Weighted_Value hue, Weighted_Value saturation,
                                            Weighted_Value value);

// A two-pixel border just inside the selection: selected pixels next to an unselected pixel
// or the picture's edge form the outer ring, those one ring further in the inner ring. With
// inner_ring_white the inner ring becomes white and the outer black, otherwise the other way
// round; every other pixel keeps its colour. Grey and RGB. When the work mask cannot be had,
// the unchanged copy is returned.
HBITMAP Create_Edge_Masked_Bitmap(const Bitmap_Object& source,
                                  std::span<const std::uint8_t> flag_mask, bool inner_ring_white);

}  // namespace pelorix
