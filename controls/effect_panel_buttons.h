// The button tables of the effect panels that the editing windows' tone brushes share: the
// tonal range of burn, dodge and contrast (the ID is the range handed to the view: 1 shadows,
// 2 midtones, 3 highlights) and the four panels of colour components affected by sharpen and
// blur, which stand side by side (the IDs are the component flags: 1 R, 2 G, 4 B, 7 RGB,
// 8 luminance, 16 C, 32 M, 64 Y, 112 CMY, 128 K). The RGB and CMY panels put their group button
// first (mode 1), the luminance and black panels hold one exclusive button each.
#pragma once

#include <array>
#include <span>

#include "controls/button_panel_table.h"

namespace korvo {

inline constexpr Panel_Button Tonal_Range_Buttons[] = {
    {1, "IDI_AFFECT_SHADOWS", "Affect shadows"},
    {2, "IDI_AFFECT_MIDTONES", "Affect midtones"},
    {3, "IDI_AFFECT_HIGHLIGHTS", "Affect highlights"},
};

inline constexpr Panel_Button RGB_Component_Buttons[] = {
    {7, "IDI_RGB_COMPONENT_VERT", "Red, green, and blue components affected"},
    {1, "IDI_RED_COMPONENT_VERT", "Red component affected"},
    {2, "IDI_GREEN_COMPONENT_VERT", "Green component affected"},
    {4, "IDI_BLUE_COMPONENT_VERT", "Blue component affected"},
};
inline constexpr Panel_Button Luminance_Component_Buttons[] = {
    {8, "IDI_LUMINANCE_COMPONENT_VERT", "Luminance component affected"},
    {0, nullptr, "", 3},
};
inline constexpr Panel_Button CMY_Component_Buttons[] = {
    {112, "IDI_CMY_COMPONENT_VERT", "Cyan, magenta, and yellow components affected"},
    {16, "IDI_CYAN_COMPONENT_VERT", "Cyan component affected"},
    {32, "IDI_MAGENTA_COMPONENT_VERT", "Magenta component affected"},
    {64, "IDI_YELLOW_COMPONENT_VERT", "Yellow component affected"},
};
inline constexpr Panel_Button Black_Component_Buttons[] = {
    {128, "IDI_BLACK_COMPONENT_VERT", "CMYK black component affected"},
};

// A component panel: buttons 33 high and 27 wide.
struct Component_Panel {
  Panel_Setup setup;
  std::span<const Panel_Button> buttons;
};
inline constexpr std::array<Component_Panel, 4> Component_Panels{{
    {{1, 33, 0, -1, 27}, RGB_Component_Buttons},
    {{3, 33, 4, -1, 27}, Luminance_Component_Buttons},
    {{1, 33, 0, -1, 27}, CMY_Component_Buttons},
    {{3, 33, 0, -1, 27}, Black_Component_Buttons},
}};

}  // namespace korvo
