// The size and bytes per pixel (1 or 3) of the picture an editing view shows, as the editing
// windows measure and sample with them: read from a layer's bitmap, or, while the view still
// reads the whole picture, the size and depth it will have (without waiting for it). A layer
// without a readable bitmap gives 0, 0, 0: a picture that could not be read has no size.
#pragma once

#include <cstdint>

#include "edit_view/zan_zoom_interface.h"

namespace korvo {

void Read_View_Picture_Format(const zanZoom_Interface& view, std::int32_t layer,
                              std::int32_t& width, std::int32_t& height, std::int32_t& bytes);

}  // namespace korvo
