// Sharpen and blur, the Adjust window's seventh and eighth functions, which share one frame:
// sharpen is an unsharp mask with separate amounts and thresholds for lightening and
// darkening and a radius; blur mixes a blurred copy of a radius into the picture by a weight.
// Both work on the colour components chosen on a row of four button panels (red, green, blue;
// luminance; cyan, magenta, yellow; CMYK black). Sliders only record their settings: the
// frame's command button pushes a history state, computes the result and counts it. The
// darken amount and threshold follow the lighten ones while their positions agree.
//
// The settings are Unsharp and Blur items, taken from stored items as they are: the sliders
// show them as closely as their ranges and whole positions allow, never failing on values no
// slider can show (a negative threshold shows at 0, a huge radius at the end).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"
#include "controls/button_panel.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Adjust_Function_Host;

struct Sharpen_Blur_Settings {
  float Sharpen_Lighten_Amount = 0.75f;
  float Sharpen_Darken_Amount = 0.75f;
  float Sharpen_Radius = 1.5f;
  std::int32_t Sharpen_Lighten_Threshold = 2;
  std::int32_t Sharpen_Darken_Threshold = 2;
  std::int32_t Sharpen_Components = 128;
  float Blur_Radius = 1.5f;
  std::int32_t Blur_Weight = 153;
  std::int32_t Blur_Components = 7;
};

// The frame's controls and the two functions' settings, shared by both functions.
class Sharpen_Blur_Frame {
 public:
  Sharpen_Blur_Settings Settings;
  std::int32_t Amount_Offset = 0;
  std::int32_t Threshold_Offset = 0;

  platform::Ctl<zanSlider> Sharpen_Blur_Radius_zanSlider, Lighten_Amount_zanSlider,
      Darken_Amount_zanSlider, Lighten_Threshold_zanSlider, Darken_Threshold_zanSlider,
      Blur_Weight_zanSlider;
  platform::Ctl<platform::CommandButton> Unsharp_Blur_Command;
  std::array<platform::Ctl<zanButtonPanel>, 4> Affect_Component_zanButtonPanel;

  // Makes the controls once per load of the window (both functions ask).
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame);
  // The four panels rebuilt in one row, the radius slider at position 3; then the panels show
  // components where one button stands for them (else black alone is down).
  void Build_Affect_Component_Panel(std::int32_t components);
  std::int32_t Selected_Affect_Components() const;
  std::int32_t Blur_Weight_From_Slider() const;
  // 7 or 8 while that function is the active one, else 0.
  std::int32_t Active_Number() const;

  void Show_Sharpen_Settings();
  void Show_Blur_Settings();
  void Command_Click();
  void Component_Pressed(std::size_t index);

  const Adjust_Function* sharpen = nullptr;
  const Adjust_Function* blur = nullptr;

 private:
  void Amount_Changed(bool lighten, bool final);
  void Threshold_Changed(bool lighten, bool final);
  void Radius_Changed(bool final);

  Adjust_Function_Host* host_ = nullptr;
};

class Sharpen_Blur_Function final : public Adjust_Function {
 public:
  // number 7 sharpen or 8 blur, on the frame both share.
  Sharpen_Blur_Function(std::int32_t number, std::shared_ptr<Sharpen_Blur_Frame> frame);

  Sharpen_Blur_Frame& Frame() const { return *frame_; }

  std::int32_t Item_Type() const override;
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;
  void Initialize(Adjust_Function_Host& host) override;
  void Preview(Adjust_Function_Host& host) override;
  void Show_Settings(Adjust_Function_Host& host) override;
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;

 private:
  std::int32_t number_;
  std::shared_ptr<Sharpen_Blur_Frame> frame_;
};

// ---- Slider positions of the settings, each limited to its slider's range ----
std::int32_t Amount_Position(float amount);
std::int32_t Radius_Position(float radius);
// 0 for a threshold of 1 or below; else Min + Max x ln(threshold) / ln 255, at most Max.
std::int32_t Threshold_Position(std::int32_t threshold);
std::int32_t Threshold_Of_Position(std::int32_t position);
std::int32_t Weight_Position(std::int32_t weight);

}  // namespace korvo
