#include "adjust/adjust_icons.h"

#include <string>

#include "controls/named_icons.h"

namespace korvo {

namespace {

constexpr Icon_Alias Icon_Names[] = {
    {"IDI_ADJUST_CONTRASTOPTIMIZE", "IDI_adjust_contrast_optimize"},
    {"IDI_ADJUST_GAMMA", "IDI_adjust_gamma"},
    {"IDI_ADJUST_CROP", "IDI_adjust_crop"},
    {"IDI_ADJUST_SCALE", "IDI_adjust_scale"},
    {"IDI_ADJUST_SATURATION", "IDI_adjust_saturation"},
    {"IDI_ADJUST_COLORBALANCE", "IDI_adjust_color_balance"},
    {"IDI_ADJUST_SHARPEN", "IDI_adjust_sharpen"},
    {"IDI_ADJUST_BLUR", "IDI_adjust_blur"},
    {"IDI_COLORBALANCE_REDGREEN", "IDI_adjust_balance_red_green"},
    {"IDI_COLORBALANCE_GREENBLUE", "IDI_adjust_balance_green_blue"},
    {"IDI_COLORBALANCE_BLUERED", "IDI_adjust_balance_blue_red"},
    {"IDI_DIALOG_APPLYSCRIPT", "IDI_adjust_apply_script"},
    {"IDI_DIALOG_SAVESNAPSHOT", "IDI_adjust_save_snapshot"},
    {"IDI_DIALOG_SAVE", "IDI_adjust_save"},
    {"IDI_DIALOG_SAVEAS", "IDI_adjust_save_as"},
    {"IDI_DIALOG_UNDO", "IDI_adjust_undo"},
    {"IDI_DIALOG_REDO", "IDI_adjust_redo"},
    {"IDI_EDIT_COMMIT", "IDI_adjust_commit"},
    {"IDI_DIALOG_EXIT", "IDI_adjust_exit"},
    {"IDI_DIALOG_PREVIOUS", "IDI_adjust_previous"},
    {"IDI_DIALOG_NEXT", "IDI_adjust_next"},
    {"IDI_DIALOG_ROTATE_270", "IDI_adjust_rotate_270"},
    {"IDI_DIALOG_ROTATE_90", "IDI_adjust_rotate_90"},
    {"IDI_HELP", "IDI_adjust_help"},
    {"IDI_DIALOG_ORIGINAL", "IDI_adjust_original"},
    {"IDI_DIALOG_ADJUSTED", "IDI_adjust_adjusted"},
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
    {"IDI_SELECT_SAMPLE", "IDI_wand_select_sample"},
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
  return Named_Icon_Picture(name, Icon_Names, Embedded_Adjust_Icons());
}

}  // namespace korvo
