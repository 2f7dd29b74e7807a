/*
 * Turns the icon names that the print window's buttons ask for into pictures. The only data here
 * is a table of name pairs, which goes with the embedded images to the shared lookup on each call,
 * so nothing is kept between calls.
 */
#include "print/print_icons.h"

#include "controls/named_icons.h"

namespace korvo {

namespace {

// The asked-for name comes first, the registered name second. The second cannot be derived from
// the first by rule: IDI_SLIDE_CONTROL_STOP gets no "print" part, and the previous and next page
// names lose their "PREVIEW", so a new button needs its own row.
constexpr Icon_Alias Icon_Names[] = {
    {"IDI_APPLY_TO_ALL_PAGES", "IDI_print_apply_to_all_pages"},
    {"IDI_APPLY_TO_PAGE", "IDI_print_apply_to_page"},
    {"IDI_EDIT_PICTURE", "IDI_print_edit_picture"},
    {"IDI_EDIT_TEMPLATE", "IDI_print_edit_template"},
    {"IDI_ORIENT_PORTRAIT", "IDI_print_orient_portrait"},
    {"IDI_ORIENT_LANDSCAPE", "IDI_print_orient_landscape"},
    {"IDI_OPTIMIZE_ROTATE_90CCW", "IDI_print_optimize_rotate_90ccw"},
    {"IDI_OPTIMIZE_ROTATE_90CW", "IDI_print_optimize_rotate_90cw"},
    {"IDI_LAYOUT_LRTB", "IDI_print_layout_lrtb"},
    {"IDI_LAYOUT_TBLR", "IDI_print_layout_tblr"},
    {"IDI_LAYOUT_BTLR", "IDI_print_layout_btlr"},
    {"IDI_LAYOUT_LRBT", "IDI_print_layout_lrbt"},
    {"IDI_LAYOUT_TBRL", "IDI_print_layout_tbrl"},
    {"IDI_LAYOUT_RLTB", "IDI_print_layout_rltb"},
    {"IDI_INSERT_PAGE_BEFORE", "IDI_print_insert_page_before"},
    {"IDI_INSERT_PAGE_AFTER", "IDI_print_insert_page_after"},
    {"IDI_COPY_CURRENT_PAGE", "IDI_print_copy_current_page"},
    {"IDI_CUT_CURRENT_PAGE", "IDI_print_cut_current_page"},
    {"IDI_PASTE_PAGE_BEFORE", "IDI_print_paste_page_before"},
    {"IDI_PASTE_PAGE_AFTER", "IDI_print_paste_page_after"},
    {"IDI_SLIDE_CONTROL_STOP", "IDI_slide_control_stop"},
    {"IDI_PRINT_PAGE", "IDI_print_print_page"},
    {"IDI_PRINT_ALL_PAGES", "IDI_print_print_all_pages"},
    {"IDI_PREVIEW_PREVIOUS_PAGE", "IDI_print_previous_page"},
    {"IDI_PREVIEW_NEXT_PAGE", "IDI_print_next_page"},
};

}  // namespace

std::shared_ptr<platform::Picture> Print_Icon_Picture(std::string_view name) {
  return Named_Icon_Picture(name, Icon_Names, Embedded_Print_Icons());
}

}  // namespace korvo
