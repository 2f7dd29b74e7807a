// The slide-show control bar's button pictures, drawn for this program as 24 x 24 PNG files
// with transparency (resources/slide_control_*.png, made by
// resources/make_slide_control_icons.py) and compiled in as the icons IDI_SLIDE_CONTROL_PLAY,
// _PAUSE, _STOP, _PREVIOUS, _NEXT and _SELECT. Names compare case-blind.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture of the named icon, registering the compiled-in icons first when the name
// is not registered; null for a name that is not among them.
std::shared_ptr<platform::Picture> Slide_Control_Icon_Picture(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_" and the file's name.
std::span<const platform::Embedded_Image> Embedded_Slide_Control_Icons();

}  // namespace korvo
