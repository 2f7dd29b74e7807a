/*
 * Builds two parameter frames and turns their slider positions and buttons into the argument sets
 * the view takes. Create_Controls must run first, since the other methods work on the controls it
 * makes. A set-up then prepares one frame for the host's current function; after that a change
 * leads to a push method, which reads the controls afresh and hands the whole set over in one
 * call. Several controls serve more than one function, so the current function decides what a
 * position means and whether it is sent. The two darken offsets are the only slider state kept
 * here.
 */
#include "wand/wand_tone_parameters.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "controls/button_panel_table.h"
#include "controls/effect_panel_buttons.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/geometry.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/contrast_curve.h"
#include "platform/forms/user_control.h"
#include "wand/wand_host.h"
#include "wand/wand_icons.h"

namespace korvo {

namespace {

// (position - minimum) x 255 / (maximum - minimum), rounded half to even.
std::int32_t Slider_Level(const zanSlider& slider) {
  // The 64-bit span and product cannot overflow for 32-bit positions. On a 0 to 100 slider
  // position 30 gives 76.5 and so 76, while 50 gives 127.5 and so 128: halves go to the even
  // number.
  const std::int64_t span = std::int64_t{slider.Max()} - slider.Min();
  // A slider whose Min equals its Max would otherwise divide by zero.
  if (span == 0) return 0;
  const std::int64_t product = (std::int64_t{slider.Value()} - slider.Min()) * 255;
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(product) /
                                                  static_cast<double>(span)));
}

std::int32_t Threshold_Level(const zanSlider& slider) {
  return static_cast<std::int32_t>(
      std::nearbyint(Slider_Power_Value(slider.Min(), slider.Max(), slider.Value(), 0, 255)));
}

// The slider counts half pixels: its range of 1 to 50 covers 0.5 to 25 pixels.
float Radius(const zanSlider& slider) { return Long_Times_Single(slider.Value(), 0.5f); }

}  // namespace

// The designer values are set first and the handlers connected last, so setting those values runs
// none of the handlers below. The handlers keep this object's address, and some also a plain
// control pointer, so both must live as long as the connections.
void Wand_Tone_Parameters::Create_Controls(platform::ControlOwner& owner,
                                           platform::Container& container) {
  const auto frame = [&](platform::Ctl<platform::Frame>& made, const char* name, int height) {
    made = owner.add<platform::Frame>(container, name);
    made->set_Caption("");
    made->set_BorderStyle(0);
    made->set_Visible(false);
    Place_At_Design_Pixels(*made, {0, 0, 283, height}, Design_Pixel_Twips);
  };
  frame(Burn_Dodge_Saturation_Contrast_Frame, "Burn_Dodge_Saturation_Contrast_Frame", 109);
  frame(Sharpen_Blur_Frame, "Sharpen_Blur_Frame", 112);

  // Min, max and value are slider positions, not the converted amounts: 75 on an amount slider
  // stands for 0.75.
  struct Design {
    std::int32_t min, max, value;
    const char* legend;
    const char* format;
    const char* tooltip;
  };
  const auto slider = [&](platform::Ctl<zanSlider>& made, platform::Frame& parent, const char* name,
                          const Design& d, int left, int top, int width) {
    made = platform::add_user_control<zanSlider>(owner, parent, name, {});
    zanSlider& s = *made;
    s.set_Min(d.min);
    s.set_Max(d.max);
    s.set_Value(d.value);
    s.set_LargeChange(10);
    // Wide ranges get ten tick intervals, such as 50 for 0 to 500; ranges under 100 get a tick
    // every 10 positions.
    s.set_TickFrequency(d.max - d.min >= 100 ? (d.max - d.min) / 10 : 10);
    s.set_LegendText(d.legend);
    s.set_LegendFormatString(d.format);
    if (*d.tooltip) s.set_ToolTipText(d.tooltip);
    Place_At_Design_Pixels(s, {left, top, width, 36}, Design_Pixel_Twips);
  };

  platform::Frame& tone = *Burn_Dodge_Saturation_Contrast_Frame;
  Tonal_Range_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      owner, tone, "Tonal_Range_zanButtonPanel", {});
  Place_At_Design_Pixels(*Tonal_Range_zanButtonPanel, {3, 0, 99, 33}, Design_Pixel_Twips);
  // This slider and the contrast slider below have the same place and size. Set_Up_Tone_Sliders
  // shows one and hides the other, and a change to either place must keep that in mind.
  slider(Effect_Strength_zanSlider, tone, "Effect_Strength_zanSlider",
         {0, 100, 0, "Strength: ", "  0\\%", ""}, 3, 36, 277);
  slider(Contrast_Saturation_zanSlider, tone, "Contrast_Saturation_zanSlider",
         {-100, 100, 0, "Con/Sat: ", "  0.00", ""}, 3, 36, 277);
  Contrast_Saturation_zanSlider->set_TickFrequency(20);
  slider(ConSat_Value_zanSlider, tone, "ConSat_Value_zanSlider",
         {-100, 100, 0, "Value: ", "  0.00", ""}, 3, 72, 277);
  ConSat_Value_zanSlider->set_TickFrequency(20);

  platform::Frame& sharpen = *Sharpen_Blur_Frame;
  for (std::size_t i = 0; i < 4; ++i) {
    // The four panels share one name and differ by their index. They start at 3, 73, 143 and 213
    // and so end at the frame's 283 pixels; the set-up places them again once their buttons are
    // known.
    Affect_Component_zanButtonPanel[i] = platform::add_user_control<zanButtonPanel>(
        owner, sharpen, "Affect_Component_zanButtonPanel", {}, static_cast<int>(i));
    const int left = 3 + 70 * static_cast<int>(i);
    Place_At_Design_Pixels(*Affect_Component_zanButtonPanel[i], {left, 0, 70, 33},
                           Design_Pixel_Twips);
  }
  slider(Lighten_Amount_zanSlider, sharpen, "Lighten_Amount_zanSlider",
         {0, 500, 75, "Amount: ", "  0\\%", "Lighten amount (0 - 500%)"}, 3, 35, 139);
  slider(Lighten_Threshold_zanSlider, sharpen, "Lighten_Threshold_zanSlider",
         {0, 99, 1, "Thr:", "  0.0", "Lighten threshold (0 - 255 levels)"}, 144, 35, 136);
  slider(Darken_Amount_zanSlider, sharpen, "Darken_Amount_zanSlider",
         {0, 500, 75, "Amount: ", "  0\\%", "Darken amount (0 - 500%)"}, 3, 73, 139);
  slider(Darken_Threshold_zanSlider, sharpen, "Darken_Threshold_zanSlider",
         {0, 99, 1, "Thr:", "  0.0", "Darken threshold (0 - 255 levels)"}, 144, 73, 136);
  // The weight slider lies exactly on the lighten amount slider; Set_Up_Sharpen_Blur_Sliders makes
  // just one of them visible.
  slider(Blur_Weight_zanSlider, sharpen, "Blur_Weight_zanSlider",
         {0, 100, 60, "Weight: ", "  0\\%", "Blur weight (0 - 100%)"}, 3, 35, 139);
  // It has no tooltip here because the wording depends on the function, and the set-up supplies
  // it.
  slider(Sharpen_Blur_Radius_zanSlider, sharpen, "Sharpen_Blur_Radius_zanSlider",
         {1, 50, 2, "Rad:", "  0.0", ""}, 144, 35, 136);

  // ---- handlers ----
  for (std::size_t i = 0; i < 4; ++i) {
    // The index is captured by value, so each handler keeps the number of its own panel after the
    // loop ends.
    Affect_Component_zanButtonPanel[i]->ButtonPressed.connect(
        [this, i](int, int, std::int32_t, std::int32_t) { Component_Pressed(i); });
  }
  // Sharpen and blur share this slider, so the push is chosen from the current function at the
  // time of the change.
  Sharpen_Blur_Radius_zanSlider->Change.connect([this](bool final_answer) {
    if (final_answer) Push_Sharpen_Or_Blur();
  });
  Sharpen_Blur_Radius_zanSlider->RequestLegendValueString.connect([this](std::string& text) {
    const std::int32_t f = host_.Current_Function();
    if (f == 9 || f == 10) {
      text = " " + Format_Slider_Scaled(Sharpen_Blur_Radius_zanSlider->Value(), 0.5f);
    }
  });
  Blur_Weight_zanSlider->Change.connect([this](bool final_answer) {
    if (host_.Current_Function() == 10 && final_answer) Push_Blur_Parameters();
  });
  Lighten_Amount_zanSlider->Change.connect([this](bool final_answer) {
    // The shared handlers take the pair and its offset by reference, so amounts and thresholds
    // follow the same coupling rule yet couple and uncouple independently.
    Lighten_Changed(*Lighten_Amount_zanSlider, *Darken_Amount_zanSlider, darken_amount_offset_,
                    final_answer);
  });
  Darken_Amount_zanSlider->Change.connect([this](bool final_answer) {
    Darken_Changed(*Lighten_Amount_zanSlider, *Darken_Amount_zanSlider, darken_amount_offset_,
                   final_answer);
  });
  Lighten_Threshold_zanSlider->Change.connect([this](bool final_answer) {
    Lighten_Changed(*Lighten_Threshold_zanSlider, *Darken_Threshold_zanSlider,
                    darken_threshold_offset_, final_answer);
  });
  Darken_Threshold_zanSlider->Change.connect([this](bool final_answer) {
    Darken_Changed(*Lighten_Threshold_zanSlider, *Darken_Threshold_zanSlider,
                   darken_threshold_offset_, final_answer);
  });
  for (zanSlider* threshold :
       {Lighten_Threshold_zanSlider.get(), Darken_Threshold_zanSlider.get()}) {
    threshold->RequestLegendValueString.connect([this, threshold](std::string& text) {
      // Returning without touching the text leaves the legend as the slider passed it in.
      if (host_.Current_Function() != 9) return;
      text = " " + Format_Slider_Power(threshold->Min(), threshold->Max(), threshold->Value(),
                                       0, 255);
    });
  }
  Effect_Strength_zanSlider->Change.connect([this](bool final_answer) {
    const std::int32_t f = host_.Current_Function();
    if (final_answer && (f == 7 || f == 8)) Push_Exposure_Control();
  });
  for (zanSlider* tone_slider :
       {Contrast_Saturation_zanSlider.get(), ConSat_Value_zanSlider.get()}) {
    tone_slider->Change.connect([this](bool final_answer) {
      // No test of the function is needed here, as Push_Tone_Mapping_Tables makes its own.
      if (final_answer) Push_Tone_Mapping_Tables();
    });
    tone_slider->RequestLegendValueString.connect([this, tone_slider](std::string& text) {
      // Only saturation shows a factor. Contrast keeps the plain position, which is also what its
      // value map is built from.
      if (host_.Current_Function() != 3) return;
      text = " " + Format_Slider_Factor(tone_slider->Min(), tone_slider->Max(),
                                        tone_slider->Value());
    });
  }
}

void Wand_Tone_Parameters::Scale_Controls(float f) {
  const auto scale = [f](platform::Control& control) { Scale_Control(control, f, f, f, f); };
  // The factors of 1 leave the frame's position alone, because the window places it; only its size
  // scales.
  Scale_Control(*Burn_Dodge_Saturation_Contrast_Frame, 1, 1, f, f);
  scale(*Tonal_Range_zanButtonPanel);
  scale(*Effect_Strength_zanSlider);
  scale(*Contrast_Saturation_zanSlider);
  scale(*ConSat_Value_zanSlider);
  Scale_Control(*Sharpen_Blur_Frame, 1, 1, f, f);
  for (auto& panel : Affect_Component_zanButtonPanel) scale(*panel);
  for (zanSlider* slider : {Lighten_Amount_zanSlider.get(), Darken_Amount_zanSlider.get(),
                            Lighten_Threshold_zanSlider.get(), Darken_Threshold_zanSlider.get(),
                            Blur_Weight_zanSlider.get(), Sharpen_Blur_Radius_zanSlider.get()}) {
    scale(*slider);
  }
}

// ---- set-ups ----

void Wand_Tone_Parameters::Set_Up_Tone_Sliders() {
  const std::int32_t f = host_.Current_Function();
  const bool ranged = f == 2 || f == 7 || f == 8;
  if (ranged) {
    zanButtonPanel& panel = *Tonal_Range_zanButtonPanel;
    // Painting stays off until the panel is cleared, refilled and sized, so the half-built states
    // are not drawn.
    panel.set_AutoPaint(false);
    panel.Clear_Buttons();
    panel.set_Width(host_.Bottom_Frame_Width() - panel.Left());
    Build_Button_Panel(panel, {3, 33, 0}, Tonal_Range_Buttons, Wand_Icon_Picture);
    // The midtones must be down before the strength is set below: that change pushes the exposure,
    // and Push_Exposure_Control sends nothing while no range is chosen.
    panel.set_ButtonState(2, 2);
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  }
  zanSlider& contrast = *Contrast_Saturation_zanSlider;
  zanSlider& value = *ConSat_Value_zanSlider;
  zanSlider& strength = *Effect_Strength_zanSlider;
  const bool tone = f == 2 || f == 3;
  if (f == 2) {
    // The second section of the format serves negative positions and supplies their minus sign.
    contrast.set_LegendFormatString(" ##0; -##0");
    contrast.set_LegendText("Contrast:");
    value.set_LegendFormatString(" ##0; -##0");
  } else if (f == 3) {
    contrast.set_LegendFormatString(" 0.00");
    contrast.set_LegendText("Saturation:");
    value.set_LegendFormatString(" 0.00");
    for (zanSlider* s : {&contrast, &value}) {
      s->set_Min(-100);
      s->set_Max(100);
    }
  }
  if (tone) {
    // Each of these two calls can push a set of tables; the second one carries both resets.
    contrast.set_Value(0);
    value.set_Value(0);
  } else {
    // With the designed maximum of 100 this is position 25, which Read_Effect_Strength turns into
    // 63.75 and so 64.
    strength.set_Value(static_cast<std::int32_t>(std::nearbyint(strength.Max() / 4.0)));
  }
  Tonal_Range_zanButtonPanel->set_Visible(ranged);
  contrast.set_Visible(tone);
  value.set_Visible(tone);
  strength.set_Visible(!tone);
}

void Wand_Tone_Parameters::Set_Up_Sharpen_Blur_Sliders() {
  const bool sharpen = host_.Current_Function() == 9;
  if (sharpen) {
    for (zanSlider* s : {Lighten_Amount_zanSlider.get(), Lighten_Threshold_zanSlider.get()}) {
      s->set_BackColor(0xD9D9D9u);
    }
    for (zanSlider* s : {Darken_Amount_zanSlider.get(), Darken_Threshold_zanSlider.get()}) {
      s->set_BackColor(0xA6A6A6u);
    }
    Lighten_Amount_zanSlider->set_Value(75);
    Lighten_Threshold_zanSlider->set_Value(12);
    Darken_Amount_zanSlider->set_Value(75);
    Darken_Threshold_zanSlider->set_Value(12);
    Sharpen_Blur_Radius_zanSlider->set_ToolTipText("Sharpen radius (1 - 25 pixels)");
    // Both pairs now stand at equal values, and offset 0 is the state that matches. It couples
    // them again even if an earlier use left them apart.
    darken_amount_offset_ = 0;
    darken_threshold_offset_ = 0;
  } else {
    Blur_Weight_zanSlider->set_Value(60);
    Sharpen_Blur_Radius_zanSlider->set_ToolTipText("Blur radius (1 - 25 pixels)");
  }
  for (zanSlider* s : {Lighten_Amount_zanSlider.get(), Lighten_Threshold_zanSlider.get(),
                       Darken_Amount_zanSlider.get(), Darken_Threshold_zanSlider.get()}) {
    s->set_Visible(sharpen);
  }
  Blur_Weight_zanSlider->set_Visible(!sharpen);
  Sharpen_Blur_Radius_zanSlider->set_Value(3);

  for (std::size_t i = 0; i < 4; ++i) {
    zanButtonPanel& panel = *Affect_Component_zanButtonPanel[i];
    panel.set_AutoPaint(false);
    panel.Clear_Buttons();
    if (i > 0) {
      const zanButtonPanel& before = *Affect_Component_zanButtonPanel[i - 1];
      // The left edge comes from the finished width of the panel before, so the panels must be
      // built in order and each one sized by Autosize before the next starts.
      panel.set_Left(before.Left() + before.Width());
    }
    panel.set_Width(host_.Bottom_Frame_Width() - panel.Left());
    const Component_Panel& design = Component_Panels[i];
    Build_Button_Panel(panel, design.setup, design.buttons, Wand_Icon_Picture);
    // The fourth panel alone gets a button put down, so Read_Affected_Components starts from 128.
    if (i == 3) panel.set_ButtonState(128, 2);
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  }
}

// ---- handlers ----

void Wand_Tone_Parameters::Component_Pressed(std::size_t pressed) {
  for (std::size_t i = 0; i < 4; ++i) {
    // The other three panels are reset before the push because Read_Affected_Components combines
    // all four. The pressed panel is left out so that it keeps its new selection.
    if (i != pressed) Affect_Component_zanButtonPanel[i]->set_ButtonState(-2, 0);
  }
  Push_Sharpen_Or_Blur();
}

void Wand_Tone_Parameters::Push_Sharpen_Or_Blur() {
  const std::int32_t f = host_.Current_Function();
  if (f == 9) Push_Sharpen_Parameters();
  if (f == 10) Push_Blur_Parameters();
}

// With offset 0 the darken slider is set to the lighten value, and its own Change then runs
// Darken_Changed, which finds equal values and leaves the offset at 0. With lighten 75 and darken
// 60 the offset is 15: moving lighten to 90 leaves darken at 60, and the release stores 30.
void Wand_Tone_Parameters::Lighten_Changed(zanSlider& lighten, zanSlider& darken,
                                           std::int32_t& offset, bool final_answer) {
  if (host_.Current_Function() != 9) return;
  if (offset == 0) darken.set_Value(lighten.Value());
  if (final_answer) {
    // The offset is stored on the final change only, so a lighten slider dragged past an uncoupled
    // darken slider does not catch it; released on the same value, it couples the pair again.
    offset = lighten.Value() - darken.Value();
    Push_Sharpen_Parameters();
  }
}

void Wand_Tone_Parameters::Darken_Changed(zanSlider& lighten, zanSlider& darken,
                                          std::int32_t& offset, bool final_answer) {
  if (host_.Current_Function() != 9) return;
  // Unlike the lighten side, this updates during the drag too. The lighten slider is never moved
  // from here, so the two handlers cannot call each other endlessly.
  offset = lighten.Value() - darken.Value();
  if (final_answer) Push_Sharpen_Parameters();
}

// ---- pushes ----

void Wand_Tone_Parameters::Push_Sharpen_Parameters() {
  // There is no test of the function here; the handlers make it before they call. Amount position
  // 75 goes out as 0.75 and radius position 3 as 1.5 pixels.
  host_.View().SetSharpenParameters(
      Long_Times_Single(Lighten_Amount_zanSlider->Value(), 0.01f),
      Long_Times_Single(Darken_Amount_zanSlider->Value(), 0.01f),
      Radius(*Sharpen_Blur_Radius_zanSlider), Threshold_Level(*Lighten_Threshold_zanSlider),
      Threshold_Level(*Darken_Threshold_zanSlider), Read_Affected_Components());
}

// As with sharpen, the callers test the function first: radius and component panels are shared, so
// their values alone do not tell which effect is meant.
void Wand_Tone_Parameters::Push_Blur_Parameters() {
  host_.View().SetBlurParameters(Radius(*Sharpen_Blur_Radius_zanSlider),
                                         Read_Blur_Weight(), Read_Affected_Components());
}

void Wand_Tone_Parameters::Push_Exposure_Control() {
  const std::int32_t f = host_.Current_Function();
  if (f != 7 && f != 8) return;
  const std::int32_t range = Read_Tonal_Range();
  const std::int32_t strength = Read_Effect_Strength();
  // The bounds keep the cast to one byte below from changing the strength.
  if (range == 0 || strength < 0 || strength > 255) return;
  host_.View().SetExposureControl(static_cast<std::uint8_t>(strength), range);
}

void Wand_Tone_Parameters::Push_Tone_Mapping_Tables() {
  const std::int32_t f = host_.Current_Function();
  if (f != 2 && f != 3) return;
  std::vector<std::int32_t> saturation(256), value(256);
  // The spans have a fixed extent of 256, so the vectors must keep exactly that size. The builders
  // write through the spans, and the view is given the vectors.
  const std::span<std::int32_t, 256> saturation_map(saturation.data(), 256);
  const std::span<std::int32_t, 256> value_map(value.data(), 256);
  if (f == 3) {
    Build_Scale_Table(Read_Saturation_Factor(), saturation_map);
    Build_Scale_Table(Read_Value_Factor(), value_map);
  } else {
    // Contrast works on value alone, so saturation gets a map that changes nothing.
    Build_Identity_Map(saturation_map);
    Build_Contrast_Value_Map(Read_Tonal_Range(), Read_Contrast_Position(), Read_Value_Position(),
                             value_map);
  }
  host_.View().SetMappingTables(saturation, value);
}

// ---- readers ----

std::int32_t Wand_Tone_Parameters::Read_Affected_Components() const {
  std::int32_t components = 0;
  for (const auto& panel : Affect_Component_zanButtonPanel) {
    // The IDs act as bits, so they can be joined with OR: 128 from the last panel and 0 from the
    // others give 128.
    components |= panel->Get_Selected_Button_ID();
  }
  return components;
}

std::int32_t Wand_Tone_Parameters::Read_Blur_Weight() const {
  // The set-up position of 60 on the 0 to 100 slider gives 153.
  return Slider_Level(*Blur_Weight_zanSlider);
}

std::int32_t Wand_Tone_Parameters::Read_Effect_Strength() const {
  return Slider_Level(*Effect_Strength_zanSlider);
}

std::int32_t Wand_Tone_Parameters::Read_Tonal_Range() const {
  const std::int32_t id = Tonal_Range_zanButtonPanel->Get_Selected_Button_ID();
  // Any ID outside 1 to 3 becomes 0, the one value callers need to test for.
  return id >= 1 && id <= 3 ? id : 0;
}

std::int32_t Wand_Tone_Parameters::Read_Contrast_Position() const {
  // This is the same slider Read_Saturation_Factor reads: contrast takes the position as it
  // stands, from -100 to 100, while saturation takes a factor.
  return Contrast_Saturation_zanSlider->Value();
}

std::int32_t Wand_Tone_Parameters::Read_Value_Position() const {
  return ConSat_Value_zanSlider->Value();
}

float Wand_Tone_Parameters::Read_Saturation_Factor() const {
  const zanSlider& s = *Contrast_Saturation_zanSlider;
  return Slider_Factor(s.Min(), s.Max(), s.Value());
}

float Wand_Tone_Parameters::Read_Value_Factor() const {
  const zanSlider& s = *ConSat_Value_zanSlider;
  // The factor depends on Min and Max as well as the position, so a changed slider range also
  // changes the table built from it.
  return Slider_Factor(s.Min(), s.Max(), s.Value());
}

}  // namespace korvo
