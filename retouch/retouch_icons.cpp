#include "retouch/retouch_icons.h"

#include "controls/named_icons.h"

namespace korvo {

namespace {

constexpr Icon_Alias Icon_Names[] = {
    {"IDI_RETOUCH_RETOUCH", "IDI_retouch_retouch"},
    {"IDI_RETOUCH_CLONE", "IDI_retouch_clone"},
    {"IDI_RETOUCH_STAMP", "IDI_retouch_stamp"},
    {"IDI_RETOUCH_REDEYE", "IDI_retouch_redeye"},
    {"IDI_RETOUCH_BLEMISH", "IDI_retouch_blemish"},
    {"IDI_RETOUCH_NOISE", "IDI_retouch_noise"},
    {"IDI_ADJUST_CONTRASTOPTIMIZE", "IDI_retouch_contrast"},
    {"IDI_RETOUCH_SATURATION", "IDI_retouch_saturation"},
    {"IDI_RETOUCH_COLORSHIFT", "IDI_retouch_color_shift"},
    {"IDI_RETOUCH_COLORMIX", "IDI_retouch_color_mix"},
    {"IDI_RETOUCH_BURN", "IDI_retouch_burn"},
    {"IDI_RETOUCH_DODGE", "IDI_retouch_dodge"},
    {"IDI_ADJUST_SHARPEN", "IDI_retouch_sharpen"},
    {"IDI_ADJUST_BLUR", "IDI_retouch_blur"},
    {"IDI_SELECT_CIRCLE", "IDI_retouch_select_circle"},
    {"IDI_SELECT_ELLIPSE", "IDI_retouch_select_ellipse"},
    {"IDI_SELECT_SQUARE", "IDI_retouch_select_square"},
    {"IDI_SELECT_RECTANGLE", "IDI_retouch_select_rectangle"},
    {"IDI_SELECT_POLYLINE", "IDI_retouch_select_polyline"},
    {"IDI_SELECT_SPLINE", "IDI_retouch_select_spline"},
    {"IDI_LOAD_STAMP", "IDI_retouch_load_stamp"},
    {"IDI_APPLY_STAMP", "IDI_retouch_apply_stamp"},
    {"IDI_CLEAR_STAMP", "IDI_retouch_clear_stamp"},
    {"IDI_DIALOG_SAVESNAPSHOT", "IDI_retouch_save_snapshot"},
    {"IDI_DIALOG_SAVE", "IDI_retouch_save"},
    {"IDI_DIALOG_SAVEAS", "IDI_retouch_save_as"},
    {"IDI_DIALOG_UNDO", "IDI_retouch_undo"},
    {"IDI_DIALOG_REDO", "IDI_retouch_redo"},
    {"IDI_EDIT_COMMIT", "IDI_retouch_commit"},
    {"IDI_DIALOG_EXIT", "IDI_retouch_exit"},
    {"IDI_DIALOG_PREVIOUS", "IDI_retouch_previous"},
    {"IDI_DIALOG_NEXT", "IDI_retouch_next"},
    {"IDI_DIALOG_ROTATE_270", "IDI_retouch_rotate_270"},
    {"IDI_DIALOG_ROTATE_90", "IDI_retouch_rotate_90"},
    {"IDI_HELP", "IDI_retouch_help"},
    {"IDI_DIALOG_ORIGINAL", "IDI_retouch_original"},
    {"IDI_DIALOG_ADJUSTED", "IDI_retouch_adjusted"},
};

}  // namespace

std::shared_ptr<platform::Picture> Retouch_Icon_Picture(std::string_view name) {
  return Named_Icon_Picture(name, Icon_Names, Embedded_Retouch_Icons());
}

}  // namespace korvo
