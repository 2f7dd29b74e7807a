/*
 * Turns a paint colour and three percentage sliders into the SetPaintColor call on the view. The
 * colour comes in through Set_Paint_Color, either directly or from a sampled outline, or through
 * the colour dialog behind the swatch; the weights are read from the sliders at the moment of
 * sending. These paths meet in Push_Paint_Color, which sends nothing while the host reports a
 * set-up or while a colour component lies outside 0 to 255. Create_Controls has to run before the
 * methods that touch controls, because it fills the pointers they follow.
 */
#include "wand/wand_paint_settings.h"

#include <array>
#include <cmath>
#include <string>

#include "controls/button_panel_table.h"
#include "controls/dialogs/color_pick_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/user_control.h"
#include "wand/wand_host.h"
#include "wand/wand_icons.h"
#include "wand/wand_tool_area.h"

namespace korvo {

namespace {

// Both name lists follow the index order of Slider(): entry 0 labels the red or hue slider, 1
// green or saturation, 2 blue or value.
constexpr std::array<const char*, 3> Rgb_Names = {"Red", "Green", "Blue"};
constexpr std::array<const char*, 3> Hsv_Names = {"Hue", "Saturation", "Value"};

// Paint_Sample_ButtonPressed reacts to ID 1 only, so the two must change together.
constexpr Panel_Button Paint_Sample_Buttons[] = {
    {1, "IDI_SELECT_SAMPLE", "Sample picture for paint color"},
};

}  // namespace

// The handlers capture this object, so it has to outlive the connections made here. The option
// buttons are connected at the end, after RGB is selected, so that first selection does not run
// Weight_Option_Click.
void Wand_Paint_Settings::Create_Controls(platform::ControlOwner& owner,
                                          platform::Container& container) {
  Paint_Settings_Frame = owner.add<platform::Frame>(container, "Paint_Settings_Frame");
  platform::Frame& frame = *Paint_Settings_Frame;
  frame.set_Caption("Paint Settings");
  frame.set_Visible(false);
  Place_At_Design_Pixels(frame, {0, 0, 283, 109}, Design_Pixel_Twips);

  RGB_Weight_Option = owner.add<platform::OptionButton>(frame, "RGB_Weight_Option");
  RGB_Weight_Option->set_Caption("RGB");
  Place_At_Design_Pixels(*RGB_Weight_Option, {8, 18, 64, 18}, Design_Pixel_Twips);
  HSV_Weight_Option = owner.add<platform::OptionButton>(frame, "HSV_Weight_Option");
  HSV_Weight_Option->set_Caption("HSV");
  Place_At_Design_Pixels(*HSV_Weight_Option, {66, 18, 64, 18}, Design_Pixel_Twips);
  RGB_Weight_Option->set_Value(true);

  Paint_Sample_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      owner, frame, "Paint_Sample_zanButtonPanel", {});
  Place_At_Design_Pixels(*Paint_Sample_zanButtonPanel, {200, 12, 33, 33}, Design_Pixel_Twips);
  Paint_Sample_Label = owner.add<platform::Label>(frame, "Paint_Sample_Label");
  Paint_Sample_Label->set_Caption("");
  Paint_Sample_Label->set_ToolTipText("Sample of paint");
  Paint_Sample_Label->set_BorderStyle(1);
  Place_At_Design_Pixels(*Paint_Sample_Label, {238, 14, 38, 29}, Design_Pixel_Twips);

  const char* names[] = {"Red_Hue_Weight_zanSlider", "Green_Saturation_Weight_zanSlider",
                         "Blue_Value_Weight_zanSlider"};
  platform::Ctl<zanSlider>* sliders[] = {&Red_Hue_Weight_zanSlider,
                                         &Green_Saturation_Weight_zanSlider,
                                         &Blue_Value_Weight_zanSlider};
  for (std::size_t i = 0; i < 3; ++i) {
    *sliders[i] = platform::add_user_control<zanSlider>(owner, frame, names[i], {});
    zanSlider& slider = **sliders[i];
    slider.set_Min(0);
    slider.set_Max(100);
    slider.set_LargeChange(10);
    slider.set_TickFrequency(20);
    slider.set_LegendFormatString("  0\\%");
    // The rows start at 46, 66 and 86 and are 20 high, so the last ends at 106, inside the frame's
    // height of 109.
    Place_At_Design_Pixels(slider, {6, 46 + 20 * static_cast<int>(i), 270, 20}, Design_Pixel_Twips);
    slider.Change.connect([this](bool final_answer) {
      // Changes reported as not final are ignored, so the view gets a new weight only once the
      // slider settles.
      if (host_.Parameter_Setup_Active() || !final_answer) return;
      Push_Paint_Color();
    });
  }

  RGB_Weight_Option->Click.connect([this] { Weight_Option_Click(); });
  HSV_Weight_Option->Click.connect([this] { Weight_Option_Click(); });
  Paint_Sample_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t id) {
        Paint_Sample_ButtonPressed(state, id);
      });
  Paint_Sample_Label->Click.connect([this] { Paint_Sample_Label_Click(); });
}

void Wand_Paint_Settings::Scale_Controls(float f) {
  // The frame's position factors stay 1 because the window places the frame itself; only its size
  // follows f.
  Scale_Control(*Paint_Settings_Frame, 1, 1, f, f);
  for (platform::Control* control :
       {static_cast<platform::Control*>(RGB_Weight_Option.get()),
        static_cast<platform::Control*>(HSV_Weight_Option.get()),
        static_cast<platform::Control*>(Paint_Sample_zanButtonPanel.get()),
        static_cast<platform::Control*>(Paint_Sample_Label.get()),
        static_cast<platform::Control*>(Red_Hue_Weight_zanSlider.get()),
        static_cast<platform::Control*>(Green_Saturation_Weight_zanSlider.get()),
        static_cast<platform::Control*>(Blue_Value_Weight_zanSlider.get())}) {
    Scale_Control(*control, f, f, f, f);
  }
}

// Any index above 1 gives the third slider, so a wrong index is not reported; the loops here pass
// 0 to 2.
zanSlider& Wand_Paint_Settings::Slider(std::size_t slider) const {
  switch (slider) {
    case 0: return *Red_Hue_Weight_zanSlider;
    case 1: return *Green_Saturation_Weight_zanSlider;
    default: return *Blue_Value_Weight_zanSlider;
  }
}

void Wand_Paint_Settings::Build_Paint_Sample_Panel() {
  zanButtonPanel& panel = *Paint_Sample_zanButtonPanel;
  // Painting is off while the width, buttons and state change, and on again once the panel has its
  // final size. Autosize comes after the buttons are built because it fits the panel to them.
  panel.set_AutoPaint(false);
  panel.set_Width(host_.Bottom_Frame_Width() - panel.Left());
  Build_Button_Panel(panel, {5, 33, 4}, Paint_Sample_Buttons, Wand_Icon_Picture);
  panel.set_ButtonState(1, 0);
  panel.Autosize(0, 0, 0, 0);
  panel.set_AutoPaint(true);
}

void Wand_Paint_Settings::Push_Paint_Color() {
  if (host_.Parameter_Setup_Active()) return;
  // A component of -1 means that no colour has been set yet, and one such component is enough to
  // stop the send.
  for (const std::int32_t level : {red_, green_, blue_}) {
    if (level < 0 || level > 255) return;
  }
  std::int32_t w1 = 0, w2 = 0, w3 = 0;
  Read_Paint_Weights(w1, w2, w3);
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGB_To_HSV(red_, green_, blue_, hue, saturation, value);
  const auto byte = [](std::int32_t w) { return static_cast<std::uint8_t>(w); };
  // Both forms of the colour go out on each push, and the first argument tells which is chosen: 1
  // for HSV, 0 for RGB. The same three weights serve both, so w1 goes with red and with hue.
  host_.View().SetPaintColor(HSV_Weight_Option->Value() ? 1 : 0, byte(w1), red_, byte(w2),
                                     green_, byte(w3), blue_, byte(w1), hue, byte(w2),
                                     saturation, byte(w3), value);
}

bool Wand_Paint_Settings::Read_Paint_Weights(std::int32_t& first, std::int32_t& second,
                                             std::int32_t& third) const {
  std::int32_t* weights[] = {&first, &second, &third};
  for (std::size_t i = 0; i < 3; ++i) {
    // Multiplying as integers first keeps halves exact, so the rounding to even is dependable: 70
    // % gives 17850, then 178.5, then 178, and 10 % gives 25.5, then 26. The limits below catch
    // slider values outside 0 to 100.
    const std::int32_t product = Slider(i).Value() * 255;
    const auto weight = static_cast<std::int32_t>(std::nearbyint(product / 100.0));
    *weights[i] = weight < 0 ? 0 : weight > 255 ? 255 : weight;
  }
  return true;
}

// Only the texts change, not the slider positions: after a switch from RGB to HSV, a red weight of
// 40 % stands as a hue weight of 40 %.
void Wand_Paint_Settings::Show_Paint_Weight_Labels() {
  const bool hsv = HSV_Weight_Option->Value();
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = hsv ? Hsv_Names[i] : Rgb_Names[i];
    Slider(i).set_ToolTipText(name + " weight (0% to 100%)");
    Slider(i).set_LegendText(name + ":");
  }
}

// Keeps the RGB or HSV choice and the paint colour, and makes no push of its own.
void Wand_Paint_Settings::Reset_Paint_Weights() {
  Show_Paint_Weight_Labels();
  for (std::size_t i = 0; i < 3; ++i) Slider(i).set_Value(100);
}

void Wand_Paint_Settings::Set_Paint_Color(std::int32_t red, std::int32_t green,
                                          std::int32_t blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
  // The colour is packed with red in the lowest byte, then green, then blue: grey 127 becomes
  // 8355711. The swatch is updated even when a running set-up makes the push below do nothing.
  Paint_Sample_Label->set_BackColor(
      static_cast<platform::OLE_COLOR>(red + 256 * green + 65536 * blue));
  Push_Paint_Color();
}

void Wand_Paint_Settings::Paint_Color_From_Sample_Area(const std::vector<std::int32_t>& points,
                                                       std::int32_t count) {
  const RGB_HSV_Range range = Measure_Sample_Area(host_, points, count);
  Set_Paint_Color(range.red_median, range.green_median, range.blue_median);
}

// The dialog works on the stored components themselves, which is why Paint_Sample_Label_Click can
// read the new colour from the fields afterwards. The index is not used once the dialog closes.
bool Wand_Paint_Settings::Pick_Paint_Color() {
  std::int32_t index = -1;
  return Color_Pick_Form::instance().Color_Pick_Dialog(red_, green_, blue_, index);
}

void Wand_Paint_Settings::Paint_Sample_ButtonPressed(std::int32_t Button_State,
                                                     std::int32_t Button_ID) {
  // State 2 (down) starts sampling in the view and state 0 (up) ends it; other states are ignored.
  if (Button_ID != 1 || (Button_State != 2 && Button_State != 0)) return;
  tools_.Hand_View_To_Sampling(Button_State == 2, 1);
}

void Wand_Paint_Settings::Paint_Sample_Label_Click() {
  // Without a confirmation neither the swatch nor the view is touched.
  if (!Pick_Paint_Color()) return;
  Paint_Sample_Label->set_BackColor(
      static_cast<platform::OLE_COLOR>(red_ + 256 * green_ + 65536 * blue_));
  Push_Paint_Color();
}

void Wand_Paint_Settings::Weight_Option_Click() {
  // While the window sets the options itself, nothing is relabelled or sent; Reset_Paint_Weights
  // brings the labels up to date without this handler.
  if (host_.Parameter_Setup_Active()) return;
  Show_Paint_Weight_Labels();
  Push_Paint_Color();
  Focus_Preview(host_);
}

}  // namespace korvo
