// The Wand window's controls were designed at 12 twips per pixel: their places are made in
// those twips (Place_At_Design_Pixels) and then scaled by F (the form's twips per pixel over
// 12) as the window lays itself out, so they stand at their designed pixels on any screen.
#pragma once

#include "foundation/windows/designed_places.h"

namespace korvo {

inline constexpr float Wand_Design_Twips_Per_Pixel = 12;

}  // namespace korvo
