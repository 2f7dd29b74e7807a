// HSV range operations: changes to only the pixels whose hue, saturation and value fall within
// chosen ranges, with a soft border. Each range has a core (minimum to maximum) where the
// operation acts fully and blend bands out to a blend minimum and maximum over which it fades.
// HSV scaling shifts hues, scales saturation and pushes the channels towards their largest or
// smallest (the repairs of red eyes, blemishes, noise and colour casts); range compression draws
// hue, saturation and value towards chosen centres. Both take an optional Weight mask and have
// brush forms. RGB pictures only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/colour_models.h"

namespace pelorix {

// Hue in whole degrees, saturation and value 0 to 255. A hue range whose maximum is below its
// minimum wraps through 0 (340 to 20).
struct HSV_Ranges {
  int hue_blend_minimum = 0;
  int hue_minimum = 0;
  int hue_maximum = 359;
  int hue_blend_maximum = 359;
  int saturation_blend_minimum = 0;
  int saturation_minimum = 0;
  int saturation_maximum = 255;
  int saturation_blend_maximum = 255;
  int value_blend_minimum = 0;
  int value_minimum = 0;
  int value_maximum = 255;
  int value_blend_maximum = 255;
};

// Where a pixel that takes part lies: in the core, or `distance` steps inside a band `width`
// steps wide (distance counted from the band's outer limit, so the weight falls to 0 there).
struct Band_Position {
  bool core = true;
  std::int64_t distance = 0;  // 64 bits: limits far outside 0 to 255 cannot overflow
  std::int64_t width = 0;
  double Weight() const { return core ? 1.0 : static_cast<double>(distance) / width; }
  friend bool operator==(const Band_Position&, const Band_Position&) = default;
};

// None when the pixel lies outside the blend limits. Hue positions are measured going round the
// circle from the hue blend minimum up to the hue blend maximum; a core limit outside that arc
// leaves its band empty. The first band that holds the pixel decides, hue before saturation
// before value; a band of width 0 never holds one.
std::optional<Band_Position> Band_Of(const HSV_Ranges& ranges, const HSV_Value& pixel);

struct HSV_Scaling {
  int hue_offset = 0;             // -359 to 359
  float saturation_scale = 0.0f;  // -1 to 1
  float value_scale = 0.0f;       // -1 to 1
};

struct Range_Compression {
  int hue_centre = 0;
  float hue_scale = 1.0f;
  int saturation_centre = 0;
  float saturation_scale = 1.0f;  // 0 to 1
  int value_centre = 0;
  float value_scale = 1.0f;       // 0 to 1
};

// One pixel with mask weight 0 to 255 (255 without a mask; 0 leaves it alone).
RGB_Value Scale_Pixel(const RGB_Value& pixel, const HSV_Ranges& ranges,
                      const HSV_Scaling& scaling, int mask_weight);
RGB_Value Compress_Pixel(const RGB_Value& pixel, const HSV_Ranges& ranges,
                         const Range_Compression& compression, int mask_weight);

// A new RGB bitmap; null when the bitmap is not RGB, a scale lies outside -1 to 1 or the hue
// offset outside -359 to 359. The Weight mask is empty or as large as the bitmap.
HBITMAP Create_HSV_Scaled_Masked_Bitmap(const Bitmap_Object& bitmap,
                                        std::span<const std::uint8_t> weight_mask,
                                        const HSV_Ranges& ranges, const HSV_Scaling& scaling);
// A new RGB bitmap; null when the bitmap is not RGB or the saturation or value scale lies
// outside 0 to 1.
HBITMAP Create_Range_Compressed_Masked_Bitmap(const Bitmap_Object& bitmap,
                                              std::span<const std::uint8_t> weight_mask,
                                              const HSV_Ranges& ranges,
                                              const Range_Compression& compression);

// The brush forms through the patch pipeline (patches.h), without a Weight mask.
bool HSV_Scale_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                            std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                            std::span<const std::uint16_t> effect, const HSV_Ranges& ranges,
                            const HSV_Scaling& scaling);
bool Range_Compress_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                                 std::int32_t cx, std::int32_t cy, std::int32_t w,
                                 std::int32_t h, std::span<const std::uint16_t> effect,
                                 const HSV_Ranges& ranges, const Range_Compression& compression);

}  // namespace pelorix
