/*
 * Runs two functions, sharpen (number 7) and blur (number 8), on one shared frame of sliders,
 * component panels and a command button. Both hold the same Sharpen_Blur_Frame, whose Settings
 * keep a separate group of values for each, and each constructor registers its object there so
 * that Active_Number can tell which is in use. Releasing a slider or pressing a component button
 * just updates Settings; the picture is computed when Command_Click calls Preview. Create_Controls
 * must come before Initialize and the Show methods, which use the controls without testing them.
 */
#include "adjust/sharpen_blur.h"

#include <algorithm>
#include <cmath>

#include "adjust/adjust_function_host.h"
#include "adjust/adjust_icons.h"
#include "controls/button_panel_table.h"
#include "foundation/geometry.h"
#include "foundation/windows/designed_places.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"

namespace korvo {

namespace {

constexpr std::int32_t Threshold_Max = 99;
constexpr std::int32_t Weight_Max = 100;
// Each function supersedes its own item type alone. The arrays are static because
// Superseded_Item_Types returns a span over them, which must stay valid after the call.
constexpr std::array<std::int32_t, 1> Types_Sharpen{Script_Item_Unsharp};
constexpr std::array<std::int32_t, 1> Types_Blur{Script_Item_Blur};

// The button numbers are bits that can be combined: 7 is red 1, green 2 and blue 4 together. In
// the same way 112 in the CMY panel is 16 + 32 + 64.
constexpr Panel_Button Panel_RGB[] = {
    {7, "IDI_RGB_COMPONENT_VERT", "Red, green, and blue components affected"},
    {1, "IDI_RED_COMPONENT_VERT", "Red component affected"},
    {2, "IDI_GREEN_COMPONENT_VERT", "Green component affected"},
    {4, "IDI_BLUE_COMPONENT_VERT", "Blue component affected"},
};
constexpr Panel_Button Panel_Luminance[] = {
    {8, "IDI_LUMINANCE_COMPONENT_VERT", "Luminance component affected"},
    {0, nullptr, "", 3},
};
constexpr Panel_Button Panel_CMY[] = {
    {112, "IDI_CMY_COMPONENT_VERT", "Cyan, magenta, and yellow components affected"},
    {16, "IDI_CYAN_COMPONENT_VERT", "Cyan component affected"},
    {32, "IDI_MAGENTA_COMPONENT_VERT", "Magenta component affected"},
    {64, "IDI_YELLOW_COMPONENT_VERT", "Yellow component affected"},
};
constexpr Panel_Button Panel_Black[] = {
    {128, "IDI_BLACK_COMPONENT_VERT", "CMYK black component affected"},
};

struct Panel_Table {
  std::span<const Panel_Button> buttons;
  std::int32_t mode, spacer_width;
};
// The position in this array is also the index of the panel control. Build_Affect_Component_Panel
// relies on the order RGB, luminance, CMY, black when it picks a panel by number.
constexpr std::array<Panel_Table, 4> Panels{{{Panel_RGB, 1, 0},
                                             {Panel_Luminance, 3, 4},
                                             {Panel_CMY, 1, 0},
                                             {Panel_Black, 3, 0}}};

// A position limited to the range before it is rounded half to even.
std::int32_t Limited_Position(double position, std::int32_t minimum, std::int32_t maximum) {
  // A NaN would pass through clamp unchanged, and casting it to an integer is undefined. Clamping
  // before the cast does the same service for huge values: an amount of 1e30 simply becomes 500.
  if (std::isnan(position)) return minimum;
  return static_cast<std::int32_t>(
      std::nearbyint(std::clamp(position, static_cast<double>(minimum),
                                static_cast<double>(maximum))));
}

}  // namespace

// One step is one percent: 0.75 shows at 75, and anything from 5 upward shows at 500.
std::int32_t Amount_Position(float amount) { return Limited_Position(amount * 100.0, 0, 500); }

// One step is half a pixel, so a radius of 1.5 shows at 3. Radius_Changed multiplies by 0.5 to go
// back.
std::int32_t Radius_Position(float radius) { return Limited_Position(radius * 2.0, 1, 50); }

// The scale is logarithmic, giving low levels more room: 16 lands at 99 x 2.773 / 5.541 = 49.5, so
// 50, already half way, while 128 lands at 87. Level 1 has a logarithm of 0 and shares position 0
// with level 0.
std::int32_t Threshold_Position(std::int32_t threshold) {
  if (threshold <= 0) return 0;
  return Limited_Position(Threshold_Max * std::log(static_cast<double>(threshold)) / std::log(255.0),
                          0, Threshold_Max);
}

// Goes the other way, from position to level. The 256 levels share 100 positions, so a level shown
// on the slider and read back may differ; the stored level stays exact until a slider change
// replaces it.
std::int32_t Threshold_Of_Position(std::int32_t position) {
  return static_cast<std::int32_t>(
      std::nearbyint(Slider_Power_Value(0, Threshold_Max, position, 0, 255)));
}

// Maps 0 .. 255 to percent: 153 gives 100 x 153 / 255 = 60.
std::int32_t Weight_Position(std::int32_t weight) {
  return Limited_Position(Weight_Max * static_cast<double>(weight) / 255.0, 0, Weight_Max);
}

// ---- The frame ----

std::int32_t Sharpen_Blur_Frame::Active_Number() const {
  // Gives 7 or 8 by comparing the host's active function with the two registered objects. The
  // answer is 0 while the controls are not made or some other function is active, and callers take
  // 0 as a sign to do nothing.
  if (!host_) return 0;
  const Adjust_Function* active = host_->Active_Function();
  if (active && active == sharpen) return 7;
  if (active && active == blur) return 8;
  return 0;
}

void Sharpen_Blur_Frame::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  // Both functions forward their Create_Controls to this one frame, so the second call must not
  // make everything twice.
  if (Unsharp_Blur_Command.loaded()) return;
  // Set before any handler is connected, because several of them use host_ without a test.
  host_ = &host;
  platform::Form& form = host.Shared_Controls().form;
  const auto slider = [&](const char* name, std::int32_t minimum, std::int32_t maximum,
                          const char* legend, const char* format, const char* tip, int left,
                          int top) {
    platform::Ctl<zanSlider> made = platform::add_user_control<zanSlider>(form, frame, name, {});
    Place_At_Design_Pixels(*made, {left, top, 140, 36}, Design_Pixel_Twips);
    made->set_Min(minimum);
    made->set_Max(maximum);
    made->set_LargeChange(10);
    made->set_LegendText(legend);
    made->set_LegendFormatString(format);
    made->set_ToolTipText(tip);
    return made;
  };
  Lighten_Amount_zanSlider = slider("Lighten_Amount_zanSlider", 0, 500, "Amount: ", "  0\\%",
                                    "Lighten amount (0 - 500%)", 3, 45);
  Darken_Amount_zanSlider = slider("Darken_Amount_zanSlider", 0, 500, "Amount: ", "  0\\%",
                                   "Darken amount (0 - 500%)", 3, 81);
  Lighten_Threshold_zanSlider =
      slider("Lighten_Threshold_zanSlider", 0, Threshold_Max, "Thr:", "  0.0",
             "Lighten threshold (0 - 255 levels)", 147, 45);
  Darken_Threshold_zanSlider =
      slider("Darken_Threshold_zanSlider", 0, Threshold_Max, "Thr:", "  0.0",
             "Darken threshold (0 - 255 levels)", 147, 81);
  Blur_Weight_zanSlider = slider("Blur_Weight_zanSlider", 0, Weight_Max, "Weight: ", "  0\\%",
                                 "Blur weight (0 - 100%)", 3, 54);
  Sharpen_Blur_Radius_zanSlider = slider("Sharpen_Blur_Radius_zanSlider", 1, 50, "Rad:",
                                         "  0.0", "Radius (1 - 25 pixels)", 3, 123);
  for (auto* s : {&Lighten_Amount_zanSlider, &Darken_Amount_zanSlider,
                  &Lighten_Threshold_zanSlider, &Darken_Threshold_zanSlider}) {
    (*s)->set_TickSize(2);
  }
  Lighten_Amount_zanSlider->set_TickFrequency(100);
  Darken_Amount_zanSlider->set_TickFrequency(100);
  Lighten_Threshold_zanSlider->set_TickFrequency(20);
  Darken_Threshold_zanSlider->set_TickFrequency(20);
  Blur_Weight_zanSlider->set_TickFrequency(20);
  Sharpen_Blur_Radius_zanSlider->set_TickFrequency(10);
  Darken_Amount_zanSlider->set_LegendPosition(1);
  Darken_Threshold_zanSlider->set_LegendPosition(1);

  Lighten_Amount_zanSlider->Change.connect([this](bool final) { Amount_Changed(true, final); });
  Darken_Amount_zanSlider->Change.connect([this](bool final) { Amount_Changed(false, final); });
  Lighten_Threshold_zanSlider->Change.connect(
      [this](bool final) { Threshold_Changed(true, final); });
  Darken_Threshold_zanSlider->Change.connect(
      [this](bool final) { Threshold_Changed(false, final); });
  Sharpen_Blur_Radius_zanSlider->Change.connect([this](bool final) { Radius_Changed(final); });
  // Unlike the radius handler, this one does not ask which function is active: the slider belongs
  // to blur alone, and Initialize hides it for sharpening.
  Blur_Weight_zanSlider->Change.connect([this](bool final) {
    if (host_->Setting_Controls() || !final) return;
    Settings.Blur_Weight = Blur_Weight_From_Slider();
  });
  Sharpen_Blur_Radius_zanSlider->RequestLegendValueString.connect([this](std::string& legend) {
    // The radius slider serves both functions, so either being active is enough here; the
    // threshold legends below need function 7.
    if (Active_Number() == 0) return;
    legend = " " + Format_Scaled_Legend(Sharpen_Blur_Radius_zanSlider->Value(), 0.5f);
  });
  for (auto* s : {&Lighten_Threshold_zanSlider, &Darken_Threshold_zanSlider}) {
    // The loop variable is gone when the legend is asked for, so the handler captures the slider's
    // address by value.
    zanSlider* raw = s->get();
    raw->RequestLegendValueString.connect([this, raw](std::string& legend) {
      if (Active_Number() != 7) return;
      legend = " " + Format_Level_Legend(raw->Min(), raw->Max(), raw->Value(), 0, 255);
    });
  }

  Unsharp_Blur_Command = form.add<platform::CommandButton>(frame, "Unsharp_Blur_Command");
  Unsharp_Blur_Command->set_Style(1);
  Unsharp_Blur_Command->set_Caption("");
  Unsharp_Blur_Command->set_ToolTipText("Unsharp/blur picture");
  Place_At_Design_Pixels(*Unsharp_Blur_Command, {240, 123, 40, 40}, Design_Pixel_Twips);
  Unsharp_Blur_Command->Click.connect([this] { Command_Click(); });

  int left = 3;
  // These are provisional places: the panels are 110 wide but stand 70 apart.
  // Build_Affect_Component_Panel later sizes them to their buttons and lines them up.
  for (std::size_t index = 0; index < Affect_Component_zanButtonPanel.size(); ++index) {
    platform::Ctl<zanButtonPanel> panel = platform::add_user_control<zanButtonPanel>(
        form, frame, "Affect_Component_zanButtonPanel", {}, static_cast<int>(index));
    Place_At_Design_Pixels(*panel, {left, 3, 110, 35}, Design_Pixel_Twips);
    // The handler needs just the panel's index, captured by value; the pressed button is read back
    // from the panels afterwards.
    panel->ButtonPressed.connect(
        [this, index](int, int, std::int32_t, std::int32_t) { Component_Pressed(index); });
    Affect_Component_zanButtonPanel[index] = panel;
    left += 70;
  }
}

// Refills the four panels from left to right and then shows the given components as a pressed
// button. It also puts the shared radius slider at 3, which is 1.5 pixels. Called from Initialize,
// so it runs again when the user switches between sharpen and blur.
void Sharpen_Blur_Frame::Build_Affect_Component_Panel(std::int32_t components) {
  Sharpen_Blur_Radius_zanSlider->set_Value(3);
  const platform::Frame& bottom = host_->Shared_Controls().tool_top_frame;
  float left = Affect_Component_zanButtonPanel[0]->Left();
  for (std::size_t index = 0; index < Panels.size(); ++index) {
    zanButtonPanel& panel = *Affect_Component_zanButtonPanel[index];
    // Painting is off while the buttons are replaced and the panel resized, and comes back on once
    // the panel is complete.
    panel.set_AutoPaint(false);
    if (index > 0) {
      const zanButtonPanel& before = *Affect_Component_zanButtonPanel[index - 1];
      // The previous panel has had its Autosize by now, so its width is final. Working through the
      // panels in another order would use a stale edge.
      left = before.Left() + before.Width();
    }
    panel.set_Left(left);
    // The panel first gets all the room that remains, at least 1 so that the width never becomes
    // zero or negative, and Autosize then fits it.
    panel.set_Width(std::max(bottom.Width() - left, 1.0f));
    Build_Button_Panel(panel, {Panels[index].mode, 33, Panels[index].spacer_width, -1, 27},
                       Panels[index].buttons, Adjust_Icon_Picture);
    // Black starts as the pressed button; the code after the loop moves the choice when the
    // settings name another.
    if (index == 3) panel.set_ButtonState(128, 2);
    panel.Autosize(0, 0, 0, 0);
    panel.set_AutoPaint(true);
  }
  // Where one button stands for the components, that button is shown down instead.
  static constexpr std::array<std::int32_t, 10> Single_Buttons{7, 1, 2, 4, 8, 112, 16, 32, 64, 128};
  // Black is already down, so 128 needs no more work. A mixture without a button of its own, such
  // as 3 for red and green, also leaves the panels as the loop set them.
  if (components == 128 ||
      std::find(Single_Buttons.begin(), Single_Buttons.end(), components) == Single_Buttons.end()) {
    return;
  }
  // Black is released first so that a single button is down across all four panels.
  Affect_Component_zanButtonPanel[3]->set_ButtonState(-2, 0);
  // Luminance is 8, and the three low bits belong to RGB; what remains is CMY. So 2 goes to panel
  // 0, while 112 has none of the low bits and goes to panel 2.
  const std::size_t index = components == 8 ? 1 : (components & 7) != 0 ? 0 : 2;
  Affect_Component_zanButtonPanel[index]->set_ButtonState(components, 2);
}

std::int32_t Sharpen_Blur_Frame::Selected_Affect_Components() const {
  std::int32_t components = 0;
  for (const auto& panel : Affect_Component_zanButtonPanel) {
    // A negative number counts as 0, since combining -1 would set every bit. Component_Pressed
    // releases the other panels first, so normally one panel contributes.
    components |= std::max(0, panel->Get_Selected_Button_ID());
  }
  return components;
}

std::int32_t Sharpen_Blur_Frame::Blur_Weight_From_Slider() const {
  const zanSlider& s = *Blur_Weight_zanSlider;
  // Taken in 64 bits so that the difference of two extreme limits cannot overflow. An empty range
  // gives 0 instead of a division by zero.
  const std::int64_t span = std::int64_t{s.Max()} - s.Min();
  if (span <= 0) return 0;
  // The inverse of Weight_Position: with a range of 0 .. 100, position 60 gives 60 x 255 / 100 =
  // 153.
  return static_cast<std::int32_t>(
      std::nearbyint(static_cast<double>(std::int64_t{s.Value()} - s.Min()) * 255.0 /
                     static_cast<double>(span)));
}

// The four panels act as one group: pressing a button in one releases those in the others. That
// has to happen before the selection is read, or the old button's bits would be mixed into the new
// setting.
void Sharpen_Blur_Frame::Component_Pressed(std::size_t index) {
  for (std::size_t other = 0; other < Affect_Component_zanButtonPanel.size(); ++other) {
    if (other != index) Affect_Component_zanButtonPanel[other]->set_ButtonState(-2, 0);
  }
  const std::int32_t active = Active_Number();
  if (active == 7) Settings.Sharpen_Components = Selected_Affect_Components();
  if (active == 8) Settings.Blur_Components = Selected_Affect_Components();
}

// Amount_Offset is the lighten position minus the darken position, and 0 means that the two are
// linked. With both at 75, moving lighten to 120 takes darken along; moving darken to 90 then
// makes the offset 30, and later lighten moves leave darken alone. Setting both equal again links
// them.
void Sharpen_Blur_Frame::Amount_Changed(bool lighten, bool final) {
  if (host_->Setting_Controls() || Active_Number() != 7) return;
  zanSlider& light = *Lighten_Amount_zanSlider;
  zanSlider& dark = *Darken_Amount_zanSlider;
  if (lighten) {
    if (Amount_Offset == 0) dark.set_Value(light.Value());
    // The offset is not updated during a lighten drag, so merely passing the darken position does
    // not link the sliders; releasing on it does.
    if (!final) return;
    Amount_Offset = light.Value() - dark.Value();
    Settings.Sharpen_Lighten_Amount = static_cast<float>(light.Value()) / 100;
    return;
  }
  // A darken drag updates the offset at every step, so the link is broken as soon as the slider
  // leaves the lighten position.
  Amount_Offset = light.Value() - dark.Value();
  if (final) Settings.Sharpen_Darken_Amount = static_cast<float>(dark.Value()) / 100;
}

// Works like Amount_Changed with its own offset, so amounts and thresholds link independently. The
// setting is a level from 0 to 255, not the slider position.
void Sharpen_Blur_Frame::Threshold_Changed(bool lighten, bool final) {
  if (host_->Setting_Controls() || Active_Number() != 7) return;
  zanSlider& light = *Lighten_Threshold_zanSlider;
  zanSlider& dark = *Darken_Threshold_zanSlider;
  if (lighten) {
    if (Threshold_Offset == 0) dark.set_Value(light.Value());
    if (!final) return;
    Threshold_Offset = light.Value() - dark.Value();
    Settings.Sharpen_Lighten_Threshold = Threshold_Of_Position(light.Value());
    return;
  }
  Threshold_Offset = light.Value() - dark.Value();
  if (final) Settings.Sharpen_Darken_Threshold = Threshold_Of_Position(dark.Value());
}

void Sharpen_Blur_Frame::Radius_Changed(bool final) {
  if (host_->Setting_Controls() || !final) return;
  // Position 3 gives 1.5 pixels. The value goes to the active function's own radius, so sharpen
  // and blur each remember theirs although they share the slider.
  const float radius = Long_Times_Single(Sharpen_Blur_Radius_zanSlider->Value(), 0.5f);
  const std::int32_t active = Active_Number();
  if (active == 7) Settings.Sharpen_Radius = radius;
  if (active == 8) Settings.Blur_Radius = radius;
}

void Sharpen_Blur_Frame::Show_Sharpen_Settings() {
  // A copy, so that a handler run by one of the writes below cannot change the values still to be
  // shown.
  const Sharpen_Blur_Settings s = Settings;
  Lighten_Amount_zanSlider->set_Value(Amount_Position(s.Sharpen_Lighten_Amount));
  Darken_Amount_zanSlider->set_Value(Amount_Position(s.Sharpen_Darken_Amount));
  Sharpen_Blur_Radius_zanSlider->set_Value(Radius_Position(s.Sharpen_Radius));
  Lighten_Threshold_zanSlider->set_Value(Threshold_Position(s.Sharpen_Lighten_Threshold));
  Darken_Threshold_zanSlider->set_Value(Threshold_Position(s.Sharpen_Darken_Threshold));
  // Computed after both sliders are placed, and from positions instead of settings. Stored values
  // that share a position, such as thresholds 0 and 1, therefore count as linked.
  Amount_Offset = Lighten_Amount_zanSlider->Value() - Darken_Amount_zanSlider->Value();
  Threshold_Offset = Lighten_Threshold_zanSlider->Value() - Darken_Threshold_zanSlider->Value();
}

void Sharpen_Blur_Frame::Show_Blur_Settings() {
  Blur_Weight_zanSlider->set_Value(Weight_Position(Settings.Blur_Weight));
  Sharpen_Blur_Radius_zanSlider->set_Value(Radius_Position(Settings.Blur_Radius));
}

void Sharpen_Blur_Frame::Command_Click() {
  const std::int32_t active = Active_Number();
  if (active == 0) return;
  // The history state is pushed before the adjusted picture is replaced.
  host_->Push_History_State();
  // The frame keeps its functions as pointers to const, while Preview is not a const method, hence
  // the cast.
  const_cast<Adjust_Function*>(active == 7 ? sharpen : blur)->Preview(*host_);
  host_->Pictures().Count_Preview();
}

// ---- The two functions ----

Sharpen_Blur_Function::Sharpen_Blur_Function(std::int32_t number,
                                             std::shared_ptr<Sharpen_Blur_Frame> frame)
    : number_(number), frame_(std::move(frame)) {
  (number_ == 7 ? frame_->sharpen : frame_->blur) = this;
}

std::int32_t Sharpen_Blur_Function::Item_Type() const {
  return number_ == 7 ? Script_Item_Unsharp : Script_Item_Blur;
}

std::span<const std::int32_t> Sharpen_Blur_Function::Superseded_Item_Types() const {
  if (number_ == 7) return Types_Sharpen;
  return Types_Blur;
}

void Sharpen_Blur_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  // Takes the values from a fresh settings object and copies this function's group alone.
  // Assigning the whole object would also reset the other function, which shares it.
  const Sharpen_Blur_Settings defaults;
  Sharpen_Blur_Settings& s = frame_->Settings;
  if (number_ == 7) {
    s.Sharpen_Lighten_Amount = defaults.Sharpen_Lighten_Amount;
    s.Sharpen_Darken_Amount = defaults.Sharpen_Darken_Amount;
    s.Sharpen_Radius = defaults.Sharpen_Radius;
    s.Sharpen_Lighten_Threshold = defaults.Sharpen_Lighten_Threshold;
    s.Sharpen_Darken_Threshold = defaults.Sharpen_Darken_Threshold;
    s.Sharpen_Components = defaults.Sharpen_Components;
  } else {
    s.Blur_Radius = defaults.Blur_Radius;
    s.Blur_Weight = defaults.Blur_Weight;
    s.Blur_Components = defaults.Blur_Components;
  }
}

bool Sharpen_Blur_Function::Parse_Item(std::string_view item) {
  // Starts from the current settings so that the other function's group survives the assignment
  // below. A failed parse may have filled part of this copy, which is then dropped.
  Sharpen_Blur_Settings read = frame_->Settings;
  const bool parsed =
      number_ == 7
          ? Parse_Unsharp_Item(item, read.Sharpen_Lighten_Amount, read.Sharpen_Darken_Amount,
                               read.Sharpen_Radius, read.Sharpen_Lighten_Threshold,
                               read.Sharpen_Darken_Threshold, read.Sharpen_Components)
          : Parse_Blur_Item(item, read.Blur_Radius, read.Blur_Weight, read.Blur_Components);
  if (parsed) frame_->Settings = read;
  return parsed;
}

std::string Sharpen_Blur_Function::Build_Item() const {
  const Sharpen_Blur_Settings& s = frame_->Settings;
  if (number_ == 7) {
    return Build_Unsharp_Item(s.Sharpen_Lighten_Amount, s.Sharpen_Darken_Amount, s.Sharpen_Radius,
                              s.Sharpen_Lighten_Threshold, s.Sharpen_Darken_Threshold,
                              s.Sharpen_Components);
  }
  return Build_Blur_Item(s.Blur_Radius, s.Blur_Weight, s.Blur_Components);
}

void Sharpen_Blur_Function::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  frame_->Create_Controls(host, frame);
}

// Prepares the shared frame for one of the two functions: it shows that function's sliders, sets
// starting positions, and changes the button's icon and tips. The stored values are put on the
// sliders by Show_Settings, not here, though the component panel is built from Settings at once.
void Sharpen_Blur_Function::Initialize(Adjust_Function_Host& host) {
  Sharpen_Blur_Frame& f = *frame_;
  const bool sharpen = number_ == 7;
  for (auto* s : {&f.Lighten_Amount_zanSlider, &f.Lighten_Threshold_zanSlider,
                  &f.Darken_Amount_zanSlider, &f.Darken_Threshold_zanSlider}) {
    (*s)->set_Visible(sharpen);
  }
  f.Blur_Weight_zanSlider->set_Visible(!sharpen);
  if (sharpen) {
    f.Lighten_Amount_zanSlider->set_BackColor(0xD9D9D9);
    f.Lighten_Threshold_zanSlider->set_BackColor(0xD9D9D9);
    f.Darken_Amount_zanSlider->set_BackColor(0xA6A6A6);
    f.Darken_Threshold_zanSlider->set_BackColor(0xA6A6A6);
    // The offsets are zero before the sliders are written and again afterwards, so both pairs
    // start out linked whatever a handler did in between. The starting amounts of 75 stand for
    // 0.75.
    f.Amount_Offset = 0;
    f.Threshold_Offset = 0;
    f.Lighten_Amount_zanSlider->set_Value(75);
    f.Lighten_Threshold_zanSlider->set_Value(0);
    f.Darken_Amount_zanSlider->set_Value(75);
    f.Darken_Threshold_zanSlider->set_Value(0);
    f.Amount_Offset = 0;
    f.Threshold_Offset = 0;
  } else {
    // Position 60 stands for a weight of 153.
    f.Blur_Weight_zanSlider->set_Value(60);
  }
  f.Sharpen_Blur_Radius_zanSlider->set_ToolTipText(sharpen ? "Sharpen radius (1 - 25 pixels)"
                                                           : "Blur radius (1 - 25 pixels)");
  f.Unsharp_Blur_Command->set_Picture(
      Adjust_Icon_Picture(sharpen ? "IDI_ADJUST_SHARPEN" : "IDI_ADJUST_BLUR"));
  f.Unsharp_Blur_Command->set_ToolTipText(sharpen ? "Sharpen picture" : "Blur picture");
  f.Build_Affect_Component_Panel(sharpen ? f.Settings.Sharpen_Components
                                         : f.Settings.Blur_Components);
  Adjust_Function::Initialize(host);
}

void Sharpen_Blur_Function::Show_Settings(Adjust_Function_Host&) {
  if (number_ == 7) {
    frame_->Show_Sharpen_Settings();
  } else {
    frame_->Show_Blur_Settings();
  }
}

// Computes from the original, so a second click replaces the earlier result instead of sharpening
// or blurring it again. It neither pushes history nor counts the preview; Command_Click does both
// around it.
void Sharpen_Blur_Function::Preview(Adjust_Function_Host& host) {
  const platform::HBITMAP original = host.Pictures().Original();
  if (!original) return;
  const Sharpen_Blur_Settings& s = frame_->Settings;
  platform::Screen::set_MousePointer(platform::vbHourglass);
  const platform::HBITMAP result =
      number_ == 7 ? Create_Unsharp_Masked_Bitmap(original, s.Sharpen_Lighten_Amount,
                                                  s.Sharpen_Darken_Amount, s.Sharpen_Radius,
                                                  s.Sharpen_Lighten_Threshold,
                                                  s.Sharpen_Darken_Threshold, s.Sharpen_Components)
                   : Create_Blurred_Bitmap(original, s.Blur_Radius, s.Blur_Weight,
                                           s.Blur_Components);
  // Without a bitmap the earlier result stays in place and nothing is redrawn, but the pointer
  // below is still set back.
  if (result) {
    host.Pictures().Take_Adjusted(result);
    host.Show_Result();
  }
  platform::Screen::set_MousePointer(platform::vbDefault);
}

}  // namespace korvo
