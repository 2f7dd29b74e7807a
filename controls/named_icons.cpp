/*
 * Turns a panel's icon name into a new picture in two steps: an alias table gives the registered
 * name, and the icon registry is asked for that name. A load that fails registers the compiled-in
 * pictures and is tried once more, so nothing has to be registered before the first call. The two
 * public functions share this path and differ in the tables they search and the picture sets they
 * register.
 */
#include "controls/named_icons.h"

#include <functional>
#include <string>

#include "picture_ops/wrappers.h"
#include "platform/core/text.h"
#include "platform/gdi/resources.h"

namespace korvo {

namespace {

// The icon names every editing window gives the pictures they share.
constexpr Icon_Alias Editing_Window_Icon_Names[] = {
    {"IDI_ADJUST_CONTRASTOPTIMIZE", "IDI_adjust_contrast_optimize"},
    {"IDI_ADJUST_SHARPEN", "IDI_adjust_sharpen"},
    {"IDI_ADJUST_BLUR", "IDI_adjust_blur"},
    {"IDI_DIALOG_SAVESNAPSHOT", "IDI_adjust_save_snapshot"},
    {"IDI_DIALOG_SAVE", "IDI_adjust_save"},
    {"IDI_DIALOG_SAVEAS", "IDI_adjust_save_as"},
    {"IDI_DIALOG_UNDO", "IDI_adjust_undo"},
    {"IDI_DIALOG_REDO", "IDI_adjust_redo"},
    {"IDI_EDIT_COMMIT", "IDI_adjust_commit"},
    {"IDI_DIALOG_EXIT", "IDI_adjust_exit"},
    {"IDI_DIALOG_PREVIOUS", "IDI_adjust_previous"},
    {"IDI_DIALOG_NEXT", "IDI_adjust_next"},
    {"IDI_DIALOG_ROTATE_270", "IDI_adjust_rotate_270"},
    {"IDI_DIALOG_ROTATE_90", "IDI_adjust_rotate_90"},
    {"IDI_HELP", "IDI_adjust_help"},
    {"IDI_DIALOG_ORIGINAL", "IDI_adjust_original"},
    {"IDI_DIALOG_ADJUSTED", "IDI_adjust_adjusted"},
    {"IDI_SELECT_SAMPLE", "IDI_wand_select_sample"},
};

// Scans in table order, so the first of two entries with the same name wins. The result points
// into the caller's table and is null when no entry matches.
const Icon_Alias* Find_Alias(std::string_view name, std::span<const Icon_Alias> aliases) {
  for (const Icon_Alias& alias : aliases) {
    if (platform::text::compare_case_blind(alias.name, name) == 0) return &alias;
  }
  return nullptr;
}

// A new picture of the alias's registered icon; register_pictures runs first when the registry
// lacks it.
std::shared_ptr<platform::Picture> Registered_Icon(const Icon_Alias& alias,
                                                   const std::function<void()>& register_pictures) {
  const std::string registered(alias.registered);
  platform::HICON icon = platform::LoadIcon(nullptr, registered);
  if (icon == nullptr) {
    // There is one retry only: a name still absent after registration leaves icon null for the
    // conversion below.
    register_pictures();
    icon = platform::LoadIcon(nullptr, registered);
  }
  return Icon_To_Picture(icon);
}

void Register_Icons(std::span<const platform::Embedded_Image> pictures) {
  platform::register_embedded_images(platform::resources::Kind::Icon, pictures);
}

}  // namespace

std::shared_ptr<platform::Picture> Named_Icon_Picture(
    std::string_view name, std::span<const Icon_Alias> aliases,
    std::span<const platform::Embedded_Image> pictures) {
  const Icon_Alias* alias = Find_Alias(name, aliases);
  if (alias == nullptr) return nullptr;
  return Registered_Icon(*alias, [pictures] { Register_Icons(pictures); });
}

std::shared_ptr<platform::Picture> Editing_Window_Icon_Picture(
    std::string_view name, std::span<const Icon_Alias> aliases,
    std::span<const platform::Embedded_Image> pictures) {
  const Icon_Alias* alias = Find_Alias(name, aliases);
  // The shared names are a fallback, so a window's own entry for IDI_HELP, say, hides the shared
  // one.
  if (alias == nullptr) alias = Find_Alias(name, Editing_Window_Icon_Names);
  if (alias == nullptr) return nullptr;
  return Registered_Icon(*alias, [pictures] {
    // Both sets are registered, since the alias may have come from either table and a window's
    // table may name shared pictures too.
    Register_Icons(pictures);
    Register_Icons(Embedded_Editing_Window_Icons());
  });
}

}  // namespace korvo
