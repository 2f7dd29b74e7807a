// Wand_Qualify: the qualification panel of the Wand window's colour shift (function 4) and
// noise reduction (function 5), ColorShift_Noise_Frame. Only selected pixels whose colour
// qualifies are changed: a window each in hue, saturation and value, with a blend band on
// each side where the effect fades out. Colour shift then offsets the hue and scales
// saturation and value; noise reduction compresses each towards the qualifying sample colour
// by a ratio. The person types the limits into twelve boxes, or takes them from a colour
// sampled in the view (a point, or the outline of an area) or from the colour dialog.
//
// Every box sends the whole set at each change (SetHSVScaleParameters for colour shift,
// SetRangeCompressionParameters for noise reduction; an area's limits, written into many boxes
// at once, send it once), read by fixed rules: an empty or
// unreadable box counts as 0, or as its documented default (a blend limit 30 degrees or 10
// levels outside its limit, a ratio 1.0, a scale 0); a number too large for its field counts
// as unreadable, never as an error. Hue limits are taken modulo 360 keeping their sign.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "controls/button_panel.h"
#include "controls/color_qualification.h"
#include "platform/forms/controls.h"

namespace korvo {

class Wand_Host;
class Wand_Tool_Area;

class Wand_Qualify {
 public:
  Wand_Qualify(Wand_Host& host, Wand_Tool_Area& tools) : host_(host), tools_(tools) {}
  Wand_Qualify(const Wand_Qualify&) = delete;
  Wand_Qualify& operator=(const Wand_Qualify&) = delete;

  // Makes ColorShift_Noise_Frame (hidden; the window places it) and everything in it inside
  // the container at the designed places (in twips at 12 twips per pixel) and connects them.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& container);
  // The frame by F in height and width, its contents in all four.
  void Scale_Controls(float pixel_factor);

  // At the set-up of function 4 or 5: both sample panels rebuilt (sample button up, the
  // ellipse tool down), the sample colour grey, the function's parameter frame shown, and a
  // push. The boxes keep their texts.
  void Prepare_Color_Qualify_Panel();
  // The boxes read by the shared rules (the brightness box is not read here).
  Qualification_Settings Read_HSV_Parameters() const;
  // The set to the view for function 4 or 5; nothing for another function.
  void Push_HSV_Parameters();
  // A sampled colour: the hue boxes 45 and 15 degrees either side of its hue; ignored when a
  // component lies outside 0 to 255.
  void Qualify_From_Sample_Color(std::int32_t red, std::int32_t green, std::int32_t blue);
  // The picture layer inside the outline (points as x, y pairs, closed): its central colour
  // becomes the sample, its low and high values the limits; saturation and value blend boxes
  // that hold a number follow 10 levels outside, empty ones stay empty. The set goes to the
  // view once, when every box is written.
  void Qualify_From_Sample_Area(const std::vector<std::int32_t>& points, std::int32_t count);
  void Show_Qualify_Sample_Color(std::int32_t a, std::int32_t b, std::int32_t c, bool is_hsv);
  // The view's tool for the shape chosen for sampling: 6, 8, 4, 5; 0 for none.
  std::int32_t Qualify_Sample_Tool_Code() const;

  // The sample colour: red, green, blue, hue, saturation, value.
  const std::array<std::int32_t, 6>& Sample_Color() const { return sample_; }

  // ---- Handlers (public so tests can reach what a person does) ----
  void Qualify_Sample_ButtonPressed(std::int32_t Button_State, std::int32_t Button_ID);
  void Qualify_Sample_Tools_ButtonPressed();
  void Qualify_Sample_Label_Click();

  platform::Ctl<platform::Frame> ColorShift_Noise_Frame, ColorShift_Noise_Parameters_Frame,
      Hue_Offset_SatVal_Scale_Frame, Value_Saturation_Ratio_Frame, Brightness_Scale_Frame;
  platform::Ctl<zanButtonPanel> Qualify_Color_Sample_zanButtonPanel,
      Qualify_Color_Sample_Tools_zanButtonPanel;
  platform::Ctl<platform::Label> Qualify_Color_Sample_Label;
  // The twelve window boxes: hue, saturation, value; blend minimum, minimum, maximum, blend
  // maximum.
  std::array<platform::Ctl<platform::TextBox>, 12> Window_Text;
  platform::Ctl<platform::TextBox> Hue_Offset_Text, Saturation_Offset_Text, Value_Offset_Text,
      Hue_Ratio_Text, Saturation_Ratio_Text, Value_Ratio_Text, Brightness_Scale_Text;

 private:
  Qualification_Limit_Boxes Limit_Boxes() const;
  void Set_Sample(std::int32_t red, std::int32_t green, std::int32_t blue);

  Wand_Host& host_;
  Wand_Tool_Area& tools_;
  std::array<std::int32_t, 6> sample_ = {127, 127, 127, 0, 0, 127};
  bool holding_pushes_ = false;  // boxes are being written for one push at the end
  std::vector<platform::Control*> scaled_;  // every control inside the frame, in layout order
};

}  // namespace korvo
