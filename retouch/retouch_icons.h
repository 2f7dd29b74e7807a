// The Retouch window's button pictures, drawn for this program as PNG files at their buttons'
// size (resources/retouch_*.png, made by resources/make_retouch_icons.py) and compiled in; the
// saving, history, navigation and preview pictures and the others it shows as the Adjust and
// Wand windows do are theirs, compiled once into the controls library (controls/named_icons.h).
// The panels ask for them by the icon names of their buttons ("IDI_RETOUCH_CLONE",
// "IDI_SELECT_SQUARE", "IDI_DIALOG_UNDO", ...).
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture for the button's icon name (case-blind); null for a name the window has
// no picture for.
std::shared_ptr<platform::Picture> Retouch_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Retouch_Icons();

}  // namespace korvo
