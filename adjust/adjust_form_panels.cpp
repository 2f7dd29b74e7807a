// The Adjust window's six button panels: the function switch, the colour-balance axis, saving
// and history, navigation, the preview switch and the film strip. The handlers dispatch on the
// IDs tabled here; ID 0 is a spacer, which every handler ignores.
#include "adjust/adjust_form.h"

#include "adjust/adjust_icons.h"
#include "controls/button_panel_table.h"
#include "edit_view/zan_zoom.h"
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

constexpr Panel_Button Navigate_Buttons[] = {
    {1, "IDI_DIALOG_EXIT", "Exit dialog"},
    {0, nullptr, "", 3},
    {2, "IDI_DIALOG_PREVIOUS", "Previous picture"},
    {3, "IDI_DIALOG_NEXT", "Next picture"},
    {0, nullptr, "", 3},
    {4, "IDI_DIALOG_ROTATE_270", "Rotate picture 90 degrees clockwise"},
    {5, "IDI_DIALOG_ROTATE_90", "Rotate picture 90 degrees counterclockwise"},
    {0, nullptr, "", 3},
    {6, "IDI_HELP", "Help"},
};

constexpr Panel_Button Preview_Buttons[] = {
    {1, "IDI_DIALOG_ORIGINAL", "Preview original"},
    {2, "IDI_DIALOG_ADJUSTED", "Preview adjusted"},
};

template <std::size_t N>
void Build_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                 const Panel_Button (&buttons)[N]) {
  Build_Button_Panel(panel, setup, buttons, Adjust_Icon_Picture);
}

}  // namespace

void Adjust_Form::Build_Panels() {
  Build_Panel(*Adjust_Function_zanButtonPanel, {3, 33}, Function_Buttons);
  Adjust_Function_zanButtonPanel->set_ButtonState(1, 2);
  Build_Panel(*ColorBalance_Select_zanButtonPanel, {3, 45, -1, 7}, Balance_Buttons);
  Build_Panel(*Save_Undo_zanButtonPanel, {0, 33, 4}, Save_Undo_Buttons);
  Build_Panel(*Navigate_zanButtonPanel, {0, 33, 4}, Navigate_Buttons);
  Build_Panel(*Preview_zanButtonPanel, {3, 33, 0}, Preview_Buttons);
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  for (zanButtonPanel* panel :
       {&*Adjust_Function_zanButtonPanel, &*ColorBalance_Select_zanButtonPanel,
        &*Save_Undo_zanButtonPanel, &*Navigate_zanButtonPanel, &*Preview_zanButtonPanel}) {
    panel->Autosize(0, 0, 0, 0);
    panel->set_AutoPaint(true);
  }
  // The bottom panels stand on the column's bottom edge; Save_Undo flush right.
  const float column = Dialog_Tool_Bottom_Frame->Width();
  Save_Undo_zanButtonPanel->set_Left(column - Save_Undo_zanButtonPanel->Width());
  const float bottom = Dialog_Tool_Bottom_Frame->Height();
  Navigate_zanButtonPanel->set_Top(bottom - Navigate_zanButtonPanel->Height());
  Preview_zanButtonPanel->set_Top(bottom - Preview_zanButtonPanel->Height());
  Preview_zanButtonPanel->set_Left(column - Preview_zanButtonPanel->Width() -
                                   3 * static_cast<float>(platform::Screen::TwipsPerPixelX()));

  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  strip.set_AutoPaint(false);
  strip.set_ButtonMode(3);
  strip.set_DisplayStyle(1);
  strip.set_HorizontalSpacing(2);
  strip.set_ButtonPictureWidth(60);
  strip.set_ButtonPictureHeight(60);
  strip.set_HorizontalOffset(0);
  strip.set_VerticalOffset(2);
  strip.set_VerticalSpacing(2);
  strip.set_ScrollState(1);
  if (needs_.drag_pointer) strip.set_ButtonDragIcon(needs_.drag_pointer());
  strip.set_AllowRearrange(true);
  strip.set_CropPictures(true);
  strip.set_StretchPictures(true);
  strip.set_AutoPaint(true);
}

void Adjust_Form::Place_Film_Strip() {
  zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelY());
  const float height = static_cast<float>(strip.ButtonHeight() + strip.VerticalOffset()) * px;
  const float view_bottom = Preview_zanZoom->Top() + Preview_zanZoom->Height();
  strip.Move(Preview_zanZoom->Left(), view_bottom - height, Preview_zanZoom->Width(), height);
  Preview_zanZoom->set_Height(strip.Top() - Preview_zanZoom->Top());
  ColorBalance_Picture->Move(Preview_zanZoom->Left(), Preview_zanZoom->Top(),
                             Preview_zanZoom->Width(), Preview_zanZoom->Height());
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
