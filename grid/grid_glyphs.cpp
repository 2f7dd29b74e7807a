#include "grid/grid_glyphs.h"

#include "platform/gdi/resources.h"

namespace korvo {

platform::HBITMAP Load_Grid_Bitmap(std::string_view name) {
  platform::HBITMAP bitmap = platform::LoadBitmap(nullptr, name);
  if (!bitmap) {
    // The registry may have been emptied since the last drawing (tests do): register again.
    platform::register_embedded_images(platform::resources::Kind::Bitmap, Embedded_Grid_Glyphs());
    bitmap = platform::LoadBitmap(nullptr, name);
  }
  return bitmap;
}

}  // namespace korvo
