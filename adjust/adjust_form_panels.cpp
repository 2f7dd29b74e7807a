// The Adjust window's six button panels: the function switch, the colour-balance axis, saving
// and history, navigation, the preview switch and the film strip, each filled with its buttons
// and sized to them when the load layout reaches it. The handlers dispatch on the
// IDs tabled here; ID 0 is a spacer, which every handler ignores.
#include "adjust/adjust_form.h"

#include <algorithm>

#include "adjust/adjust_icons.h"
#include "controls/button_panel_table.h"
#include "controls/editing_window_panels.h"
#include "controls/film_strip.h"
#include "edit_view/zan_zoom_interface.h"
#include "platform/forms/application.h"

namespace korvo {

namespace {

constexpr Panel_Button Function_Buttons[] = {
    {1, "IDI_ADJUST_CONTRASTOPTIMIZE", "Contrast optimize"},
    {2, "IDI_ADJUST_GAMMA", "Gamma"},
    {3, "IDI_ADJUST_CROP", "Crop"},
    {4, "IDI_ADJUST_SCALE", "Scale"},
    {5, "IDI_ADJUST_SATURATION", "Saturation/Value"},
    {6, "IDI_ADJUST_COLORBALANCE", "Color balance"},
    {7, "IDI_ADJUST_SHARPEN", "Sharpen"},
    {8, "IDI_ADJUST_BLUR", "Blur"},
};

constexpr Panel_Button Balance_Buttons[] = {
    {1, "IDI_COLORBALANCE_REDGREEN", "Balance red and green"},
    {0, nullptr, "", 5},
    {2, "IDI_COLORBALANCE_GREENBLUE", "Balance green and blue"},
    {0, nullptr, "", 5},
    {3, "IDI_COLORBALANCE_BLUERED", "Balance blue and red"},
};

// There is no button 4: copies with an automatic name are not offered here.
constexpr Panel_Button Save_Undo_Buttons[] = {
    {1, "IDI_DIALOG_APPLYSCRIPT", "Apply as script item"},
    {2, "IDI_DIALOG_SAVESNAPSHOT", "Save snapshot of original and save"},
    {3, "IDI_DIALOG_SAVE", "Save to original"},
    {5, "IDI_DIALOG_SAVEAS", "Save as copy (prompt for file name)"},
    {0, nullptr, "", 3},
    {6, "IDI_DIALOG_UNDO", "Undo"},
    {7, "IDI_DIALOG_REDO", "Redo"},
    {0, nullptr, "", 3},
    {0, nullptr, "", 3},
    {8, "IDI_EDIT_COMMIT", "Commit adjustment"},
};

void Build_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                 std::span<const Panel_Button> buttons) {
  Build_Button_Panel(panel, setup, buttons, Adjust_Icon_Picture);
}

}  // namespace

void Adjust_Form::Build_Panel_Buttons(zanButtonPanel& panel) {
  if (&panel == &*Adjust_Function_zanButtonPanel) {
    Build_Panel(panel, {3, 33}, Function_Buttons);
    panel.set_ButtonState(1, 2);
  } else if (&panel == &*ColorBalance_Select_zanButtonPanel) {
    Build_Panel(panel, {3, 45, -1, 7}, Balance_Buttons);
  } else if (&panel == &*Save_Undo_zanButtonPanel) {
    Build_Panel(panel, {0, 33, 4}, Save_Undo_Buttons);
  } else if (&panel == &*Navigate_zanButtonPanel) {
    Build_Panel(panel, {0, 33, 4}, Navigate_Panel_Buttons);
  } else if (&panel == &*Preview_zanButtonPanel) {
    Build_Panel(panel, {3, 33, 0}, Preview_Panel_Buttons);
    panel.set_ButtonState(2, 2);
  }
  panel.Autosize(0, 0, 0, 0);
  panel.set_AutoPaint(true);
}

void Adjust_Form::Place_Film_Strip() {
  Set_Up_Picture_Strip();
  // The view and the strip share the preview area, which reaches down to the strip's designed
  // bottom edge (the window's bottom): the view is first stretched over all of it.
  platform::Control& view = View_Control();
  const platform::Control& strip = *FilmStrip_zanButtonPanel;
  view.set_Height(std::max(view.Top() + view.Height(), strip.Top() + strip.Height()) - view.Top());
  Place_Film_Strip_Under(*FilmStrip_zanButtonPanel, view);
  ColorBalance_Picture->Move(view.Left(), view.Top(), view.Width(), view.Height());
}

platform::Frame& Adjust_Form::Function_Frame(std::int32_t function) {
  switch (function) {
    case 2: return *Gamma_Frame;
    case 3: return *Crop_Frame;
    case 4: return *Scale_Frame;
    case 5: return *Saturation_Value_Frame;
    case 6: return *ColorBalance_Frame;
    case 7:
    case 8: return *Sharpen_Blur_Frame;
    default: return *Contrast_Optimize_Frame;
  }
}

}  // namespace korvo
