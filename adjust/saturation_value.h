// Saturation and value, the Adjust window's fifth function: the saturation and the value of
// every pixel multiplied by two factors from 0.1 through 1 (unchanged) to 9.9, each set with a
// slider whose positions -100 .. 100 run geometrically from 0.1 to 9.9. The legends follow a
// drag; the picture and one history state follow the release. The settings are a SatVal item.
//
// Factors outside 0.1 .. 9.9 (only a stored item can hold them) give no new result and show at
// the slider's nearest end, a factor of 0 or below at its low end. Factors of exactly 1 and 1
// make no bitmap: the picture itself is the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "adjust/adjust_function.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Saturation_Value_Function final : public Adjust_Function {
 public:
  Saturation_Value_Function();

  float Saturation_Factor = 1;
  float Value_Factor = 1;

  platform::Ctl<zanSlider> SatVal_Saturation_zanSlider, SatVal_Value_zanSlider;

  // Adjust_Function.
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
  void Slider_Change(Adjust_Function_Host& host, zanSlider& slider, float& factor, bool final);

  platform::Frame* frame_ = nullptr;
};

// The slider position that stands for a factor: 0 for 1, Min x log10(1/f) below 1 (at least
// Min), Max x log(f) / log(9.9) above 1 (at most Max), rounded half to even. A factor of 0 or
// below, or one that is no number, shows at Min.
std::int32_t Factor_To_Slider_Position(float factor, std::int32_t minimum, std::int32_t maximum);

}  // namespace korvo
