// The two-headed arrows of the header labels' mouse and drag icons: 32 x 32 monochrome
// pictures drawn for this program (grid/resources, compiled in), hotspot in the middle.
#pragma once

#include <memory>
#include <span>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

enum class Arrow_Axis { Horizontal, Vertical };

// A new icon picture of the arrow, owning its handle; null only when the arrow cannot be
// decoded.
std::shared_ptr<platform::Picture> Header_Arrow(Arrow_Axis axis);

// The PNG bytes the build compiled in.
std::span<const platform::Embedded_Image> Embedded_Header_Arrows();

}  // namespace korvo
