/*
 * Turns the icon name of a panel button into a picture by handing the name, a table of aliases and
 * the window's embedded PNG images to the lookup shared by the editing windows. The panel builder
 * receives this function as a callback, so the button tables hold only names and never load a
 * picture themselves. The alias table is constant and no state is kept between calls, so the order
 * in which buttons ask does not matter.
 */
#include "retouch/retouch_icons.h"

#include "controls/named_icons.h"

namespace korvo {

namespace {

// The left name is the one the button tables use, the right one the name of an image. The pairs
// cannot be derived by changing case: IDI_BRUSH_SIZE_01 loses its zero, and IDI_RED_COMPONENT_VERT
// turns its words round. Some rows lead to images outside the retouch set, such as
// IDI_adjust_saturation and IDI_wand_parameters.
constexpr Icon_Alias Icon_Names[] = {
    {"IDI_RETOUCH_RETOUCH", "IDI_retouch_retouch"},
    {"IDI_RETOUCH_CLONE", "IDI_retouch_clone"},
    {"IDI_RETOUCH_STAMP", "IDI_retouch_stamp"},
    {"IDI_RETOUCH_REDEYE", "IDI_retouch_redeye"},
    {"IDI_RETOUCH_BLEMISH", "IDI_retouch_blemish"},
    {"IDI_RETOUCH_NOISE", "IDI_retouch_noise"},
    {"IDI_RETOUCH_SATURATION", "IDI_adjust_saturation"},
    {"IDI_RETOUCH_COLORSHIFT", "IDI_retouch_color_shift"},
    {"IDI_RETOUCH_COLORMIX", "IDI_retouch_color_mix"},
    {"IDI_RETOUCH_BURN", "IDI_retouch_burn"},
    {"IDI_RETOUCH_DODGE", "IDI_retouch_dodge"},
    {"IDI_SELECT_CIRCLE", "IDI_retouch_select_circle"},
    {"IDI_SELECT_ELLIPSE", "IDI_retouch_select_ellipse"},
    {"IDI_SELECT_SQUARE", "IDI_retouch_select_square"},
    {"IDI_SELECT_RECTANGLE", "IDI_retouch_select_rectangle"},
    {"IDI_SELECT_POLYLINE", "IDI_retouch_select_polyline"},
    {"IDI_SELECT_SPLINE", "IDI_retouch_select_spline"},
    {"IDI_LOAD_STAMP", "IDI_retouch_load_stamp"},
    {"IDI_APPLY_STAMP", "IDI_retouch_apply_stamp"},
    {"IDI_CLEAR_STAMP", "IDI_retouch_clear_stamp"},
    {"IDI_RETOUCH_PAINT", "IDI_retouch_custom_brush"},
    {"IDI_RETOUCH_EDITBRUSH", "IDI_retouch_edit_brush"},
    {"IDI_PROFILE_LINEAR", "IDI_retouch_profile_linear"},
    {"IDI_PROFILE_ROUND", "IDI_retouch_profile_round"},
    {"IDI_PROFILE_QUADRATIC", "IDI_retouch_profile_quadratic"},
    {"IDI_PROFILE_CUBIC", "IDI_retouch_profile_cubic"},
    {"IDI_AFFECT_SHADOWS", "IDI_retouch_affect_shadows"},
    {"IDI_AFFECT_MIDTONES", "IDI_retouch_affect_midtones"},
    {"IDI_AFFECT_HIGHLIGHTS", "IDI_retouch_affect_highlights"},
    {"IDI_DIALOG_PARAMETERS", "IDI_wand_parameters"},
    {"IDI_BRUSH_SIZE_01", "IDI_retouch_brush_size_1"},
    {"IDI_BRUSH_SIZE_03", "IDI_retouch_brush_size_3"},
    {"IDI_BRUSH_SIZE_05", "IDI_retouch_brush_size_5"},
    {"IDI_BRUSH_SIZE_09", "IDI_retouch_brush_size_9"},
    {"IDI_BRUSH_SIZE_17", "IDI_retouch_brush_size_17"},
    {"IDI_BRUSH_SIZE_25", "IDI_retouch_brush_size_25"},
    {"IDI_BRUSH_SIZE_33", "IDI_retouch_brush_size_33"},
    {"IDI_BRUSH_SIZE_49", "IDI_retouch_brush_size_49"},
    {"IDI_BRUSH_SIZE_65", "IDI_retouch_brush_size_65"},
    {"IDI_BRUSH_SIZE_99", "IDI_retouch_brush_size_99"},
    {"IDI_BRUSH_SIZE_149", "IDI_retouch_brush_size_149"},
    {"IDI_BRUSH_SIZE_199", "IDI_retouch_brush_size_199"},
    {"IDI_BRUSH_SIZE_249", "IDI_retouch_brush_size_249"},
    {"IDI_BRUSH_SIZE_299", "IDI_retouch_brush_size_299"},
    {"IDI_RED_COMPONENT_VERT", "IDI_retouch_component_red"},
    {"IDI_GREEN_COMPONENT_VERT", "IDI_retouch_component_green"},
    {"IDI_BLUE_COMPONENT_VERT", "IDI_retouch_component_blue"},
    {"IDI_RGB_COMPONENT_VERT", "IDI_retouch_component_rgb"},
    {"IDI_CYAN_COMPONENT_VERT", "IDI_retouch_component_cyan"},
    {"IDI_MAGENTA_COMPONENT_VERT", "IDI_retouch_component_magenta"},
    {"IDI_YELLOW_COMPONENT_VERT", "IDI_retouch_component_yellow"},
    {"IDI_CMY_COMPONENT_VERT", "IDI_retouch_component_cmy"},
    {"IDI_LUMINANCE_COMPONENT_VERT", "IDI_retouch_component_luminance"},
    {"IDI_BLACK_COMPONENT_VERT", "IDI_retouch_component_black"},
};

}  // namespace

// For example, IDI_BRUSH_SIZE_01 is listed as IDI_retouch_brush_size_1, the name under which
// retouch_brush_size_1.png is compiled in. A name such as IDI_ADJUST_BLUR has no row here and
// depends on the shared lookup alone.
std::shared_ptr<platform::Picture> Retouch_Icon_Picture(std::string_view name) {
  return Editing_Window_Icon_Picture(name, Icon_Names, Embedded_Retouch_Icons());
}

}  // namespace korvo
