// The Retouch window's panels: the parameter frames of the tool column, the function switch,
// saving and history, navigation, the preview switch and the film strip. The handlers
// dispatch on the IDs tabled here; ID 0 is a spacer, which every handler ignores.
#include "controls/button_panel_table.h"
#include "controls/editing_window_panels.h"
#include "controls/film_strip.h"
#include "edit_view/zan_zoom_interface.h"
#include "editing_window/save_undo_panel.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_icons.h"
#include "retouch/retouch_layout.h"

namespace korvo {

namespace {

// The IDs are the function numbers themselves: Retouch_Function_ButtonPressed accepts 1 to 14 and
// passes the ID to Set_Current_Function unchanged. Other code tests these numbers directly, as
// Apply_Qualification does with 4, 5, 6 and 9, so a button may be moved in the table but not
// renumbered, and a fifteenth needs that range check widened.
constexpr Panel_Button Function_Buttons[] = {
    {1, "IDI_RETOUCH_RETOUCH", "Retouch"},
    {2, "IDI_RETOUCH_CLONE", "Clone"},
    {3, "IDI_RETOUCH_STAMP", "Stamp"},
    {4, "IDI_RETOUCH_REDEYE", "Redeye"},
    {5, "IDI_RETOUCH_BLEMISH", "Blemish"},
    {6, "IDI_RETOUCH_NOISE", "Noise"},
    {7, "IDI_ADJUST_CONTRASTOPTIMIZE", "Contrast"},
    {8, "IDI_RETOUCH_SATURATION", "Saturate"},
    {9, "IDI_RETOUCH_COLORSHIFT", "Color shift"},
    {10, "IDI_RETOUCH_COLORMIX", "Color mix"},
    {11, "IDI_RETOUCH_BURN", "Burn"},
    {12, "IDI_RETOUCH_DODGE", "Dodge"},
    {13, "IDI_ADJUST_SHARPEN", "Sharpen"},
    {14, "IDI_ADJUST_BLUR", "Blur"},
};

constexpr auto Save_Undo_Buttons =
    Save_Undo_Panel_Buttons("Save original as snapshot, then save as original");

void Build_Panel(zanButtonPanel& panel, const Panel_Setup& setup,
                 std::span<const Panel_Button> buttons) {
  Build_Button_Panel(panel, setup, buttons, Retouch_Icon_Picture);
}

}  // namespace

// The rectangle is in design pixels and goes through Place, so the slider is remembered for
// scaling. The value is set last, after the range it belongs to. Callers connect Change only once
// the slider is returned, so setting the value here cannot reach their handlers.
platform::Ctl<zanSlider> Retouch_Form::Make_Slider(platform::Container& container, const char* name,
                                                   Design_Rect r, const Slider_Design& design) {
  platform::Ctl<zanSlider> slider = platform::add_user_control<zanSlider>(*this, container, name, {});
  Place(*slider, r);
  slider->set_Min(design.min);
  slider->set_Max(design.max);
  slider->set_LargeChange(design.large_change);
  slider->set_TickFrequency(design.tick_frequency);
  slider->set_LegendText(design.legend);
  slider->set_LegendFormatString(design.format);
  slider->set_LegendAlignment(2);
  slider->set_Value(design.value);
  return slider;
}

// Placing through parameter_places_ is what lets Scale_Parameter_Controls resize the control
// later. A control placed here must also be reached by that method, or it keeps its 12 twips to
// the design pixel.
void Retouch_Form::Place(platform::Control& control, Design_Rect r) {
  parameter_places_.Place(control, static_cast<float>(r.left), static_cast<float>(r.top),
                          static_cast<float>(r.width), static_cast<float>(r.height));
}

void Retouch_Form::Create_Parameter_Frames() {
  parameter_places_.Forget();
  // Each is moved into the tool column, below the status, when its function is chosen. The
  // three function frames are not scaled with their contents: they are made at their designed
  // pixels. The colour-mix frame lies over the brush frame and scales with the matrix.
  const auto parameter_frame = [this](const char* name, int height, bool scaled) {
    platform::Ctl<platform::Frame> frame = add<platform::Frame>(*this, name);
    frame->set_Caption("");
    frame->set_BorderStyle(0);
    frame->set_Visible(false);
    // Both branches end at the same width in pixels. At 15 twips to the pixel, Place gives 290 *
    // 12 = 3480 twips, which the later factor of 15 / 12 raises to 4350; the other branch has its
    // final size at once, so scaling that frame as well would enlarge it twice.
    if (scaled) {
      Place(*frame, {0, 88, 290, height});
    } else {
      Place_At_Design_Pixels(*frame, {0, 88, 290, height});
    }
    return frame;
  };
  Retouch_Brush_Frame = parameter_frame("Retouch_Brush_Frame", 316, false);
  Retouch_Stamp_Frame = parameter_frame("Retouch_Stamp_Frame", 200, false);
  Redeye_Blemish_Noise_Frame = parameter_frame("Redeye_Blemish_Noise_Frame", 316, false);
  Retouch_ColorMix_Frame = parameter_frame("Retouch_ColorMix_Frame", 271, true);
  Paint_Frame = add<platform::Frame>(*Retouch_Brush_Frame, "Paint_Frame");
  Paint_Frame->set_Caption("");
  Paint_Frame->set_BorderStyle(0);
  Paint_Frame->set_Visible(false);
  Place(*Paint_Frame, {0, 198, 290, 115});
  // The frames above have to exist first: Create_Paint_Color_Controls puts its swatch in
  // Paint_Frame, and Create_Qualify_Controls builds inside Redeye_Blemish_Noise_Frame.
  Create_Brush_Controls();
  Create_Paint_Color_Controls();
  Create_Qualify_Controls();
  Connect_Repair_Tool_Panels();
  Create_Effect_Controls();
  Create_Color_Mix_Controls();

  Stamp_Definition_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Retouch_Stamp_Frame, "Stamp_Definition_zanButtonPanel", {});
  // The shape panel, the opacity and hardness sliders side by side, the operation panel.
  Place(*Stamp_Definition_zanButtonPanel, {3, 3, 284, 33});
  Stamp_Operation_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Retouch_Stamp_Frame, "Stamp_Operation_zanButtonPanel", {});
  Place(*Stamp_Operation_zanButtonPanel, {3, 120, 284, 33});
  // The two sliders fill the width of the panels above and below: 3 + 140 ends at 143, a gap of 4
  // follows, and 147 + 140 ends at 287, the same right edge as 3 + 284.
  Stamp_Opacity_zanSlider = Make_Slider(*Retouch_Stamp_Frame, "Stamp_Opacity_zanSlider",
                                        {3, 42, 140, 50}, {0, 100, 10, 20, "Opacity: ", "  0\\%", 100});
  Stamp_Hardness_zanSlider =
      Make_Slider(*Retouch_Stamp_Frame, "Stamp_Hardness_zanSlider", {147, 42, 140, 50},
                  {0, 100, 10, 20, "Hardness: ", "  0\\%", 100});
  Stamp_Definition_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Select_Stamp_Shape(); });
  Stamp_Operation_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t id) { Stamp_Operation_ButtonPressed(id); });
  // Changes reported with final_answer false are dropped, so the opacity is pushed only for a
  // settled value; the hardness slider follows the same rule.
  Stamp_Opacity_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer) Push_Stamp_Opacity();
  });
  Stamp_Hardness_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer) Push_Stamp_Hardness();
  });
}

void Retouch_Form::Build_Panels() {
  Build_Panel(*Retouch_Function_zanButtonPanel, {3, 33}, Function_Buttons);
  // State 2 shows a button as pressed. Start_Function later presses the button of the current
  // function, which need not be 1.
  Retouch_Function_zanButtonPanel->set_ButtonState(1, 2);
  Build_Panel(*Save_Undo_zanButtonPanel, {0, 33, 4}, Save_Undo_Buttons);
  Build_Panel(*Navigate_zanButtonPanel, {0, 33, 4}, Navigate_Panel_Buttons);
  Build_Panel(*Preview_zanButtonPanel, {3, 33, 0}, Preview_Panel_Buttons);
  Preview_zanButtonPanel->set_ButtonState(2, 2);
  for (zanButtonPanel* panel : {&*Retouch_Function_zanButtonPanel, &*Save_Undo_zanButtonPanel,
                                &*Navigate_zanButtonPanel, &*Preview_zanButtonPanel}) {
    // Sizing has to come before the status label is placed, because the label's top is taken from
    // the function panel's height. Show_Function_Frame in turn puts the parameter frames under
    // that label, so a wrong height here would shift them all.
    panel->Autosize(0, 0, 0, 0);
    panel->set_AutoPaint(true);
  }
  Seat_Tool_Bottom_Panels(Bottom_Controls(Save_Undo_zanButtonPanel));
  // The status stands under the function buttons however many rows they take.
  Preview_Status_Label->set_Top(Retouch_Function_zanButtonPanel->Top() +
                                Retouch_Function_zanButtonPanel->Height() +
                                2 * Screen_Pixel_Twips());
  Set_Up_Picture_Strip();
}

void Retouch_Form::Place_Film_Strip() {
  Place_Film_Strip_Under(*FilmStrip_zanButtonPanel, View_Control());
}

}  // namespace korvo
