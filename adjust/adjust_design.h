// Where the Adjust window's controls stand as made: design rectangles in pixels of a screen of
// 12 twips per pixel, turned into twips at that rate. The window's load layout then multiplies
// them by the screen's twips per pixel over 12, so that they keep their designed pixel size
// on any screen; positions set after the load use the screen's own pixel (Screen_Pixel).
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/control.h"

namespace korvo {

// Twips in a design pixel: the window's Design_Twips_Per_Pixel once it is loaded.
inline constexpr float Adjust_Design_Twips_Per_Pixel = 12;

// One pixel of the screen in use, in twips.
inline float Screen_Pixel() { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }

inline void Place_At_Design(platform::Control& control, int left, int top, int width,
                            int height) {
  const float t = Adjust_Design_Twips_Per_Pixel;
  control.Move(static_cast<float>(left) * t, static_cast<float>(top) * t,
               static_cast<float>(width) * t, static_cast<float>(height) * t);
}

}  // namespace korvo
