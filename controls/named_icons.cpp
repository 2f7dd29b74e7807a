#include "controls/named_icons.h"

#include <string>

#include "picture_ops/wrappers.h"
#include "platform/core/text.h"
#include "platform/gdi/resources.h"

namespace korvo {

std::shared_ptr<platform::Picture> Named_Icon_Picture(
    std::string_view name, std::span<const Icon_Alias> aliases,
    std::span<const platform::Embedded_Image> pictures) {
  for (const Icon_Alias& alias : aliases) {
    if (platform::text::compare_case_blind(alias.name, name) != 0) continue;
    const std::string registered(alias.registered);
    platform::HICON icon = platform::LoadIcon(nullptr, registered);
    if (icon == nullptr) {
      platform::register_embedded_images(platform::resources::Kind::Icon, pictures);
      icon = platform::LoadIcon(nullptr, registered);
    }
    return Icon_To_Picture(icon);
  }
  return nullptr;
}

}  // namespace korvo
