// The Wand window's button pictures, drawn for this program as PNG files at their buttons'
// size: its own (resources/wand_*.png, made by resources/make_wand_icons.py) compiled in here,
// and the saving, history, navigation, preview and tone pictures it shows as the Adjust and
// Retouch windows do, compiled once into the controls library (controls/named_icons.h). The
// panels ask for them by their icon names ("IDI_SELECT_WAND", "IDI_DIALOG_UNDO", ...).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture for the button's icon name (case-blind); null for a name the window has
// no picture for.
std::shared_ptr<platform::Picture> Wand_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Wand_Icons();

}  // namespace korvo
