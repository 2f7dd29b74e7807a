// Colour correction with tone curves: the curve graph over the picture's histogram, its channel
// options, the samples that add points or set the shadow and highlight ends, the picture mapped
// through the curves at every change, the readouts beside the graph, and Undo and Redo through
// the history of curve states. The curves, their history and the graph's drawing and dragging
// are the tone-curve module's; the window drives them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture_ops/components.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_curve_rules.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_hourglass.h"
#include "zoom_view/zoom_view_icons.h"

namespace korvo {

namespace {

using platform::CheckBox;
using platform::Ctl;
using platform::OptionButton;

constexpr float Curves_Frame_Height = 3600;
constexpr float Check_Size = 480;

// The share of an area sample clipped at either end before its points are placed.
constexpr float Area_Clip_Fraction = 0.05f;

struct Channel_Design {
  Ctl<OptionButton> ZoomView_Form::*option;
  const char* name;
  const char* caption;
  const char* tooltip;
  std::int32_t code;
};
// In the order a sample click tests them.
constexpr Channel_Design Channels[] = {
    {&ZoomView_Form::Luminance_Correct_Option, "Luminance_Correct_Option", "L",
     "Luminance component", Map_Channel_Luminance},
    {&ZoomView_Form::RGB_Correct_Option, "RGB_Correct_Option", "RGB", "All components",
     Map_Channel_All},
    {&ZoomView_Form::Red_Correct_Option, "Red_Correct_Option", "R", "Red component",
     Map_Channel_Red},
    {&ZoomView_Form::Green_Correct_Option, "Green_Correct_Option", "G", "Green component",
     Map_Channel_Green},
    {&ZoomView_Form::Blue_Correct_Option, "Blue_Correct_Option", "B", "Blue component",
     Map_Channel_Blue},
};

struct Sample_Design {
  Ctl<CheckBox> ZoomView_Form::*check;
  Tool_Check tool;
  const char* name;
  const char* icon;
  const char* tooltip;
};
constexpr Sample_Design Samples[] = {
    {&ZoomView_Form::Sample_Range_Check, Tool_Check::Sample_Range, "Sample_Range_Check",
     "sample_range", "Point sample"},
    {&ZoomView_Form::Shadow_Set_Check, Tool_Check::Shadow_Set, "Shadow_Set_Check", "shadow_set",
     "Set shadow value from point sample"},
    {&ZoomView_Form::Highlight_Set_Check, Tool_Check::Highlight_Set, "Highlight_Set_Check",
     "highlight_set", "Set highlight value from point sample"},
    {&ZoomView_Form::Rectangle_Range_Check, Tool_Check::Rectangle_Range, "Rectangle_Range_Check",
     "rectangle_range", "Rectangular sample"},
    {&ZoomView_Form::Ellipse_Range_Check, Tool_Check::Ellipse_Range, "Ellipse_Range_Check",
     "ellipse_range", "Elliptical sample"},
    {&ZoomView_Form::Polyline_Range_Check, Tool_Check::Polyline_Range, "Polyline_Range_Check",
     "polyline_range", "Polyline sample"},
};

bool Is_Checked(const CheckBox& box) { return box.Value() == platform::vbChecked; }

// Whether one of the current curve's fixed points (its two ends, the shadow and the highlight
// point) stands at the input level. The curve module would add an inner point on top of it,
// which only doubles the fixed point, so the samples leave such a level out.
bool Fixed_Point_At(std::uint8_t level) {
  Map_Curve curve;
  std::int32_t count = 0;
  Get_Map_Points(Map_Channel_Current, curve, count);
  if (count < 4 || static_cast<std::size_t>(count) > curve.size()) return false;
  const std::size_t last = static_cast<std::size_t>(count) - 1;
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, last - 1, last}) {
    if (curve[i].x == level) return true;
  }
  return false;
}

void Add_Sampled_Point(std::uint8_t level) {
  if (!Fixed_Point_At(level)) Add_Map_Point(level);
}

// The tables of the current curve state: each colour through its own curve and then, unless
// second is 0, through the curve of second; luminance through its own curve, or unchanged.
struct Correction_Tables {
  Level_Table red{}, green{}, blue{}, luminance{};
};
Correction_Tables Tables_Of(std::int32_t second, bool luminance_curve) {
  Correction_Tables tables;
  const std::int32_t state = Map_History_Index();
  Build_Map_Table(state, Map_Channel_Red, second, tables.red);
  Build_Map_Table(state, Map_Channel_Green, second, tables.green);
  Build_Map_Table(state, Map_Channel_Blue, second, tables.blue);
  Build_Map_Table(state, luminance_curve ? Map_Channel_Luminance : 0, 0, tables.luminance);
  return tables;
}

platform::HBITMAP Mapped(platform::HBITMAP source, const Correction_Tables& tables) {
  // Red, green, blue and luminance tables all take part.
  constexpr std::int32_t All_Tables = 15;
  return Create_RGB_Luminance_Table_Mapped_Bitmap(source, All_Tables, tables.red, tables.green,
                                                  tables.blue, tables.luminance);
}

}  // namespace

// ---- Controls ----

void ZoomView_Form::Create_Curve_Controls() {
  platform::Frame& panel = *Picture_Curves_Frame;
  // The selection tools' place is free in this mode, so the graph takes it too.
  panel.set_Height(Curves_Frame_Height);
  Color_Correct_Color_Frame = add<platform::Frame>(panel, "Color_Correct_Color_Frame");
  Color_Correct_Color_Frame->set_Caption("Curve");
  Color_Correct_Color_Frame->Move(60, 90, 1020, 1740);
  float top = 270;
  for (const Channel_Design& design : Channels) {
    Ctl<OptionButton>& option = this->*design.option;
    option = add<OptionButton>(*Color_Correct_Color_Frame, design.name);
    option->set_Caption(design.caption);
    option->set_ToolTipText(design.tooltip);
    option->Move(120, top, 840, 270);
    top += 285;
  }
  RGB_Correct_Option->set_Value(true);

  for (std::size_t i = 0; i < std::size(Samples); ++i) {
    Ctl<CheckBox>& check = this->*Samples[i].check;
    check = add<CheckBox>(panel, Samples[i].name);
    check->set_Style(1);
    check->set_Caption("");
    check->set_Picture(Zoom_View_Tool_Icon(Samples[i].icon));
    check->set_ToolTipText(Samples[i].tooltip);
    check->Move(60 + static_cast<float>(i % 2) * (Check_Size + 60),
                1920 + static_cast<float>(i / 2) * (Check_Size + 60), Check_Size, Check_Size);
  }

  Map_Picture = add<platform::PictureBox>(panel, "Map_Picture");
  Map_Picture->set_BorderStyle(0);
  Map_Picture->set_ScaleMode(platform::vbPixels);
  Map_Picture->set_BackColor(0xFFFFFF);
  Map_Picture->Move(1140, 120, 2280, 2760);
  Range_Lo_Label = add<platform::Label>(panel, "Range_Lo_Label");
  Range_Lo_Label->Move(1140, 2940, 2280, 240);
  Range_Hi_Label = add<platform::Label>(panel, "Range_Hi_Label");
  Range_Hi_Label->Move(1140, 3210, 2280, 240);
  for (platform::Label* label : {&*Range_Lo_Label, &*Range_Hi_Label}) label->set_Caption("");
}

void ZoomView_Form::Connect_Curve_Events() {
  for (const Channel_Design& design : Channels) {
    (this->*design.option)->Click.connect([this, code = design.code] {
      if (Busy_Flag) return;
      if (Mode_Code == Color_Correct_Mode) {
        Set_Map_Channel(code);
        Set_Map_Grab_State(Map_Grab_None);
        Refresh_Map_Picture();
        Show_Curve_Histogram(code);
        Show_Curve_Readouts();
      }
      Focus_Zoom_View();
    });
  }
  for (const Sample_Design& design : Samples) {
    (this->*design.check)->Click.connect([this, tool = design.tool] {
      if (Busy_Flag) return;
      Select_Tool(tool);
      Focus_Zoom_View();
    });
  }
  Map_Picture->Paint.connect([] { Refresh_Map_Picture(); });
  Map_Picture->MouseDown.connect(
      [this](int button, int shift, float x, float y) { Map_Picture_Down(button, shift, x, y); });
  Map_Picture->MouseMove.connect(
      [this](int button, int shift, float x, float y) { Map_Picture_Move(button, shift, x, y); });
  Map_Picture->MouseUp.connect(
      [this](int button, int shift, float x, float y) { Map_Picture_Up(button, shift, x, y); });
}

// ---- The mode ----

bool ZoomView_Form::Setup_Color_Correct_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  if (loaded) {
    // Every picture starts with the default curves and a history of its own.
    Reset_Map_History(Return_Correct_Channel());
    Refresh_Map_Picture();
    Show_Curve_Histogram(Return_Correct_Channel());
    Show_Curve_Readouts();
    Update_Undo_Redo();
  }
  return loaded;
}

std::int32_t ZoomView_Form::Return_Correct_Channel() {
  for (const Channel_Design& design : Channels) {
    if ((this->*design.option)->Value()) return design.code;
  }
  return 0;
}

void ZoomView_Form::Set_Correct_Option(std::int32_t code) {
  const bool before = Busy_Flag;
  Busy_Flag = true;
  for (const Channel_Design& design : Channels) {
    if (design.code == code) (this->*design.option)->set_Value(true);
  }
  Busy_Flag = before;
}

void ZoomView_Form::Show_Curve_Histogram(std::int32_t code) { Set_Map_Histogram(Picture_Bitmap, code); }

void ZoomView_Form::Show_Curve_Readouts() {
  const std::int32_t grab = Map_Grab_State();
  if (grab == Map_Grab_Shadow || grab == Map_Grab_Highlight || Map_Added_Point_Count() < 1) {
    Show_Shadow_Highlight_Readouts();
  } else {
    Show_Range_Point_Readouts();
  }
}

void ZoomView_Form::Show_Shadow_Highlight_Readouts() {
  std::uint8_t shadow = 0, highlight = 0;
  float shadow_share = 0, highlight_share = 0;
  Get_Map_Shadow_Highlight_Levels(shadow, shadow_share, highlight, highlight_share);
  const Curve_Readout readout =
      Shadow_Highlight_Readout(shadow, shadow_share, highlight, highlight_share);
  Range_Lo_Label->set_Caption(readout.Low);
  Range_Hi_Label->set_Caption(readout.High);
}

void ZoomView_Form::Show_Range_Point_Readouts() {
  bool has_low = false, has_high = false;
  std::uint8_t low_x = 0, low_y = 0, high_x = 0, high_y = 0;
  Get_Map_Range_Points(has_low, low_x, low_y, has_high, high_x, high_y);
  const Curve_Readout readout = Range_Point_Readout(has_low, low_x, low_y, has_high, high_x, high_y);
  Range_Lo_Label->set_Caption(readout.Low);
  Range_Hi_Label->set_Caption(readout.High);
}

// ---- The graph's mouse ----

void ZoomView_Form::Map_Picture_Down(int button, int shift, float x, float y) {
  if (button != platform::vbLeftButton) return;
  Map_Picture_Mouse_Down(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift), x, y);
  curve_pressed_ = true;
  Curve_Push_Pending = true;
  Curve_Changed = false;
}

void ZoomView_Form::Map_Picture_Move(int button, int shift, float x, float y) {
  if (button != 0 && button != platform::vbLeftButton) return;
  // The first move of a drag opens the state it edits.
  if (button == platform::vbLeftButton && Curve_Push_Pending) {
    Push_Map_History();
    Curve_Push_Pending = false;
  }
  if (Map_Picture_Mouse_Move(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                             x, y)) {
    Curve_Changed = true;
    Show_Curve_Readouts();
  }
}

void ZoomView_Form::Map_Picture_Up(int button, int shift, float x, float y) {
  if (button != platform::vbLeftButton) return;
  const bool changed = Map_Picture_Mouse_Up(static_cast<std::int16_t>(button),
                                            static_cast<std::int16_t>(shift), x, y);
  if (changed || Curve_Changed) {
    Apply_Color_Correction();
  } else if (curve_pressed_ && !Curve_Push_Pending) {
    // A drag that changed nothing leaves no state behind; a press that never moved opened
    // none, and a release without a press on the graph (the second of a double click) ends no
    // drag of its own.
    Discard_Map_History_State();
  }
  curve_pressed_ = Curve_Push_Pending = Curve_Changed = false;
  Update_Undo_Redo();
}

// ---- Mapping the picture ----

void ZoomView_Form::Apply_Color_Correction() {
  if (Picture_Bitmap == nullptr) return;
  Hourglass hourglass;
  platform::HBITMAP corrected = Mapped(Picture_Bitmap, Tables_Of(Map_Channel_All, true));
  if (corrected == nullptr) return;
  Show_Edited_Result(corrected);
}

platform::HBITMAP ZoomView_Form::Colour_Curves_Mapped(platform::HBITMAP source,
                                                      std::int32_t channel) {
  if (channel != Map_Channel_All && channel != Map_Channel_Luminance) return nullptr;
  // The all-components curve is the one being sampled for 7, so it stays out of the colours.
  return Mapped(source, Tables_Of(channel == Map_Channel_Luminance ? Map_Channel_All : 0, false));
}

// ---- Samples ----

bool ZoomView_Form::Add_Curve_Point_From_Sample(std::int32_t x, std::int32_t y) {
  if (Picture_Bitmap == nullptr || x < 0 || y < 0 || x >= Picture_Width || y >= Picture_Height) {
    return false;
  }
  const std::int32_t channel = Return_Correct_Channel();
  const std::int32_t radius = Selected_Average_Range();
  Colour_Sample average;
  if (channel == Map_Channel_All || channel == Map_Channel_Luminance) {
    // Only the averaged square is mapped: the average is the same, whatever the picture's size.
    const std::int32_t left = std::max(0, x - radius), top = std::max(0, y - radius);
    const std::int32_t right = std::min(Picture_Width - 1, x + radius);
    const std::int32_t bottom = std::min(Picture_Height - 1, y + radius);
    platform::HBITMAP square =
        Create_Cropped_Bitmap(Picture_Bitmap, left, top, right - left + 1, bottom - top + 1);
    platform::HBITMAP mapped = square != nullptr ? Colour_Curves_Mapped(square, channel) : nullptr;
    Delete_Bitmap(square);
    if (mapped == nullptr) return false;
    Compute_Area_Average_RGB_HSV(mapped, x - left, y - top, radius, average.R, average.G,
                                 average.B, average.H, average.S, average.V);
    Delete_Bitmap(mapped);
  } else {
    Compute_Area_Average_RGB_HSV(Picture_Bitmap, x, y, radius, average.R, average.G, average.B,
                                 average.H, average.S, average.V);
  }
  const std::int32_t level = Sample_Level(channel, average.R, average.G, average.B);
  if (level < 0 || level > 255) return false;
  Push_Map_History();
  Add_Sampled_Point(static_cast<std::uint8_t>(level));
  Set_Map_Grab_State(Map_Grab_None);
  Refresh_Map_Picture();
  Show_Range_Point_Readouts();
  Update_Undo_Redo();
  return true;
}

bool ZoomView_Form::Add_Curve_Range_From_Area(const std::vector<Image_Point>& points) {
  if (points.empty() || Picture_Bitmap == nullptr || Picture_Width <= 0 || Picture_Height <= 0) {
    return false;
  }
  const std::vector<std::uint8_t> mask = Outline_Area_Mask(points, Picture_Width, Picture_Height);
  const std::int32_t channel = Return_Correct_Channel();
  platform::HBITMAP mapped = Colour_Curves_Mapped(Picture_Bitmap, channel);
  Histogram histogram{};
  std::int32_t count = 0;
  const bool counted = Compute_Masked_Area_Histogram(mapped != nullptr ? mapped : Picture_Bitmap,
                                                     mask.data(), channel, histogram, count);
  Delete_Bitmap(mapped);
  if (!counted || count <= 0) return false;
  std::uint8_t low = 0, high = 255;
  Find_Histogram_Clip_Levels(histogram, count, Area_Clip_Fraction, Area_Clip_Fraction, low, high);
  Push_Map_History();
  Add_Sampled_Point(low);
  Add_Sampled_Point(high);
  Set_Map_Grab_State(Map_Grab_None);
  Refresh_Map_Picture();
  Show_Range_Point_Readouts();
  Update_Undo_Redo();
  return true;
}

void ZoomView_Form::Set_Shadow_Highlight_From_Sample(std::int32_t code, std::int32_t red,
                                                     std::int32_t green, std::int32_t blue) {
  Push_Map_History();
  Set_Map_Shadow_Highlight_Points(code, red, green, blue);
  Refresh_Map_Picture();
  // The readout shows the ends just set, not the ones they replaced.
  Show_Curve_Readouts();
  Update_Undo_Redo();
  // The curves changed, so the picture is mapped again.
  Apply_Color_Correction();
}

bool ZoomView_Form::Point_Sample_Checked() {
  return Is_Checked(*Sample_Range_Check) || Is_Checked(*Shadow_Set_Check) ||
         Is_Checked(*Highlight_Set_Check);
}

void ZoomView_Form::Curve_Point_Click(std::int32_t x, std::int32_t y) {
  if (Is_Checked(*Sample_Range_Check)) {
    Add_Curve_Point_From_Sample(x, y);
    return;
  }
  const std::int32_t code = Shadow_Highlight_Code(
      Is_Checked(*Shadow_Set_Check), Is_Checked(*Highlight_Set_Check), Return_Correct_Channel());
  if (code == 0 || Picture_Bitmap == nullptr) return;
  // The ends come from the picture as it is, not as the curves map it.
  Colour_Sample average;
  Compute_Area_Average_RGB_HSV(Picture_Bitmap, x, y, Selected_Average_Range(), average.R,
                               average.G, average.B, average.H, average.S, average.V);
  Set_Shadow_Highlight_From_Sample(code, average.R, average.G, average.B);
}

void ZoomView_Form::Step_Curve_History(std::int32_t direction) {
  const std::int32_t index = Map_History_Index();
  if (direction < 0 ? index <= 1 : index >= Map_History_Count()) return;
  Set_Map_History_Index(index + direction);
  const std::int32_t channel = Map_Channel();
  Refresh_Map_Picture();
  Apply_Color_Correction();
  Show_Curve_Histogram(channel);
  Set_Correct_Option(channel);
  Show_Curve_Readouts();
}

}  // namespace korvo
