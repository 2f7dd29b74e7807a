// The Adjust window's button pictures, drawn for this program as PNG files at their buttons'
// size (resources/adjust_*.png, made by resources/make_adjust_icons.py) and compiled in; those
// the other editing windows show too are compiled once into the controls library
// (controls/named_icons.h). The panels ask for them by the icon names of their buttons
// ("IDI_ADJUST_CROP", "IDI_DIALOG_UNDO", ...); they are registered under names of this window's own
// ("IDI_adjust_crop", ...), so another window's icons of the same name never replace them.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture for the button's icon name (case-blind), registering the compiled-in
// pictures first when needed; null for a name the window has no picture for.
std::shared_ptr<platform::Picture> Adjust_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Adjust_Icons();

}  // namespace korvo
