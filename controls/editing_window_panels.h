// What the Adjust and Retouch windows lay out alike below their tool column: the bottom tool
// frame with the saving and history panel, the picture information with its two labels, the
// sample size ("1 x 1", "3 x 3", "5 x 5", the first chosen), the navigation panel and the
// preview panel; and the navigation and preview panels' buttons and what they do, the same in
// all three editing windows (Adjust, Retouch and Wand).
// Rectangles are in design pixels (Design_Rect), placed at the screen's twips per pixel so that
// a window keeps its designed size in pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "controls/button_panel.h"
#include "controls/button_panel_table.h"
#include "foundation/windows/designed_places.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

// Exit (1), Previous (2), Next (3), the two quarter turns (4 clockwise, 5 counter-clockwise)
// and Help (6), with spacers between the groups.
extern const std::array<Panel_Button, 9> Navigate_Panel_Buttons;
// The original (1) and the changed picture (2).
extern const std::array<Panel_Button, 2> Preview_Panel_Buttons;

// What the navigation panel's buttons do in a window.
struct Navigate_Actions {
  std::function<void()> exit;                            // Exit (1)
  std::function<void(std::int32_t delta)> step_picture;  // Previous (2): -1, Next (3): 1
  std::function<void(std::int32_t degrees)> rotate;      // 4: 270, 5: 90
  std::function<void()> help;                            // Help (6)
};

// Does what the navigation panel's button asks; any other ID does nothing.
void Navigate_Panel_Pressed(std::int32_t button_id, const Navigate_Actions& actions);

// Presses the preview panel's other button (the original or the changed picture) and hands
// its ID to pressed, as a click on it would; nothing while neither is down.
void Toggle_Preview_Panel(zanButtonPanel& preview,
                          const std::function<void(std::int32_t button_id)>& pressed);

// The controls of the bottom tool frame, made by Create_Tool_Bottom_Frame into the window's
// own members.
struct Tool_Bottom_Frame {
  platform::Ctl<platform::Frame>& frame;
  platform::Ctl<zanButtonPanel>& save_undo;
  platform::Ctl<platform::Frame>& information;
  platform::Ctl<platform::Label>& rgb;
  platform::Ctl<platform::Label>& hsv;
  platform::Ctl<platform::Frame>& sample;
  std::array<platform::Ctl<platform::OptionButton>, 3>& sample_options;
  platform::Ctl<zanButtonPanel>& navigate;
  platform::Ctl<zanButtonPanel>& preview;
};

// Makes the frame at the bottom of the 290-pixel tool column of an 800 x 600 design, its
// controls inside it with the designed captions, and chooses the first sample size. A design
// pixel is twips_per_design_pixel twips: 0 (the screen's twips per pixel) places everything at
// its designed pixels at once; a window whose load scales its controls passes its design
// twips per pixel (12) and scales them itself.
void Create_Tool_Bottom_Frame(platform::Form& window, const Tool_Bottom_Frame& controls,
                              float twips_per_design_pixel = 0);

// The sample radius the sample-size options choose: 0 for "1 x 1", 1 for "3 x 3", 2 for
// "5 x 5"; 0 while none is chosen.
std::int32_t Chosen_Sample_Radius(
    const std::array<platform::Ctl<platform::OptionButton>, 3>& sample_options);

// The two separator lines across the top of the bottom tool frame: the 3-D highlight on its
// first pixel row and the button shadow on the next, 288 design pixels long (the load
// layout stretches them to the frame's width). A design pixel is twips_per_design_pixel twips.
void Create_Tool_Bottom_Lines(platform::Form& window, platform::Frame& frame,
                              platform::Ctl<platform::Line>& highlight,
                              platform::Ctl<platform::Line>& shadow, float twips_per_design_pixel);

// Once the panels are filled and sized: the saving panel flush right at the frame's top, the
// navigation and preview panels on its bottom edge, the preview panel 3 pixels from the right.
void Seat_Tool_Bottom_Panels(const Tool_Bottom_Frame& controls);

}  // namespace korvo
