// The picture of the dialogs' Help buttons: a 16 x 16 question mark drawn for this program
// (resources/help_button.png, compiled in), registered as the bitmap resource
// "IDB_HELP_BUTTON" and loaded by that name.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new bitmap picture of the question mark, owning its handle; null only when the picture
// cannot be decoded.
std::shared_ptr<platform::Picture> Help_Button_Picture();

// A new bitmap picture of a compiled-in PNG registered as a bitmap resource by its name,
// registering the images first when the name is not found; null when it is not among them or
// cannot be decoded.
std::shared_ptr<platform::Picture> Embedded_Bitmap_Picture(
    const std::string& resource, std::span<const platform::Embedded_Image> images);

// The PNG bytes the build compiled in.
std::span<const platform::Embedded_Image> Embedded_Help_Button();

}  // namespace korvo
