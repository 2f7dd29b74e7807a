/*
 * Makes the tool area's panels and slider, and turns what is pressed on them into settings of the
 * zoom view reached through host_. Create_Controls has to run first, because the methods that read
 * or change a panel dereference the controls it makes; Build_Tool_Panels then gives them their
 * buttons. The chosen tool, preview mode and feathering are not stored in members: the button
 * states and the slider value are the record, and the handlers read them back before passing them
 * to the view. Mask commands differ, as they act on the view at once from the pressed ID.
 */
#include "wand/wand_tool_area.h"

#include <cmath>

#include "controls/button_panel_table.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "wand/wand_functions.h"
#include "wand/wand_host.h"
#include "wand/wand_icons.h"
#include "wand/wand_settings.h"

namespace korvo {

namespace {

// The four wand tools, a row break, the four shape tools: the IDs Selection_Tool_Code maps.
constexpr Panel_Button Select_Tool_Buttons[] = {
    {1, "IDI_SELECT_WAND", "Wand selection"},
    {2, "IDI_SELECT_ALTWAND", "Alternate wand selection"},
    {3, "IDI_SELECT_ISLANDS", "Island wand selection"},
    {4, "IDI_SELECT_BUCKET", "Bucket wand selection"},
    {0, nullptr, "", 5},
    {5, "IDI_SELECT_RECTANGLE", "Rectangle selection"},
    {6, "IDI_SELECT_ELLIPSE", "Ellipse selection"},
    {7, "IDI_SELECT_POLYLINE", "Polyline selection"},
    {8, "IDI_SELECT_SPLINE", "Curved selection"},
};

constexpr Panel_Button Parameters_Visible_Buttons[] = {
    {1, "IDI_DIALOG_PARAMETERS", "Action criteria visible"},
};

// Button 2 takes the current function's picture and tooltip at every set-up.
constexpr Panel_Button Mask_Preview_Buttons[] = {
    {1, "IDI_MASK_MARCHING_ANTS", "Preview mask (marching ants)"},
    {2, "IDI_RETOUCH_PAINT", "Preview paint"},
};

// These IDs are the cases of Mask_Tool_ButtonPressed, so a change here needs the same change
// there.
constexpr Panel_Button Mask_Tool_Buttons[] = {
    {1, "IDI_MASK_CLEAR", "Clear entire selection"},
    {2, "IDI_MASK_INVERT", "Invert entire selection"},
    {3, "IDI_MASK_ALL", "Select entire picture"},
};

}  // namespace

void Wand_Tool_Area::Create_Controls(platform::ControlOwner& owner,
                                     platform::Container& wand_frame) {
  // Places are design pixels inside the frame. The two right-hand panels end at the same edge: 216
  // + 70 and 177 + 109 are both 286.
  const auto panel = [&](const char* name, int left, int top, int width, int height) {
    platform::Ctl<zanButtonPanel> made =
        platform::add_user_control<zanButtonPanel>(owner, wand_frame, name, {});
    Place_At_Design_Pixels(*made, {left, top, width, height}, Design_Pixel_Twips);
    return made;
  };
  Select_Tool_zanButtonPanel = panel("Select_Tool_zanButtonPanel", 3, 3, 133, 37);
  Parameters_Visible_zanButtonPanel = panel("Parameters_Visible_zanButtonPanel", 147, 3, 37, 37);
  Mask_Preview_zanButtonPanel = panel("Mask_Preview_zanButtonPanel", 216, 3, 70, 37);
  Mask_Feather_zanSlider =
      platform::add_user_control<zanSlider>(owner, wand_frame, "Mask_Feather_zanSlider", {});
  Place_At_Design_Pixels(*Mask_Feather_zanSlider, {141, 37, 40, 35}, Design_Pixel_Twips);
  Mask_Tool_zanButtonPanel = panel("Mask_Tool_zanButtonPanel", 177, 39, 109, 37);

  Select_Tool_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Select_Tool_ButtonPressed(); });
  Mask_Tool_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Mask_Tool_ButtonPressed(id); });
  Mask_Preview_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Mask_Preview_ButtonPressed(); });
  Mask_Feather_zanSlider->Change.connect([this](bool final) { Mask_Feather_Change(final); });
}

void Wand_Tool_Area::Build_Tool_Panels() {
  // The guard also protects the sizes: a second pass would scale controls that are scaled already,
  // so a factor of 1.5 would end as 2.25.
  if (tool_panels_built_) return;
  const float f = host_.Pixel_Factor();
  // One row of the set-up table. The panel is held by reference, so the loop works on the real
  // control, and the span points at the constant tables above.
  struct Build {
    zanButtonPanel& panel;
    Panel_Setup setup;
    std::span<const Panel_Button> buttons;
    std::int32_t down;  // the button that starts down, 0 none
    bool keeps_right_edge;
  };
  const Build builds[] = {
      {*Select_Tool_zanButtonPanel, {3, 33, -1, 3}, Select_Tool_Buttons, 1, false},
      {*Parameters_Visible_zanButtonPanel, {5, 33, 0}, Parameters_Visible_Buttons, 0, false},
      {*Mask_Preview_zanButtonPanel, {5, 33, 0}, Mask_Preview_Buttons, 1, true},
      {*Mask_Tool_zanButtonPanel, {0, 33, 4}, Mask_Tool_Buttons, 0, true},
  };
  for (const Build& build : builds) {
    zanButtonPanel& panel = build.panel;
    Scale_Control(panel, f, f, f, f);
    // Taken after scaling but before the width changes below, as it is the edge the right-hand
    // panels return to. With an edge of 286 and a fitted width of 100, the panel's left becomes
    // 186.
    const float right = std::nearbyint(panel.Left() + panel.Width());
    panel.set_AutoPaint(false);
    // Gives the buttons all the room from the panel's left to the end of the bottom frame while
    // they are laid out; Autosize then fits the panel to them.
    panel.set_Width(host_.Bottom_Frame_Width() - panel.Left());
    Build_Button_Panel(panel, build.setup, build.buttons, Wand_Icon_Picture);
    if (build.down != 0) panel.set_ButtonState(build.down, 2);
    panel.Autosize(0, 0, 0, 0);
    if (build.keeps_right_edge) panel.set_Left(right - panel.Width());
    panel.set_AutoPaint(true);
  }
  zanSlider& feather = *Mask_Feather_zanSlider;
  Scale_Control(feather, f, f, f, f);
  // The range comes before the value, so that 3 already lies inside it.
  feather.set_Min(0);
  feather.set_Max(5);
  feather.set_Value(3);

  settings_.Prepare_Wand_Tolerance_Sliders();
  settings_.Push_Wand_Properties();
  tool_panels_built_ = true;
}

// Leaves the button states of the selection and preview panels alone; only the parameters toggle
// is put back up.
void Wand_Tool_Area::Refresh_Tool_Panels() {
  Select_Tool_zanButtonPanel->set_Enabled(-2, true);
  Mask_Preview_zanButtonPanel->set_Enabled(-2, true);
  Parameters_Visible_zanButtonPanel->set_Visible(
      Test_Parameter_Frame_Overlay(host_.Current_Function()));
  Parameters_Visible_zanButtonPanel->set_ButtonState(1, 0);
}

void Wand_Tool_Area::Set_Mask_Preview_Button() {
  const Wand_Function_Entry* entry = Wand_Function(host_.Current_Function());
  // A function without an entry keeps the picture and tooltip set before.
  if (entry == nullptr) return;
  zanButtonPanel& panel = *Mask_Preview_zanButtonPanel;
  panel.set_AutoPaint(false);
  panel.set_Picture(2, Wand_Icon_Picture(entry->preview_icon));
  panel.set_Tooltip(2, std::string(entry->preview_tooltip));
  panel.set_AutoPaint(true);
}

std::int32_t Wand_Tool_Area::Return_Selection_Tool() const {
  return Selection_Tool_Code(Select_Tool_zanButtonPanel->Get_Selected_Button_ID());
}

std::int32_t Wand_Tool_Area::Return_Mask_Feathering() const {
  return Mask_Feather_zanSlider->Value();
}

void Wand_Tool_Area::Apply_Mask_Preview_Mode() {
  zanButtonPanel& panel = *Mask_Preview_zanButtonPanel;
  // The selected ID is read as bits: 1 is the ants, 2 the effect, and 3 turns on both. With 0,
  // button 1 is put down and the ID read again, so the view gets what the panel now shows.
  std::int32_t shown = panel.Get_Selected_Button_ID();
  if (shown == 0) {
    panel.set_ButtonState(1, 2);
    shown = panel.Get_Selected_Button_ID();
  }
  zanZoom_Interface& view = host_.View();
  view.set_ShowMarchingAnts((shown & 1) != 0);
  view.set_PreviewMaskAction((shown & 2) != 0);
}

// The korvo:: prefix is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
void Wand_Tool_Area::Focus_Preview() { korvo::Focus_Preview(host_); }

void Wand_Tool_Area::Hand_View_To_Sampling(bool sampling, std::int32_t sampling_tool) {
  constexpr std::int32_t Sampling_Action = 2, Selection_Action = 4;
  zanZoom_Interface& view = host_.View();
  view.set_ZoomViewAction(sampling ? Sampling_Action : Selection_Action);
  // When sampling ends the tool is read from the panel, so a selection tool pressed in the
  // meantime is the one that takes effect.
  view.set_ZoomViewTool(sampling ? sampling_tool : Return_Selection_Tool());
}

void Wand_Tool_Area::Select_Tool_ButtonPressed() {
  host_.View().set_ZoomViewTool(Return_Selection_Tool());
}

void Wand_Tool_Area::Mask_Tool_ButtonPressed(std::int32_t Button_ID) {
  zanZoom_Interface& view = host_.View();
  switch (Button_ID) {
    case 1: view.SelectNone(); break;
    case 2: view.SelectInverse(); break;
    case 3: view.SelectAll(); break;
    default: break;
  }
}

void Wand_Tool_Area::Mask_Preview_ButtonPressed() {
  zanZoom_Interface& view = host_.View();
  platform::Screen::set_MousePointer(11);
  // Painting is held while the original is switched off and the preview mode set, so the steps
  // show as one change. A return added before the end would leave painting off and the pointer
  // changed.
  view.set_AutoPaint(false);
  // A preview of the selection means the edited picture: leave "Preview original".
  host_.Preview_Panel().set_ButtonState(2, 2);
  view.set_ShowOriginal(false);
  Apply_Mask_Preview_Mode();
  view.set_AutoPaint(true);
  platform::Screen::set_MousePointer(0);
}

bool Wand_Tool_Area::Show_Effect_Preview() {
  zanButtonPanel& panel = *Mask_Preview_zanButtonPanel;
  // State 2 is down. The effect counts as shown only if its button is down and the view is not on
  // the original.
  if (panel.ButtonState(2) == 2 && !host_.View().ShowOriginal()) return false;
  panel.set_ButtonState(2, 2);
  // The handler is called here to carry the new state to the view. With the ants down as well, the
  // ID read there is 3 and both stay on.
  Mask_Preview_ButtonPressed();
  return true;
}

void Wand_Tool_Area::Mask_Feather_Change(bool Final_Answer) {
  if (!Final_Answer) return;
  host_.View().set_MaskFeathering(Return_Mask_Feathering());
}

}  // namespace korvo
