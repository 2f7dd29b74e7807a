// The Retouch window's design: 800 x 600 pixels, the tool column 290 pixels wide at the left
// with the function panel, the status and the parameter frames above, picture information,
// sample size, saving, navigation and preview below; the view and the film strip beside it.
// Rectangles are in design pixels. The fixed controls of the column, the view and the strip
// are placed at the screen's twips per pixel; the controls inside the parameter frames are
// made at the design's 12 twips per pixel and scaled by Scale_Parameter_Controls as the window
// loads. Either way the window keeps its designed size in pixels.
#pragma once

#include <cstdint>

#include "controls/button_panel_table.h"
#include "controls/editing_window_panels.h"
#include "controls/slider.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"

namespace korvo {

inline constexpr int Retouch_Design_Width = 800;
inline constexpr int Retouch_Design_Height = 600;

// The brush profiles of the brush functions and of the repair tools' red-eye brush, round
// (ID 1) second.
inline constexpr Panel_Button Brush_Profile_Buttons[] = {
    {2, "IDI_PROFILE_LINEAR", "Linear brush"},
    {1, "IDI_PROFILE_ROUND", "Round brush"},
    {3, "IDI_PROFILE_QUADRATIC", "Sharp brush"},
    {4, "IDI_PROFILE_CUBIC", "Sharper brush"},
};

// A slider's designed values: range, steps, legend and the value it is made with. Every
// slider of the window has the legend's alignment 2.
struct Slider_Design {
  std::int32_t min, max, large_change, tick_frequency;
  const char* legend;
  const char* format;
  std::int32_t value;
};

}  // namespace korvo
