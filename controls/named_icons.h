// Button pictures compiled into a window's library, found by the icon names its panels ask
// for ("IDI_DIALOG_UNDO", ...). Each window registers its pictures under names of its own
// ("IDI_adjust_undo", ...), so a picture of another window with the same icon name never
// replaces it; a table of aliases maps the panels' names to the registered ones.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

struct Icon_Alias {
  std::string_view name;        // the name the panels use, matched case-blind
  std::string_view registered;  // the name in the resource registry
};

// A new icon picture for the name, registering the compiled-in pictures first when the
// registry has lost them (tests may empty it); null for a name the table does not hold or a
// registered name none of the pictures has.
std::shared_ptr<platform::Picture> Named_Icon_Picture(
    std::string_view name, std::span<const Icon_Alias> aliases,
    std::span<const platform::Embedded_Image> pictures);

}  // namespace korvo
