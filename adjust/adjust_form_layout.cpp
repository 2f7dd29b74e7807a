// The Adjust window's load layout. Its controls are made in design twips (12 a pixel), their
// designed places kept; once per load this brings them to the screen in use by one factor k, the
// window's pixel in twips over its design twips per pixel, so that they keep their designed pixel
// sizes: the tool column and its panels step by step, the panels filled with their buttons as the
// layout reaches them, and then the controls of the function frames (Scale_Function_Controls). A
// resize afterwards moves only the anchored controls and a function switch places only whole
// frames, so nothing multiplies by k twice.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adjust/adjust_form.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"

namespace korvo {

namespace {

// The controls inside the function frames, in the order they are scaled. A control array
// (the affected components of sharpen and blur) stands once for all its members.
constexpr std::string_view Function_Controls[] = {
    // Colour balance.
    "ColorBalance_Reference_zanZoom", "Reset_ColorBalance_Command", "ColorBalance_Step_zanSlider",
    "Red_Scale_zanSlider", "Green_Scale_zanSlider", "Blue_Scale_zanSlider",
    // Crop margins.
    "Crop_Top_Label", "Crop_Top_Text", "Crop_Left_Label", "Crop_Left_Text", "Crop_Right_Label",
    "Crop_Right_Text", "Crop_Bottom_Label", "Crop_Bottom_Text",
    // The one function frame that is scaled itself.
    "ColorBalance_Frame",
    // Crop options and the two picture sizes.
    "Crop_Options_Frame", "Crop_Proportional_Check", "Crop_Width_Label", "Crop_Width_Text",
    "Crop_Height_Label", "Crop_Height_Text", "Original_Picture_Dimensions_Frame",
    "Original_Width_In_Pixels_Label", "Original_Width_In_Pixels_Value_Label",
    "Original_Height_In_Pixels_Label", "Original_Height_In_Pixels_Value_Label",
    "Cropped_Picture_Dimensions_Frame", "Cropped_Width_In_Pixels_Label",
    "Cropped_Width_In_Pixels_Value_Label", "Cropped_Height_In_Pixels_Label",
    "Cropped_Height_In_Pixels_Value_Label",
    // Saturation and value.
    "SatVal_Saturation_zanSlider", "SatVal_Value_zanSlider",
    // Gamma and levels.
    "Color_Component_zanButtonPanel", "Gamma_Parameter_Frame", "Gamma_Black_Point_Label",
    "Gamma_Gamma_Label", "Gamma_White_Point_Label", "Gamma_Red_Black_Point_Label",
    "Gamma_Red_Gamma_Label", "Gamma_Red_White_Point_Label", "Gamma_Green_Black_Point_Label",
    "Gamma_Green_Gamma_Label", "Gamma_Green_White_Point_Label", "Gamma_Blue_Black_Point_Label",
    "Gamma_Blue_Gamma_Label", "Gamma_Blue_White_Point_Label", "Gamma_Hue_zanSlider",
    "Gamma_Saturation_zanSlider", "Gamma_Value_zanSlider", "Black_Gray_White_Point_Frame",
    "Gamma_Black_Point_Option", "Black_Point_Sample_Image", "Gamma_Gray_Point_Option",
    "Gray_Point_Sample_Image", "Gamma_White_Point_Option", "White_Point_Sample_Image",
    "Sample_Tool_zanButtonPanel", "Sample_Match_zanButtonPanel",
    // Contrast optimise.
    "Optimize_Highlight_Clip_Label", "Optimize_Highlight_Clip_Text",
    "Highlight_Optimize_Enable_Check", "Optimize_Shadow_Clip_Label", "Optimize_Shadow_Clip_Text",
    "Shadow_Optimize_Enable_Check", "Optimize_By_Luminance_Option", "Optimize_By_RGB_Option",
    // The histograms.
    "Histogram_Data_Label", "Original_zanHistogram", "Adjusted_zanHistogram",
    // Sharpen and blur.
    "Affect_Component_zanButtonPanel", "Lighten_Amount_zanSlider", "Darken_Amount_zanSlider",
    "Lighten_Threshold_zanSlider", "Darken_Threshold_zanSlider", "Blur_Weight_zanSlider",
    "Sharpen_Blur_Radius_zanSlider", "Unsharp_Blur_Command",
    // Scale.
    "Current_Dimensions_Frame", "Picture_Width_Label", "Picture_Width_Value_Label",
    "Picture_Height_Label", "Picture_Height_Value_Label", "Interpolation_Method_Label",
    "Interpolation_Method_Combo", "New_Dimensions_Frame", "New_Picture_Width_Label",
    "New_Picture_Width_Text", "New_Picture_Height_Label", "New_Picture_Height_Text",
    "Proportional_Check", "Resolution_Frame", "Horizontal_Resolution_Label",
    "Horizontal_Resolution_Text", "Vertical_Resolution_Label", "Vertical_Resolution_Text",
    "Scale_Command"};

}  // namespace

void Adjust_Form::Lay_Out_On_Load() {
  Scale_Form_From_Design(*this);
  const float k = Design_Scale_Factor(*this);
  const auto pixels_across = [this](float pixels) {
    return ScaleX(pixels, platform::vbPixels, platform::vbTwips);
  };
  const auto pixels_down = [this](float pixels) {
    return ScaleY(pixels, platform::vbPixels, platform::vbTwips);
  };
  platform::Frame& top = *Adjust_Tool_Top_Frame;
  platform::Frame& bottom = *Dialog_Tool_Bottom_Frame;

  // 1 - 3. The design-size label keeps its place and takes its designed pixels; the tool
  // column is 290 pixels on every screen; the bottom of the column, as wide, keeps its distance
  // from the window's bottom edge as it stands.
  Seat_Tool_Column({k, pixels_across(290), Tool_Column_Seating::Gap::As_Measured});

  // 4. The histograms lie above everything once the load is done.
  Scale_Control(*Adjust_Histogram_Frame, 1, 1, k, k);
  Adjust_Histogram_Frame->set_BorderStyle(0);
  Adjust_Histogram_Frame->ZOrder(0);

  // 5. The preview keeps its right edge and starts where the column ends; the colour-balance
  // picture lies exactly over it.
  Seat_View_Beside_Tool_Column();
  const platform::Control& view = *Preview_zanZoom;
  ColorBalance_Picture->Move(view.Left(), view.Top(), view.Width(), view.Height());

  // 6. The function buttons to the column's right edge.
  zanButtonPanel& functions = *Adjust_Function_zanButtonPanel;
  Scale_Control(functions, 1, k, k, k);
  functions.set_Width(top.Width() - functions.Left());
  Build_Panel_Buttons(functions);

  // 7. The status 2 pixels under the function buttons, across the column.
  platform::Label& status = *Preview_Status_Label;
  status.Move(top.Left(), top.Top() + functions.Top() + functions.Height() + pixels_down(2),
              top.Width());
  Scale_Control(status, 1, 1, k, 1);

  // 8. The colour-balance axis buttons.
  designed_.Scale(*ColorBalance_Select_zanButtonPanel, k);
  Build_Panel_Buttons(*ColorBalance_Select_zanButtonPanel);

  // 9. Saving and history, flush with the column's right edge.
  zanButtonPanel& save = *Save_Undo_zanButtonPanel;
  Scale_Control(save, 1, k, k, k);
  save.set_Width(bottom.Width() - save.Left());
  Build_Panel_Buttons(save);
  save.set_Left(top.Width() - save.Width());

  // 10. Picture information and the sample size (the option buttons only move).
  for (platform::Control* control :
       {static_cast<platform::Control*>(Picture_Information_Frame.get()),
        static_cast<platform::Control*>(Picture_Position_RGB_Label.get()),
        static_cast<platform::Control*>(Picture_Position_HSV_Label.get()),
        static_cast<platform::Control*>(Sample_Range_Frame.get())}) {
    designed_.Scale(*control, k);
  }
  for (platform::Ctl<platform::OptionButton>& option : Average_Range_Option) {
    designed_.Scale(*option, k);
  }

  // 11. Navigation on the frame's bottom edge at the left.
  zanButtonPanel& navigate = *Navigate_zanButtonPanel;
  designed_.Scale(navigate, k);
  navigate.set_Width(bottom.Width() - navigate.Left());
  Build_Panel_Buttons(navigate);
  navigate.set_Top(bottom.Height() - navigate.Height());

  // 12. The preview switch at the bottom right, 3 pixels from the edge.
  zanButtonPanel& preview = *Preview_zanButtonPanel;
  designed_.Scale(preview, k);
  preview.set_Width(bottom.Width() - preview.Left());
  Build_Panel_Buttons(preview);
  preview.set_Top(bottom.Height() - preview.Height());
  preview.set_Left(bottom.Width() - preview.Width() - pixels_across(3));

  // 13. The film strip under the view.
  Place_Film_Strip();
  Preview_zanZoom->set_ZoomViewOwnsHandles(false);
  ColorBalance_Reference_zanZoom->set_ZoomViewOwnsHandles(false);

  // 14. The controls inside the function frames.
  Scale_Function_Controls();
}

std::vector<platform::Control*> Adjust_Form::Scaled_Function_Controls() {
  // The functions made their controls inside their frames; the window finds them by name.
  std::multimap<std::string_view, platform::Control*> by_name;
  for (const std::unique_ptr<platform::Control>& control : owned_) {
    by_name.emplace(control->Name(), control.get());
  }
  std::vector<platform::Control*> list;
  for (const std::string_view name : Function_Controls) {
    auto [first, last] = by_name.equal_range(name);
    std::multimap<int, platform::Control*> members;
    for (auto it = first; it != last; ++it) members.emplace(it->second->Index(), it->second);
    for (const auto& member : members) list.push_back(member.second);
  }
  return list;
}

void Adjust_Form::Scale_Function_Controls() {
  for (platform::Control* control : Scaled_Function_Controls()) {
    // k afresh for each control, divided in double precision; from the designed twips where
    // the control was placed at them.
    designed_.Scale(*control, Design_Scale_Factor(*this));
  }
}

}  // namespace korvo
