// The Wand window's controls were designed at 12 twips per pixel: their places are made in
// those twips and then scaled by F (the form's twips per pixel over 12) as the window lays
// itself out, so they stand at their designed pixels on any screen.
#pragma once

#include "platform/forms/control.h"

namespace korvo {

inline constexpr float Wand_Design_Twips_Per_Pixel = 12;

// Moves the control to its designed rectangle, given in design pixels.
inline void Place_Designed(platform::Control& control, float left, float top, float width,
                           float height) {
  constexpr float t = Wand_Design_Twips_Per_Pixel;
  control.Move(left * t, top * t, width * t, height * t);
}

}  // namespace korvo
