// The bitmap exports: thin C wrappers over the bitmap object.
#include "imagelib/bitmap.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/frame.h"

using pelorix::Bitmap_Object;
using pelorix::Guard_Export;

extern "C" {

// Makes, copies and recolours bitmaps for C callers and sets the background colour. Each body runs
// as a lambda handed to Guard_Export, and the functions that take a handle wrap it in a
// Bitmap_Object before calling the operation. Creation gives back the new object's Section(), or
// nullptr when Create reports failure.
PelorixBitmap Create_Empty_Bitmap_CPP(int32_t width, int32_t height, int32_t samples,
                                      int32_t sample_bits) {
  return Guard_Export<PelorixBitmap>(nullptr, [&]() -> PelorixBitmap {
    Bitmap_Object bitmap;
    return bitmap.Create(width, height, samples, sample_bits) ? bitmap.Section() : nullptr;
  });
}

PelorixBitmap Create_Bitmap_Copy_CPP(PelorixBitmap bitmap) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Copy_Bitmap(source);
  });
}

PelorixBitmap Create_RGB_From_Grayscale_Bitmap_CPP(PelorixBitmap bitmap) {
  return Guard_Export<PelorixBitmap>(nullptr, [&] {
    const Bitmap_Object source(bitmap);
    return pelorix::Grey_To_RGB(source);
  });
}

void Set_All_Bitmaps_Background_Color_CPP(int32_t red, int32_t green, int32_t blue) {
  Guard_Export([&] {
    // Masking keeps the low eight bits of each component instead of clamping it, so 256 becomes 0
    // and -1 becomes 255.
    pelorix::Background_Color() =
        pelorix::Color_Bytes{static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                             static_cast<uint8_t>(blue & 0xFF)};
  });
}

}  // extern "C"
