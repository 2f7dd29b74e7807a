// The main window's named icons, drawn for this program as 32 x 32 PNG files with transparency
// (resources/korvo_*.png, slide_show_stop.png, zoom_in.png and zoom_out.png, made by
// resources/make_main_icons.py) and compiled in: the eighteen toolbar pictures
// IDI_KORVO_PICK ... IDI_KORVO_PRINT, IDI_KORVO_PICK_STOP, IDI_SLIDE_SHOW_STOP, and the
// enlarged view's pointers IDI_ZOOM_IN and IDI_ZOOM_OUT. Names compare case-blind.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture of the named icon, registering the compiled-in icons first when the name
// is not registered; null for a name that is not among them.
std::shared_ptr<platform::Picture> Main_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Main_Icons();

}  // namespace korvo
