// The colour mixer: each output channel is a weighted sum of the input channels, scaled, with
// an optional correction that pulls the pixel's brightness towards a target luminance made
// the same way. Coefficients and scales are percentages, so a channel is
// (scale x (r R + g G + b B) + 5000) / 10000 in whole numbers, truncating toward zero.
#pragma once

#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"

namespace pelorix {

// One output's three input coefficients and its scale, in percent.
struct Mix_Row {
  std::int32_t red_in = 0;
  std::int32_t green_in = 0;
  std::int32_t blue_in = 0;
  std::int32_t scale = 0;
};

// When the luminance correction applies: never, always, or only when it brightens or only
// when it darkens the pixel. Other codes compute nothing that is ever applied.
enum Luminance_Blend_Mode : std::int32_t {
  kBlend_Off = 0,
  kBlend_Always = 1,
  kBlend_Brighten = 2,
  kBlend_Darken = 3,
};

// The eighteen mixer parameters in the order the exports take them.
struct Mixer_Parameters {
  Mix_Row red;
  Mix_Row green;
  Mix_Row blue;
  Mix_Row luminance;
  std::int32_t blend_mode = kBlend_Off;
  std::int32_t blend_ratio = 0;  // percent of the target luminance in the blend, 0 to 100
};

// The largest magnitude any parameter is taken at. The mixer's sliders stay far inside it;
// the bound keeps every product of the arithmetic inside 64 bits.
inline constexpr std::int32_t kLargest_Mixer_Parameter = 1'000'000;

struct Mixed_Pixel {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Mixed_Pixel&, const Mixed_Pixel&) = default;
};

// One pixel through the mixer. With the correction active, L (the luminance row's sum,
// limited to 0 to 255) and the pixel's own luminance Y give the target
// M = ((100 - ratio) Y + ratio L + 50) / 100; where the mode lets it apply, each mixed channel
// c becomes (Y / 2 + M c) / Y. A pixel of luminance 0 cannot be scaled and becomes the target
// grey (M, M, M). The channels are limited to 0 to 255 last.
Mixed_Pixel Mix_Pixel(const Mixer_Parameters& parameters, int red, int green, int blue);

// A new bitmap of the mixed RGB source: RGB, or with grey_output one grey byte per pixel,
// the library's luminance of the mixed channels. Null unless the source is RGB.
HBITMAP Create_Color_Mixed_Bitmap(const Bitmap_Object& source, const Mixer_Parameters& parameters,
                                  bool grey_output);

// The brush form: the patch pipeline (Run_Patch) over the mixer with colour output.
bool Color_Mix_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                            std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                            std::span<const std::uint16_t> effect,
                            const Mixer_Parameters& parameters);

}  // namespace pelorix
