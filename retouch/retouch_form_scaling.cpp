// The scaling of the Retouch window's parameter controls at load. Every control inside the
// parameter frames was made at its designed twips (12 to the design pixel); one factor, the
// screen's twips per pixel over 12, brings each to its designed pixels, so the parameter area
// is an exact enlargement or reduction of the design.
#include <initializer_list>

#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/form_scaling.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_layout.h"

namespace korvo {

void Retouch_Form::Scale_Parameter_Controls() {
  const float r = Design_Scale_Factor(*this);
  parameter_factor_ = r;
  const auto scale = [this, r](platform::Control& control) { parameter_places_.Scale(control, r); };
  const auto scale_labels = [&scale](platform::Container& container) {
    for (platform::Control* child : container.children()) {
      if (child->kind() == platform::ControlKind::Label) scale(*child);
    }
  };
  const auto scale_all = [&scale](std::initializer_list<platform::Control*> controls) {
    for (platform::Control* control : controls) scale(*control);
  };

  // The stamp.
  scale_all({Stamp_Definition_zanButtonPanel.get(), Stamp_Opacity_zanSlider.get(),
             Stamp_Hardness_zanSlider.get(), Stamp_Operation_zanButtonPanel.get()});
  // The brush.
  scale_all({Brush_Size_zanButtonPanel.get(), Custom_Brush_zanButtonPanel.get(),
             Brush_Definition_zanButtonPanel.get(), Brush_Profile_zanButtonPanel.get(),
             Build_Up_Check.get(), Brush_Opacity_zanSlider.get(), Brush_Hardness_zanSlider.get(),
             Brush_Action_Parameters_Frame.get(), Brush_Action_Parameters_zanButtonPanel.get()});
  // The paint colour.
  scale_all({Paint_Frame.get(), Paint_Sample_zanButtonPanel.get(), Paint_Sample_Label.get(),
             Paint_Settings_Frame.get(), RGB_Weight_Option.get(), HSV_Weight_Option.get(),
             Red_Hue_Weight_zanSlider.get(), Green_Saturation_Weight_zanSlider.get(),
             Blue_Value_Weight_zanSlider.get()});
  // The brush effects.
  scale_all({Burn_Dodge_Saturation_Contrast_Frame.get(), Tonal_Range_zanButtonPanel.get(),
             Effect_Strength_zanSlider.get(), Contrast_Saturation_zanSlider.get(),
             ConSat_Value_zanSlider.get(), Sharpen_Blur_Frame.get()});
  for (platform::Ctl<zanButtonPanel>& panel : Affect_Component_zanButtonPanel) scale(*panel);
  scale_all({Lighten_Amount_zanSlider.get(), Darken_Amount_zanSlider.get(),
             Lighten_Threshold_zanSlider.get(), Darken_Threshold_zanSlider.get(),
             Blur_Weight_zanSlider.get(), Sharpen_Blur_Radius_zanSlider.get()});
  // The colour mix: its frame, then the matrix in its own order.
  scale(*Retouch_ColorMix_Frame);
  Color_Mix.Scale_Controls(r);
  // The repair tools: the red-eye brush, the top row, the criteria with their diagram, and the
  // three amount frames stacked at one place.
  scale_all({Redeye_Brush_Frame.get(), Redeye_Brush_Profile_zanButtonPanel.get(),
             Redeye_Brush_Opacity_zanSlider.get(), Redeye_Brush_Hardness_zanSlider.get(),
             Parameters_Visible_zanButtonPanel.get(), Qualify_Color_Sample_Label.get(),
             Sample_Action_zanButtonPanel.get(), Redeye_Blemish_Noise_Tools_zanButtonPanel.get(),
             Redeye_Blemish_Noise_Parameters_Frame.get()});
  scale_labels(*Redeye_Blemish_Noise_Parameters_Frame);
  scale_all({Minimum_Blend_Shape.get(), Maximum_Blend_Shape.get()});
  for (platform::Ctl<platform::Line>& line : Profile_Line) scale(*line);
  for (platform::Ctl<platform::TextBox>& box : Criteria_Text) scale(*box);
  for (platform::Frame* frame : {Hue_Offset_SatVal_Scale_Frame.get(),
                                 Value_Saturation_Ratio_Frame.get(), Brightness_Scale_Frame.get()}) {
    scale(*frame);
    for (platform::Control* child : frame->children()) scale(*child);
  }
}

}  // namespace korvo
