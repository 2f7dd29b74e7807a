// The tree's own icons, 16-pixel PNG files from foldertree/resources compiled into the
// library (the build writes their bytes into tree_icon_data.cpp).
#pragma once

#include <span>

#include "platform/forms/cursors.h"

namespace ferngate {

std::span<const platform::Embedded_Image> Embedded_Tree_Icons();

}  // namespace ferngate
