#include "controls/dialogs/help_button_picture.h"

#include "platform/gdi/resources.h"

namespace korvo {

namespace {

constexpr const char* Help_Button_Resource = "IDB_HELP_BUTTON";

}  // namespace

std::shared_ptr<platform::Picture> Help_Button_Picture() {
  platform::HBITMAP bitmap = platform::LoadBitmap(nullptr, Help_Button_Resource);
  if (!bitmap) {
    // The registry may have been emptied since the last call (tests do): register again.
    platform::register_embedded_images(platform::resources::Kind::Bitmap, Embedded_Help_Button());
    bitmap = platform::LoadBitmap(nullptr, Help_Button_Resource);
  }
  if (!bitmap) return nullptr;
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  return platform::OleCreatePictureIndirect(desc, true);
}

}  // namespace korvo
