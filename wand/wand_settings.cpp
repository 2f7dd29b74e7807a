/*
 * Builds the Wand Settings frame and sends the wand's tolerances, adjacency, sample radius and
 * island area to the view. The three sliders serve two modes, RGB and HSV: they hold positions,
 * which Tolerance turns into values for the mode in force, while stored_ keeps positions for both
 * modes. Changes by the person go through handlers that end in Push_Wand_Properties, except while
 * the host's parameter set-up flag is on. Create_Controls comes first;
 * Prepare_Wand_Tolerance_Sliders then gives the sliders their range before it puts positions in
 * them.
 */
#include "wand/wand_settings.h"

#include <string>

#include "controls/dialogs/color_pick_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/round_long.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/reference_ranges.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "wand/wand_host.h"
#include "wand/wand_tolerances.h"

namespace korvo {

namespace {

// Captions of one slider in the two modes. There is a top for HSV only, as the RGB tolerances
// share Tolerance_Top_Levels.
struct Slider_Names {
  const char* rgb;
  const char* hsv;
  std::int32_t hsv_top;
};

constexpr std::array<Slider_Names, 3> Names = {{
    {"Red", "Hue", Tolerance_Top_Hue},
    {"Green", "Saturation", Tolerance_Top_Levels},
    {"Blue", "Value", Tolerance_Top_Levels},
}};

}  // namespace

void Wand_Settings::Create_Controls(platform::ControlOwner& owner,
                                    platform::Container& wand_frame) {
  Wand_Settings_Frame = owner.add<platform::Frame>(wand_frame, "Wand_Settings_Frame");
  platform::Frame& frame = *Wand_Settings_Frame;
  frame.set_Caption("Wand Settings");
  Place_At_Design_Pixels(frame, {3, 72, 283, 127}, Design_Pixel_Twips);

  RGB_Tolerance_Option = owner.add<platform::OptionButton>(frame, "RGB_Tolerance_Option");
  RGB_Tolerance_Option->set_Caption("RGB");
  Place_At_Design_Pixels(*RGB_Tolerance_Option, {8, 16, 64, 18}, Design_Pixel_Twips);
  HSV_Tolerance_Option = owner.add<platform::OptionButton>(frame, "HSV_Tolerance_Option");
  HSV_Tolerance_Option->set_Caption("HSV");
  Place_At_Design_Pixels(*HSV_Tolerance_Option, {66, 16, 64, 18}, Design_Pixel_Twips);
  // Set before the Click handlers are connected further down, so choosing the starting mode
  // neither swaps positions nor pushes.
  RGB_Tolerance_Option->set_Value(true);

  Mask_Island_Label = owner.add<platform::Label>(frame, "Mask_Island_Label");
  Mask_Island_Label->set_Caption("Island");
  Place_At_Design_Pixels(*Mask_Island_Label, {120, 18, 38, 16}, Design_Pixel_Twips);
  Mask_Island_Text = owner.add<platform::TextBox>(frame, "Mask_Island_Text");
  Mask_Island_Text->set_ToolTipText("Area in pixels defining the largest island");
  Place_At_Design_Pixels(*Mask_Island_Text, {160, 14, 58, 21}, Design_Pixel_Twips);

  Color_Range_Label = owner.add<platform::Label>(frame, "Color_Range_Label");
  Color_Range_Label->set_Caption("Range");
  Color_Range_Label->set_ToolTipText("Select tolerance range");
  Place_At_Design_Pixels(*Color_Range_Label, {228, 18, 48, 16}, Design_Pixel_Twips);
  Color_Range_Image = owner.add<platform::Image>(frame, "Color_Range_Image");
  Color_Range_Image->set_Stretch(true);
  Color_Range_Image->set_BorderStyle(1);
  Place_At_Design_Pixels(*Color_Range_Image, {226, 40, 50, 26}, Design_Pixel_Twips);

  Select_Adjacent_Check = owner.add<platform::CheckBox>(frame, "Select_Adjacent_Check");
  Select_Adjacent_Check->set_Caption("Adjacent");
  Select_Adjacent_Check->set_ToolTipText("Select only adjacent pixels");
  Select_Adjacent_Check->set_Value(1);
  Place_At_Design_Pixels(*Select_Adjacent_Check, {206, 100, 96, 18}, Design_Pixel_Twips);

  const char* slider_names[] = {"Red_Hue_Tolerance_zanSlider",
                                "Green_Saturation_Tolerance_zanSlider",
                                "Blue_Value_Tolerance_zanSlider"};
  platform::Ctl<zanSlider>* sliders[] = {&Red_Hue_Tolerance_zanSlider,
                                         &Green_Saturation_Tolerance_zanSlider,
                                         &Blue_Value_Tolerance_zanSlider};
  for (std::size_t i = 0; i < 3; ++i) {
    *sliders[i] = platform::add_user_control<zanSlider>(owner, frame, slider_names[i], {});
    zanSlider& slider = **sliders[i];
    slider.set_Min(0);
    Place_At_Design_Pixels(slider, {6, 38 + 28 * static_cast<int>(i), 194, 28}, Design_Pixel_Twips);
    // Intermediate changes, with final_answer false, are skipped, so the view is not given new
    // properties for each of them.
    slider.Change.connect([this](bool final_answer) {
      if (host_.Parameter_Setup_Active() || !final_answer) return;
      Push_Wand_Properties();
    });
    // Shows the tolerance and not the slider's position. The index is captured by value because
    // the loop variable is gone when the event comes.
    slider.RequestLegendValueString.connect(
        [this, i](std::string& legend) { legend = " " + std::to_string(Tolerance(i)); });
  }

  RGB_Tolerance_Option->Click.connect([this] { Tolerance_Option_Click(); });
  HSV_Tolerance_Option->Click.connect([this] { Tolerance_Option_Click(); });
  Mask_Island_Text->Change.connect([this] {
    if (!host_.Parameter_Setup_Active()) Push_Wand_Properties();
  });
  Mask_Island_Text->GotFocus.connect([this] { Set_Entry_Color(*Mask_Island_Text, 1); });
  Mask_Island_Text->LostFocus.connect([this] { Set_Entry_Color(*Mask_Island_Text, 0); });
  Select_Adjacent_Check->Click.connect([this] {
    if (!host_.Parameter_Setup_Active()) Push_Wand_Properties();
  });
  Color_Range_Label->Click.connect([this] { Pick_Color_Range(); });
}

void Wand_Settings::Scale_Controls(float f) {
  Scale_Control(*Wand_Settings_Frame, f, f, f, f);
  // Written out by hand: a control added in Create_Controls must be added here too or it keeps its
  // old size and place.
  for (platform::Control* control :
       {static_cast<platform::Control*>(RGB_Tolerance_Option.get()),
        static_cast<platform::Control*>(HSV_Tolerance_Option.get()),
        static_cast<platform::Control*>(Select_Adjacent_Check.get()),
        static_cast<platform::Control*>(Mask_Island_Text.get()),
        static_cast<platform::Control*>(Mask_Island_Label.get()),
        static_cast<platform::Control*>(Red_Hue_Tolerance_zanSlider.get()),
        static_cast<platform::Control*>(Green_Saturation_Tolerance_zanSlider.get()),
        static_cast<platform::Control*>(Blue_Value_Tolerance_zanSlider.get()),
        static_cast<platform::Control*>(Color_Range_Label.get()),
        static_cast<platform::Control*>(Color_Range_Image.get())}) {
    Scale_Control(*control, f, f, f, f);
  }
}

// Any index above 1 gives the third slider, but Tolerance also indexes Names with it, so it must
// stay within 0 to 2.
zanSlider& Wand_Settings::Slider(std::size_t slider) const {
  switch (slider) {
    case 0: return *Red_Hue_Tolerance_zanSlider;
    case 1: return *Green_Saturation_Tolerance_zanSlider;
    default: return *Blue_Value_Tolerance_zanSlider;
  }
}

bool Wand_Settings::HSV_Mode() const { return HSV_Tolerance_Option->Value(); }

// Computed at each call from the slider's range and position, so the same position gives another
// tolerance after a mode change wherever the two tops differ.
std::int32_t Wand_Settings::Tolerance(std::size_t slider) const {
  const zanSlider& s = Slider(slider);
  const std::int32_t top = HSV_Mode() ? Names[slider].hsv_top : Tolerance_Top_Levels;
  return Tolerance_From_Position(s.Min(), s.Max(), s.Value(), top);
}

void Wand_Settings::Label_Sliders() {
  const bool hsv = HSV_Mode();
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = hsv ? Names[i].hsv : Names[i].rgb;
    const std::int32_t top = hsv ? Names[i].hsv_top : Tolerance_Top_Levels;
    Slider(i).set_ToolTipText(name + " tolerance (0 to " + std::to_string(top) + ")");
    Slider(i).set_LegendText(name + ":");
  }
}

void Wand_Settings::Prepare_Wand_Tolerance_Sliders() {
  const bool hsv = HSV_Mode();
  const double twips_per_pixel = platform::Screen::TwipsPerPixelX();
  for (std::size_t i = 0; i < 3; ++i) {
    zanSlider& slider = Slider(i);
    // The range comes before the positions: Tolerance measures a position against Min and Max, so
    // it has no meaning until Max is set. Width is in twips, hence the division to pixels.
    slider.set_Max(Tolerance_Slider_Max(slider.Width() / twips_per_pixel,
                                        slider.SliderPointerSize()));
  }
  Label_Sliders();
  // The RGB positions are at 0 to 2 and the HSV positions at 3 to 5, so in HSV mode slider 1 gets
  // stored_[4].
  for (std::size_t i = 0; i < 3; ++i) Slider(i).set_Value(stored_[hsv ? i + 3 : i]);
  Mask_Island_Text->set_Text(std::to_string(Default_Island_Area));
}

// Expects the option button to have flipped already, and must run once per flip; a second run
// would file the new mode's positions under the old mode. Going to HSV, slider 0 saves its
// position in stored_[0] and takes stored_[3].
void Wand_Settings::Switch_Wand_Tolerance_Mode() {
  const bool hsv = HSV_Mode();
  Label_Sliders();
  for (std::size_t i = 0; i < 3; ++i) {
    // The shown positions are the old mode's: keep them, bring back the new mode's.
    const std::size_t old_index = hsv ? i : i + 3;
    const std::size_t new_index = hsv ? i + 3 : i;
    stored_[old_index] = Slider(i).Value();
    Slider(i).set_Value(stored_[new_index]);
  }
}

void Wand_Settings::Push_Wand_Properties() {
  const std::int32_t t1 = Tolerance(0), t2 = Tolerance(1), t3 = Tolerance(2);
  // Limits a tolerance to what a byte holds. The first slider's is also passed whole as t1, so a
  // hue tolerance of 300 would go out both as 255 and as 300.
  const auto level = [](std::int32_t t) {
    return static_cast<std::uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
  };
  host_.View().SetWandProperties(
      HSV_Mode() ? 1 : 0, level(t1), level(t2), level(t3), t1, level(t2), level(t3),
      Select_Adjacent_Check->Value() == 1, host_.Return_Sample_Radius(),
      Island_Area(Mask_Island_Text->Text()));
}

// Returning during set-up leaves the swap to the code that set the option, as in Pick_Color_Range.
void Wand_Settings::Tolerance_Option_Click() {
  if (host_.Parameter_Setup_Active()) return;
  Switch_Wand_Tolerance_Mode();
  Push_Wand_Properties();
  Focus_Preview(host_);
}

void Wand_Settings::Pick_Color_Range() {
  std::int32_t red = 0, green = 0, blue = 0, index = -1;
  if (!Color_Pick_Form::instance().Color_Pick_Dialog(red, green, blue, index)) return;
  // An index left at -1 names no reference range, so nothing changes. Other values are brought
  // into 1 to Reference_Color_Range_Count, 0 becoming 1.
  if (index == -1) return;
  if (index < 1) index = 1;
  if (index > Reference_Color_Range_Count) index = Reference_Color_Range_Count;
  if (!HSV_Mode()) {
    // The flag makes Tolerance_Option_Click return, so a Click raised by setting the option cannot
    // swap the positions a second time.
    host_.set_Parameter_Setup_Active(true);
    HSV_Tolerance_Option->set_Value(true);
    Switch_Wand_Tolerance_Mode();
    host_.set_Parameter_Setup_Active(false);
  }
  // Loaded on first need: an entry without a name counts as not yet loaded.
  if (Reference_Color_Ranges()[static_cast<std::size_t>(index)].Name.empty()) {
    Load_Reference_Color_Ranges();
  }
  const Reference_Color_Range& range = Reference_Color_Ranges()[static_cast<std::size_t>(index)];
  Slider(0).set_Value(Round_Long((range.Hue_Maximum - range.Hue_Minimum) * 0.85));
  Slider(1).set_Value(Round_Long((range.Saturation_Maximum - range.Saturation_Minimum) * 0.85));
  Slider(2).set_Value(Round_Long((range.Value_Maximum - range.Value_Minimum) * 0.85));
  Color_Range_Image->set_Picture(Bitmap_To_Picture(Create_Color_Range_Bitmap(index), true));
  Push_Wand_Properties();
}

}  // namespace korvo
