// Where the Adjust functions' controls stand: design rectangles in pixels, unscaled, turned
// into the window's units (twips) when the controls are made.
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/control.h"

namespace korvo {

inline float Design_Pixel() { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }

inline void Place_At_Design(platform::Control& control, int left, int top, int width,
                            int height) {
  const float px = Design_Pixel();
  control.Move(left * px, top * px, width * px, height * px);
}

}  // namespace korvo
