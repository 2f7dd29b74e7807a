#include "zoom_view/zoom_view_icons.h"

#include <string>

#include "picture_ops/wrappers.h"
#include "platform/gdi/resources.h"

namespace korvo {

std::shared_ptr<platform::Picture> Zoom_View_Icon(std::string_view file_name) {
  const std::string name = "IDI_ZOOM_VIEW_" + std::string(file_name);
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (icon == nullptr) {
    // Tests may empty the resource registry: register the pictures again.
    platform::register_embedded_images(platform::resources::Kind::Icon, Embedded_Zoom_View_Icons());
    icon = platform::LoadIcon(nullptr, name);
  }
  if (icon == nullptr) return nullptr;
  return Icon_To_Picture(icon);
}

}  // namespace korvo
