// The blur, unsharp masking and CMYK parameter exports: thin C wrappers that attach the
// bitmaps, lay the caller's Effect mask over the destination and call the operations.
#include <cstdint>

#include "imagelib/bitmap.h"
#include "imagelib/blur.h"
#include "imagelib/colour_models.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/patches.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;
using pelorix::To_Boolean;

extern "C" {

// Passes blur, unsharp masking and CMYK settings from C callers on to the library. The Create
// functions attach one bitmap and return the handle the operation makes, while the patch functions
// attach a source and a destination and return a truth value. The CMYK setter touches no bitmap
// and returns nothing, so its caller gets no result to test.
void Set_CMYK_Parameters_CPP(float gamma, int32_t black_start, int32_t removal_threshold) {
  Guard_Export([&] { pelorix::Set_CMYK_Values(gamma, black_start, removal_threshold); });
}

PelorixBitmap Create_Blurred_Bitmap_CPP(PelorixBitmap bitmap, float radius, int32_t weight,
                                        int32_t channel_flags) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object picture(bitmap);
    return pelorix::Create_Blurred_Bitmap(picture, radius, weight, channel_flags);
  });
}

int32_t Blur_Bitmap_Patch_CPP(PelorixBitmap source, PelorixBitmap destination, int32_t cx,
                              int32_t cy, int32_t w, int32_t h, const uint16_t* effect_mask,
                              float radius, int32_t weight, int32_t channel_flags) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object from(source);
    // The destination must be attached before the call below, because Effect_Mask_Of takes it as
    // an argument. It is not const, unlike the source.
    Bitmap_Object to(destination);
    // No mask size is passed along with effect_mask, so the array has to be laid out for the whole
    // destination, not for the w x h patch.
    return To_Boolean(pelorix::Blur_Bitmap_Patch(from, to, cx, cy, w, h,
                                                 pelorix::Effect_Mask_Of(effect_mask, to), radius,
                                                 weight, channel_flags));
  });
}

PelorixBitmap Create_Unsharp_Masked_Bitmap_CPP(PelorixBitmap bitmap, float lighten_amount,
                                               float darken_amount, float radius,
                                               int32_t lighten_threshold,
                                               int32_t darken_threshold, int32_t channel_flags) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object picture(bitmap);
    // The two amounts come first, then the radius, then the two thresholds, with lighten before
    // darken in both pairs. The three floats share a type, so a swapped pair would still compile.
    return pelorix::Create_Unsharp_Masked_Bitmap(picture, lighten_amount, darken_amount, radius,
                                                 lighten_threshold, darken_threshold,
                                                 channel_flags);
  });
}

int32_t Unsharp_Mask_Bitmap_Patch_CPP(PelorixBitmap source, PelorixBitmap destination, int32_t cx,
                                      int32_t cy, int32_t w, int32_t h,
                                      const uint16_t* effect_mask, float lighten_amount,
                                      float darken_amount, float radius,
                                      int32_t lighten_threshold, int32_t darken_threshold,
                                      int32_t channel_flags) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // The five sharpening settings keep the order used for the whole-bitmap form, after the patch
    // position, size and mask.
    return To_Boolean(pelorix::Unsharp_Mask_Bitmap_Patch(
        from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to), lighten_amount,
        darken_amount, radius, lighten_threshold, darken_threshold, channel_flags));
  });
}

}  // extern "C"
