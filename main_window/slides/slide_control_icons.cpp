#include "main_window/slides/slide_control_icons.h"

#include "picture_ops/wrappers.h"
#include "platform/gdi/resources.h"

namespace korvo {

std::shared_ptr<platform::Picture> Slide_Control_Icon_Picture(std::string_view name) {
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (icon == nullptr) {
    // Tests may empty the resource registry: register the icons again.
    platform::register_embedded_images(platform::resources::Kind::Icon,
                                       Embedded_Slide_Control_Icons());
    icon = platform::LoadIcon(nullptr, name);
  }
  return Icon_To_Picture(icon);
}

}  // namespace korvo
