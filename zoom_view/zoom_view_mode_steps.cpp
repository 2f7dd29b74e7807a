// Each mode's own steps as the frame calls them: its setup on a picture, its presets and its
// part of a quarter turn. Every mode's setup runs the frame's part (showing and stepping
// through its pictures) and then its own panel's.
#include "zoom_view/zoom_view_form.h"

#include "picture_ops/color_tables.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"

namespace korvo {

bool ZoomView_Form::Setup_Mode() {
  switch (Mode_Code) {
    case 1: return Setup_Zoom_View_Mode();
    case 2: return Setup_Analysis_Mode();
    case 3: return Setup_Color_Correct_Mode();
    case 4: return Setup_Repair_Mode();
    case 5: return Setup_Color_Pick_Mode();
    case 6: return Setup_Masked_Paint_Mode();
    case 7: return Setup_Color_Mix_Mode();
    case 8: return Setup_Scale_Mode();
    case 9: return Setup_Rotate_Mode();
    case 10: return Setup_Perspective_Mode();
    case 11: return Setup_Text_Mode();
    default: return false;
  }
}

bool ZoomView_Form::Setup_Frame_Part(bool show_selected_state) {
  Wrap_Key_Index();
  bool loaded = false;
  if (Key_Index <= Key_Count) {
    Current_Key = Picture_Key_List[static_cast<std::size_t>(Key_Index - 1)];
    Load_Current_Picture(true);
    if (show_selected_state) Show_Selected_State();
    loaded = true;
  }
  Update_Caption(Zoom_View_Mode_Of(Mode_Code).Title);
  return loaded;
}

bool ZoomView_Form::Setup_Zoom_View_Mode() { return Setup_Frame_Part(true); }

void ZoomView_Form::Preset_Mode_Before_Loading() {
  // Analysis starts on the picture itself, all three components.
  if (Mode_Code == 2) {
    Component_Code = 7;
    Busy_Flag = true;
    RGB_Components_Option->set_Value(true);
    Busy_Flag = false;
  } else if (Mode_Code == 3) {
    // The curves are drawn as straight lines between their points, in this window's graph.
    Set_Map_Smoothing(false);
    Set_Map_Picture(Map_Picture);
  } else if (Mode_Code == 5) {
    korvo_.Recall_Background_Color(Picked_Color[0], Picked_Color[1], Picked_Color[2]);
  } else if (Mode_Code == 11) {
    // New text starts black at every entry; the panel keeps the rest of its settings.
    Font_Color_RGB = Outline_Color_RGB = {0, 0, 0};
    Initialize_Text_Panel();
    Apply_Font_Color();
    Apply_Outline_Color();
    Push_Text_Settings();
  } else if (Mode_Code == 6) {
    // No colour sampled yet.
    Paint_Color = {-1, -1, -1, -1, -1, -1};
    Reset_Wand_Settings();
    Reset_Paint_Weights();
  }
}

void ZoomView_Form::Preset_Mode_Panel() {
  if (Mode_Code == 5) {
    // The recalled colour shown, then read back normalised as a typed one would be.
    std::int32_t hue = 0, saturation = 0, value = 0;
    RGB_To_HSV(Picked_Color[0], Picked_Color[1], Picked_Color[2], hue, saturation, value);
    Busy_Flag = true;
    Show_Picked_Color({Picked_Color[0], Picked_Color[1], Picked_Color[2], hue, saturation, value});
    Busy_Flag = false;
    Picked_RGB_Changed();
  } else if (Mode_Code == 3) {
    Color_Correct_Color_Frame->ZOrder(0);
    Picture_Curves_Frame->ZOrder(0);
    Set_Map_Channel(Return_Correct_Channel());
    Refresh_Map_Picture();
  } else if (Mode_Code == 4) {
    Fill_Repair_Programs();
  } else if (Mode_Code == 7) {
    Mix_Boxes.Tint_Columns();
    Mix_Boxes.Fill_Blend_List();
  } else if (Mode_Code >= 8 && Mode_Code <= 10) {
    Preset_Geometry_Panel();
  }
}
void ZoomView_Form::Rotate_Mode_Masks(std::int32_t angle) {
  if (Mode_Code != 6 || Selection_Mask.empty()) return;
  Rectilinearly_Rotate_Mask(Selection_Mask.data(), Picture_Width, Picture_Height, angle);
  Rectilinearly_Rotate_Mask(Region_Mask.data(), Picture_Width, Picture_Height, angle);
}

void ZoomView_Form::Finish_Mode_Quarter_Turn() {
  if (Mode_Code == 6) Refresh_Mask_Preview(false);
}

}  // namespace korvo
