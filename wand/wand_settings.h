// Wand_Settings: the "Wand Settings" frame of the Wand window, the tolerances of its four wand
// tools. The person chooses RGB or HSV tolerances, sets three tolerance sliders, the largest
// island area in pixels and "Adjacent" (select only pixels connected to the clicked one), or
// takes the tolerances from a reference colour range through "Range". Every change sends the
// complete set of wand properties to the view (SetWandProperties), which uses the last set
// for every later wand click.
//
// A slider has one position per pixel of pointer travel; its position maps to a tolerance
// through Tolerance_From_Position (wand_tolerances.h), whose value its legend shows after a
// space. Each mode keeps its own three positions: switching stores the shown ones and brings
// back the other mode's. The stored positions start at 16 and live as long as this object;
// the controls are made anew at each load of the window (Create_Controls).
//
// Nothing here shows a message: a box that holds no plain number sends 1024, a cancelled
// colour dialog or a colour not taken from a reference range changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "controls/slider.h"
#include "platform/forms/controls.h"

namespace korvo {

class Wand_Host;

class Wand_Settings {
 public:
  explicit Wand_Settings(Wand_Host& host) : host_(host) {}
  Wand_Settings(const Wand_Settings&) = delete;
  Wand_Settings& operator=(const Wand_Settings&) = delete;

  // Makes Wand_Settings_Frame and its controls inside the container (Wand_Frame) at their
  // designed places (in twips at 12 twips per pixel) and connects their handlers.
  void Create_Controls(platform::ControlOwner& owner, platform::Container& wand_frame);
  // Scales the frame and its controls by F in all four (option buttons and the check box
  // move only), as the window's layout does once per load.
  void Scale_Controls(float pixel_factor);

  // Once per load, when the tool panels are built: each slider's Max from its width, its
  // legend text, tooltip and the stored position of the current mode; the island text "1024".
  void Prepare_Wand_Tolerance_Sliders();
  // After the options changed: legends and tooltips of the new mode, and each slider's
  // position stored for the old mode and brought back for the new one.
  void Switch_Wand_Tolerance_Mode();
  // Sends the mode, the three tolerances (the first also as red tolerance, limited to 255),
  // "Adjacent", the sample radius and the island area to the view.
  void Push_Wand_Properties();
  // "Range": the colour dialog on black; a reference range chosen switches to HSV, sets the
  // three positions to 0.85 of the range's spans, shows a sample of the range and sends.
  void Pick_Color_Range();

  bool HSV_Mode() const;
  // The tolerance the slider (0 first, 1 second, 2 third) stands for in the current mode.
  std::int32_t Tolerance(std::size_t slider) const;
  // Red, green, blue, hue, saturation, value.
  const std::array<std::int32_t, 6>& Stored_Tolerance_Positions() const { return stored_; }

  platform::Ctl<platform::Frame> Wand_Settings_Frame;
  platform::Ctl<platform::OptionButton> RGB_Tolerance_Option, HSV_Tolerance_Option;
  platform::Ctl<zanSlider> Red_Hue_Tolerance_zanSlider, Green_Saturation_Tolerance_zanSlider,
      Blue_Value_Tolerance_zanSlider;
  platform::Ctl<platform::TextBox> Mask_Island_Text;
  platform::Ctl<platform::Label> Mask_Island_Label;
  platform::Ctl<platform::CheckBox> Select_Adjacent_Check;
  platform::Ctl<platform::Label> Color_Range_Label;
  platform::Ctl<platform::Image> Color_Range_Image;

 private:
  zanSlider& Slider(std::size_t slider) const;
  void Label_Sliders();
  void Tolerance_Option_Click();

  Wand_Host& host_;
  std::array<std::int32_t, 6> stored_ = {16, 16, 16, 16, 16, 16};
};

}  // namespace korvo
