// The tree's own icons, 16-pixel PNG files from foldertree/resources compiled into the
// library (the build writes their bytes into tree_icon_data.cpp).
#pragma once

#include <cstddef>
#include <span>

namespace ferngate {

struct Embedded_Icon {
  const char* name;  // the icon's name in the resource registry
  const unsigned char* png;
  std::size_t size;
};

std::span<const Embedded_Icon> Embedded_Tree_Icons();

}  // namespace ferngate
