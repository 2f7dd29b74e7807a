// The Wand window's making, opening, sizing and closing.
#include "wand/wand_form.h"

#include "controls/button_panel.h"
#include "foundation/windows/designed_places.h"

namespace korvo {

namespace {

// The activity bit 16, the lock 1024 and the strip's drag-source code 7.
// Its controls are made at the design's 12 twips a pixel and scaled by its load.
constexpr Editing_Window_Design Wand_Design{"Korvo-Wand",
                                            16,
                                            1024,
                                            7,
                                            "Edited",
                                            Editing_Window_Design::Fit::Whole_Design_Size,
                                            Design_Pixel_Twips,
                                            "Restore the window's design size"};
// The inside of the window as designed, in pixels at 12 twips per pixel: the tool column and
// the view with the film strip below it.
constexpr float Design_Inside_Width = 791;
constexpr float Design_Inside_Height = 568;

}  // namespace

Wand_Form::Wand_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs)
    : Editing_Window_Frame("Wand_Form", main_window, std::move(needs), Wand_Design) {
  // The design size is the system's design screen, not the window's own size.
  set_Design_From_Form(false);
}

Wand_Form::~Wand_Form() {
  // The program ends with the window open and its answer given: nothing is asked again, and
  // the view lets go of its pictures before they go.
  if (Loaded()) Release_Window();
}

void Wand_Form::create_controls() {
  set_Caption("Korvo Wand");
  set_BorderStyle(platform::vbSizable);
  Size_Inside_To_Design(Design_Inside_Width, Design_Inside_Height);

  Create_Tool_Column();
  Create_Bottom_Frame();
  // The parameter frames stand on the window; Show_Parameter_Frame places them.
  paint.Create_Controls(*this, *this);
  tone.Create_Controls(*this, *this);
  mix.Create_Controls(*this, *this);
  qualify.Create_Controls(*this, *this);

  Make_View({291, 0, 500, 500});
  Make_Film_Strip({291, 503, 500, 65});
  Make_Design_Size_Corner({0, 0, 10, 20}, {0, 0, 10, 10});

  Connect_Events();
}

void Wand_Form::Lay_Out_On_Load() {
  // Initialize: every opening starts from these.
  Set_Current_Function(0);
  shown_frame_ = nullptr;
  setup_active_ = false;
  Set_Setting_Up(false);
  tools.Reset_Tool_Panels_Built();
  Lay_Out_Controls();
  View().set_ZoomViewOwnsHandles(true);
}

void Wand_Form::Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) {
  Open_Window(effect, keys);
}

void Wand_Form::Prepare_Opening() {
  paint.Window_Opened();
  Place_Wand_Frame();
}

void Wand_Form::Start_Function() {
  Set_Up_Wand_Function();
  Wand_Function_zanButtonPanel->set_ButtonState(Current_Function(), 2);
  Show_Current_Picture();
  // The view takes the marching ants only over a picture it shows, and the set-up above came
  // before the picture: set the mask preview again now that the view holds it.
  tools.Apply_Mask_Preview_Mode();
}

bool Wand_Form::Confirm_Abandon_Edits() { return saving.Confirm_Abandon_Edits(); }

void Wand_Form::Window_Unloaded() {
  tools.Reset_Tool_Panels_Built();
  shown_frame_ = nullptr;  // the frames go with the window
}

void Wand_Form::Release_Window() {
  View().Release_All_Pictures();
}

// ---- Wand_Host ----

void Wand_Form::Focus_View() { Editing_Window_Frame::Focus_View(); }

void Wand_Form::Show_Edited_Picture() {
  if (tools.Show_Effect_Preview()) Update_Preview_Status();
}

float Wand_Form::Pixel_Factor() const { return Screen_Pixel_Twips() / Design_Pixel_Twips; }

}  // namespace korvo
