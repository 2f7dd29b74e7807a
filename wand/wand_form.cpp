// The Wand window's making, opening, sizing and closing.
#include "wand/wand_form.h"

#include <cmath>

#include "controls/editing_window_panels.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/anchor_layout.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "wand/wand_design.h"

namespace korvo {

namespace {

constexpr std::string_view Placement_Value = "Korvo-Wand";
constexpr std::int32_t Wand_Active_Bit = 16;
constexpr std::int32_t Wand_Lock = 1024;
// The inside of the window as designed, in pixels at 12 twips per pixel: the tool column and
// the view with the film strip below it.
constexpr float Design_Inside_Width = 791;
constexpr float Design_Inside_Height = 568;

}  // namespace

Wand_Form::Wand_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs)
    : platform::Form("Wand_Form"),
      main_(main_window),
      needs_(std::move(needs)),
      layout_(std::string(Placement_Value), Sizable_Window_Layout::Opening::At_Design_Size) {
  // The design size is the system's design screen, not the window's own size.
  set_Design_From_Form(false);
}

Wand_Form::~Wand_Form() {
  // The program ends with the window open and its answer given: nothing is asked again, and
  // the view lets go of its pictures before they go.
  if (Loaded()) Release_Wand_Pictures();
}

void Wand_Form::create_controls() {
  loaded_ = false;
  set_Caption("Korvo Wand");
  set_BorderStyle(platform::vbSizable);
  const float t = Wand_Design_Twips_Per_Pixel;
  const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Move(Left(), Top(), Design_Inside_Width * t + static_cast<float>(2 * border_px()) * px,
       Design_Inside_Height * t + static_cast<float>(2 * border_px() + caption_px()) * px);

  Create_Tool_Column();
  Create_Bottom_Frame();
  // The parameter frames stand on the window; Show_Parameter_Frame places them.
  paint.Create_Controls(*this, *this);
  tone.Create_Controls(*this, *this);
  mix.Create_Controls(*this, *this);
  qualify.Create_Controls(*this, *this);

  Preview_zanZoom = platform::add_user_control<zanZoom>(*this, *this, "Preview_zanZoom", {});
  Place_Designed(*Preview_zanZoom, 291, 0, 500, 500);
  FilmStrip_zanButtonPanel =
      platform::add_user_control<zanButtonPanel>(*this, *this, "FilmStrip_zanButtonPanel", {});
  Place_Designed(*FilmStrip_zanButtonPanel, 291, 503, 500, 65);

  Design_Size_Frame = add<platform::Frame>(*this, "Design_Size_Frame");
  Design_Size_Frame->set_Caption("");
  Place_Designed(*Design_Size_Frame, 0, 0, 10, 20);
  Design_Size_Label = add<platform::Label>(*Design_Size_Frame, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Design_Size_Label->set_ToolTipText("Restore the window's design size");
  Place_Designed(*Design_Size_Label, 0, 0, 10, 10);

  Connect_Events();
}

void Wand_Form::Form_Load() {
  // Initialize: every opening starts from these.
  current_function_ = 0;
  shown_frame_ = nullptr;
  setup_active_ = false;
  window_busy_ = false;
  tools.Reset_Tool_Panels_Built();
  Lay_Out_On_Load();
  Preview_View().set_ZoomViewOwnsHandles(true);
  set_KeyPreview(true);
  loaded_ = true;
}

void Wand_Form::Form_Resize() {
  // The window sizes itself while its controls are made, before its load.
  if (!loaded_) return;
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Wand_Tool_Top_Frame, 0, 0, 1, 0);
    Add_Anchor_Control(entries, *Dialog_Tool_Bottom_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Preview_zanZoom, 0, 0, 1, 1);
    Add_Anchor_Control(entries, *FilmStrip_zanButtonPanel, 1, 0, 0, 1);
  });
  if (first || WindowState() == platform::vbMinimized) return;
  if (!window_busy_) Resume_Preview_Painting(false);
  Set_Window_Caption("");
}

void Wand_Form::Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) {
  Load();
  window_busy_ = true;
  Load_Picture_List(keys);
  paint.Window_Opened();
  Place_Wand_Frame();
  Start_Wand_Function(effect == 0 ? 1 : effect);
  Show(platform::vbModeless);
  Grow_To_Design_Size(*this);
  window_busy_ = false;
  Resume_Preview_Painting(true);
  Set_Window_Caption("");
}

bool Wand_Form::Close_Window() {
  if (!Loaded()) return true;
  return Unload();
}

void Wand_Form::Form_Unload(bool& Cancel) {
  if (!saving.Confirm_Abandon_Edits()) {
    Cancel = true;
    return;
  }
  tools.Reset_Tool_Panels_Built();
  Release_Wand_Pictures();
  layout_.Unload(*this);
  loaded_ = false;
  shown_frame_ = nullptr;  // the frames go with the window
}

void Wand_Form::Release_Wand_Pictures() {
  Preview_View().Release_All_Pictures();
  main_.Set_Form_Enabled_Pictures_Locked(true, false, picture_keys_, Wand_Lock);
  main_.Set_Form_Active(Wand_Active_Bit, false);
}

void Wand_Form::Start_Wand_Function(std::int32_t function) {
  current_function_ = function;
  picture_file_name_.clear();
  main_.Set_Form_Active(Wand_Active_Bit, true);
  main_.Set_Form_Enabled_Pictures_Locked(false, true, picture_keys_, Wand_Lock);
  Set_Up_Wand_Function();
  Wand_Function_zanButtonPanel->set_ButtonState(function, 2);
  Show_Current_Wand_Picture();
  // The view takes the marching ants only over a picture it shows, and the set-up above came
  // before the picture: set the mask preview again now that the view holds it.
  tools.Apply_Mask_Preview_Mode();
}

// ---- Wand_Host ----

zanZoom_Interface& Wand_Form::Preview_View() {
  if (needs_.view) return *needs_.view;
  return *Preview_zanZoom;
}

void Wand_Form::Focus_Preview_View() {
  // The view cannot take the focus while it is hidden; that is no fault here.
  if (loaded_ && Visible() && Preview_zanZoom->Visible()) Preview_zanZoom->SetFocus();
}

float Wand_Form::Pixel_Factor() const {
  const float pixel = std::nearbyint(static_cast<float>(platform::Screen::TwipsPerPixelX()));
  return pixel / Wand_Design_Twips_Per_Pixel;
}

std::int32_t Wand_Form::Return_Sample_Radius() const {
  return Chosen_Sample_Radius(Average_Range_Option);
}

}  // namespace korvo
