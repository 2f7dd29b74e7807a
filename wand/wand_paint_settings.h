// Wand_Paint_Settings: the "Paint Settings" frame of the Wand window's masked paint (function
// 1). The selected pixels are painted channel by channel, on red, green and blue or on hue,
// saturation and value, each channel applied with a weight of 0 % to 100 %. The person sets
// the paint colour from a point or an outline sampled in the view, or in the colour dialog
// behind the swatch; after every change the colour and the weights go to the view
// (SetPaintColor).
//
// The paint colour is -1 (never sent) until the window opens (Window_Opened: 127, 127, 127),
// and then survives changes of function and picture; it lives as long as this object, the
// controls are made anew at each load. A weight is sent as 0 to 255: percent x 255 / 100,
// rounded halves to even (50 % is 128, 30 % is 76).
#pragma once

#include <cstdint>
#include <vector>

#include "controls/button_panel.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Wand_Host;
class Wand_Tool_Area;

class Wand_Paint_Settings {
 public:
  Wand_Paint_Settings(Wand_Host& host, Wand_Tool_Area& tools) : host_(host), tools_(tools) {}
  Wand_Paint_Settings(const Wand_Paint_Settings&) = delete;
  Wand_Paint_Settings& operator=(const Wand_Paint_Settings&) = delete;

  // Makes Paint_Settings_Frame (hidden; the window places it) and its controls inside the
  // container at their designed places (in twips at 12 twips per pixel) and connects them.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& container);
  // The frame by F in height and width, its controls in all four (options move only).
  void Scale_Controls(float pixel_factor);
  // Each opening of the window: the paint colour grey 127.
  void Window_Opened() { red_ = green_ = blue_ = 127; }

  // The sample button, rebuilt at every set-up of masked paint: up, widened to the bottom
  // frame's right edge, then sized to its button.
  void Build_Paint_Sample_Panel();
  // The colour and the weights to the view, unless a set-up runs or the colour is unset.
  void Push_Paint_Color();
  // The three weights, 0 to 255; always true.
  bool Read_Paint_Weights(std::int32_t& first, std::int32_t& second, std::int32_t& third) const;
  void Show_Paint_Weight_Labels();
  // Labels of the current choice and every weight 100 %.
  void Reset_Paint_Weights();
  // The paint colour, the swatch and a push.
  void Set_Paint_Color(std::int32_t red, std::int32_t green, std::int32_t blue);
  // The median colour of the picture layer inside the outline (points as x, y pairs); black
  // when the outline encloses no pixel.
  void Paint_Color_From_Sample_Area(const std::vector<std::int32_t>& points, std::int32_t count);
  // The colour dialog on the paint colour; true when the person confirmed.
  bool Pick_Paint_Color();

  std::int32_t Paint_Red() const { return red_; }
  std::int32_t Paint_Green() const { return green_; }
  std::int32_t Paint_Blue() const { return blue_; }

  // ---- Handlers (public so tests can reach what a person does) ----
  void Paint_Sample_ButtonPressed(std::int32_t Button_State, std::int32_t Button_ID);
  void Paint_Sample_Label_Click();

  platform::Ctl<platform::Frame> Paint_Settings_Frame;
  platform::Ctl<platform::OptionButton> RGB_Weight_Option, HSV_Weight_Option;
  platform::Ctl<zanSlider> Red_Hue_Weight_zanSlider, Green_Saturation_Weight_zanSlider,
      Blue_Value_Weight_zanSlider;
  platform::Ctl<zanButtonPanel> Paint_Sample_zanButtonPanel;
  platform::Ctl<platform::Label> Paint_Sample_Label;

 private:
  zanSlider& Slider(std::size_t slider) const;
  void Weight_Option_Click();

  Wand_Host& host_;
  Wand_Tool_Area& tools_;
  std::int32_t red_ = -1, green_ = -1, blue_ = -1;
};

}  // namespace korvo
