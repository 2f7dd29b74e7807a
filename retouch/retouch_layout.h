// The Retouch window's design: 800 x 600 pixels, the tool column 290 pixels wide at the left
// with the function panel, the status and the parameter frames above, picture information,
// sample size, saving, navigation and preview below; the view and the film strip beside it.
// Rectangles are in design pixels and placed at the screen's twips per pixel, so the window
// keeps its designed size in pixels.
#pragma once

#include "controls/editing_window_panels.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"

namespace korvo {

inline constexpr int Retouch_Design_Width = 800;
inline constexpr int Retouch_Design_Height = 600;

inline float Retouch_Px() { return static_cast<float>(platform::Screen::TwipsPerPixelX()); }

inline void Place(platform::Control& control, Design_Rect r) { Place_Design_Pixels(control, r); }

}  // namespace korvo
