// The HSV range exports: thin C wrappers that attach the bitmaps, gather the twelve range
// limits, lay the caller's Weight or Effect mask over the bitmap and call the operations.
#include <cstdint>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/hsv_range.h"
#include "imagelib/patches.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;
using pelorix::HSV_Ranges;
using pelorix::To_Boolean;

namespace {

// Applies range compression or HSV scaling to the colours of a bitmap that fall under twelve hue,
// saturation and value limits. Ranges() packs those limits for the four exports, which pair them
// with either a Range_Compression or an HSV_Scaling. The Create functions read one picture with a
// byte weight mask and return a bitmap handle. The patch functions read a source, work on a
// destination with a 16-bit effect mask, and return a truth value.
HSV_Ranges Ranges(int32_t hue_blend_minimum, int32_t hue_minimum, int32_t hue_maximum,
                  int32_t hue_blend_maximum, int32_t saturation_blend_minimum,
                  int32_t saturation_minimum, int32_t saturation_maximum,
                  int32_t saturation_blend_maximum, int32_t value_blend_minimum,
                  int32_t value_minimum, int32_t value_maximum, int32_t value_blend_maximum) {
  // The struct is filled by position: four limits for hue, then four for saturation, then four for
  // value, each group running blend minimum, minimum, maximum, blend maximum. With limits of 10,
  // 20, 40 and 50 for hue, the first four members become 10, 20, 40, 50. The limits are not
  // compared with each other here, and as they share one type the compiler cannot catch a swapped
  // pair.
  return HSV_Ranges{hue_blend_minimum,        hue_minimum,         hue_maximum,
                    hue_blend_maximum,        saturation_blend_minimum, saturation_minimum,
                    saturation_maximum,       saturation_blend_maximum, value_blend_minimum,
                    value_minimum,            value_maximum,       value_blend_maximum};
}

}  // namespace

extern "C" {

PelorixBitmap Create_Range_Compressed_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* weight_mask, int32_t hue_blend_minimum,
    int32_t hue_minimum, int32_t hue_maximum, int32_t hue_blend_maximum,
    int32_t saturation_blend_minimum, int32_t saturation_minimum, int32_t saturation_maximum,
    int32_t saturation_blend_maximum, int32_t value_blend_minimum, int32_t value_minimum,
    int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_range_center,
    float hue_range_scale, int32_t saturation_range_center, float saturation_range_scale,
    int32_t value_range_center, float value_range_scale) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    // The picture must be attached first, because the mask view below is built from it.
    const Bitmap_Object picture(bitmap);
    // The weight mask arrives as a bare pointer with no size, so the caller's array has to match
    // the picture, one byte for each pixel. The mask type differs from the patch form, which takes
    // 16-bit elements.
    return pelorix::Create_Range_Compressed_Masked_Bitmap(
        picture, pelorix::Byte_Mask_Of(weight_mask, picture),
        Ranges(hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
               saturation_blend_minimum, saturation_minimum, saturation_maximum,
               saturation_blend_maximum, value_blend_minimum, value_minimum, value_maximum,
               value_blend_maximum),
        pelorix::Range_Compression{hue_range_center, hue_range_scale, saturation_range_center,
                                   saturation_range_scale, value_range_center,
                                   value_range_scale});
  });
}

int32_t Range_Compress_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t hue_blend_minimum, int32_t hue_minimum,
    int32_t hue_maximum, int32_t hue_blend_maximum, int32_t saturation_blend_minimum,
    int32_t saturation_minimum, int32_t saturation_maximum, int32_t saturation_blend_maximum,
    int32_t value_blend_minimum, int32_t value_minimum, int32_t value_maximum,
    int32_t value_blend_maximum, int32_t hue_range_center, float hue_range_scale,
    int32_t saturation_range_center, float saturation_range_scale, int32_t value_range_center,
    float value_range_scale) {
  return Guard_Export<int32_t>(0, [&] {
    // The source is attached as const and the destination is not, since the patch operation is
    // given the destination to change.
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // The effect mask is laid over the destination, not over the source or the w x h patch, so the
    // caller's array must be sized for the whole destination. The centre and scale values follow
    // in pairs for hue, saturation and value, an integer centre before each float scale.
    return To_Boolean(pelorix::Range_Compress_Bitmap_Patch(
        from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to),
        Ranges(hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
               saturation_blend_minimum, saturation_minimum, saturation_maximum,
               saturation_blend_maximum, value_blend_minimum, value_minimum, value_maximum,
               value_blend_maximum),
        pelorix::Range_Compression{hue_range_center, hue_range_scale, saturation_range_center,
                                   saturation_range_scale, value_range_center,
                                   value_range_scale}));
  });
}

PelorixBitmap Create_HSV_Scaled_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* weight_mask, int32_t hue_blend_minimum,
    int32_t hue_minimum, int32_t hue_maximum, int32_t hue_blend_maximum,
    int32_t saturation_blend_minimum, int32_t saturation_minimum, int32_t saturation_maximum,
    int32_t saturation_blend_maximum, int32_t value_blend_minimum, int32_t value_minimum,
    int32_t value_maximum, int32_t value_blend_maximum, int32_t hue_offset,
    float saturation_scale, float value_scale) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object picture(bitmap);
    // The limits are packed just as for range compression, but the adjustment is different: hue
    // takes an integer offset, while saturation and value each take a float scale. The three
    // members of HSV_Scaling are therefore not interchangeable, and their order here must follow
    // the struct.
    return pelorix::Create_HSV_Scaled_Masked_Bitmap(
        picture, pelorix::Byte_Mask_Of(weight_mask, picture),
        Ranges(hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
               saturation_blend_minimum, saturation_minimum, saturation_maximum,
               saturation_blend_maximum, value_blend_minimum, value_minimum, value_maximum,
               value_blend_maximum),
        pelorix::HSV_Scaling{hue_offset, saturation_scale, value_scale});
  });
}

int32_t HSV_Scale_Bitmap_Patch_CPP(
    PelorixBitmap source, PelorixBitmap destination, int32_t cx, int32_t cy, int32_t w,
    int32_t h, const uint16_t* effect_mask, int32_t hue_blend_minimum, int32_t hue_minimum,
    int32_t hue_maximum, int32_t hue_blend_maximum, int32_t saturation_blend_minimum,
    int32_t saturation_minimum, int32_t saturation_maximum, int32_t saturation_blend_maximum,
    int32_t value_blend_minimum, int32_t value_minimum, int32_t value_maximum,
    int32_t value_blend_maximum, int32_t hue_offset, float saturation_scale,
    float value_scale) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // A patch call takes the same limits and scaling as the whole-bitmap call above, so one set of
    // settings serves both. What differs is the mask, which has 16-bit elements and belongs to the
    // destination, and the result, which is a truth value instead of a handle.
    return To_Boolean(pelorix::HSV_Scale_Bitmap_Patch(
        from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to),
        Ranges(hue_blend_minimum, hue_minimum, hue_maximum, hue_blend_maximum,
               saturation_blend_minimum, saturation_minimum, saturation_maximum,
               saturation_blend_maximum, value_blend_minimum, value_minimum, value_maximum,
               value_blend_maximum),
        pelorix::HSV_Scaling{hue_offset, saturation_scale, value_scale}));
  });
}

}  // extern "C"
