// Mouse pointers: the runtime's MousePointer values 0-15 and 99 (custom, from MouseIcon) as Qt
// cursors, and pictures as Qt images for drawing and for custom pointers.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QCursor>
#include <QImage>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"
#include "platform/core/picture.h"
#include "platform/gdi/resources.h"

namespace platform {

// The runtime's MousePointer constants.
enum MousePointerConstants : int {
  vbDefault = 0,
  vbArrow = 1,
  vbCrosshair = 2,
  vbIbeam = 3,
  vbIconPointer = 4,
  vbSizePointer = 5,
  vbSizeNESW = 6,
  vbSizeNS = 7,
  vbSizeNWSE = 8,
  vbSizeWE = 9,
  vbUpArrow = 10,
  vbHourglass = 11,
  vbNoDrop = 12,
  vbArrowHourglass = 13,
  vbArrowQuestion = 14,
  vbSizeAll = 15,
  vbCustom = 99,
};

bool valid_mouse_pointer(int pointer);

// The cursor a pointer value shows. 0 gives the arrow (callers unset the cursor for it);
// 99 takes the icon, and the arrow when the icon is missing or cannot be shown.
QCursor pointer_cursor(int pointer, const std::shared_ptr<Picture>& icon);

// Decodes the program's PNG resources for the drawing layer's registry (installed by the
// application), and registers the resources a list names (`folder`/resources.txt, files
// relative to the folder). Returns how many were registered.
void install_resource_decoder();
// The pixels of an image file held in memory (PNG, say), for resources compiled in; nothing
// when the bytes do not decode or the image would pass the section limit.
std::optional<resources::DecodedImage> decode_image_bytes(const unsigned char* data, std::size_t size);
// An image file compiled into a library (korvo_embed_pngs writes their table).
struct Embedded_Image {
  const char* name;  // its name in the resource registry
  const unsigned char* png;
  std::size_t size;
};
// Registers each image that decodes as a resource of that kind; the count registered.
std::size_t register_embedded_images(resources::Kind kind, std::span<const Embedded_Image> images,
                                     POINT hotspot = {0, 0});
std::size_t register_resource_folder(const std::string& folder);

// A bitmap's pixels as an opaque 32-bit image; nothing for a dead handle.
std::optional<QImage> bitmap_image(HBITMAP bitmap);
// A picture's pixels: a bitmap opaque, an icon with its transparency.
std::optional<QImage> picture_image(const Picture& picture);

}  // namespace platform
