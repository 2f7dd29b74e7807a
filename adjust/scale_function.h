// Scale, function 4 of the Adjust window: resamples the whole picture to a typed width and
// height with one of seven filters (Triangle, Bell, Hermite, B-Spline, Lanczos2, Lanczos3,
// Mitchell), optionally keeping its proportions while one dimension is typed, and stores the
// picture's horizontal and vertical resolution in dots per inch in the main window. The five
// settings are kept as the script item Scale(width,height,filter,hdpi,vdpi).
//
// Only the Scale command reads the boxes: it pushes a state and computes the preview when the
// size changed, and always stores both resolutions and counts as an adjustment. Typing into a
// size box with "Proportional" checked writes the other box; the window's own writes do not.
//
// Limits: the proportional coupling is computed in 64 bits and does nothing while the picture's
// width or height is 0. A size box that does not hold a whole number of 32 bits makes the
// command only give the view the focus. A resolution below 1, empty or not a number is -1 (none
// given); above 65535 it is 65535, the most a JPEG file's density holds. A combo without a
// selection (a stored "Box" item or an unknown filter name) keeps the stored filter when it is
// one of 1 .. 8, else Lanczos2.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"
#include "adjust/adjust_function_host.h"
#include "platform/forms/controls.h"

namespace korvo {

class Scale_Function final : public Adjust_Function {
 public:
  std::int32_t Item_Type() const override { return 6; }
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;

  void Initialize(Adjust_Function_Host& host) override;
  void Preview(Adjust_Function_Host& host) override { Make_Scaled_Preview(host); }
  void Show_Settings(Adjust_Function_Host& host) override { Show_Scale_Values(host); }
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;

  // ---- Settings ----
  std::int32_t New_Width = 0, New_Height = 0, Scale_Filter = 6;
  std::int32_t Horizontal_Resolution = -1, Vertical_Resolution = -1;

  // ---- Controls (made in the scale frame when the window loads) ----
  platform::Ctl<platform::Frame> Current_Dimensions_Frame, New_Dimensions_Frame, Resolution_Frame;
  platform::Ctl<platform::Label> Picture_Width_Label, Picture_Width_Value_Label,
      Picture_Height_Label, Picture_Height_Value_Label, Interpolation_Method_Label,
      New_Picture_Width_Label, New_Picture_Height_Label, Horizontal_Resolution_Label,
      Vertical_Resolution_Label;
  platform::Ctl<platform::ComboBox> Interpolation_Method_Combo;
  platform::Ctl<platform::TextBox> New_Picture_Width_Text, New_Picture_Height_Text,
      Horizontal_Resolution_Text, Vertical_Resolution_Text;
  platform::Ctl<platform::CheckBox> Proportional_Check;
  platform::Ctl<platform::CommandButton> Scale_Command;

  // ---- Steps (public so tests reach them) ----
  void Fill_Interpolation_Combo(platform::ComboBox& combo, std::int32_t filter);
  void Show_Scale_Values(Adjust_Function_Host& host);
  void Make_Scaled_Preview(Adjust_Function_Host& host);
  // What the Scale button does.
  void Scale_Command_Click(Adjust_Function_Host& host);

 private:
  // The other size box follows the one typed in (width_typed: the width box).
  void Couple(bool width_typed);

  Adjust_Function_Host* host_ = nullptr;
  bool writing_ = false;  // while the function writes its own boxes
};

}  // namespace korvo
