/*
 * Finds the picture for a button by handing three things to the editing windows' shared lookup:
 * the name asked for, this window's alias table and the images compiled in for it. The table holds
 * names only and the image bytes come from Embedded_Wand_Icons, so the two have to agree on the
 * right-hand names.
 */
#include "wand/wand_icons.h"

#include "controls/named_icons.h"

namespace korvo {

namespace {

// Left is the name a panel asks for, right the name of the embedded image. The two don't always
// resemble each other: IDI_SELECT_ALTWAND leads to IDI_wand_select_alternate. A renamed PNG file
// needs its right-hand name changed too.
constexpr Icon_Alias Icon_Names[] = {
    {"IDI_SELECT_WAND", "IDI_wand_select_wand"},
    {"IDI_SELECT_ALTWAND", "IDI_wand_select_alternate"},
    {"IDI_SELECT_ISLANDS", "IDI_wand_select_islands"},
    {"IDI_SELECT_BUCKET", "IDI_wand_select_bucket"},
    {"IDI_SELECT_RECTANGLE", "IDI_wand_select_rectangle"},
    {"IDI_SELECT_ELLIPSE", "IDI_wand_select_ellipse"},
    {"IDI_SELECT_POLYLINE", "IDI_wand_select_polyline"},
    {"IDI_SELECT_SPLINE", "IDI_wand_select_spline"},
    {"IDI_DIALOG_PARAMETERS", "IDI_wand_parameters"},
    {"IDI_MASK_MARCHING_ANTS", "IDI_wand_mask_marching_ants"},
    {"IDI_MASK_CLEAR", "IDI_wand_mask_clear"},
    {"IDI_MASK_INVERT", "IDI_wand_mask_invert"},
    {"IDI_MASK_ALL", "IDI_wand_mask_all"},
    {"IDI_RETOUCH_PAINT", "IDI_wand_preview_paint"},
    {"IDI_RETOUCH_SATURATION", "IDI_wand_preview_saturation"},
    {"IDI_RETOUCH_COLORSHIFT", "IDI_wand_preview_color_shift"},
    {"IDI_RETOUCH_NOISE", "IDI_wand_preview_noise"},
    {"IDI_RETOUCH_COLORMIX", "IDI_wand_preview_color_mix"},
    {"IDI_RETOUCH_BURN", "IDI_wand_preview_burn"},
    {"IDI_RETOUCH_DODGE", "IDI_wand_preview_dodge"},
    {"IDI_RGB_COMPONENT_VERT", "IDI_wand_component_rgb"},
    {"IDI_RED_COMPONENT_VERT", "IDI_wand_component_red"},
    {"IDI_GREEN_COMPONENT_VERT", "IDI_wand_component_green"},
    {"IDI_BLUE_COMPONENT_VERT", "IDI_wand_component_blue"},
    {"IDI_LUMINANCE_COMPONENT_VERT", "IDI_wand_component_luminance"},
    {"IDI_CMY_COMPONENT_VERT", "IDI_wand_component_cmy"},
    {"IDI_CYAN_COMPONENT_VERT", "IDI_wand_component_cyan"},
    {"IDI_MAGENTA_COMPONENT_VERT", "IDI_wand_component_magenta"},
    {"IDI_YELLOW_COMPONENT_VERT", "IDI_wand_component_yellow"},
    {"IDI_BLACK_COMPONENT_VERT", "IDI_wand_component_black"},
    {"IDI_AFFECT_SHADOWS", "IDI_wand_affect_shadows"},
    {"IDI_AFFECT_MIDTONES", "IDI_wand_affect_midtones"},
    {"IDI_AFFECT_HIGHLIGHTS", "IDI_wand_affect_highlights"},
};

}  // namespace

// Also passed by name to Build_Button_Panel as its picture source, so a change of signature
// reaches the panels that do so.
std::shared_ptr<platform::Picture> Wand_Icon_Picture(std::string_view name) {
  return Editing_Window_Icon_Picture(name, Icon_Names, Embedded_Wand_Icons());
}

}  // namespace korvo
