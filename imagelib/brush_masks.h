// Weight masks (0 to 255 per pixel) made from selections and brushes: a selection turned
// into weights with its border faded over up to five rings of pixels (feathering), the round
// brush with a hard core and a soft fall-off, the shaping of an existing weight mask by a
// fall-off profile, the brush made from a polygon outline around a hot spot, the scan
// conversion of a polygon into a selection, and the merging of a weight mask into a 16-bit
// Effect mask.
//
// Fall-off profiles (the brush's profile code), for t running from 0 at the outer edge of the
// fall-off band to 1 at its inner edge: 1 gives 1 - (1 - t)^2, 2 falls linearly with the
// distance, 3 gives t^2 and 4 gives t^3. Weights are rounded by adding 0.5 and truncating.
#pragma once

#include <cstdint>
#include <span>

#include "imagelib/masks.h"

namespace pelorix {

struct Polygon_Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Polygon_Point&, const Polygon_Point&) = default;
};

// Polygon coordinates are refused beyond this distance from 0 on either axis, so that the
// edge arithmetic stays exact in 64 bits; pictures are far smaller.
inline constexpr std::int32_t kLargest_Polygon_Coordinate = 1 << 28;
bool Polygon_Fits(std::span<const Polygon_Point> points);

// Fades the border of a weight mask whose elements are 0 or `value`: with n the feather width
// limited to 5, an element that is not 0 becomes value x k / (n + 1) (at least 1) for the
// first ring k (1 to n) of offsets around it that reaches an element 0. Offsets outside the
// mask count as 0 when edge_outside is true and are skipped otherwise. Nothing for n <= 0.
void Feather_Mask(Mask_Buffer& mask, std::int32_t feather_width, std::uint8_t value,
                  bool edge_outside);

// Copies the Flag mask into the weight mask (of the same size), turns selected pixels into
// `value` and the rest into 0, then feathers.
void Create_Weighted_Mask_From_Flag_Mask(const Mask_Buffer& flag_mask, Mask_Buffer& weight_mask,
                                         std::uint8_t value, std::int32_t feather_width,
                                         bool edge_outside);
// The same in place.
void Convert_Flag_Mask_To_Weighted_Mask(Mask_Buffer& mask, std::uint8_t value,
                                        std::int32_t feather_width, bool edge_outside);

// Fills the (2 x radius + 1)^2 brush mask (which must have that size) with a round brush
// centred on element (radius, radius): outer radius R = radius + 0.5, inner radius
// I = R x hardness / 255; value inside I, 0 beyond R, the profile in between. A negative
// radius writes nothing. A profile other than 1 to 4 stops at the first element that needs
// it, the rest keeping what it held.
void Calculate_Weighted_Brush_Mask(Mask_Buffer& brush, std::int32_t radius,
                                   std::uint8_t hardness, std::uint8_t value,
                                   std::uint8_t profile);

// Shapes an existing weight mask: R is the largest distance of an element that is not 0
// from the centre ((width - 1) / 2, (height - 1) / 2); elements inside R x hardness / 255
// become o x value / 255, the others the profile's fraction of value x o / 255.
void Apply_Brush_Function_To_Mask(Mask_Buffer& mask, std::uint8_t hardness,
                                  std::uint8_t value, std::uint8_t profile);

// Turns a Flag mask in place into a brush: selected elements become 1, then each triangle of
// the hot spot and one polygon edge (the last point to the first included; edges of no length
// skipped) gets weights falling off from `value` at the hot spot towards the edge, a later
// triangle's weights replacing an earlier one's on a shared side. Refused (nothing changes)
// for coordinates beyond the limit.
void Convert_Flag_Mask_To_Weighted_Polyline_Brush_Mask(Mask_Buffer& mask,
                                                       std::span<const Polygon_Point> polygon,
                                                       Polygon_Point hot_spot,
                                                       std::uint8_t hardness,
                                                       std::uint8_t value,
                                                       std::uint8_t profile);

// Pushes the history as the Flag_Mask_Operation code says, then applies its action to the
// pixels inside the closed polygon (whose last point repeats its first; an open polygon
// changes nothing more), by nonzero winding or even-odd. Refused (nothing changes, not even
// the history) for coordinates beyond the limit.
void Calculate_Mask_From_Polyline(std::span<const Polygon_Point> polygon, Mask_Buffer& mask,
                                  std::int32_t operation, bool nonzero_winding);

// Places the weight mask with its element (0, 0) at (x, y) of the Effect mask and raises
// each covered effect element to weight x 257 where that is larger.
void Apply_Weight_Mask_To_Effect_Mask(const Effect_Mask& effect, std::int32_t x, std::int32_t y,
                                      const Mask_Buffer& weight);

}  // namespace pelorix
