// Each mode's own steps as the frame calls them: its setup on a picture, its presets and its
// part of a quarter turn. Zoom view is complete here; a mode whose panel is not yet part of the
// window runs the frame's part of the setup alone, showing and stepping through its pictures.
#include "zoom_view/zoom_view_form.h"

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
bool ZoomView_Form::Setup_Analysis_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Color_Correct_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Repair_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Color_Pick_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Masked_Paint_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Color_Mix_Mode() { return Setup_Frame_Part(false); }
bool ZoomView_Form::Setup_Text_Mode() { return Setup_Frame_Part(false); }

void ZoomView_Form::Preset_Mode_Before_Loading() {
  // Analysis starts on the picture itself, all three components.
  if (Mode_Code == 2) Component_Code = 7;
}

void ZoomView_Form::Preset_Mode_Panel() {
  if (Mode_Code >= 8 && Mode_Code <= 10) Preset_Geometry_Panel();
}
void ZoomView_Form::Rotate_Mode_Masks(std::int32_t) {}
void ZoomView_Form::Finish_Mode_Quarter_Turn() {}
void ZoomView_Form::Store_Text_On_Leave() {}

}  // namespace korvo
