// Button pictures compiled into a window's library, found by the icon names its panels ask
// for ("IDI_DIALOG_UNDO", ...). Each window registers its pictures under names of its own
// ("IDI_adjust_undo", ...), so a picture of another window with the same icon name never
// replaces it; a table of aliases maps the panels' names to the registered ones. The pictures
// that several editing windows show alike (saving, history, navigation and preview, and a few
// tools) are compiled in once, here, under the name of the window that first had them
// ("IDI_adjust_undo", "IDI_wand_select_sample", ...), and the names the panels of all three
// give them are in one table here; a window's own table may name more of them.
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

// The same for an editing window (Adjust, Retouch, Wand): its own table first, then the names
// all of them give the pictures they share ("IDI_DIALOG_UNDO", "IDI_HELP", "IDI_ADJUST_BLUR",
// "IDI_SELECT_SAMPLE", ...); the shared pictures are registered with the window's.
std::shared_ptr<platform::Picture> Editing_Window_Icon_Picture(
    std::string_view name, std::span<const Icon_Alias> aliases,
    std::span<const platform::Embedded_Image> pictures);

// The PNG bytes of the pictures several editing windows share, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Editing_Window_Icons();

}  // namespace korvo
