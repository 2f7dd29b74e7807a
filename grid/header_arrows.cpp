/*
 * Finds the arrow's cursor by name and wraps its handle in a new icon picture; when the name is
 * not found, it registers the compiled-in images and tries once more, so callers need no set-up
 * step before the first call.
 */
#include "grid/header_arrows.h"

#include <string>

#include "platform/forms/cursors.h"
#include "platform/gdi/resources.h"

namespace korvo {

namespace {

void Register_Header_Arrows() {
  platform::register_embedded_images(platform::resources::Kind::Cursor, Embedded_Header_Arrows(),
                                     {16, 16});
}

}  // namespace

std::shared_ptr<platform::Picture> Header_Arrow(Arrow_Axis axis) {
  const std::string name =
      axis == Arrow_Axis::Horizontal ? "zanGrid.column_size_arrow" : "zanGrid.row_size_arrow";
  platform::HICON cursor = platform::LoadCursor(nullptr, name);
  if (!cursor) {
    // The registry may have been emptied since the last call (tests do): register again.
    Register_Header_Arrows();
    cursor = platform::LoadCursor(nullptr, name);
  }
  if (!cursor) return nullptr;
  platform::PICTDESC desc;
  desc.picType = platform::PICTYPE_ICON;
  desc.hicon = cursor;
  // The true passes ownership of the handle to the picture, so nothing here frees it.
  return platform::OleCreatePictureIndirect(desc, true);
}

}  // namespace korvo
