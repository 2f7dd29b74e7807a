// Gamma and levels, the Adjust window's second function: a black point, a gamma and a white
// point per channel map red, green and blue each through its own levels table. The person sets
// them by sampling the picture (a point or a drawn area) against a black, grey or white target
// colour, by dragging the marks of the original histogram, or by nudging the hue, saturation
// and value of the last sample. Each finished change is one history state and a new preview.
// The settings are a Gamma item: black, gamma, white of red, green and blue.
//
// Values from a stored item are taken as they are; they never fail: a gamma of 0 or below shows
// no histogram marks and gives no preview (the tables refuse it), black and white points are
// put in order in 64 bits. The targets belong to the window, not to the picture: each start of
// the function resets them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/adjust_function.h"
#include "controls/button_panel.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Adjust_Function_Host;

struct Gamma_Channel {
  std::int32_t black = 0;
  float gamma = 1;
  std::int32_t white = 255;
};

// A target colour and the reference colour range it was picked as (-1 for a plain colour).
struct Gamma_Target {
  std::int32_t red = 0, green = 0, blue = 0;
  std::int32_t index = -1;
};

class Gamma_Function final : public Adjust_Function {
 public:
  Gamma_Function();

  // ---- Settings: red, green, blue ----
  std::array<Gamma_Channel, 3> Channels{};

  // ---- Sampling state ----
  Gamma_Target Black_Target{0, 0, 0}, Gray_Target{128, 128, 128}, White_Target{255, 255, 255};
  std::array<std::int32_t, 3> Sample_Color{-1, -1, -1};
  bool Sample_Taken_From_Picture = false;

  // ---- Controls (in Gamma_Frame) ----
  platform::Ctl<zanButtonPanel> Color_Component_zanButtonPanel, Sample_Tool_zanButtonPanel,
      Sample_Match_zanButtonPanel;
  platform::Ctl<platform::Frame> Gamma_Parameter_Frame, Black_Gray_White_Point_Frame;
  platform::Ctl<platform::Label> Gamma_Black_Point_Label, Gamma_Gamma_Label,
      Gamma_White_Point_Label;
  // Rows red, green, blue; columns black, gamma, white.
  std::array<std::array<platform::Ctl<platform::Label>, 3>, 3> Value_Labels;
  platform::Ctl<platform::OptionButton> Gamma_Black_Point_Option, Gamma_Gray_Point_Option,
      Gamma_White_Point_Option;
  platform::Ctl<platform::Image> Black_Point_Sample_Image, Gray_Point_Sample_Image,
      White_Point_Sample_Image;
  platform::Ctl<zanSlider> Gamma_Hue_zanSlider, Gamma_Saturation_zanSlider,
      Gamma_Value_zanSlider;

  // Adjust_Function.
  std::int32_t Item_Type() const override;
  std::span<const std::int32_t> Superseded_Item_Types() const override;
  void Set_Default_Settings(const Adjust_Picture_Facts& picture) override;
  bool Parse_Item(std::string_view item) override;
  std::string Build_Item() const override;
  void Initialize(Adjust_Function_Host& host) override;
  void Picture_Loaded(Adjust_Function_Host& host) override;
  void Preview(Adjust_Function_Host& host) override;
  void Show_Settings(Adjust_Function_Host& host) override;
  void Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) override;
  void View_Mouse_Up(Adjust_Function_Host& host, std::int32_t x, std::int32_t y) override;
  void View_Polyline_Drawn(Adjust_Function_Host& host,
                           const std::vector<std::int32_t>& points) override;
  void View_Polyline_Edited(Adjust_Function_Host& host, bool final) override;
  void View_Sample_Area_Changed(Adjust_Function_Host& host,
                                const std::vector<std::int32_t>& points) override;

  // ---- What a person does (public so tests can reach it) ----
  // Flags 1 red, 2 green, 4 blue of the pressed component buttons.
  std::int32_t Get_Gamma_Components() const;
  void Show_Gamma_Histograms(Adjust_Function_Host& host);
  void Show_Gamma_Marks(Adjust_Function_Host& host);
  void Show_Gamma_Labels();
  // A sample at a point inside the picture, averaged over the window's sample range.
  void Take_Point_Sample(Adjust_Function_Host& host, std::int32_t x, std::int32_t y);
  // A sample over the polygon through the points (x and y alternately): the medians.
  void Take_Area_Sample(Adjust_Function_Host& host, const std::vector<std::int32_t>& points);
  // The sampled colour turned into settings by the chosen target (force: the colour match).
  void Apply_Gamma_Sample(Adjust_Function_Host& host, std::int32_t red, std::int32_t green,
                          std::int32_t blue, bool force);
  // The hue, saturation and value offsets applied to the last sample; nothing without one.
  void Nudge_Gamma_Sample(Adjust_Function_Host& host, std::int32_t hue, std::int32_t saturation,
                          std::int32_t value);
  // A mark of the original histogram (1 shadow, 2 gamma, 3 highlight) dragged to the levels;
  // final on the release, which also pushes a state and previews.
  void Apply_Histogram_Drag(Adjust_Function_Host& host, std::int32_t control,
                            std::int32_t minimum, std::int32_t maximum, bool final);
  // The target's colour picked in the colour dialog (0 black, 1 grey, 2 white).
  void Pick_Sample_Color(Adjust_Function_Host& host, std::int32_t target);
  // A mouse button released on a target's option: it is chosen and the sample forgotten.
  void Point_Option_Released(Adjust_Function_Host& host, platform::OptionButton& option);
  void Clear_Sample_Point();
  void Clear_Point_Options();
  bool Is_Take_Sample_Mode() const;
  // The preview view's mode from the pressed sample tool.
  void Set_Sample_Tool_Mode(Adjust_Function_Host& host);

 private:
  void Make_Panels(Adjust_Function_Host& host);
  void Show_Target(const Gamma_Target& target, platform::Image& image);
  void Focus_Preview(Adjust_Function_Host& host);
  void Nudge_Slider_Changed(Adjust_Function_Host& host, bool final);
  void Histogram_Mouse(Adjust_Function_Host& host, std::int32_t kind, std::int16_t button,
                       std::int32_t control, std::int32_t minimum, std::int32_t maximum,
                       std::int32_t count, float decile);
  bool Active(Adjust_Function_Host& host) const;

  platform::Frame* frame_ = nullptr;
};

// The histogram mark of a gamma: 127 + 127 x log4(gamma) rounded half to even; -1 (no mark)
// for a gamma of 0 or below.
std::int32_t Gamma_Mark_Position(float gamma);
// The gamma of a gamma mark dragged to mid: 4 ^ ((mid - 127) / 127).
float Gamma_Of_Mark(std::int32_t mid);
// Each channel's black point below its white point: when they meet or cross, they move to
// either side of their middle (limited to 1 .. 256), computed in 64 bits.
void Order_Black_White_Points(std::array<Gamma_Channel, 3>& channels);
// The colour-match gamma that maps the sampled level onto the target level with the levels
// table from black to white; 0 when the target is 0 (no gamma maps onto it).
float Color_Match_Gamma(std::int32_t sample, std::int32_t black, std::int32_t white,
                        std::int32_t target);
// "10-12, 345, 12.34%, 87.66%"; "10, ..." when minimum and maximum agree.
std::string Histogram_Data_Text(std::int32_t minimum, std::int32_t maximum, std::int32_t count,
                                float decile);

}  // namespace korvo
