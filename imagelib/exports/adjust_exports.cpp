// The masked adjustment exports: thin C wrappers that attach the bitmap, lay the caller's
// Flag or Weight mask over the bitmap's size, decode truth values and call the operations.
#include <cstdint>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/masked_adjust.h"
#include "imagelib/patches.h"

using pelorix::Bitmap_Object;
using pelorix::Byte_Mask_Of;
using pelorix::Guard_Export;

extern "C" {

// The mask arrives as a bare pointer with no length, so its extent can only come from the bitmap.
// The caller must therefore supply a mask laid out for this very picture.
PelorixBitmap Create_RGB_Adjusted_Masked_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* flag_mask,
                                                    int32_t red_delta, int32_t green_delta,
                                                    int32_t blue_delta) {
  // The whole body sits in the lambda, the attaching of the bitmap included, so that no step runs
  // outside the guard.
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    // Attached before the mask is built, because Byte_Mask_Of takes the picture's size from this
    // object.
    const Bitmap_Object source(bitmap);
    return pelorix::Create_RGB_Adjusted_Masked_Bitmap(source, Byte_Mask_Of(flag_mask, source),
                                                      red_delta, green_delta, blue_delta);
  });
}

// The three deltas share one type, so the compiler would not notice a swapped pair: they must stay
// in the order hue, saturation, value down to the operation.
PelorixBitmap Create_HSV_Adjusted_Masked_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* flag_mask,
                                                    int32_t hue_delta, int32_t saturation_delta,
                                                    int32_t value_delta) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Create_HSV_Adjusted_Masked_Bitmap(source, Byte_Mask_Of(flag_mask, source),
                                                      hue_delta, saturation_delta, value_delta);
  });
}

// Takes no amounts: the result depends on the picture and the mask alone.
PelorixBitmap Create_XORed_Masked_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* flag_mask) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Create_XORed_Masked_Bitmap(source, Byte_Mask_Of(flag_mask, source));
  });
}

// The mask here holds weights, not flags. Both kinds are plain byte pointers and go through the
// same Byte_Mask_Of, so only the parameter's name tells a caller which one is wanted.
PelorixBitmap Create_RGB_Set_Masked_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* weight_mask,
                                               int32_t red, int32_t green, int32_t blue) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Create_RGB_Set_Masked_Bitmap(source, Byte_Mask_Of(weight_mask, source), red,
                                                 green, blue);
  });
}

// Mixes two ways of weighting: the mask is a flag mask, while the strength of the change comes
// from one weight for each channel, which holds for the whole picture.
PelorixBitmap Create_RGB_Weight_Set_Masked_Bitmap_CPP(PelorixBitmap bitmap,
                                                      const uint8_t* flag_mask, int32_t red_value,
                                                      int32_t red_weight, int32_t green_value,
                                                      int32_t green_weight, int32_t blue_value,
                                                      int32_t blue_weight) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The flat C arguments are regrouped into pairs, value first and weight second. Both halves
    // are int32_t, so a reversed pair would still compile and would use the weight as a colour.
    return pelorix::Create_RGB_Weight_Set_Masked_Bitmap(
        source, Byte_Mask_Of(flag_mask, source), {red_value, red_weight},
        {green_value, green_weight}, {blue_value, blue_weight});
  });
}

// Follows the same value-then-weight pairing for hue, saturation and value; value_value is the
// target of the value channel and value_weight its weight.
PelorixBitmap Create_HSV_Weight_Set_Masked_Bitmap_CPP(
    PelorixBitmap bitmap, const uint8_t* flag_mask, int32_t hue_value, int32_t hue_weight,
    int32_t saturation_value, int32_t saturation_weight, int32_t value_value,
    int32_t value_weight) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Create_HSV_Weight_Set_Masked_Bitmap(
        source, Byte_Mask_Of(flag_mask, source), {hue_value, hue_weight},
        {saturation_value, saturation_weight}, {value_value, value_weight});
  });
}

// The choice of ring colour crosses the C boundary as an int32_t rather than a bool, and Is_True
// alone decides which numbers count as true.
PelorixBitmap Create_Edge_Masked_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* flag_mask,
                                            int32_t inner_ring_white) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Create_Edge_Masked_Bitmap(source, Byte_Mask_Of(flag_mask, source),
                                              pelorix::Is_True(inner_ring_white));
  });
}

}  // extern "C"
