// Blur and unsharp masking: a separable blur with a bell-shaped kernel of up to 105 taps,
// used either as a blur blended with the original by a weight, or as an unsharp mask that adds
// back the difference between the picture and its blur with separate amounts and thresholds
// for lightening and darkening. Both work on chosen channels (the flags below): red, green and
// blue together or one by one, the luminance, or the inks of a CMYK separation (cmyk.h).
//
// The arithmetic is whole numbers: each tap has a table of its products with all 256 byte
// values in 16.16 fixed point, and a line's ends are renormalised by the weights that fall
// inside it. The whole-picture passes reach the same bytes faster (estimates that are checked,
// threads); Blur_Line is the plain rule they are held to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagelib/bitmap.h"

namespace pelorix {

// Channel flags: any of 16 to 128 on an RGB picture means the work is done in ink space.
enum Channel_Flag : int {
  kChannel_Red = 1,
  kChannel_Green = 2,
  kChannel_Blue = 4,
  kChannel_Luminance = 8,
  kChannel_Cyan = 16,
  kChannel_Magenta = 32,
  kChannel_Yellow = 64,
  kChannel_Black = 128,
};

// The largest radius the operations accept, and the most taps a kernel may have.
inline constexpr float kMost_Blur_Radius = 25.0f;
inline constexpr int kMost_Kernel_Taps = 105;

// The kernel for a radius: with s = |radius| + 1, reach R = ceiling(2 s - 0.5) and 2 R + 1
// taps. Side tap k sums exp(-x^2 / 2 s^2) over x = k + 1 + 0.02 j (j = 1 to 50, x <= 2 s) times
// 0.02; the centre averages it over x = 0.5 to 1.5; all weights are then divided by their sum.
class Blur_Kernel {
 public:
  // None when the kernel would have more than 105 taps or the radius is not a number.
  static std::optional<Blur_Kernel> Build(float radius);

  int Reach() const { return reach_; }
  int Taps() const { return 2 * reach_ + 1; }
  // w(k) for k = -R to R; the kernel is symmetric.
  double Weight(int k) const { return weights_[static_cast<std::size_t>(k < 0 ? -k : k)]; }
  // Wint(k, v) = v x 65536 x w(k) + 0.5, truncated.
  std::int32_t Product(int k, std::uint8_t v) const {
    return products_[static_cast<std::size_t>(k < 0 ? -k : k) * 256 + v];
  }
  // 65536 w(k) as a float, for the estimates of the fast passes.
  float Scaled_Weight(int k) const { return scaled_[static_cast<std::size_t>(k < 0 ? -k : k)]; }

  // The sum of the weights whose samples lie inside a line of `count` samples when the kernel
  // is centred on sample i, added from tap -R up.
  double Weight_Inside(std::int64_t i, std::int64_t count) const;

 private:
  int reach_ = 0;
  std::vector<double> weights_;         // w(0) .. w(R)
  std::vector<std::int32_t> products_;  // Wint(k, v) at k x 256 + v, k = 0 .. R
  std::vector<float> scaled_;
};

// The blur of one line of `count` samples, `step` bytes apart, into `out` at the same step.
// A sample whose taps all lie inside is (sum of Wint + 32767) / 65536; one near either end
// (or on a line shorter than the kernel) is ((sum of the inside taps' Wint + 32767) / 65536)
// divided by the inside weights' sum, + 0.5 and truncated, at most 255.
void Blur_Line(const Blur_Kernel& kernel, const std::uint8_t* line, std::uint8_t* out,
               std::int64_t count, std::int64_t step);

// What Blur_Or_Sharpen does with each original byte o and its blurred byte v.
struct Sharpen_Settings {
  float lighten_amount = 0.0f;
  float darken_amount = 0.0f;
  float radius = 0.0f;
  std::int32_t lighten_threshold = 0;
  std::int32_t darken_threshold = 0;
  std::int32_t flags = 0;
  // 0 for unsharp masking; 1 to 255 blends the blur in by weight / 255.
  std::int32_t weight = 0;
};

// Blur: o - weight x (o - v) / 255, truncating toward the original.
std::uint8_t Blend_Blurred_Byte(int original, int blurred, int weight);
// Unsharp masking of d = o - v: d counts as 0 when -(darken threshold) < 2 d < lighten
// threshold, else o + d x lighten amount (d > 0) or o + d x darken amount (d < 0), the product
// truncated toward zero, limited to a byte. For ink bytes (more ink is darker) lighten and
// darken exchange roles, thresholds and amounts alike.
std::uint8_t Sharpen_Byte(int original, int blurred, const Sharpen_Settings& settings, bool ink);

// The common body of the blur and the unsharp mask: a new bitmap of the picture's format, or
// null when refused. Refused unless the picture is grey or RGB, a flag of 1 to 128 is set,
// both amounts lie in 0 to 5, the radius in 0 to 25, both thresholds and the weight in 0 to
// 255. Grey pictures, and RGB ones with red, green and blue (or cyan, magenta and yellow) all
// set, are worked jointly; otherwise each flagged channel in turn (red, green, blue,
// luminance; or in ink space cyan, magenta, yellow, black) is taken out, worked and written
// back.
HBITMAP Blur_Or_Sharpen(const Bitmap_Object& bitmap, const Sharpen_Settings& settings);

// Weight 0 gives a copy of the bitmap (bilevel too); otherwise Blur_Or_Sharpen.
HBITMAP Create_Blurred_Bitmap(const Bitmap_Object& bitmap, float radius, std::int32_t weight,
                              std::int32_t flags);
HBITMAP Create_Unsharp_Masked_Bitmap(const Bitmap_Object& bitmap, float lighten_amount,
                                     float darken_amount, float radius,
                                     std::int32_t lighten_threshold,
                                     std::int32_t darken_threshold, std::int32_t flags);

// The brush forms through the patch pipeline (patches.h): the patch is taken with a margin of
// radius + 1 (truncated) around the rectangle, twice that for the blur, so its edge sees real
// pixels. Weight 0 succeeds at once. Grey pictures, RGB ones worked on red, green and blue
// together, and RGB ones worked on a single channel or ink are blurred where they lie and
// painted row by row (Run_Row_Patch); the inks worked together, several channels in turn, and
// a source that is the destination itself go through a copy of the patch (Run_Patch). Both
// give the same pixels and results.
bool Blur_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                       std::int32_t cy, std::int32_t w, std::int32_t h,
                       std::span<const std::uint16_t> effect, float radius, std::int32_t weight,
                       std::int32_t flags);
bool Unsharp_Mask_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                               std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                               std::span<const std::uint16_t> effect, float lighten_amount,
                               float darken_amount, float radius, std::int32_t lighten_threshold,
                               std::int32_t darken_threshold, std::int32_t flags);

}  // namespace pelorix
