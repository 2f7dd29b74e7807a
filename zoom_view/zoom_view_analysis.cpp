// Picture analysis and the picture information readouts: the histograms of the picture or of
// an outlined area, the component view, the ranges of an area, and the position and colour
// under the mouse in every mode but zoom view.
#include <cstdint>
#include <vector>

#include "controls/histogram.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/user_control.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_readouts.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::OptionButton;

// Controls placed at left 60 with a width of Panel_Width - 120 = 3360 keep a margin of 60 on both
// sides.
constexpr float Panel_Width = 3480;
constexpr float Histogram_Height = 480;

// The wrapper writes through six output references, so the sample is filled in place and handed
// back as one value that the readouts can compare and format.
Colour_Sample Average_At(platform::HBITMAP bitmap, std::int32_t x, std::int32_t y,
                         std::int32_t radius) {
  Colour_Sample sample;
  Compute_Area_Average_RGB_HSV(bitmap, x, y, radius, sample.R, sample.G, sample.B, sample.H,
                               sample.S, sample.V);
  return sample;
}

}  // namespace

// ---- Controls ----

void ZoomView_Form::Create_Analysis_Controls() {
  platform::Frame& histograms = *Picture_Analysis_Histogram_Frame;
  struct Histogram_Design {
    Ctl<zanHistogram>* control;
    const char* name;
    const char* tooltip;
  };
  const Histogram_Design designs[] = {
      {&Luminance_zanHistogram, "Luminance_zanHistogram", "Luminance histogram"},
      {&Red_zanHistogram, "Red_zanHistogram", "Red histogram"},
      {&Green_zanHistogram, "Green_zanHistogram", "Green histogram"},
      {&Blue_zanHistogram, "Blue_zanHistogram", "Blue histogram"},
  };
  float top = 60;
  for (const Histogram_Design& design : designs) {
    *design.control = platform::add_user_control<zanHistogram>(*this, histograms, design.name, {});
    (*design.control)->Move(60, top, Panel_Width - 120, Histogram_Height);
    (*design.control)->set_ToolTipText(design.tooltip);
    // The four tops come out as 60, 570, 1080 and 1590, which leaves 2100 for the check box below
    // the last histogram.
    top += Histogram_Height + 30;
  }
  Selection_Histogram_Check = add<platform::CheckBox>(histograms, "Selection_Histogram_Check");
  Selection_Histogram_Check->set_Caption("Area histograms");
  Selection_Histogram_Check->set_ToolTipText(
      "Calculate histograms from area sample (rectangle, ellipse, or polyline)");
  Selection_Histogram_Check->Move(60, top, Panel_Width - 120, 270);

  struct Component_Design {
    Ctl<OptionButton>* option;
    const char* name;
    const char* caption;
    const char* tooltip;
  };
  const Component_Design components[] = {
      {&RGB_Components_Option, "RGB_Components_Option", "RGB", "All components"},
      {&Red_Component_Option, "Red_Component_Option", "R", "Red component"},
      {&Green_Component_Option, "Green_Component_Option", "G", "Green component"},
      {&Blue_Component_Option, "Blue_Component_Option", "B", "Blue component"},
      {&Luminance_Component_Option, "Luminance_Component_Option", "L", "Luminance component"},
      {&Cyan_Component_Option, "Cyan_Component_Option", "C", "Cyan component (from CMYK)"},
      {&Magenta_Component_Option, "Magenta_Component_Option", "M",
       "Magenta component (from CMYK)"},
      {&Yellow_Component_Option, "Yellow_Component_Option", "Y", "Yellow component (from CMYK)"},
      {&Black_Component_Option, "Black_Component_Option", "K", "Black component (from CMYK)"},
  };
  // Two rows: the picture's own components, then the ink separations.
  for (std::size_t i = 0; i < std::size(components); ++i) {
    const Component_Design& design = components[i];
    *design.option = add<OptionButton>(*Color_Component_Frame, design.name);
    (*design.option)->set_Caption(design.caption);
    (*design.option)->set_ToolTipText(design.tooltip);
    // Entries 0 to 4 fill the first row and 5 to 8 the second, so Cyan (i = 5) starts again at
    // column 0. The order of the table above therefore decides the layout.
    const std::size_t column = i < 5 ? i : i - 5;
    const float width = i == 0 ? 780 : 630;
    // RGB is wider than the others (60 to 840), so the rest of its row is shifted by 120: Red
    // starts at 180 + 660 = 840, right where RGB ends. The second row has no wide entry and keeps
    // the plain 60 + column * 660.
    const float left = i == 0 || i >= 5 ? 60 + static_cast<float>(column) * 660 : 180 + static_cast<float>(column) * 660;
    (*design.option)->Move(left, i < 5 ? 2400 : 2700, width, 270);
  }
  RGB_Components_Option->set_Value(true);
}

void ZoomView_Form::Create_Information_Controls() {
  platform::Frame& frame = *Picture_Information_Frame;
  frame.set_Caption("Picture Information");
  Picture_Position_Label = add<platform::Label>(frame, "Picture_Position_Label");
  Picture_Position_Label->Move(120, 270, Panel_Width - 240, 255);
  Picture_Position_RGB_Label = add<platform::Label>(frame, "Picture_Position_RGB_Label");
  Picture_Position_RGB_Label->Move(120, 570, 1560, 720);
  Picture_Position_HSV_Label = add<platform::Label>(frame, "Picture_Position_HSV_Label");
  Picture_Position_HSV_Label->Move(1800, 570, 1560, 720);
  for (platform::Label* label : {&*Picture_Position_Label, &*Picture_Position_RGB_Label,
                                 &*Picture_Position_HSV_Label}) {
    label->set_Caption("");
  }
  const char* captions[] = {"1 x 1", "3 x 3", "5 x 5"};
  // The control index is also the averaging radius that Selected_Average_Range returns: 0 for 1 x
  // 1, 1 for 3 x 3, 2 for 5 x 5, a side of 2 * radius + 1. Captions and indexes have to stay in
  // step.
  for (std::size_t i = 0; i < Average_Range_Option.size(); ++i) {
    Average_Range_Option[i] =
        add<OptionButton>(frame, "Average_Range_Option", static_cast<int>(i));
    Average_Range_Option[i]->set_Caption(captions[i]);
    Average_Range_Option[i]->Move(120 + static_cast<float>(i) * 1080, 1380, 1020, 285);
  }
  Average_Range_Option[0]->set_Value(true);
}

void ZoomView_Form::Connect_Analysis_Events() {
  // The codes are single bits, except that RGB is 7 = 1 + 2 + 4, red, green and blue together.
  // Luminance has its own code 8 here, while the histogram calls in this file ask for luminance
  // with 7, so the two lists cannot be swapped.
  const std::pair<Ctl<OptionButton>*, std::int32_t> components[] = {
      {&RGB_Components_Option, 7},       {&Red_Component_Option, 1},
      {&Green_Component_Option, 2},      {&Blue_Component_Option, 4},
      {&Luminance_Component_Option, 8},  {&Cyan_Component_Option, 16},
      {&Magenta_Component_Option, 32},   {&Yellow_Component_Option, 64},
      {&Black_Component_Option, 128},
  };
  // The init capture copies the code into the handler: the loop's bindings are gone by the time a
  // click arrives, and C++17 does not allow a structured binding to be captured by its plain name.
  for (const auto& [option, code] : components) {
    (*option)->Click.connect([this, code = code] { Choose_Component(code); });
  }
  // Clearing the check brings the whole-picture histograms back at once. Ticking it redraws
  // nothing here; area counts reach the controls through Analyze_Area when with_histograms is set.
  Selection_Histogram_Check->Click.connect([this] {
    if (Selection_Histogram_Check->Value() != platform::vbChecked) Show_Picture_Histograms();
    Focus_Zoom_View();
  });
  for (auto& option : Average_Range_Option) option->Click.connect([this] { Focus_Zoom_View(); });
}

// ---- Analysis ----

bool ZoomView_Form::Setup_Analysis_Mode() {
  const bool loaded = Setup_Frame_Part(true);
  // The histograms are taken from Picture_Bitmap, so they are drawn only after the setup reports a
  // loaded picture.
  if (loaded) Show_Picture_Histograms();
  return loaded;
}

// Hands each control the whole bitmap with a component code. Analyze_Area feeds the same four
// controls with counts it has already made, so whichever ran last decides what they show.
void ZoomView_Form::Show_Picture_Histograms() {
  const std::pair<zanHistogram*, std::int32_t> histograms[] = {
      {&*Luminance_zanHistogram, 7}, {&*Red_zanHistogram, 1},
      {&*Green_zanHistogram, 2},     {&*Blue_zanHistogram, 4}};
  for (const auto& [histogram, component] : histograms) {
    histogram->SetImage(Picture_Bitmap, component);
    histogram->set_LuminanceScale(true);
    histogram->Refresh();
  }
}

void ZoomView_Form::Choose_Component(std::int32_t code) {
  // A click on the option already in force causes no reload, and neither does one in another mode
  // or while the window is busy. The code is stored before the reload starts; the focus goes back
  // to the picture in every case.
  if (Mode_Code == Analysis_Mode && code != Component_Code && !Busy_Flag) {
    Component_Code = code;
    Load_Current_Picture(false);
  }
  Focus_Zoom_View();
}

// Measures the outlined area once and spreads the result: histograms if asked for, medians into
// Paint_Color, and the low and high values into the two colour labels. Both early returns come
// before the first change, so a refused outline leaves the window as it was.
void ZoomView_Form::Analyze_Area(const std::vector<Image_Point>& points, bool with_histograms) {
  if (points.empty() || Picture_Bitmap == nullptr || Picture_Width <= 0 || Picture_Height <= 0) {
    return;
  }
  // The same mask serves the ranges and the histograms, so both count exactly the same pixels.
  const std::vector<std::uint8_t> mask = Outline_Area_Mask(points, Picture_Width, Picture_Height);
  RGB_HSV_Range range{};
  // An outline that holds no pixel has no ranges to show: everything stays as it was.
  if (Compute_Masked_Area_RGB_HSV_Range(Picture_Bitmap, mask.data(), range) <= 0) return;

  if (with_histograms) {
    const std::pair<zanHistogram*, std::int32_t> histograms[] = {
        {&*Luminance_zanHistogram, 7}, {&*Red_zanHistogram, 1},
        {&*Green_zanHistogram, 2},     {&*Blue_zanHistogram, 4}};
    for (const auto& [histogram, component] : histograms) {
      Histogram counts{};
      std::int32_t total = 0;
      // A component that cannot be counted is skipped and its control keeps what it showed before;
      // the remaining components are still tried.
      if (!Compute_Masked_Area_Histogram(Picture_Bitmap, mask.data(), component, counts, total)) {
        continue;
      }
      histogram->SetHistogram(counts, total, component);
      histogram->set_LuminanceScale(true);
      histogram->Refresh();
    }
  }
  // The area's medians replace the current paint colour, in the order red, green, blue, hue,
  // saturation, value that Paint_Color has throughout.
  Paint_Color = {range.red_median,  range.green_median,      range.blue_median,
                 range.hue_median,  range.saturation_median, range.value_median};
  const Colour_Texts texts = Area_Range_Texts(
      {range.red_low, range.green_low, range.blue_low, range.hue_low, range.saturation_low,
       range.value_low},
      {range.red_high, range.green_high, range.blue_high, range.hue_high, range.saturation_high,
       range.value_high});
  Picture_Position_RGB_Label->set_Caption(texts.RGB);
  Picture_Position_HSV_Label->set_Caption(texts.HSV);
  // Records that the colour labels now hold area ranges, which Show_Position_And_Color takes into
  // account before it writes point colours over them.
  Area_Readout_Shown = true;
}

// ---- Readouts ----

std::int32_t ZoomView_Form::Selected_Average_Range() {
  for (std::size_t i = 0; i < Average_Range_Option.size(); ++i) {
    if (Average_Range_Option[i]->Value()) return static_cast<std::int32_t>(i);
  }
  // With no option set the answer is radius 0, a single pixel.
  return 0;
}

void ZoomView_Form::Show_Position_And_Color(std::int32_t x, std::int32_t y, std::int32_t radius) {
  // Valid positions run from 0 to size - 1, so a width of 100 accepts x up to 99. With a width of
  // 0 the limit is -1 and every x is refused.
  if (x < 0 || y < 0 || x > Picture_Width - 1 || y > Picture_Height - 1 ||
      Picture_Bitmap == nullptr) {
    Picture_Position_Label->set_Caption("");
    Picture_Position_RGB_Label->set_Caption("");
    Picture_Position_HSV_Label->set_Caption("");
    return;
  }
  const Colour_Sample first = Average_At(Picture_Bitmap, x, y, radius);
  // The second colour is what the edit would give: the preview in masked paint while its check is
  // ticked, otherwise the result. Where that bitmap does not exist the first colour stands in, so
  // the text function gets two equal samples.
  platform::HBITMAP second_source = nullptr;
  if (Mode_Code == Masked_Paint_Mode && Paint_Preview_Check->Value() == platform::vbChecked) {
    second_source = Preview_Bitmap;
  } else {
    second_source = Result_Bitmap;
  }
  const Colour_Sample second =
      second_source != nullptr ? Average_At(second_source, x, y, radius) : first;
  // Written before the test below, so the position follows the mouse even while an area's ranges
  // stay in the colour labels.
  Picture_Position_Label->set_Caption(Position_Text(x, y));
  if (Keeps_Area_Readout(Area_Readout_Shown, View().ZoomViewTool(), Mode_Code,
                         Color_Sample_Check->Value() == platform::vbChecked)) {
    return;
  }
  const Colour_Texts texts = Point_Colour_Texts(first, second);
  Picture_Position_RGB_Label->set_Caption(texts.RGB);
  Picture_Position_HSV_Label->set_Caption(texts.HSV);
  // Cleared only here, once point colours have really replaced the ranges.
  Area_Readout_Shown = false;
}

// Shows the position without reading any pixel, so it needs no bitmap; the colour labels are
// emptied inside and outside the picture alike.
void ZoomView_Form::Show_Position(std::int32_t x, std::int32_t y) {
  const bool inside = x >= 0 && y >= 0 && x <= Picture_Width - 1 && y <= Picture_Height - 1;
  Picture_Position_Label->set_Caption(inside ? Position_Text(x, y) : "");
  Picture_Position_RGB_Label->set_Caption("");
  Picture_Position_HSV_Label->set_Caption("");
}

}  // namespace korvo
