// The text a window's placement is stored as, one settings value per window:
//   WOR:left:top,WSZ:width:height[,SPR:ratio]...
// Left, top, width and height are the window's outer position and size in twips, written as
// whole numbers; each splitter ratio is written with three decimals ("0.250"), always with
// "." as the decimal point. The text follows the settings grammar (settings_text.h), so it
// reads back whatever letter case or blanks it carries, and items commented out with "~" are
// passed over. Nothing here touches a window or the screen: the forms side
// (foundation/windows/window_placement.h) reads the window and places it.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/rt_variant.h"

namespace korvo {

// The placement text of a window at left, top with that size, each rounded to whole twips,
// followed by one SPR item per element of ratios in storage order. Ratios that is no array
// adds none; an element that does not convert to a number is left out.
std::string Build_Window_Placement_Text(float left, float top, float width, float height,
                                        const platform::rt::Variant& ratios);

// Reads a placement text. WOR gives left and top and WSZ width and height, each a number from
// 0 to 2,147,483,647 (0 when outside that or not a number); fields without an item are 0.
// Ratios first receives the number 0; each SPR item appends its number (0 when outside 0 to
// 1) to an array that starts at index 1. Keys are compared case-blind; other keys, and
// anything the grammar does not know, are passed over. Any text is safe to read.
void Parse_Window_Placement(std::string_view text, float& left, float& top, float& width,
                            float& height, platform::rt::Variant& ratios);

// Where a stored placement puts a window on a screen of screen_width x screen_height twips:
// the size raised to the minimum, then cut to the screen less 2 twips; then on each axis a
// window that starts before 1 or reaches the screen's far edge is centred on that axis.
struct Window_Placement {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  friend bool operator==(const Window_Placement&, const Window_Placement&) = default;
};
Window_Placement Fit_Window_Placement(Window_Placement stored, float minimum_width,
                                      float minimum_height, float screen_width,
                                      float screen_height);

}  // namespace korvo
