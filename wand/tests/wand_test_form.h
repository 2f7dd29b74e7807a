// For the tests of the Wand window's selection half: a form that holds what the window gives
// it (Wand_Frame, the bottom frame, the Preview panel, the film strip and the sample-size
// options), implements Wand_Host over a view the test chooses (the recording fake, or the
// real view made on the form), and runs the steps of a function set-up that concern the tool
// area: the panels built, the view's tool, mask action, preview and feathering set from them,
// the panels refreshed and the effect-preview button given the function's picture.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/button_panel.h"
#include "edit_view/zan_zoom.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"
#include "wand/wand_color_mix.h"
#include "wand/wand_functions.h"
#include "wand/wand_host.h"
#include "wand/wand_paint_settings.h"
#include "wand/wand_qualify.h"
#include "wand/wand_sample_hand_over.h"
#include "wand/wand_saving.h"
#include "wand/wand_settings.h"
#include "wand/wand_tone_parameters.h"
#include "wand/wand_tool_area.h"

namespace korvo::test {

// Each part is built with this form as its host and reaches the view, the pictures and the shared
// panels only through the Wand_Host overrides. Controls come first in create_controls, Form_Load
// then scales them and wires the view's signals, and Set_Up may follow as often as a test changes
// function. Form_Unload clears the built mark, so that the next load fills its panels anew.
class Wand_Test_Form : public platform::Form, public Wand_Host {
 public:
  // With a null view the form makes a real zanZoom beside the tool column and uses it.
  Wand_Test_Form(zanZoom_Interface* view, Korvo_Form_Interface& main_window)
      : platform::Form("Wand_Test_Form"), view_(view), main_(main_window) {}

  // Declaration order matters here: tools takes settings, and paint and qualify take tools. The
  // parts are also constructed before the controls, view_ and main_ below them, so a part's
  // constructor may keep the host reference but must not call back through it.
  Wand_Settings settings{*this};
  Wand_Tool_Area tools{*this, settings};
  Wand_Saving saving{*this};
  Wand_Paint_Settings paint{*this, tools};
  Wand_Qualify qualify{*this, tools};
  Wand_Tone_Parameters tone{*this};
  Wand_Color_Mix mix{*this};

  platform::Ctl<platform::Frame> Wand_Frame, Dialog_Tool_Bottom_Frame, Sample_Range_Frame,
      Picture_Information_Frame_;
  platform::Ctl<platform::Label> Picture_Position_RGB_Label_, Picture_Position_HSV_Label_;
  platform::Ctl<zanButtonPanel> Preview_zanButtonPanel, FilmStrip_zanButtonPanel;
  std::array<platform::Ctl<platform::OptionButton>, 3> Average_Range_Option;
  // Stays empty when the test supplied a view; Preview_View chooses between the two.
  platform::Ctl<zanZoom> Preview_zanZoom;

  // Makes the picture the real view shows (its bitmap handed to the view); none when empty.
  std::function<platform::HBITMAP()> photo;
  // Functions run from 1 to 10: paint, contrast, saturation, colour shift, noise reduction, colour
  // mix, burn, dodge, sharpen and blur.
  std::int32_t function = 1;
  std::int32_t picture_key = 0;
  std::int32_t picture_width = 0, picture_height = 0;
  int focus_requests = 0;

  // The set-up of the current function as far as the tool area takes part in it.
  void Set_Up(std::int32_t new_function) {
    // Stored before anything else, because the parts ask Current_Function for it during the steps
    // below.
    function = new_function;
    // While this is set, a part that asks Parameter_Setup_Active can tell a slider filled by the
    // set-up from one moved by the user. It is cleared before the paint colour is pushed and the
    // view is set.
    setup_active_ = true;
    tools.Build_Tool_Panels();
    platform::Frame& paint_frame = *paint.Paint_Settings_Frame;
    if (function == 1) {
      paint.Build_Paint_Sample_Panel();
      paint.Reset_Paint_Weights();
      const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
      // The frame starts 202 pixels down a Wand_Frame 316 pixels high and so overlaps its lower
      // part; ZOrder(0) brings it to the front, or it could stand hidden behind.
      paint_frame.Move(Wand_Frame->Left() + 3 * px, Wand_Frame->Top() + 202 * px);
      paint_frame.set_Visible(true);
      paint_frame.ZOrder(0);
    } else {
      paint_frame.set_Visible(false);
    }
    if (function == 4 || function == 5) qualify.Prepare_Color_Qualify_Panel();
    Show_Frame(*tone.Burn_Dodge_Saturation_Contrast_Frame,
               function == 2 || function == 3 || function == 7 || function == 8);
    Show_Frame(*tone.Sharpen_Blur_Frame, function == 9 || function == 10);
    Show_Frame(*mix.ColorMix_Frame, function == 6);
    // Contrast, saturation, burn and dodge share one frame and its sliders, and differ in what
    // they push: 2 and 3 send mapping tables, 7 and 8 the exposure control. The sliders are set up
    // first, so that the push follows the new function's values.
    if (function == 2 || function == 3 || function == 7 || function == 8) {
      tone.Set_Up_Tone_Sliders();
    }
    if (function == 2 || function == 3) tone.Push_Tone_Mapping_Tables();
    if (function == 7 || function == 8) tone.Push_Exposure_Control();
    if (function == 9 || function == 10) tone.Set_Up_Sharpen_Blur_Sliders();
    if (function == 9) tone.Push_Sharpen_Parameters();
    if (function == 10) tone.Push_Blur_Parameters();
    if (function == 6) mix.Set_Up_Color_Mix();
    setup_active_ = false;
    if (function == 1) paint.Push_Paint_Color();
    zanZoom_Interface& view = Preview_View();
    // Painting is switched off before the tool, mask action, preview and feathering change and on
    // again after the last of them, so that the view need not repaint for each step.
    view.set_AutoPaint(false);
    view.set_ZoomViewAction(4);
    view.set_ZoomViewTool(tools.Return_Selection_Tool());
    view.set_MaskAction(Return_Mask_Action(function));
    tools.Apply_Mask_Preview_Mode();
    view.set_MaskFeathering(tools.Return_Mask_Feathering());
    view.set_AutoPaint(true);
    // State 0 is up and 2 is down. Both sampling buttons are lifted whatever the function, so one
    // left down under the previous function does not carry over.
    paint.Paint_Sample_zanButtonPanel->set_ButtonState(1, 0);
    qualify.Qualify_Color_Sample_zanButtonPanel->set_ButtonState(1, 0);
    tools.Refresh_Tool_Panels();
    tools.Set_Mask_Preview_Button();
  }

  // A parameter frame where the function's parameters stand: below the wand settings, or,
  // for the colour mix, over the tool area from the top of the wand settings.
  void Show_Frame(platform::Frame& frame, bool shown) {
    const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
    // The frames are told apart by address: the colour mix starts at 40 pixels, the others at 202.
    // A hidden frame is moved too, which does no harm, as it is moved again when shown.
    const float top = &frame == mix.ColorMix_Frame.get() ? 40 : 202;
    frame.Move(Wand_Frame->Left() + 3 * px, Wand_Frame->Top() + top * px);
    frame.set_Visible(shown);
    if (shown) frame.ZOrder(0);
  }

  // ---- Wand_Host ----
  zanZoom_Interface& Preview_View() override { return view_ ? *view_ : *Preview_zanZoom; }
  // Requests are counted with either view; only the real one is a control on this form that can
  // take the focus.
  void Focus_Preview_View() override {
    ++focus_requests;
    if (!view_) Preview_zanZoom->SetFocus();
  }
  std::int32_t Current_Function() const override { return function; }
  std::int32_t Current_Picture_Key() const override { return picture_key; }
  bool Parameter_Setup_Active() const override { return setup_active_; }
  void set_Parameter_Setup_Active(bool active) override { setup_active_ = active; }
  // The layout is designed at 12 twips per pixel, so a screen with 15 twips per pixel gives 15 /
  // 12 = 1.25. Rounding first keeps a fractional screen value from leaking into the factor.
  float Pixel_Factor() const override {
    return static_cast<float>(std::nearbyint(platform::Screen::TwipsPerPixelX())) / 12.0f;
  }
  float Bottom_Frame_Width() const override { return Dialog_Tool_Bottom_Frame->Width(); }
  // The index of the chosen option is the radius, and a radius r covers 2r + 1 pixels each way:
  // option 2, "5 x 5", returns 2. With none chosen the sample is a single pixel.
  std::int32_t Return_Sample_Radius() const override {
    for (std::int32_t i = 0; i < 3; ++i) {
      if (Average_Range_Option[static_cast<std::size_t>(i)]->Value()) return i;
    }
    return 0;
  }
  zanButtonPanel& Preview_Panel() override { return *Preview_zanButtonPanel; }
  zanButtonPanel& Film_Strip() override { return *FilmStrip_zanButtonPanel; }
  Korvo_Form_Interface& Main_Window() override { return main_; }
  std::int32_t Picture_Width() const override { return picture_width; }
  std::int32_t Picture_Height() const override { return picture_height; }
  platform::Frame& Picture_Information_Frame() override { return *Picture_Information_Frame_; }
  platform::Label& Picture_Position_RGB_Label() override { return *Picture_Position_RGB_Label_; }
  platform::Label& Picture_Position_HSV_Label() override { return *Picture_Position_HSV_Label_; }

 protected:
  void create_controls() override {
    set_Caption("Wand selection");
    const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
    // Takes pixels and converts them to twips, relative to the control's parent.
    const auto place = [px](platform::Control& c, float l, float t, float w, float h) {
      c.Move(l * px, t * px, w * px, h * px);
    };
    // The real view stands at 291 and is 520 pixels wide, ending at 811, which is why the form
    // needs 820. With a supplied view the tool column's 290 pixels are enough.
    Move(0, 0, (view_ ? 300 : 820) * px, 600 * px);
    Wand_Frame = add<platform::Frame>(*this, "Wand_Frame");
    Wand_Frame->set_Caption("");
    Wand_Frame->set_BorderStyle(0);
    place(*Wand_Frame, 0, 0, 290, 316);
    tools.Create_Controls(*this, *Wand_Frame);
    settings.Create_Controls(*this, *Wand_Frame);

    Dialog_Tool_Bottom_Frame = add<platform::Frame>(*this, "Dialog_Tool_Bottom_Frame");
    Dialog_Tool_Bottom_Frame->set_Caption("");
    Dialog_Tool_Bottom_Frame->set_BorderStyle(0);
    place(*Dialog_Tool_Bottom_Frame, 0, 330, 290, 166);
    saving.Create_Panel(*this, *Dialog_Tool_Bottom_Frame);
    Picture_Information_Frame_ =
        add<platform::Frame>(*Dialog_Tool_Bottom_Frame, "Picture_Information_Frame");
    Picture_Information_Frame_->set_Caption("Picture Information");
    place(*Picture_Information_Frame_, 0, 45, 204, 82);
    Picture_Position_RGB_Label_ =
        add<platform::Label>(*Picture_Information_Frame_, "Picture_Position_RGB_Label");
    place(*Picture_Position_RGB_Label_, 6, 25, 91, 46);
    Picture_Position_HSV_Label_ =
        add<platform::Label>(*Picture_Information_Frame_, "Picture_Position_HSV_Label");
    place(*Picture_Position_HSV_Label_, 105, 25, 91, 46);
    // These four parts get the form itself as parent, not Wand_Frame, so their frames can be laid
    // over Wand_Frame and raised above it by Set_Up.
    paint.Create_Controls(*this, *this);
    qualify.Create_Controls(*this, *this);
    tone.Create_Controls(*this, *this);
    mix.Create_Controls(*this, *this);
    Sample_Range_Frame = add<platform::Frame>(*Dialog_Tool_Bottom_Frame, "Sample_Range_Frame");
    Sample_Range_Frame->set_Caption("Sample");
    place(*Sample_Range_Frame, 207, 45, 82, 82);
    static constexpr const char* sizes[] = {"1 x 1", "3 x 3", "5 x 5"};
    for (int i = 0; i < 3; ++i) {
      auto& option = Average_Range_Option[static_cast<std::size_t>(i)];
      // The three options share one name and are told apart by index. Their tops are 18, 38 and 58
      // pixels, so the last ends at 76 within the frame's 82.
      option = add<platform::OptionButton>(*Sample_Range_Frame, "Average_Range_Option", i);
      option->set_Caption(sizes[i]);
      place(*option, 8, 18 + 20 * static_cast<float>(i), 70, 18);
    }
    Average_Range_Option[0]->set_Value(true);
    Preview_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
        *this, *Dialog_Tool_Bottom_Frame, "Preview_zanButtonPanel", {});
    place(*Preview_zanButtonPanel, 219, 129, 70, 37);
    FilmStrip_zanButtonPanel =
        platform::add_user_control<zanButtonPanel>(*this, *this, "FilmStrip_zanButtonPanel", {});
    place(*FilmStrip_zanButtonPanel, 291, 503, 500, 65);
    if (!view_) {
      Preview_zanZoom = platform::add_user_control<zanZoom>(*this, *this, "Preview_zanZoom", {});
      place(*Preview_zanZoom, 291, 0, 520, 500);
    }
  }

  void Form_Load() override {
    settings.Scale_Controls(Pixel_Factor());
    paint.Scale_Controls(Pixel_Factor());
    qualify.Scale_Controls(Pixel_Factor());
    tone.Scale_Controls(Pixel_Factor());
    mix.Scale_Controls(Pixel_Factor());
    paint.Window_Opened();
    saving.Add_Buttons();
    saving.Save_Undo_zanButtonPanel->Autosize(0, 0, 0, 0);
    saving.Save_Undo_zanButtonPanel->set_AutoPaint(true);
    zanButtonPanel& preview = *Preview_zanButtonPanel;
    // The panel is emptied and filled with painting off and shown once at the end. Button 2 goes
    // down, so the form opens on the adjusted picture.
    preview.set_AutoPaint(false);
    preview.Clear_Buttons();
    preview.set_ButtonMode(3);
    preview.Add_Button(1, "Preview original");
    preview.Add_Button(2, "Preview adjusted");
    preview.set_ButtonState(2, 2);
    preview.set_AutoPaint(true);
    zanButtonPanel& strip = *FilmStrip_zanButtonPanel;
    strip.set_ButtonMode(3);
    strip.set_DisplayStyle(1);
    // The form only forwards: a changed mask goes to saving, and a sample goes to Hand_Over_Sample
    // together with both possible takers, so no choice between paint and qualify is made here.
    Preview_View().MaskChanged.connect([this] { saving.Selection_Changed(); });
    Preview_View().SampleAreaChanged.connect(
        [this](std::int16_t, std::int16_t, std::vector<std::int32_t>& points, std::int32_t count) {
          Hand_Over_Sample(*this, paint, qualify, points, count);
        });
    if (!view_ && photo) {
      zanZoom& view = *Preview_zanZoom;
      view.set_BackColor(static_cast<std::int32_t>(platform::RGB(70, 70, 80)));
      // The picture is stored under key 1 before Switch_To_Picture names that key. A supplied view
      // never reaches this block, so photo is not called for it.
      view.Set_Picture(1, photo());
      view.set_AutoPaint(true);
      view.Switch_To_Picture(1);
      view.ZoomToFit();
    }
  }

  void Form_Unload(bool&) override { tools.Reset_Tool_Panels_Built(); }

 private:
  // Not owned. Null means that the form makes and uses its own zanZoom.
  zanZoom_Interface* view_;
  Korvo_Form_Interface& main_;
  bool setup_active_ = false;
};

}  // namespace korvo::test
