// The main window's drag pictures, drawn for this program as 32 x 32 black-and-white PNG files
// with transparency (resources/drag_picture.png and drag_label.png, made by
// resources/make_drag_pictures.py) and compiled in: the pointer IDC_DRAG_PICTURE shown while
// pictures are dragged out of the thumbnail view (its hotspot at the arrow's tip, 1, 1), and
// IDI_DRAG_LABEL, the drag icon of the window's plain drags. Names compare case-blind.
#pragma once

#include <memory>
#include <span>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// New pictures of the pointer and of the drag icon, registering the compiled-in images first
// when their names are not registered; null when they cannot be made.
std::shared_ptr<platform::Picture> Drag_Picture_Pointer();
std::shared_ptr<platform::Picture> Drag_Label_Icon();

// The PNG bytes the build compiled in.
std::span<const platform::Embedded_Image> Embedded_Drag_Cursors();
std::span<const platform::Embedded_Image> Embedded_Drag_Icons();

}  // namespace korvo
