// The paint colour of the Retouch function: chosen in the colour dialog behind the swatch or
// sampled from a point, a line or an area of the picture, and painted by red, green and blue
// or by hue, saturation and value weights. Nothing is sent until a colour is chosen; the
// colour then stays chosen for the window object's life, across pictures, functions and
// openings.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "controls/dialogs/color_pick_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "picture_model/geometric_selection.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_layout.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

constexpr std::array<const char*, 3> Rgb_Names{"Red", "Green", "Blue"};
constexpr std::array<const char*, 3> Hsv_Names{"Hue", "Saturation", "Value"};
constexpr std::int32_t Sample_Action = 2;
constexpr std::int32_t Paint_Action = 6;

bool Is_Level(std::int32_t level) { return level >= 0 && level <= 255; }

}  // namespace

void Retouch_Form::Create_Paint_Color_Controls() {
  platform::Frame& settings = *Paint_Settings_Frame;
  RGB_Weight_Option = add<platform::OptionButton>(settings, "RGB_Weight_Option");
  RGB_Weight_Option->set_Caption("RGB");
  // Option buttons keep their twips: a fifth larger at 144 dots per inch, and no smaller
  // than their captions at 96.
  Place(*RGB_Weight_Option, {8, 13, 62, 16});
  HSV_Weight_Option = add<platform::OptionButton>(settings, "HSV_Weight_Option");
  HSV_Weight_Option->set_Caption("HSV");
  Place(*HSV_Weight_Option, {84, 13, 62, 16});
  constexpr std::array<const char*, 3> names{"Red_Hue_Weight_zanSlider",
                                             "Green_Saturation_Weight_zanSlider",
                                             "Blue_Value_Weight_zanSlider"};
  std::array<platform::Ctl<zanSlider>*, 3> sliders{
      &Red_Hue_Weight_zanSlider, &Green_Saturation_Weight_zanSlider, &Blue_Value_Weight_zanSlider};
  // The weights stand right of the paint-application button, which stays in front of this
  // frame at the bottom left of the brush frame; the options keep their twips, so they take a
  // fifth more pixels at 144 dpi and end above the first slider there too.
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    *sliders[i] = Make_Slider(settings, names[i], {48, 33 + 26 * static_cast<int>(i), 140, 26},
                              {0, 100, 10, 20, Rgb_Names[i], "  0\\%", 100});
    (*sliders[i])->Change.connect([this](bool final_answer) {
      if (final_answer) Push_Paint_Color();
    });
  }
  Paint_Sample_Label = add<platform::Label>(*Paint_Frame, "Paint_Sample_Label");
  Paint_Sample_Label->set_Caption("");
  Paint_Sample_Label->set_BorderStyle(1);
  Paint_Sample_Label->set_ToolTipText("Sample of paint");
  Place(*Paint_Sample_Label, {245, 6, 35, 35});

  RGB_Weight_Option->Click.connect([this] { Weight_Option_Click(); });
  HSV_Weight_Option->Click.connect([this] { Weight_Option_Click(); });
  Paint_Sample_Label->Click.connect([this] {
    if (!Pick_Color(paint_red_, paint_green_, paint_blue_)) return;
    Show_Paint_Swatch();
    Push_Paint_Color();
  });
  Paint_Sample_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t id) {
        if (id != 1) return;
        if (state == 2) {
          View().set_ZoomViewAction(Sample_Action);
          View().set_ZoomViewTool(1);
        } else if (state == 0) {
          View().set_ZoomViewAction(Paint_Action);
          View().set_ZoomViewTool(0);
        }
      });
}

bool Retouch_Form::Pick_Color(std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
  // The dialog leaves the colour as it was when the person cancels.
  std::int32_t index = 0;
  return Color_Pick_Form::instance().Color_Pick_Dialog(red, green, blue, index);
}

void Retouch_Form::Show_Paint_Swatch() {
  Paint_Sample_Label->set_BackColor(
      static_cast<platform::OLE_COLOR>(paint_red_ + 256 * paint_green_ + 65536 * paint_blue_));
}

void Retouch_Form::Set_Paint_Color(std::int32_t red, std::int32_t green, std::int32_t blue) {
  paint_red_ = red;
  paint_green_ = green;
  paint_blue_ = blue;
  Show_Paint_Swatch();
  Push_Paint_Color();
}

void Retouch_Form::Set_Paint_Color_From_Area(const std::vector<std::int32_t>& points,
                                             std::int32_t count) {
  const RGB_HSV_Range range =
      Measure_Polygon_Area(View().Read_Only_BitmapHandle(Image_Layer_ID), Picture_Width(),
                           Picture_Height(), points, count);
  Set_Paint_Color(range.red_median, range.green_median, range.blue_median);
}

bool Retouch_Form::Push_Paint_Color() {
  if (!Is_Level(paint_red_) || !Is_Level(paint_green_) || !Is_Level(paint_blue_)) return false;
  std::int32_t red = paint_red_, green = paint_green_, blue = paint_blue_;
  // A grey picture is painted with the colour's luminance.
  if (Picture_Bytes_Per_Pixel() == 1) red = green = blue = RGB_Luminance(red, green, blue);
  std::int32_t w1 = 0, w2 = 0, w3 = 0;
  Read_Paint_Weights(w1, w2, w3);
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGB_To_HSV(red, green, blue, hue, saturation, value);
  const auto byte = [](std::int32_t w) { return static_cast<std::uint8_t>(w); };
  View().SetPaintColor(HSV_Weight_Option->Value() ? 1 : 0, byte(w1), red, byte(w2), green,
                       byte(w3), blue, byte(w1), hue, byte(w2), saturation, byte(w3), value);
  return true;
}

void Retouch_Form::Label_Weight_Sliders() {
  const bool hsv = HSV_Weight_Option->Value();
  const std::array<zanSlider*, 3> sliders{&*Red_Hue_Weight_zanSlider,
                                          &*Green_Saturation_Weight_zanSlider,
                                          &*Blue_Value_Weight_zanSlider};
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    const std::string name = hsv ? Hsv_Names[i] : Rgb_Names[i];
    sliders[i]->set_LegendText(name + ":");
    sliders[i]->set_ToolTipText(name + " weight (0% to 100%)");
  }
}

void Retouch_Form::Reset_Weight_Sliders() {
  Label_Weight_Sliders();
  for (zanSlider* slider : {&*Red_Hue_Weight_zanSlider, &*Green_Saturation_Weight_zanSlider,
                            &*Blue_Value_Weight_zanSlider}) {
    slider->set_Value(100);
  }
}

bool Retouch_Form::Read_Paint_Weights(std::int32_t& first, std::int32_t& second,
                                      std::int32_t& third) const {
  const auto weight = [](const zanSlider& slider) {
    const auto byte = static_cast<std::int32_t>(std::nearbyint(slider.Value() * 255 / 100.0));
    return byte < 0 ? 0 : byte > 255 ? 255 : byte;
  };
  first = weight(*Red_Hue_Weight_zanSlider);
  second = weight(*Green_Saturation_Weight_zanSlider);
  third = weight(*Blue_Value_Weight_zanSlider);
  return true;
}

void Retouch_Form::Weight_Option_Click() {
  Label_Weight_Sliders();
  Push_Paint_Color();
  Focus_View();
}

}  // namespace korvo
