// The effects of the Retouch window's brush functions: each function's frames and slider
// defaults, the tonal range and strength of Burn and Dodge, the tone curve of Contrast and the
// scale tables of Saturate, the amounts, thresholds, radius, weight and colour components of
// Sharpen and Blur, and the paint-application switch that opens the paint settings of Retouch
// or the colour-mix matrix. Every push reads the controls afresh; the view keeps what it was
// sent last for each effect.
#include <array>
#include <cmath>
#include <vector>

#include "controls/button_panel_table.h"
#include "controls/effect_panel_buttons.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/geometry.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/contrast_curve.h"
#include "platform/forms/user_control.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_icons.h"
#include "retouch/retouch_layout.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

constexpr Panel_Button Paint_Application_Buttons[] = {
    {1, "IDI_DIALOG_PARAMETERS", "Paint application controls"},
};

// All three colour bytes are equal in these greys, so the byte order of the colour type makes no
// difference.
constexpr platform::OLE_COLOR Lighten_Back_Color = 0xD9D9D9;
constexpr platform::OLE_COLOR Darken_Back_Color = 0xA6A6A6;
// The high bit marks a system colour index instead of a colour value. The sharpen sliders are
// created with these two, and Set_Up_Brush_Function replaces them with the fixed greys for
// function 13.
constexpr platform::OLE_COLOR Button_Highlight = 0x80000014u;
constexpr platform::OLE_COLOR Button_Shadow = 0x80000010u;

// The result stays an integer: Push_Exposure_Control tests its range before narrowing it, while
// Push_Blur_Parameters hands it on as it is.
std::int32_t Byte_Of_Slider(const zanSlider& slider) {
  return Slider_Byte(slider.Value(), slider.Min(), slider.Max());
}

// Half a pixel a step.
float Radius_Of(const zanSlider& slider) { return Long_Times_Single(slider.Value(), 0.5f); }

// Turns the slider's position into a level between 0 and 255 and rounds it to a whole number. The
// threshold legends use the same end levels, so the text and the value sent cover one range; keep
// the two in step.
std::int32_t Threshold_Of(const zanSlider& slider) {
  return static_cast<std::int32_t>(
      std::nearbyint(Slider_Power_Value(slider.Min(), slider.Max(), slider.Value(), 0, 255)));
}

// Functions 7 and 8 share the two tone sliders: 7 uses them for contrast and value, 8 for
// saturation and value.
bool Is_Tone_Function(std::int32_t function) { return function == 7 || function == 8; }
// Both exposure functions use the same tonal range and strength and differ only in the action the
// view is given.
bool Is_Exposure_Function(std::int32_t function) { return function == 11 || function == 12; }

}  // namespace

// Creates the effect frames hidden, on top of each other, and connects their controls. Several
// sliders serve more than one function, so the handlers, or the pushes they call, look at
// Current_Function to decide what is sent.
void Retouch_Form::Create_Effect_Controls() {
  Brush_Action_Parameters_Frame =
      add<platform::Frame>(*Retouch_Brush_Frame, "Brush_Action_Parameters_Frame");
  Brush_Action_Parameters_Frame->set_Caption("");
  Brush_Action_Parameters_Frame->set_BorderStyle(0);
  Brush_Action_Parameters_Frame->set_Visible(false);
  Place(*Brush_Action_Parameters_Frame, {9, 273, 37, 37});
  Brush_Action_Parameters_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      *this, *Brush_Action_Parameters_Frame, "Brush_Action_Parameters_zanButtonPanel", {});
  Place(*Brush_Action_Parameters_zanButtonPanel, {0, 0, 37, 33});

  const auto frame = [this](const char* name, Design_Rect r) {
    platform::Ctl<platform::Frame> made = add<platform::Frame>(*Retouch_Brush_Frame, name);
    made->set_Caption("");
    made->set_BorderStyle(0);
    made->set_Visible(false);
    Place(*made, r);
    return made;
  };
  // Both effect frames start at the same top edge, which works because Set_Up_Brush_Function never
  // shows them together.
  Burn_Dodge_Saturation_Contrast_Frame =
      frame("Burn_Dodge_Saturation_Contrast_Frame", {0, 198, 290, 95});
  Sharpen_Blur_Frame = frame("Sharpen_Blur_Frame", {0, 198, 290, 115});

  platform::Frame& tone = *Burn_Dodge_Saturation_Contrast_Frame;
  Tonal_Range_zanButtonPanel =
      platform::add_user_control<zanButtonPanel>(*this, tone, "Tonal_Range_zanButtonPanel", {});
  Place(*Tonal_Range_zanButtonPanel, {3, 3, 110, 33});
  // Covers the same strip as the next two sliders: 3 + 284 = 287, and the second of them also ends
  // at 147 + 140 = 287. Either this slider or that pair is visible, according to the function.
  Effect_Strength_zanSlider = Make_Slider(tone, "Effect_Strength_zanSlider",
                                          {3, 42, 284, 50}, {0, 100, 10, 20, "Strength: ", "  0\\%", 0});
  Contrast_Saturation_zanSlider =
      Make_Slider(tone, "Contrast_Saturation_zanSlider", {3, 42, 140, 50},
                  {-100, 100, 10, 20, "Con/Sat: ", "  0.00", 0});
  ConSat_Value_zanSlider = Make_Slider(tone, "ConSat_Value_zanSlider", {147, 42, 140, 50},
                                       {-100, 100, 10, 20, "Value: ", "  0.00", 0});

  platform::Frame& sharpen = *Sharpen_Blur_Frame;
  // Provisional spacing of 110 a panel, so the first three stand at 3, 113 and 223.
  // Build_Effect_Panels closes the gaps once the real widths are known.
  float left = 3;
  for (std::size_t i = 0; i < Affect_Component_zanButtonPanel.size(); ++i) {
    // The panels share one name and are told apart by their index, which is also their place in
    // the array.
    platform::Ctl<zanButtonPanel> panel = platform::add_user_control<zanButtonPanel>(
        *this, sharpen, "Affect_Component_zanButtonPanel", {}, static_cast<int>(i));
    Place(*panel, {static_cast<int>(left), 0, 110, 33});
    Affect_Component_zanButtonPanel[i] = panel;
    left += 110;
  }
  // Counts half pixels, so the top position of 50 means a radius of 25 pixels.
  Sharpen_Blur_Radius_zanSlider = Make_Slider(sharpen, "Sharpen_Blur_Radius_zanSlider",
                                              {3, 38, 92, 38}, {1, 50, 10, 10, "Rad:", "  0.0", 2});
  // Occupies the room of the two lighten sliders, from 97 to 287, so blur and sharpen controls
  // must not be visible at the same time.
  Blur_Weight_zanSlider = Make_Slider(sharpen, "Blur_Weight_zanSlider", {97, 38, 190, 38},
                                      {0, 100, 10, 20, "Weight: ", "  0\\%", 0});
  // A percentage up to 500; Push_Sharpen_Parameters sends it as a factor, so 500 becomes 5.0.
  Lighten_Amount_zanSlider = Make_Slider(sharpen, "Lighten_Amount_zanSlider",
                                         {97, 38, 98, 38}, {0, 500, 10, 100, "Amount: ", "  0\\%", 0});
  Lighten_Threshold_zanSlider = Make_Slider(sharpen, "Lighten_Threshold_zanSlider",
                                            {195, 38, 92, 38}, {0, 99, 10, 20, "Thr:", "  0.0", 1});
  Darken_Amount_zanSlider = Make_Slider(sharpen, "Darken_Amount_zanSlider",
                                        {97, 76, 98, 38}, {0, 500, 10, 100, "Amount: ", "  0\\%", 0});
  Darken_Threshold_zanSlider = Make_Slider(sharpen, "Darken_Threshold_zanSlider",
                                           {195, 76, 92, 38}, {0, 99, 10, 20, "Thr:", "  0.0", 1});
  for (zanSlider* lighten : {&*Lighten_Amount_zanSlider, &*Lighten_Threshold_zanSlider}) {
    lighten->set_TickStyle(2);
    lighten->set_TickSize(2);
    lighten->set_BackColor(Button_Highlight);
  }
  for (zanSlider* darken : {&*Darken_Amount_zanSlider, &*Darken_Threshold_zanSlider}) {
    darken->set_TickSize(2);
    darken->set_LegendPosition(1);
    darken->set_BackColor(Button_Shadow);
  }

  Brush_Action_Parameters_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t) {
        Brush_Action_Parameters_ButtonPressed(state);
      });
  // The tonal range matters to the exposure functions and to contrast. Function 8 hides this panel
  // and its tables do not use the range.
  Tonal_Range_zanButtonPanel->ButtonPressed.connect([this](int, int, std::int32_t, std::int32_t) {
    if (Is_Exposure_Function(Current_Function())) Push_Exposure_Control();
    if (Current_Function() == 7) Push_Mapping_Tables();
  });
  // The index is captured by value, since the loop variable is gone by the time a button is
  // pressed.
  for (std::size_t i = 0; i < Affect_Component_zanButtonPanel.size(); ++i) {
    Affect_Component_zanButtonPanel[i]->ButtonPressed.connect(
        [this, i](int, int, std::int32_t, std::int32_t) { Affect_Component_ButtonPressed(i); });
  }
  Effect_Strength_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer && Is_Exposure_Function(Current_Function())) Push_Exposure_Control();
  });
  for (zanSlider* tone_slider : {&*Contrast_Saturation_zanSlider, &*ConSat_Value_zanSlider}) {
    // Needs no function test of its own: Push_Mapping_Tables returns without sending unless
    // function 7 or 8 is current.
    tone_slider->Change.connect([this](bool final_answer) {
      if (final_answer) Push_Mapping_Tables();
    });
    tone_slider->RequestLegendValueString.connect([this, tone_slider](std::string& legend) {
      // Only saturation shows a computed factor. For contrast the text is left alone, and the
      // slider's own format string decides.
      if (Current_Function() != 8) return;
      legend = " " + Format_Factor_Legend(tone_slider->Min(), tone_slider->Max(),
                                          tone_slider->Value());
    });
  }
  // One radius slider serves both sharpen and blur, so a final change goes to whichever is
  // current.
  Sharpen_Blur_Radius_zanSlider->Change.connect([this](bool final_answer) {
    if (!final_answer) return;
    if (Current_Function() == 14) Push_Blur_Parameters();
    if (Current_Function() == 13) Push_Sharpen_Parameters();
  });
  // The raw position would mislead, as it counts half pixels: position 3 is shown as 1.5.
  Sharpen_Blur_Radius_zanSlider->RequestLegendValueString.connect([this](std::string& legend) {
    if (Current_Function() != 13 && Current_Function() != 14) return;
    legend = " " + Format_Scaled_Legend(Sharpen_Blur_Radius_zanSlider->Value(), 0.5f);
  });
  Blur_Weight_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer && Current_Function() == 14) Push_Blur_Parameters();
  });
  // Ties a lighten and a darken slider to their shared offset. The handlers hold references and
  // run long after this method has returned, so the arguments must be the form's own sliders and
  // members; a local offset would be left dangling.
  const auto couple = [this](zanSlider& lighten, zanSlider& darken, std::int32_t& offset) {
    lighten.Change.connect([this, &lighten, &darken, &offset](bool final_answer) {
      Sharpen_Slider_Changed(lighten, darken, offset, false, final_answer);
    });
    darken.Change.connect([this, &lighten, &darken, &offset](bool final_answer) {
      Sharpen_Slider_Changed(lighten, darken, offset, true, final_answer);
    });
  };
  // Amounts and thresholds have separate offsets, so one pair can be uncoupled while the other
  // still moves together.
  couple(*Lighten_Amount_zanSlider, *Darken_Amount_zanSlider, sharpen_amount_offset_);
  couple(*Lighten_Threshold_zanSlider, *Darken_Threshold_zanSlider, sharpen_threshold_offset_);
  for (zanSlider* threshold : {&*Lighten_Threshold_zanSlider, &*Darken_Threshold_zanSlider}) {
    threshold->RequestLegendValueString.connect([this, threshold](std::string& legend) {
      if (Current_Function() != 13) return;
      legend = " " + Format_Level_Legend(threshold->Min(), threshold->Max(), threshold->Value(),
                                         0, 255);
    });
  }
}

// Called from Build_Brush_Panels on every run, with no built flag, so the default buttons set here
// are put down again each time.
void Retouch_Form::Build_Effect_Panels() {
  const float reference = Dialog_Tool_Bottom_Frame->Width();
  const auto finish = [](zanButtonPanel& panel) {
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  };
  zanButtonPanel& application = *Brush_Action_Parameters_zanButtonPanel;
  application.set_Width(reference - application.Left());
  Build_Button_Panel(application, {5, 33, 4}, Paint_Application_Buttons, Retouch_Icon_Picture);
  application.set_ButtonState(1, 0);
  finish(application);
  // The frame is cut to the autosized panel. It is raised above its neighbours later, and a larger
  // frame would cover more of them than the button needs.
  Brush_Action_Parameters_Frame->set_Width(application.Width());
  Brush_Action_Parameters_Frame->set_Height(application.Height());

  zanButtonPanel& range = *Tonal_Range_zanButtonPanel;
  range.set_Width(reference - range.Left());
  Build_Button_Panel(range, {3, 33, 0}, Tonal_Range_Buttons, Retouch_Icon_Picture);
  // One range has to be down from the start, because Push_Exposure_Control sends nothing while the
  // chosen range is 0.
  range.set_ButtonState(2, 2);
  finish(range);

  // Each component panel stands right after the one before; black starts down.
  float left = Affect_Component_zanButtonPanel[0]->Left();
  // Entry i of Component_Panels describes panel i, so the control array must be at least as long
  // as that table.
  for (std::size_t i = 0; i < Component_Panels.size(); ++i) {
    zanButtonPanel& panel = *Affect_Component_zanButtonPanel[i];
    panel.set_Left(left);
    // The panel first gets all the room that is left, then is autosized; only after that does its
    // width give the next panel's left edge.
    panel.set_Width(reference - left);
    Build_Button_Panel(panel, Component_Panels[i].setup, Component_Panels[i].buttons,
                       Retouch_Icon_Picture);
    finish(panel);
    left = panel.Left() + panel.Width();
  }
  Affect_Component_zanButtonPanel[3]->set_ButtonState(128, 2);
}

// The tone frame takes over the place and width of Paint_Frame but keeps its own height. The
// sharpen frame is aligned at the bottom instead: with Paint_Frame at 200 and 110 high, a frame
// 115 high gets its top at 195, and both end at 310.
void Retouch_Form::Place_Effect_Frames() {
  platform::Frame& tone = *Burn_Dodge_Saturation_Contrast_Frame;
  tone.Move(Paint_Frame->Left(), Paint_Frame->Top(), Paint_Frame->Width(), tone.Height());
  platform::Frame& sharpen = *Sharpen_Blur_Frame;
  sharpen.Move(0, Paint_Frame->Top() + Paint_Frame->Height() - sharpen.Height(),
               Retouch_Brush_Frame->Width(), sharpen.Height());
}

// Fits the window to the current function in a fixed order: show its frames, reset its sliders,
// send the effect, send the brush, and set the action last. The resets come before the sends
// because each push reads the controls, so the view receives the defaults and not what an earlier
// function left behind.
void Retouch_Form::Set_Up_Brush_Function() {
  const std::int32_t f = Current_Function();
  // Only functions 1 and 10 have something to open with this button: the paint settings or the
  // colour-mix matrix.
  Brush_Action_Parameters_Frame->set_Visible(f == 1 || f == 10);
  if (f == 1 || f == 10) Brush_Action_Parameters_Frame->ZOrder(0);
  Paint_Frame->set_Visible(f == 1);
  // The paint settings and the colour-mix matrix follow the paint-application button, which
  // keeps its state from function to function.
  const bool application_down = Brush_Action_Parameters_zanButtonPanel->ButtonState(1) == 2;
  Paint_Settings_Frame->set_Visible(f == 1 && application_down);
  Retouch_ColorMix_Frame->set_Visible(f == 10 && application_down);
  if (f == 10 && application_down) Retouch_ColorMix_Frame->ZOrder(0);

  if (f == 7) {
    Tonal_Range_zanButtonPanel->set_Visible(true);
    // The part after the semicolon formats negative values, so -20 keeps its sign.
    Contrast_Saturation_zanSlider->set_LegendFormatString(" ##0; -##0");
    Contrast_Saturation_zanSlider->set_LegendText("Contrast:");
    Contrast_Saturation_zanSlider->set_Value(0);
    Contrast_Saturation_zanSlider->set_Visible(true);
    ConSat_Value_zanSlider->set_LegendFormatString(" ##0; -##0");
    ConSat_Value_zanSlider->set_Value(0);
    ConSat_Value_zanSlider->set_Visible(true);
    Effect_Strength_zanSlider->set_Visible(false);
  } else if (f == 8) {
    // Saturation works on the whole picture range, so the choice of tones is taken away.
    Tonal_Range_zanButtonPanel->set_Visible(false);
    Contrast_Saturation_zanSlider->set_LegendFormatString(" 0.00");
    Contrast_Saturation_zanSlider->set_LegendText("Saturation:");
    for (zanSlider* slider : {&*Contrast_Saturation_zanSlider, &*ConSat_Value_zanSlider}) {
      // The limits are part of the result, since Push_Mapping_Tables passes Min and Max to
      // Slider_Factor along with the value.
      slider->set_Min(-100);
      slider->set_Max(100);
      slider->set_Value(0);
      slider->set_Visible(true);
    }
    ConSat_Value_zanSlider->set_LegendFormatString(" 0.00");
    Effect_Strength_zanSlider->set_Visible(false);
  } else if (Is_Exposure_Function(f)) {
    Tonal_Range_zanButtonPanel->set_Visible(true);
    // Burn and Dodge start at a quarter of full strength: a maximum of 100 gives 25.
    Effect_Strength_zanSlider->set_Value(
        static_cast<std::int32_t>(std::nearbyint(Effect_Strength_zanSlider->Max() * 0.25)));
    Effect_Strength_zanSlider->set_Visible(true);
    Contrast_Saturation_zanSlider->set_Visible(false);
    ConSat_Value_zanSlider->set_Visible(false);
  }
  // The frame appears only after its sliders have been chosen and set.
  Burn_Dodge_Saturation_Contrast_Frame->set_Visible(Is_Tone_Function(f) ||
                                                    Is_Exposure_Function(f));

  if (f == 13) {
    for (zanSlider* lighten : {&*Lighten_Amount_zanSlider, &*Lighten_Threshold_zanSlider}) {
      lighten->set_BackColor(Lighten_Back_Color);
    }
    for (zanSlider* darken : {&*Darken_Amount_zanSlider, &*Darken_Threshold_zanSlider}) {
      darken->set_BackColor(Darken_Back_Color);
    }
    // Each pair starts coupled at its default.
    sharpen_amount_offset_ = sharpen_threshold_offset_ = 0;
    // Lighten and darken get equal values, 75 for the amounts and 12 for the thresholds, which
    // agrees with an offset of 0.
    Lighten_Amount_zanSlider->set_Value(75);
    Lighten_Threshold_zanSlider->set_Value(12);
    Darken_Amount_zanSlider->set_Value(75);
    Darken_Threshold_zanSlider->set_Value(12);
    for (zanSlider* slider : {&*Lighten_Amount_zanSlider, &*Lighten_Threshold_zanSlider,
                              &*Darken_Amount_zanSlider, &*Darken_Threshold_zanSlider}) {
      slider->set_Visible(true);
    }
    Sharpen_Blur_Radius_zanSlider->set_ToolTipText("Sharpen radius (1 - 25 pixels)");
    // The weight slider belongs to blur and would lie over the lighten sliders.
    Blur_Weight_zanSlider->set_Visible(false);
    // Cleared once more, because a Change raised by the assignments above would run
    // Sharpen_Slider_Changed, which stores offsets of its own. Each pair is equal by now, so 0 is
    // also the true difference.
    sharpen_amount_offset_ = sharpen_threshold_offset_ = 0;
    // Position 3 is a radius of 1.5 pixels.
    Sharpen_Blur_Radius_zanSlider->set_Value(3);
  } else if (f == 14) {
    Blur_Weight_zanSlider->set_Value(60);
    Blur_Weight_zanSlider->set_Visible(true);
    Sharpen_Blur_Radius_zanSlider->set_ToolTipText("Blur radius (1 - 25 pixels)");
    // All four sharpen sliders go, as the blur weight takes the room of the upper two and blur has
    // no use for amounts or thresholds.
    for (zanSlider* slider : {&*Lighten_Amount_zanSlider, &*Lighten_Threshold_zanSlider,
                              &*Darken_Amount_zanSlider, &*Darken_Threshold_zanSlider}) {
      slider->set_Visible(false);
    }
    Sharpen_Blur_Radius_zanSlider->set_Value(3);
  }
  Sharpen_Blur_Frame->set_Visible(f == 13 || f == 14);

  // Runs after the defaults are in place. Functions without a case here, such as 1, have no effect
  // settings to send at this point.
  switch (f) {
    case 7:
    case 8:
      Push_Mapping_Tables();
      break;
    case 10:
      Push_Color_Mix();
      break;
    case 11:
    case 12:
      Push_Exposure_Control();
      break;
    case 13:
      Push_Sharpen_Parameters();
      break;
    case 14:
      Push_Blur_Parameters();
      break;
    default:
      break;
  }

  // The order of the tests decides which brush wins. While outlining is on, no brush is sent and
  // the outline returns for editing; otherwise a chosen size comes before the custom brush.
  if (Brush_Definition_zanButtonPanel->ButtonState(1) != 0) {
    Restore_Brush_Shape();  // outlining goes on
  } else if (Brush_Size_zanButtonPanel->Get_Selected_Button_ID() != 0) {
    Push_Round_Brush();
  } else if (Custom_Brush_zanButtonPanel->ButtonState(1) != 0) {
    Push_Custom_Brush();
  }
  // Needed even though the brush pushes set the action too: with an opacity of 0 Push_Round_Brush
  // returns early, and the view would keep the action of the function before.
  View().set_ZoomViewAction(Return_Function_Action(f));
}

void Retouch_Form::Hide_Paint_Frame() { Paint_Frame->set_Visible(false); }

std::int32_t Retouch_Form::Return_Tonal_Range() const {
  return Tonal_Range_zanButtonPanel->Get_Selected_Button_ID();
}

// Joins the ids of all the panels as bits, so no id may occur in two of them. With only the
// starting choice down, the result is 128.
std::int32_t Retouch_Form::Return_Affected_Components() const {
  std::int32_t components = 0;
  for (const platform::Ctl<zanButtonPanel>& panel : Affect_Component_zanButtonPanel) {
    components |= panel->Get_Selected_Button_ID();
  }
  return components;
}

// The other panels have to be cleared before the push, because Return_Affected_Components joins
// them all and would otherwise mix the old choice with the new one.
void Retouch_Form::Affect_Component_ButtonPressed(std::size_t Index) {
  // The choice stays within one panel.
  for (std::size_t i = 0; i < Affect_Component_zanButtonPanel.size(); ++i) {
    if (i != Index) Affect_Component_zanButtonPanel[i]->set_ButtonState(-2, 0);
  }
  if (Current_Function() == 13) Push_Sharpen_Parameters();
  if (Current_Function() == 14) Push_Blur_Parameters();
}

// State 2 means the button is down. Each of the two frames is shown only for its own function, and
// releasing the button hides both.
void Retouch_Form::Brush_Action_Parameters_ButtonPressed(std::int32_t Button_State) {
  const bool shown = Button_State == 2;
  Paint_Settings_Frame->set_Visible(shown && Current_Function() == 1);
  Paint_Settings_Frame->ZOrder(0);
  Retouch_ColorMix_Frame->set_Visible(shown && Current_Function() == 10);
  Retouch_ColorMix_Frame->ZOrder(0);
  // Raised last, above the frame just brought forward, so the button stays within reach to close
  // it again.
  if (shown) Brush_Action_Parameters_Frame->ZOrder(0);
}

// Keeps a lighten and a darken slider together while their offset, lighten less darken, is 0. From
// 75 and 75, moving lighten to 90 takes darken to 90 as well. Moving darken to 60 instead makes
// the offset 15, and lighten then moves alone until a final position equal to darken couples them
// again.
void Retouch_Form::Sharpen_Slider_Changed(zanSlider& lighten, zanSlider& darken,
                                          std::int32_t& offset, bool darken_moved,
                                          bool final_answer) {
  // In other functions a change must neither alter the offsets nor send sharpen settings.
  if (Current_Function() != 13) return;
  if (darken_moved) {
    // Updated at every step, not only the final one. If the coupled set_Value below raises
    // darken's Change, the values are equal there and the offset stays 0.
    offset = lighten.Value() - darken.Value();
  } else {
    if (offset == 0) darken.set_Value(lighten.Value());
    // Waits for the final position, so dragging lighten past darken's value does not catch darken
    // on the way. With darken at 60, a drag from 75 to 40 ends with an offset of -20.
    if (final_answer) offset = lighten.Value() - darken.Value();
  }
  if (final_answer) Push_Sharpen_Parameters();
}

// Sends nothing if no range is down or the strength does not fit a byte; the view then keeps its
// last exposure setting.
void Retouch_Form::Push_Exposure_Control() {
  if (!Is_Exposure_Function(Current_Function())) return;
  const std::int32_t range = Return_Tonal_Range();
  const std::int32_t strength = Byte_Of_Slider(*Effect_Strength_zanSlider);
  if (range == 0 || strength < 0 || strength > 255) return;
  View().SetExposureControl(static_cast<std::uint8_t>(strength), range);
}

// Builds two tables with one entry for each byte value. Saturation scales both saturation and
// value by their sliders; contrast leaves saturation as it is and puts its curve into the value
// table alone.
void Retouch_Form::Push_Mapping_Tables() {
  // The full length is required from the start: the spans below have a fixed extent of 256, and
  // shorter vectors would let them reach past the end.
  std::vector<std::int32_t> saturation_map(256, 0), value_map(256, 0);
  if (Current_Function() == 8) {
    const zanSlider& saturation = *Contrast_Saturation_zanSlider;
    const zanSlider& value = *ConSat_Value_zanSlider;
    Build_Scale_Table(Slider_Factor(saturation.Min(), saturation.Max(), saturation.Value()),
                      saturation_map);
    Build_Scale_Table(Slider_Factor(value.Min(), value.Max(), value.Value()), value_map);
  } else if (Current_Function() == 7) {
    Build_Identity_Map(std::span<std::int32_t, 256>(saturation_map.data(), 256));
    Build_Contrast_Value_Map(Return_Tonal_Range(), Contrast_Saturation_zanSlider->Value(),
                             ConSat_Value_zanSlider->Value(),
                             std::span<std::int32_t, 256>(value_map.data(), 256));
  } else {
    // Leaves before the send, so the zero-filled tables never reach the view.
    return;
  }
  View().SetMappingTables(saturation_map, value_map);
}

// Does not test the function itself; its callers do so before they get here. Percentages become
// factors, so an amount of 75 is sent as 0.75, and radius position 3 is sent as 1.5.
void Retouch_Form::Push_Sharpen_Parameters() {
  View().SetSharpenParameters(Long_Times_Single(Lighten_Amount_zanSlider->Value(), 0.01f),
                              Long_Times_Single(Darken_Amount_zanSlider->Value(), 0.01f),
                              Radius_Of(*Sharpen_Blur_Radius_zanSlider),
                              Threshold_Of(*Lighten_Threshold_zanSlider),
                              Threshold_Of(*Darken_Threshold_zanSlider),
                              Return_Affected_Components());
}

// Like the sharpen push, it relies on its callers to make sure that function 14 is current.
void Retouch_Form::Push_Blur_Parameters() {
  View().SetBlurParameters(Radius_Of(*Sharpen_Blur_Radius_zanSlider),
                           Byte_Of_Slider(*Blur_Weight_zanSlider), Return_Affected_Components());
}

}  // namespace korvo
