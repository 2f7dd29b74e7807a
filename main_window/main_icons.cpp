#include "main_window/main_icons.h"

#include "picture_ops/wrappers.h"
#include "platform/gdi/resources.h"

namespace korvo {

std::shared_ptr<platform::Picture> Main_Icon_Picture(std::string_view name) {
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (icon == nullptr) {
    // Tests may empty the resource registry: register the icons again.
    platform::register_embedded_images(platform::resources::Kind::Icon, Embedded_Main_Icons());
    icon = platform::LoadIcon(nullptr, name);
  }
  return Icon_To_Picture(icon);
}

}  // namespace korvo
