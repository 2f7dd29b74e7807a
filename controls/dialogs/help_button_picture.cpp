/*
 * Loads a compiled-in image as a picture: it asks for the bitmap by name first, registers the
 * images only when that fails, and wraps the bitmap it gets in a new picture object.
 */
#include "controls/dialogs/help_button_picture.h"

#include "platform/gdi/resources.h"

namespace korvo {

namespace {

constexpr const char* Help_Button_Resource = "IDB_HELP_BUTTON";

}  // namespace

std::shared_ptr<platform::Picture> Embedded_Bitmap_Picture(
    const std::string& resource, std::span<const platform::Embedded_Image> images) {
  platform::HBITMAP bitmap = platform::LoadBitmap(nullptr, resource.c_str());
  if (!bitmap) {
    // The registry may have been emptied since the last call (tests do): register again.
    platform::register_embedded_images(platform::resources::Kind::Bitmap, images);
    bitmap = platform::LoadBitmap(nullptr, resource.c_str());
  }
  if (!bitmap) return nullptr;
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  // Passing true makes the picture own the bitmap handle, so nothing here deletes it.
  return platform::OleCreatePictureIndirect(desc, true);
}

std::shared_ptr<platform::Picture> Help_Button_Picture() {
  return Embedded_Bitmap_Picture(Help_Button_Resource, Embedded_Help_Button());
}

}  // namespace korvo
