// The print window's button pictures, drawn for this program as PNG files at their buttons'
// size (resources/print_*.png, made by resources/make_print_icons.py; the Done button shows the
// slide control's stop picture) and compiled in. The panels ask for them by their buttons'
// icon names ("IDI_PRINT_PAGE", ...); they are registered under names of this window's own
// ("IDI_print_print_page", ...), so another window's icons of the same name never replace
// them.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture for the button's icon name (case-blind), registering the compiled-in
// pictures first when needed; null for a name the window has no picture for.
std::shared_ptr<platform::Picture> Print_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Print_Icons();

}  // namespace korvo
