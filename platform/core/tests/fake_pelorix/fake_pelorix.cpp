#include "platform/core/tests/fake_pelorix/fake_pelorix.h"

#include <memory>

#include "platform/core/bitmap.h"
#include "platform/core/win_types.h"

// Nothing may cross the C boundary: each export catches everything below it.

extern "C" platform::HBITMAP fake_pelorix_create_grey(std::int32_t width, std::int32_t height) {
  try {
    platform::BITMAPINFO bmi{};
    bmi.bmiHeader = {40, width, height, 1, 8, platform::BI_RGB, 0, 1, 1, 0, 0};
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<platform::BYTE>(i);
      bmi.bmiColors[i] = {v, v, v, 0};
    }
    void* bits = nullptr;
    return platform::CreateDIBSection(nullptr, &bmi, platform::DIB_RGB_COLORS, &bits);
  } catch (...) {
    return nullptr;
  }
}

// Looks the bitmap up as an object, as the library's own bitmap class does: the typed lookup
// and its shared pointers are instantiated in this library too.
extern "C" std::int32_t fake_pelorix_bitmap_width(platform::HBITMAP bitmap) {
  try {
    const std::shared_ptr<platform::Bitmap> object = platform::find_object<platform::Bitmap>(bitmap);
    return object ? object->width() : -1;
  } catch (...) {
    return -1;
  }
}
