// The geometry exports: thin C wrappers that decode their arguments (truth values, colour
// bytes) and call the geometric operations. The operations check every point and size
// themselves, in 64 bits, before they make anything.
#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"
#include "imagelib/geometry.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;

extern "C" {

// Gives C callers the cropping, skewing, rotating, flipping, scaling, distorting and edging of
// bitmaps. Each function wraps the source handle in a const Bitmap_Object, decodes flags or
// colours where it has them, and returns the handle the operation gives back. The result is a
// separate return value, and no state is kept here between calls, so the functions can be called
// in any order.
PelorixBitmap Create_Cropped_Bitmap_CPP(PelorixBitmap bitmap, int32_t left, int32_t top,
                                        int32_t width, int32_t height) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Crop_Bitmap(source, left, top, width, height);
  });
}

PelorixBitmap Create_Skewed_Bitmap_CPP(PelorixBitmap bitmap, int32_t shift, int32_t trim,
                                       int32_t horizontal) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The shift and trim go on as they are; just the flag is decoded here.
    return pelorix::Skew_Bitmap(source, shift, trim, pelorix::Is_True(horizontal));
  });
}

PelorixBitmap Create_Rectilinearly_Rotated_Bitmap_CPP(PelorixBitmap bitmap, int32_t angle) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The angle is an integer, against a float in the arbitrary rotation below, and it is not
    // checked here, so the operation decides which values it accepts.
    return pelorix::Rotate_Bitmap_Rectilinearly(source, angle);
  });
}

PelorixBitmap Create_Arbitrarily_Rotated_Bitmap_CPP(PelorixBitmap bitmap, float angle) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Rotate_Bitmap_Arbitrarily(source, angle);
  });
}

PelorixBitmap Create_Flipped_Bitmap_CPP(PelorixBitmap bitmap, int32_t horizontal) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Flip_Bitmap(source, pelorix::Is_True(horizontal));
  });
}

PelorixBitmap Create_Scaled_Bitmap_CPP(PelorixBitmap bitmap, int32_t new_width,
                                       int32_t new_height, int32_t filter) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Scale_Bitmap(source, new_width, new_height, filter);
  });
}

PelorixBitmap Create_Integrally_Scaled_Bitmap_CPP(PelorixBitmap bitmap, int32_t factor,
                                                  int32_t enlarge) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // This flag goes through Is_True_Low_Byte, while the skew and flip flags go through Is_True.
    // Keep the two decoders apart, since callers may depend on how each one reads their value.
    return pelorix::Scale_Bitmap_Integrally(source, factor, pelorix::Is_True_Low_Byte(enlarge));
  });
}

PelorixBitmap Create_Horizontally_Distorted_Bitmap_CPP(PelorixBitmap bitmap, int32_t a, int32_t b,
                                                       int32_t c, int32_t d, int32_t e, int32_t f,
                                                       int32_t g, int32_t h, int32_t filter) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // The eight integers fill Distortion_Spans by position, in parameter order. They share one
    // type, so a swapped pair would compile without complaint. The filter code stays outside the
    // struct, as a separate argument.
    return pelorix::Distort_Bitmap_Horizontally(source, pelorix::Distortion_Spans{a, b, c, d, e, f, g, h},
                                                filter);
  });
}

PelorixBitmap Create_Edged_Bitmap_CPP(PelorixBitmap bitmap, int32_t border_width,
                                      int32_t border_height, int32_t red, int32_t green,
                                      int32_t blue) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    // Each component keeps its low eight bits and is not clamped, so 300 becomes 44 and -1 becomes
    // 255. The casts make the narrowing from int explicit, which brace initialisation does not do
    // by itself.
    const pelorix::Color_Bytes colour{static_cast<uint8_t>(red & 0xFF),
                                      static_cast<uint8_t>(green & 0xFF),
                                      static_cast<uint8_t>(blue & 0xFF)};
    return pelorix::Edge_Bitmap(source, border_width, border_height, colour);
  });
}

}  // extern "C"
