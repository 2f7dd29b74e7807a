/*
 * Makes a picture from a compiled-in cursor or icon looked up by name in the platform's resource
 * registry. Both functions take the same path: look up, on a miss register the embedded images and
 * look up once more, then convert, so only a second miss gives null.
 */
#include "main_window/drag_pictures.h"

#include "picture_ops/wrappers.h"
#include "platform/gdi/resources.h"

namespace korvo {

std::shared_ptr<platform::Picture> Drag_Picture_Pointer() {
  platform::HICON cursor = platform::LoadCursor(nullptr, "IDC_DRAG_PICTURE");
  if (cursor == nullptr) {
    // Tests may empty the resource registry: register the pointer again.
    platform::register_embedded_images(platform::resources::Kind::Cursor, Embedded_Drag_Cursors(),
                                       {1, 1});
    cursor = platform::LoadCursor(nullptr, "IDC_DRAG_PICTURE");
  }
  return cursor != nullptr ? Icon_To_Picture(cursor) : nullptr;
}

std::shared_ptr<platform::Picture> Drag_Label_Icon() {
  platform::HICON icon = platform::LoadIcon(nullptr, "IDI_DRAG_LABEL");
  if (icon == nullptr) {
    platform::register_embedded_images(platform::resources::Kind::Icon, Embedded_Drag_Icons());
    icon = platform::LoadIcon(nullptr, "IDI_DRAG_LABEL");
  }
  return icon != nullptr ? Icon_To_Picture(icon) : nullptr;
}

}  // namespace korvo
