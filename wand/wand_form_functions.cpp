// The Wand window's functions: the set-up run at every press of a function button, even of the
// function already shown. It resets that function's parameter controls, shows its frame,
// sends its parameters and tells the view what to preview; the picture, its selection, the
// selection tool, the mask preview, the feathering, the wand tolerances and the paint colour
// stay as they are. Nothing is asked or committed.
//
// Setting a control's value here raises its change event at once: the paint-weight and wand
// handlers see the set-up flag and send nothing, while the colour-mix and qualification boxes
// send their values, which is how the neutral mix reaches the view.
#include "edit_view/zan_zoom_interface.h"
#include "wand/wand_form.h"
#include "wand/wand_functions.h"

namespace korvo {

namespace {

constexpr std::int32_t Selection_Action = 4;

}  // namespace

void Wand_Form::Wand_Function_ButtonPressed(std::int32_t Button_ID) {
  if (Button_ID < 1 || Button_ID > Wand_Function_Count) return;
  Set_Current_Function(Button_ID);
  Set_Up_Wand_Function();
}

void Wand_Form::Set_Up_Wand_Function() {
  Set_Setting_Up(true);
  Set_Up_Function_Parameters();

  zanZoom_Interface& view = View();
  view.set_AutoPaint(false);
  view.set_ZoomViewAction(Selection_Action);
  view.set_ZoomViewTool(tools.Return_Selection_Tool());
  view.set_MaskAction(Return_Mask_Action(Current_Function()));
  tools.Apply_Mask_Preview_Mode();
  view.set_MaskFeathering(tools.Return_Mask_Feathering());
  view.set_AutoPaint(true);

  paint.Paint_Sample_zanButtonPanel->set_ButtonState(1, 0);
  qualify.Qualify_Color_Sample_zanButtonPanel->set_ButtonState(1, 0);
  tools.Refresh_Tool_Panels();
  tools.Set_Mask_Preview_Button();
  Set_Window_Caption(Return_Function_Title(Current_Function()));
  Set_Setting_Up(false);
}

void Wand_Form::Set_Up_Function_Parameters() {
  setup_active_ = true;
  tools.Build_Tool_Panels();
  switch (Current_Function()) {
    case 1:
      paint.Build_Paint_Sample_Panel();
      paint.Reset_Paint_Weights();
      Show_Parameter_Frame(*paint.Paint_Settings_Frame);
      // The colour and the reset weights go once the flag no longer holds them back.
      setup_active_ = false;
      paint.Push_Paint_Color();
      break;
    case 2:
    case 3:
      Show_Parameter_Frame(*tone.Burn_Dodge_Saturation_Contrast_Frame);
      tone.Set_Up_Tone_Sliders();
      tone.Push_Tone_Mapping_Tables();
      break;
    case 4:
    case 5:
      Show_Parameter_Frame(*qualify.ColorShift_Noise_Frame);
      qualify.Prepare_Color_Qualify_Panel();
      break;
    case 6:
      mix.Set_Up_Color_Mix();
      Show_Parameter_Frame(*mix.ColorMix_Frame);
      break;
    case 7:
    case 8:
      Show_Parameter_Frame(*tone.Burn_Dodge_Saturation_Contrast_Frame);
      tone.Set_Up_Tone_Sliders();
      tone.Push_Exposure_Control();
      break;
    case 9:
      Show_Parameter_Frame(*tone.Sharpen_Blur_Frame);
      tone.Set_Up_Sharpen_Blur_Sliders();
      tone.Push_Sharpen_Parameters();
      break;
    case 10:
      Show_Parameter_Frame(*tone.Sharpen_Blur_Frame);
      tone.Set_Up_Sharpen_Blur_Sliders();
      tone.Push_Blur_Parameters();
      break;
    default:
      break;
  }
  setup_active_ = false;
}

}  // namespace korvo
