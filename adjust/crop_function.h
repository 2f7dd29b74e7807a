// Crop, function 3 of the Adjust window: four margins, the pixels cut from the left, top,
// right and bottom of the shown picture, kept as the script item Crop(left,top,right,bottom).
// The person sets them by drawing or editing a rectangle on the original picture in the view,
// or by typing them into four boxes; with "Proportional" checked and a width and height typed
// under "Crop Options" the cropped picture keeps that proportion (the other dimension is set
// anew and centred), and a rectangle drawn in the view keeps it too. The preview is the
// cropped picture; two small frames show the original and the cropped size.
//
// The rectangle stands on pixel borders: margins (l, t, r, b) of a W x H picture are shown as
// the rectangle from (l, t) to (W - r, H - b), whose selection box reads back as the pixels
// (l, t) to (W - r - 1, H - b - 1); a rectangle nobody touched therefore reads back as the
// same margins with no edge marked as moved.
//
// Limits: margins are whole numbers of 32 bits; their sums are computed in 64 bits, so stored
// margins near the 32-bit ends give a crop the picture cannot hold, which is refused (the
// former preview stays). Typed texts that are not numbers, or beyond 32 bits, are ignored;
// negative margins become 0; no message is shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/adjust_function.h"
#include "adjust/adjust_function_host.h"
#include "platform/forms/controls.h"

namespace korvo {

class Crop_Function final : public Adjust_Function {
 public:
  // Edge bits of Crop_Edges_Changed, and the edge codes of the proportion.
  static constexpr std::int32_t Edge_Top = 1, Edge_Left = 2, Edge_Right = 4, Edge_Bottom = 8;

  std::int32_t Item_Type() const override { return 5; }
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;

  void Initialize(Adjust_Function_Host& host) override;
  void Picture_Loaded(Adjust_Function_Host& host) override;
  void Preview(Adjust_Function_Host& host) override;
  void Show_Settings(Adjust_Function_Host& host) override;
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;
  void View_Polyline_Drawn(Adjust_Function_Host& host,
                           const std::vector<std::int32_t>& points) override;
  void View_Polyline_Edited(Adjust_Function_Host& host, bool final) override;
  void Enter_Pressed(Adjust_Function_Host& host) override;
  void Preview_Mode_Changed(Adjust_Function_Host& host) override;
  void Committed(Adjust_Function_Host& host) override;

  // ---- Settings ----
  std::int32_t Crop_Left = 0, Crop_Top = 0, Crop_Right = 0, Crop_Bottom = 0;
  std::int32_t Crop_Edges_Changed = 0;

  // ---- Controls (made in the crop frame when the window loads) ----
  platform::Ctl<platform::Frame> Original_Picture_Dimensions_Frame, Cropped_Picture_Dimensions_Frame,
      Crop_Options_Frame;
  platform::Ctl<platform::Label> Original_Width_In_Pixels_Label, Original_Width_In_Pixels_Value_Label,
      Original_Height_In_Pixels_Label, Original_Height_In_Pixels_Value_Label,
      Cropped_Width_In_Pixels_Label, Cropped_Width_In_Pixels_Value_Label,
      Cropped_Height_In_Pixels_Label, Cropped_Height_In_Pixels_Value_Label, Crop_Left_Label,
      Crop_Top_Label, Crop_Right_Label, Crop_Bottom_Label, Crop_Width_Label, Crop_Height_Label;
  platform::Ctl<platform::TextBox> Crop_Left_Text, Crop_Top_Text, Crop_Right_Text,
      Crop_Bottom_Text, Crop_Width_Text, Crop_Height_Text;
  platform::Ctl<platform::CheckBox> Crop_Proportional_Check;

  // ---- Steps (public so tests reach them) ----
  void Build_Crop_Preview(Adjust_Function_Host& host);
  void Show_Crop_Rectangle(Adjust_Function_Host& host);
  void Read_Crop_Rectangle(Adjust_Function_Host& host, bool final);
  bool Read_Crop_Entries(Adjust_Function_Host& host);
  bool Fit_Crop_Proportion(Adjust_Function_Host& host, std::int32_t code);
  bool Apply_Crop_Proportion(Adjust_Function_Host& host, std::int32_t code);
  void Show_Crop_Entries(Adjust_Function_Host& host);
  void Show_Original_Dimensions(Adjust_Function_Host& host);
  void Show_Cropped_Dimensions(Adjust_Function_Host& host);

 private:
  // The margin box of an edge was typed in.
  void Margin_Typed(std::int32_t edge);
  // The proportion's width pw and height ph when it is active (checked, both numbers, > 0).
  bool Proportion(double& pw, double& ph) const;
  bool Writing(Adjust_Function_Host& host) const { return writing_ || host.Setting_Controls(); }

  Adjust_Function_Host* host_ = nullptr;
  bool writing_ = false;  // while the function writes its own boxes
};

}  // namespace korvo
