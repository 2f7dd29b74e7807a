// Colour painting and dodging and burning under a brush: each changes the pixels of a patch
// rectangle of the destination from the source (the picture as the stroke found it) by the
// strength that the stroke has built up in its Effect mask (0 to 65535 per pixel).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"

namespace pelorix {

// One target of the colour painter: a value and its weight (a byte, 0 to 255).
struct Paint_Channel {
  std::int32_t value = 0;
  std::int32_t weight = 0;
};

// Paints the patch rectangle of (cx, cy, w, h) on the destination. Only pixels whose Effect
// element e is at least 256 change; with k = e / 256 and A = weight x k (up to 65025):
// - rgb_mode: each byte becomes ((65025 - A) x source byte + value x A) / 65025, the three
//   channels red, green and blue; a grey destination uses the first channel;
// - otherwise (RGB destinations only): the source pixel's hue is blended toward the first
//   value (brought onto the hue circle first) across the shorter arc, its saturation and
//   value toward the second and third, each with its own A.
// Results outside a byte are limited to 0 to 255. Nothing changes for a missing source or
// Effect mask, a source of another size or format, or a short mask.
void Paint_Into_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                       std::span<const std::uint16_t> effect, std::int32_t cx, std::int32_t cy,
                       std::int32_t w, std::int32_t h, const std::array<Paint_Channel, 3>& channels,
                       bool rgb_mode);

// The tone curves of the dodge and burn brushes, curves 1 to 3 (any other curve maps every
// level to 0), for a level 0 to 255.
int Dodge_Burn_Curve(bool dodge, int curve, int level);

// The curve mixed with the identity by strength (0 to 255):
// T(i) = (curve(i) x strength + i x (255 - strength)) / 255.
std::array<std::uint8_t, 256> Dodge_Burn_Table(bool dodge, int curve, int strength);

// Dodges (lightens) or burns (darkens) the patch rectangle of (cx, cy, w, h). For each pixel
// whose Effect element e is not 0, with V the source's level (its HSV value for RGB):
// V' = V + (T(V) - V) x e / 65535. An RGB pixel keeps the destination's hue and saturation
// with the value V'. Strength is taken as a byte. Nothing changes for a missing source or
// Effect mask, a source of another size or format, or a short mask.
void Dodge_Or_Burn_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                          std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                          std::span<const std::uint16_t> effect, std::int32_t strength, bool dodge,
                          int curve);

}  // namespace pelorix
