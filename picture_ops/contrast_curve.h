// The contrast tone curve of the editing windows' Contrast function: an S-shaped curve over
// the value (brightness) levels 0 to 255, made of two cubic Bezier segments that meet at a
// centre point. The tonal range places the centre's x in the shadows (64), midtones (128) or
// highlights (191); the value position (-100 to 100) lifts or lowers it by that percentage of
// the room above or below it; the contrast position (-100 to 100) sets the slope through it,
// from 0.01 to 100 (1 at 0). The ends leave (0, 0) and reach (255, 255) flat, so even contrast
// 0 with value 0 is an S, not the identity.
//
// Arithmetic is single precision as the windows' pushes define it, rounding half to even.
#pragma once

#include <cstdint>
#include <span>

namespace korvo {

struct Contrast_Curve_Centre {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Contrast_Curve_Centre&, const Contrast_Curve_Centre&) = default;
};

// The centre for a tonal range (1 shadows, 2 midtones, 3 highlights; any other gives x 0) and
// a value position: y is x at 0, x + round((255 - x) x value / 100) above it and
// x + round(x x value / 100) below it. Positions beyond -100 .. 100 are not limited here.
Contrast_Curve_Centre Contrast_Curve_Centre_Point(std::int32_t tonal_range, std::int32_t value);

// Fills the value map with the curve: each point of the two flattened segments, in order,
// writes its rounded y at its rounded x (a later point at the same x wins). An entry that no
// point reaches stays -1; with the segments flattened at most one level apart no setting of
// the sliders leaves one (the tests sweep them), and what a view should do with one is its
// own affair.
void Build_Contrast_Value_Map(std::int32_t tonal_range, std::int32_t contrast, std::int32_t value,
                              std::span<std::int32_t, 256> value_map);

// Entry i := i.
void Build_Identity_Map(std::span<std::int32_t, 256> map);

}  // namespace korvo
