/*
 * Maps the icon names the window's buttons ask for to the names the pictures are registered under,
 * then hands that map and the compiled-in PNG images to the lookup in controls/named_icons.h. The
 * function keeps no state of its own, and the map is a compile-time constant.
 */
#include "adjust/adjust_icons.h"

#include <string>

#include "controls/named_icons.h"

namespace korvo {

namespace {

// Left is the name asked for, right the registered one, so "IDI_ADJUST_CROP" leads to
// "IDI_adjust_crop". The sides need not resemble each other: the plain component names lead to the
// component pictures, their _VERT forms to the affect pictures, and four selection shapes lead to
// wand pictures.
constexpr Icon_Alias Icon_Names[] = {
    {"IDI_ADJUST_GAMMA", "IDI_adjust_gamma"},
    {"IDI_ADJUST_CROP", "IDI_adjust_crop"},
    {"IDI_ADJUST_SCALE", "IDI_adjust_scale"},
    {"IDI_ADJUST_SATURATION", "IDI_adjust_saturation"},
    {"IDI_ADJUST_COLORBALANCE", "IDI_adjust_color_balance"},
    {"IDI_COLORBALANCE_REDGREEN", "IDI_adjust_balance_red_green"},
    {"IDI_COLORBALANCE_GREENBLUE", "IDI_adjust_balance_green_blue"},
    {"IDI_COLORBALANCE_BLUERED", "IDI_adjust_balance_blue_red"},
    {"IDI_DIALOG_APPLYSCRIPT", "IDI_adjust_apply_script"},
    {"IDI_RGB_COMPONENT", "IDI_adjust_component_rgb"},
    {"IDI_RED_COMPONENT", "IDI_adjust_component_red"},
    {"IDI_GREEN_COMPONENT", "IDI_adjust_component_green"},
    {"IDI_BLUE_COMPONENT", "IDI_adjust_component_blue"},
    {"IDI_SELECT_POINT", "IDI_adjust_sample_point"},
    {"IDI_SELECT_RECTANGLE", "IDI_wand_select_rectangle"},
    {"IDI_SELECT_ELLIPSE", "IDI_wand_select_ellipse"},
    {"IDI_SELECT_POLYLINE", "IDI_wand_select_polyline"},
    {"IDI_SELECT_SPLINE", "IDI_wand_select_spline"},
    {"IDI_SELECT_MATCHSAMPLE", "IDI_adjust_sample_match"},
    {"IDI_RGB_COMPONENT_VERT", "IDI_adjust_affect_rgb"},
    {"IDI_RED_COMPONENT_VERT", "IDI_adjust_affect_red"},
    {"IDI_GREEN_COMPONENT_VERT", "IDI_adjust_affect_green"},
    {"IDI_BLUE_COMPONENT_VERT", "IDI_adjust_affect_blue"},
    {"IDI_LUMINANCE_COMPONENT_VERT", "IDI_adjust_affect_luminance"},
    {"IDI_CMY_COMPONENT_VERT", "IDI_adjust_affect_cmy"},
    {"IDI_CYAN_COMPONENT_VERT", "IDI_adjust_affect_cyan"},
    {"IDI_MAGENTA_COMPONENT_VERT", "IDI_adjust_affect_magenta"},
    {"IDI_YELLOW_COMPONENT_VERT", "IDI_adjust_affect_yellow"},
    {"IDI_BLACK_COMPONENT_VERT", "IDI_adjust_affect_black"},
};

}  // namespace

std::shared_ptr<platform::Picture> Adjust_Icon_Picture(std::string_view name) {
  return Editing_Window_Icon_Picture(name, Icon_Names, Embedded_Adjust_Icons());
}

}  // namespace korvo
