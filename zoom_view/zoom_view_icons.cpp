/*
 * Finds compiled-in icons by resource name and hands each back as a picture. The three public
 * functions differ only in the name prefix and the image table they pass to one shared loader,
 * which registers that table and looks a second time when the first lookup fails.
 */
#include "zoom_view/zoom_view_icons.h"

#include <string>

#include "picture_ops/wrappers.h"
#include "platform/gdi/resources.h"

namespace korvo {

namespace {

std::shared_ptr<platform::Picture> Load_Icon(const std::string& name,
                                             std::span<const platform::Embedded_Image> images) {
  platform::HICON icon = platform::LoadIcon(nullptr, name);
  if (icon == nullptr) {
    // Tests may empty the resource registry: register the pictures again.
    platform::register_embedded_images(platform::resources::Kind::Icon, images);
    icon = platform::LoadIcon(nullptr, name);
  }
  // Still nothing after registering: the caller gets a null picture and has to test for it.
  if (icon == nullptr) return nullptr;
  return Icon_To_Picture(icon);
}

}  // namespace

std::shared_ptr<platform::Picture> Zoom_View_Icon(std::string_view file_name) {
  return Load_Icon("IDI_ZOOM_VIEW_" + std::string(file_name), Embedded_Zoom_View_Icons());
}

std::shared_ptr<platform::Picture> Zoom_View_Tool_Icon(std::string_view tool) {
  return Load_Icon("IDI_TOOL_" + std::string(tool), Embedded_Zoom_View_Tool_Icons());
}

std::shared_ptr<platform::Picture> Zoom_View_Text_Icon(std::string_view name) {
  return Load_Icon(std::string(name), Embedded_Zoom_View_Text_Icons());
}

}  // namespace korvo
