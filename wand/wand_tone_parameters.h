// Wand_Tone_Parameters: the parameter frames of the Wand window's tone effects. The
// "Sharpen_Blur_Frame" serves sharpen (9: lighten and darken amounts and thresholds, radius,
// affected colour components) and blur (10: radius, weight, components); the
// "Burn_Dodge_Saturation_Contrast_Frame" serves contrast (2) and saturation (3) through two
// tone sliders, and burn (7) and dodge (8) through a tonal range and a strength.
//
// After each change the complete parameter set of the function goes to the view
// (SetSharpenParameters, SetBlurParameters, SetExposureControl, SetMappingTables); a slider
// sends on release or when set from code (its Change with Final_Answer true). While the two
// sharpen pairs are coupled (offset 0) the darken slider follows the lighten slider, also
// while it is dragged; moving the darken slider records how far it stands below and so
// uncouples them until they meet again. The set-ups of the four tone functions and of
// sharpen and blur reset these controls and send their first set.
//
// Conversions: amounts p x 0.01, radius p x 0.5 pixels, thresholds 0 .. 255 levels on a power
// curve, blur weight and strength as 0 .. 255 bytes, all rounded half to even; the tone
// sliders' factors run from 0.1 through 1 to 9.9 (foundation/geometry.h).
#pragma once

#include <array>
#include <cstdint>

#include "controls/button_panel.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Wand_Host;

class Wand_Tone_Parameters {
 public:
  explicit Wand_Tone_Parameters(Wand_Host& host) : host_(host) {}
  Wand_Tone_Parameters(const Wand_Tone_Parameters&) = delete;
  Wand_Tone_Parameters& operator=(const Wand_Tone_Parameters&) = delete;

  // Makes both frames (hidden, borderless; the window places them) with their controls at
  // their designed places and designer values, and connects them.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& container);
  // Each frame by F in height and width, its controls in all four: the burn, dodge and
  // contrast frame first, then the sharpen and blur frame.
  void Scale_Controls(float pixel_factor);

  // The set-ups of functions 2, 3, 7 and 8: for 2, 7 and 8 the tonal range rebuilt with the
  // midtones down; the tone sliders (2, 3) or the strength (7, 8, a quarter of its range)
  // shown and reset.
  void Set_Up_Tone_Sliders();
  // The set-ups of sharpen (amounts 75, thresholds 12, offsets 0) and blur (weight 60): radius
  // 3 and the four component panels rebuilt with only the black component down.
  void Set_Up_Sharpen_Blur_Sliders();

  void Push_Sharpen_Parameters();
  void Push_Blur_Parameters();
  // Functions 7 and 8 only, and only with a tonal range chosen.
  void Push_Exposure_Control();
  // Functions 2 and 3 only: the saturation and value maps.
  void Push_Tone_Mapping_Tables();

  // The OR of the buttons down on the four component panels (1 red ... 128 black).
  std::int32_t Read_Affected_Components() const;
  // 0 .. 255.
  std::int32_t Read_Blur_Weight() const;
  std::int32_t Read_Effect_Strength() const;
  // 1 shadows, 2 midtones, 3 highlights, 0 when none is down.
  std::int32_t Read_Tonal_Range() const;
  std::int32_t Read_Contrast_Position() const;
  std::int32_t Read_Value_Position() const;
  float Read_Saturation_Factor() const;
  float Read_Value_Factor() const;

  std::int32_t Darken_Amount_Offset() const { return darken_amount_offset_; }
  std::int32_t Darken_Threshold_Offset() const { return darken_threshold_offset_; }

  platform::Ctl<platform::Frame> Sharpen_Blur_Frame, Burn_Dodge_Saturation_Contrast_Frame;
  std::array<platform::Ctl<zanButtonPanel>, 4> Affect_Component_zanButtonPanel;
  platform::Ctl<zanSlider> Lighten_Amount_zanSlider, Darken_Amount_zanSlider,
      Lighten_Threshold_zanSlider, Darken_Threshold_zanSlider, Blur_Weight_zanSlider,
      Sharpen_Blur_Radius_zanSlider;
  platform::Ctl<zanButtonPanel> Tonal_Range_zanButtonPanel;
  platform::Ctl<zanSlider> Effect_Strength_zanSlider, Contrast_Saturation_zanSlider,
      ConSat_Value_zanSlider;

 private:
  void Component_Pressed(std::size_t panel);
  void Lighten_Changed(zanSlider& lighten, zanSlider& darken, std::int32_t& offset,
                       bool final_answer);
  void Darken_Changed(zanSlider& lighten, zanSlider& darken, std::int32_t& offset,
                      bool final_answer);
  void Push_Sharpen_Or_Blur();

  Wand_Host& host_;
  std::int32_t darken_amount_offset_ = 0;
  std::int32_t darken_threshold_offset_ = 0;
};

}  // namespace korvo
