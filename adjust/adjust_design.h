// Where the Adjust window's controls stand as made: design rectangles in pixels of a screen of
// 12 twips per pixel, turned into twips at that rate. The window's load layout then multiplies
// them by the screen's twips per pixel over 12, so that they keep their designed pixel size
// on any screen; positions set after the load use the screen's own pixel (Screen_Pixel_Twips).
// Controls are placed through Place_At_Design_Pixels at Adjust_Design_Twips_Per_Pixel, and the
// window keeps their designed places.
#pragma once

#include "foundation/windows/designed_places.h"

namespace korvo {

// Twips in a design pixel: the window's Design_Twips_Per_Pixel once it is loaded.
inline constexpr float Adjust_Design_Twips_Per_Pixel = 12;

}  // namespace korvo
