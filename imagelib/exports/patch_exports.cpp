// The patch, painting and pasting exports: thin C wrappers that attach the bitmaps, lay the
// caller's masks and buffers over the sizes the bitmaps give them, and call the operations.
#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/paint.h"
#include "imagelib/patches.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;
using pelorix::To_Boolean;

namespace {

// The caller's patch buffer: width x height pixels of the bitmap's bytes per pixel, sized in
// 64 bits; empty for a null buffer or a negative side (which the operations refuse anyway).
template <class Byte>
std::span<Byte> Patch_Buffer(Byte* buffer, const Bitmap_Object& bitmap, std::int32_t width,
                             std::int32_t height) {
  // The signs are tested before the casts below, because a negative side cast to 64 bits unsigned
  // would become a huge length. A side of 0 passes and gives a span of length 0.
  if (buffer == nullptr || width < 0 || height < 0) return {};
  // Each factor is widened before multiplying: 50000 x 50000 RGB pixels need 7500000000 bytes,
  // which a 32-bit product could not hold.
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) *
                              static_cast<std::uint64_t>(pelorix::Patch_Pixel_Bytes(bitmap));
  // The length is what the sizes call for, not a measurement of the caller's memory, so the caller
  // must really provide that many bytes.
  return {buffer, static_cast<std::size_t>(bytes)};
}

}  // namespace

extern "C" {

// Here left and top count from 0, whereas Create_Cropped_Bitmap_CPP counts them from 1.
PelorixBitmap Copy_Bitmap_Patch_From_Bitmap_CPP(PelorixBitmap bitmap, int32_t left, int32_t top,
                                                int32_t width, int32_t height) {
  // The bitmap is attached inside the guarded lambda, so that a failure there also stays within
  // the guard and no exception crosses the C boundary.
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Copy_Bitmap_Patch(source, left, top, width, height);
  });
}

int32_t Paint_Weighted_Bitmap_Into_Bitmap_CPP(PelorixBitmap source, PelorixBitmap destination,
                                              const uint16_t* effect_mask, PelorixBitmap patch,
                                              int32_t left, int32_t top) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    const Bitmap_Object painted(patch);
    // The Effect mask takes its size from the destination, not from the patch, so it is indexed by
    // picture position wherever the patch lands.
    return To_Boolean(pelorix::Paint_Weighted_Bitmap(
        from, to, pelorix::Effect_Mask_Of(effect_mask, to), painted, left, top));
  });
}

// The destination comes first here, but second in the painting exports; both are the same handle
// type, so the compiler does not catch a swap.
int32_t Paste_Weighted_Bitmap_Into_Bitmap_CPP(PelorixBitmap destination, PelorixBitmap pasted,
                                              int32_t left, int32_t top,
                                              const uint8_t* weight_mask, int32_t replace) {
  return Guard_Export<int32_t>(0, [&] {
    Bitmap_Object to(destination);
    const Bitmap_Object from(pasted);
    // The Weight mask is laid over the pasted bitmap and must cover all of it, even when clipping
    // leaves only part of it visible.
    return To_Boolean(pelorix::Paste_Weighted_Bitmap(
        to, from, left, top, pelorix::Byte_Mask_Of(weight_mask, from), pelorix::Is_True(replace)));
  });
}

PelorixBitmap Create_Pasted_Masked_Bitmap_CPP(PelorixBitmap base, PelorixBitmap pasted,
                                              int32_t left, int32_t top, const uint8_t* mask,
                                              int32_t mask_covers_base) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object under(base);
    const Bitmap_Object over(pasted);
    // Decoded once, because the flag picks both the mask's extent and its meaning, and the two
    // must agree. With a 100 x 80 base and a 20 x 10 pasted bitmap, true calls for 8000 mask bytes
    // and false for 200. By the header's rule -1 and 65535 are true, but 1 is false.
    const bool whole = pelorix::Is_True(mask_covers_base);
    return pelorix::Create_Pasted_Masked_Bitmap(
        under, over, left, top, pelorix::Byte_Mask_Of(mask, whole ? under : over), whole);
  });
}

PelorixBitmap Create_Pasted_Flag_Masked_Bitmap_CPP(PelorixBitmap base, PelorixBitmap other,
                                                   const uint8_t* flag_mask) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object under(base);
    const Bitmap_Object over(other);
    return pelorix::Create_Pasted_Flag_Masked_Bitmap(under, over,
                                                     pelorix::Byte_Mask_Of(flag_mask, under));
  });
}

void Paint_Into_Bitmap_CPP(PelorixBitmap source, PelorixBitmap destination,
                           const uint16_t* effect_mask, int32_t cx, int32_t cy, int32_t w,
                           int32_t h, int32_t value1, int32_t weight1, int32_t value2,
                           int32_t weight2, int32_t value3, int32_t weight3, int32_t mode) {
  Guard_Export([&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    // Values and weights are regrouped into one pair per channel. The mode uses the exact test, so
    // 65535, true elsewhere, selects hue, saturation and value here.
    pelorix::Paint_Into_Bitmap(from, to, pelorix::Effect_Mask_Of(effect_mask, to), cx, cy, w, h,
                               {{{value1, weight1}, {value2, weight2}, {value3, weight3}}},
                               pelorix::Is_True_Exact(mode));
  });
}

// The mask follows the rectangle here but precedes it in Paint_Into_Bitmap_CPP. With no result, a
// caller cannot tell a refusal from a success.
void Dodge_Or_Burn_Bitmap_CPP(PelorixBitmap source, PelorixBitmap destination, int32_t cx,
                              int32_t cy, int32_t w, int32_t h, const uint16_t* effect_mask,
                              int32_t strength, int32_t dodge, int32_t curve) {
  Guard_Export([&] {
    const Bitmap_Object from(source);
    Bitmap_Object to(destination);
    pelorix::Dodge_Or_Burn_Bitmap(from, to, cx, cy, w, h, pelorix::Effect_Mask_Of(effect_mask, to),
                                  strength, pelorix::Is_True(dodge), curve);
  });
}

int32_t Copy_Patch_From_Bitmap_CPP(PelorixBitmap bitmap, uint8_t* buffer, int32_t left,
                                   int32_t top, int32_t width, int32_t height) {
  return Guard_Export<int32_t>(0, [&] {
    const Bitmap_Object source(bitmap);
    // The span is sized from the requested rectangle, not the cut one. Asking for 10 x 4 RGB
    // pixels at left 95 of a 100-wide bitmap needs a 120-byte buffer, though each row then holds
    // only 5 pixels, or 15 bytes.
    return To_Boolean(pelorix::Copy_Patch(source, Patch_Buffer(buffer, source, width, height),
                                          left, top, width, height));
  });
}

int32_t Paste_Patch_Into_Bitmap_CPP(PelorixBitmap bitmap, const uint8_t* buffer, int32_t angle,
                                    int32_t left, int32_t top, int32_t width, int32_t height) {
  return Guard_Export<int32_t>(0, [&] {
    Bitmap_Object destination(bitmap);
    // The const buffer makes this a read-only span. Its length depends only on the product of the
    // sides, so a quarter turn does not alter it, but the bitmap must still have the pixel format
    // it had when the patch was copied.
    return To_Boolean(pelorix::Paste_Patch(destination,
                                           Patch_Buffer(buffer, destination, width, height), angle,
                                           left, top, width, height));
  });
}

}  // extern "C"
