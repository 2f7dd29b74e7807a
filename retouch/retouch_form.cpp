// The Retouch window's making, load, layout, opening and closing.
#include "retouch/retouch_form.h"

#include "controls/editing_window_panels.h"
#include "foundation/windows/form_scaling.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "retouch/retouch_layout.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

constexpr Editing_Window_Design Retouch_Design{"Korvo-Retouch", Retouch_Active_Bit,
                                               Retouch_Lock, Retouch_Drag_Source, "Retouched",
                                               Editing_Window_Design::Fit::Keep_Each_Side, 0,
                                               {}};

}  // namespace

Retouch_Form::Retouch_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs)
    : Editing_Window_Frame("Retouch_Form", main_window, std::move(needs), Retouch_Design) {}

// Release_Window has to run in this destructor: by the time the base class is destroyed, a virtual
// call no longer reaches this class's version and patches_ is gone.
Retouch_Form::~Retouch_Form() {
  if (Loaded()) {
    // The program ends with the window open and its answer given: nothing is asked again.
    Release_Window();
  }
}

// Places everything in design pixels; scaling to the screen waits for Lay_Out_On_Load.
void Retouch_Form::create_controls() {
  set_Caption("Korvo Retouch");
  set_KeyPreview(true);
  // Counts both sides, so the client area keeps the full design size: a 4-pixel border adds 8
  // pixels, or 120 twips at 15 twips per pixel.
  const float border = static_cast<float>(2 * border_px());
  const float caption = static_cast<float>(caption_px());
  Move(Left(), Top(), (Retouch_Design_Width + border) * Screen_Pixel_Twips(),
       (Retouch_Design_Height + border + caption) * Screen_Pixel_Twips());

  Retouch_Tool_Top_Frame = add<platform::Frame>(*this, "Retouch_Tool_Top_Frame");
  Retouch_Tool_Top_Frame->set_Caption("");
  Retouch_Tool_Top_Frame->set_BorderStyle(0);
  Place_At_Design_Pixels(*Retouch_Tool_Top_Frame, {0, 0, 290, 434});
  Retouch_Function_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Retouch_Tool_Top_Frame, "Retouch_Function_zanButtonPanel", {});
  Place_At_Design_Pixels(*Retouch_Function_zanButtonPanel, {12, 0, 266, 66});
  Preview_Status_Label = add<platform::Label>(*Retouch_Tool_Top_Frame, "Preview_Status_Label");
  Preview_Status_Label->set_Caption("Preview Status");
  Place_At_Design_Pixels(*Preview_Status_Label, {0, 68, 290, 19});
  Create_Parameter_Frames();

  // Must come before the connections below, which dereference Save_Undo_zanButtonPanel.
  Create_Tool_Bottom_Frame(*this, Bottom_Controls(Save_Undo_zanButtonPanel));

  // The view and the film strip share left edge 291 and width 509, and the strip starts at 535
  // where the view ends, so change these rectangles together.
  Make_View({291, 0, 509, 535});
  Make_Film_Strip({291, 535, 509, 65});
  Make_Design_Size_Corner({0, 0, 1, 1}, {0, 0, 1, 1});

  Retouch_Function_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Retouch_Function_ButtonPressed(id); });
  // Buttons 1 to 4 save with mode id + 1 (button 1 is mode 2), 5 undoes, 6 redoes and 7 commits.
  Save_Undo_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Save_Undo_ButtonPressed(id); });
  // The click stores no radius, because Take_Sample reads Return_Sample_Radius afresh for each
  // point or line sample.
  for (platform::Ctl<platform::OptionButton>& option : Average_Range_Option) {
    option->Click.connect([this] { Focus_View(); });
  }
  Connect_Frame_Events();
  Connect_View_Events();
}

void Retouch_Form::Lay_Out_On_Load() {
  Scale_Form_From_Design(*this);
  View().set_AutoPaint(false);
  Build_Panels();
  Place_Film_Strip();
  View().set_ZoomViewOwnsHandles(true);
  // A control designed 100 pixels wide is held as 1200 twips and becomes 1500 at 15 twips per
  // pixel, which is still 100 pixels.
  Scale_Parameter_Controls();
  // ZOrder(0) brings a control to the front, so the later call wins and the bottom tool frame ends
  // up on top.
  Design_Size_Frame->ZOrder(0);
  Dialog_Tool_Bottom_Frame->ZOrder(0);
}

void Retouch_Form::Retouch_Dialog(std::int32_t tool, const Picture_Keys& keys) {
  Open_Window(tool, keys);
}

void Retouch_Form::Release_Window() {
  View().Release_All_Pictures();
  // Swaps in an empty history instead of null, since Patches() and the undo code dereference
  // patches_ unchecked.
  New_Patch_History();
}

// Returns the built flags to their initial false, because the panels they describe go with the
// window; a new flag of this kind needs its reset here too.
void Retouch_Form::Window_Unloaded() {
  stamp_shapes_built_ = false;
  stamp_operations_built_ = false;
  brush_sizes_built_ = false;
  custom_brush_built_ = false;
  brush_definition_built_ = false;
  brush_profiles_built_ = false;
  criteria_panel_built_ = false;
  sample_panel_built_ = false;
  shape_tools_panel_built_ = false;
  current_frame_ = nullptr;  // the frames go with the window
}

}  // namespace korvo
