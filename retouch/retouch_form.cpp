// The Retouch window's making, load, layout, opening and closing.
#include "retouch/retouch_form.h"


#include "controls/editing_window_panels.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/sizable_window.h"
#include "main_window/korvo_form_interface.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "retouch/retouch_layout.h"

namespace korvo {

namespace {

constexpr std::string_view Placement_Value = "Korvo-Retouch";

}  // namespace

Retouch_Form::Retouch_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs)
    : platform::Form("Retouch_Form"),
      main_(main_window),
      needs_(std::move(needs)),
      layout_(std::string(Placement_Value), Sizable_Window_Layout::Opening::At_Design_Size) {}

Retouch_Form::~Retouch_Form() {
  if (Loaded()) {
    // The program ends with the window open and its answer given: nothing is asked again.
    Release_Retouch_Window();
  }
}

zanZoom_Interface& Retouch_Form::View() const {
  if (needs_.view) return *needs_.view;
  return *Preview_zanZoom;
}

void Retouch_Form::create_controls() {
  set_Caption("Korvo Retouch");
  set_KeyPreview(true);
  const float border = static_cast<float>(2 * border_px());
  const float caption = static_cast<float>(caption_px());
  Move(Left(), Top(), (Retouch_Design_Width + border) * Retouch_Px(),
       (Retouch_Design_Height + border + caption) * Retouch_Px());

  Retouch_Tool_Top_Frame = add<platform::Frame>(*this, "Retouch_Tool_Top_Frame");
  Retouch_Tool_Top_Frame->set_Caption("");
  Retouch_Tool_Top_Frame->set_BorderStyle(0);
  Place_Design_Pixels(*Retouch_Tool_Top_Frame, {0, 0, 290, 434});
  Retouch_Function_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Retouch_Tool_Top_Frame, "Retouch_Function_zanButtonPanel", {});
  Place_Design_Pixels(*Retouch_Function_zanButtonPanel, {12, 0, 266, 66});
  Preview_Status_Label = add<platform::Label>(*Retouch_Tool_Top_Frame, "Preview_Status_Label");
  Preview_Status_Label->set_Caption("Preview Status");
  Place_Design_Pixels(*Preview_Status_Label, {0, 68, 290, 19});
  Create_Parameter_Frames();

  Create_Tool_Bottom_Frame(*this, Bottom_Frame());

  Preview_zanZoom = platform::add_user_control<zanZoom>(*this, *this, "Preview_zanZoom", {});
  Place_Design_Pixels(*Preview_zanZoom, {291, 0, 509, 535});
  FilmStrip_zanButtonPanel =
      platform::add_user_control<zanButtonPanel>(*this, *this, "FilmStrip_zanButtonPanel", {});
  Place_Design_Pixels(*FilmStrip_zanButtonPanel, {291, 535, 509, 65});

  Design_Size_Frame = add<platform::Frame>(*this, "Design_Size_Frame");
  Design_Size_Frame->set_Caption("");
  Design_Size_Frame->set_BorderStyle(0);
  Place_Design_Pixels(*Design_Size_Frame, {0, 0, 1, 1});
  Design_Size_Label = add<platform::Label>(*Design_Size_Frame, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Place_Design_Pixels(*Design_Size_Label, {0, 0, 1, 1});
  Design_Size_Label->Click.connect([this] { Restore_Design_Size(*this); });

  Retouch_Function_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Retouch_Function_ButtonPressed(id); });
  Save_Undo_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Save_Undo_ButtonPressed(id); });
  Navigate_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Navigate_ButtonPressed(id); });
  Preview_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Preview_ButtonPressed(id); });
  for (platform::Ctl<platform::OptionButton>& option : Average_Range_Option) {
    option->Click.connect([this] { Focus_Preview(); });
  }
  Connect_View_Events();
  Connect_Film_Strip();
}

void Retouch_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  View().set_AutoPaint(false);
  Build_Panels();
  Place_Film_Strip();
  View().set_ZoomViewOwnsHandles(true);
  Scale_Parameter_Controls();
  Design_Size_Frame->ZOrder(0);
  Dialog_Tool_Bottom_Frame->ZOrder(0);
  set_KeyPreview(true);
  loaded_ = true;
}

void Retouch_Form::Form_Resize() {
  // The window sizes itself while its controls are made, before its load.
  if (!loaded_) return;
  // The column stretches down, the bottom frame and the strip ride the bottom edge, the view
  // and the strip widen, and nothing leaves the left edge.
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Retouch_Tool_Top_Frame, 0, 0, 1, 0);
    Add_Anchor_Control(entries, *Dialog_Tool_Bottom_Frame, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Preview_zanZoom, 0, 0, 1, 1);
    Add_Anchor_Control(entries, *FilmStrip_zanButtonPanel, 1, 0, 0, 1);
  });
  if (first || WindowState() == platform::vbMinimized) return;
  if (!dialog_starting_) Refresh_Preview_View(false);
  Set_Window_Caption("");
}

void Retouch_Form::Retouch_Dialog(std::int32_t tool, const Picture_Keys& keys) {
  Load();
  dialog_starting_ = true;
  Build_Picture_List(keys);
  Begin_Retouch(tool == 0 ? 1 : tool);
  Show(platform::vbModeless);
  Keep_Design_Size(*this);
  dialog_starting_ = false;
  Refresh_Preview_View(true);
  Set_Window_Caption("");
}

bool Retouch_Form::Close_Window() {
  if (!Loaded()) return true;
  return Unload();
}

void Retouch_Form::Form_Unload(bool& Cancel) {
  if (!Confirm_Abandon_Edits()) {
    Cancel = true;
    return;
  }
  Clear_Panel_Flags();
  Release_Retouch_Window();
  layout_.Unload(*this);
  loaded_ = false;
  current_frame_ = nullptr;  // the frames go with the window
}

}  // namespace korvo
