/*
 * Builds the colour qualification panel and turns what its boxes hold into one parameter call to
 * the view. Create_Controls must run before the panel is prepared, read or scaled. Typed edits,
 * point samples, area samples and colour dialog picks all end in Push_HSV_Parameters, which reads
 * the boxes afresh and chooses the view call by the host's current function. The sample colour in
 * sample_ is not held in any box, so the sampling methods set it before they push. While
 * holding_pushes_ is set, box changes send nothing.
 */
#include "wand/wand_qualify.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/button_panel_table.h"
#include "controls/dialogs/color_pick_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/numbers.h"
#include "foundation/scoped_flag.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/user_control.h"
#include "wand/wand_host.h"
#include "wand/wand_icons.h"
#include "wand/wand_tool_area.h"

namespace korvo {

namespace {

constexpr Panel_Button Sample_Buttons[] = {
    {1, "IDI_SELECT_SAMPLE", "Sample picture for qualifying color"},
};

// Packs red into the lowest byte, green into the next and blue above it. Each component must lie
// within 0 to 255 or it spills into its neighbour: 255, 128, 0 gives 255 + 32768 = 33023.
platform::OLE_COLOR Color(std::int32_t r, std::int32_t g, std::int32_t b) {
  return static_cast<platform::OLE_COLOR>(r + 256 * g + 65536 * b);
}

}  // namespace

void Wand_Qualify::Create_Controls(platform::ControlOwner& owner,
                                   platform::Container& container) {
  scaled_.clear();
  ColorShift_Noise_Frame = owner.add<platform::Frame>(container, "ColorShift_Noise_Frame");
  platform::Frame& frame = *ColorShift_Noise_Frame;
  frame.set_Caption("");
  frame.set_BorderStyle(0);
  frame.set_Visible(false);
  Place_At_Design_Pixels(frame, {0, 0, 283, 271}, Design_Pixel_Twips);

  const auto keep = [this](platform::Control& c) { scaled_.push_back(&c); };
  const auto label = [&](platform::Container& in, const char* name, const char* caption, int l,
                         int t, int w, int h) {
    platform::Ctl<platform::Label> made = owner.add<platform::Label>(in, name);
    made->set_Caption(caption);
    Place_At_Design_Pixels(*made, {l, t, w, h}, Design_Pixel_Twips);
    keep(*made);
    return made;
  };
  // Makes one entry box that reports each edit at once. The handlers outlive this call, so they
  // capture this and the bare box pointer by value and not the local handle by reference.
  const auto box = [&](platform::Container& in, const char* name, const char* tooltip, int l,
                       int t) {
    platform::Ctl<platform::TextBox> made = owner.add<platform::TextBox>(in, name);
    made->set_ToolTipText(tooltip);
    made->set_BackColor(0x8000000Fu);
    Place_At_Design_Pixels(*made, {l, t, 38, 21}, Design_Pixel_Twips);
    keep(*made);
    platform::TextBox* raw = made.get();
    made->Change.connect([this] { Push_HSV_Parameters(); });
    made->GotFocus.connect([raw] { Set_Entry_Color(*raw, 1); });
    made->LostFocus.connect([raw] { Set_Entry_Color(*raw, 0); });
    return made;
  };

  Qualify_Color_Sample_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      owner, frame, "Qualify_Color_Sample_zanButtonPanel", {});
  Place_At_Design_Pixels(*Qualify_Color_Sample_zanButtonPanel, {3, 3, 33, 33}, Design_Pixel_Twips);
  keep(*Qualify_Color_Sample_zanButtonPanel);
  Qualify_Color_Sample_Label =
      label(frame, "Qualify_Color_Sample_Label", "Sample of paint", 40, 5, 60, 29);
  Qualify_Color_Sample_Label->set_BorderStyle(1);
  Qualify_Color_Sample_Tools_zanButtonPanel = platform::add_user_control<zanButtonPanel>(
      owner, frame, "Qualify_Color_Sample_Tools_zanButtonPanel", {});
  Place_At_Design_Pixels(*Qualify_Color_Sample_Tools_zanButtonPanel, {146, 3, 132, 33},
                         Design_Pixel_Twips);
  keep(*Qualify_Color_Sample_Tools_zanButtonPanel);

  ColorShift_Noise_Parameters_Frame =
      owner.add<platform::Frame>(frame, "ColorShift_Noise_Parameters_Frame");
  platform::Frame& parameters = *ColorShift_Noise_Parameters_Frame;
  parameters.set_Caption("");
  parameters.set_BorderStyle(0);
  Place_At_Design_Pixels(parameters, {0, 40, 283, 231}, Design_Pixel_Twips);
  keep(parameters);

  // The qualification profile: none below the blend band, rising through it, full between
  // the limits, falling through the upper band, none above. Nothing changes it at run time.
  const auto line = [&](const char* name, float x1, float y1, float x2, float y2) {
    platform::Ctl<platform::Line> made = owner.add<platform::Line>(parameters, name);
    made->set_X1(x1 * Design_Pixel_Twips);
    made->set_Y1(y1 * Design_Pixel_Twips);
    made->set_X2(x2 * Design_Pixel_Twips);
    made->set_Y2(y2 * Design_Pixel_Twips);
    made->set_BorderWidth(2);
    keep(*made);
  };
  const auto shade = [&](const char* name, int l) {
    platform::Ctl<platform::Shape> made = owner.add<platform::Shape>(parameters, name);
    made->set_FillStyle(0);
    made->set_FillColor(0xC0C0C0u);
    made->set_BorderStyle(0);
    Place_At_Design_Pixels(*made, {l, 8, 40, 34}, Design_Pixel_Twips);
    keep(*made);
  };
  // The shades span the same ground as the two slopes drawn next: x 70 to 110 and 190 to 230, y 8
  // to 42. Moving the end point of a slope means moving its shade as well.
  shade("Minimum_Blend_Shape", 70);
  shade("Maximum_Blend_Shape", 190);
  line("Below_Minimum_Line", 30, 42, 70, 42);
  line("Minimum_Blend_Line", 70, 42, 110, 8);
  line("Qualify_Line", 110, 8, 190, 8);
  line("Maximum_Blend_Line", 190, 8, 230, 42);
  line("Above_Maximum_Line", 230, 42, 270, 42);

  const int columns[] = {70, 112, 154, 196};
  label(parameters, "Minimum_Blend_Label", "Blend", columns[0], 48, 40, 16);
  label(parameters, "Hue_Minimum_Label", "Min", columns[1], 48, 40, 16);
  label(parameters, "Hue_Maximum_Label", "Max", columns[2], 48, 40, 16);
  label(parameters, "Max_Blend_Label", "Blend", columns[3], 48, 40, 16);
  const char* rows[] = {"Hue", "Saturation", "Value"};
  const char* row_labels[] = {"Hue_Qualify_Label", "Saturation_Qualify_Label",
                              "Value_Qualify_Label"};
  for (std::size_t r = 0; r < 3; ++r) {
    const int top = 66 + 24 * static_cast<int>(r);
    label(parameters, row_labels[r], rows[r], 4, top + 3, 64, 16);
    for (std::size_t c = 0; c < 4; ++c) {
      // Designs and Window_Text share one index, row times 4 plus column, and the limits are later
      // passed to the view in that order. Row 1, column 2 is index 6, the saturation maximum,
      // placed at x 154 and y 66 + 24 = 90.
      const Qualification_Box_Design& design = Qualification_Limit_Designs[r * 4 + c];
      Window_Text[r * 4 + c] = box(parameters, design.name, design.tooltip, columns[c], top);
    }
  }

  // The sub-frames share the same y of 142, just under the last box row (114 + 21 = 135), so they
  // overlap. They are made hidden, and Prepare_Color_Qualify_Panel shows the one for the function.
  const auto sub_frame = [&](const char* name, int height) {
    platform::Ctl<platform::Frame> made = owner.add<platform::Frame>(parameters, name);
    made->set_Caption("");
    made->set_BorderStyle(0);
    made->set_Visible(false);
    Place_At_Design_Pixels(*made, {0, 142, 226, height}, Design_Pixel_Twips);
    keep(*made);
    return made;
  };
  using Designs = std::array<Qualification_Box_Design, 3>;
  const auto three_boxes = [&](platform::Frame& in, const Designs& labels, const Designs& boxes,
                               std::array<platform::Ctl<platform::TextBox>*, 3> into) {
    for (std::size_t i = 0; i < 3; ++i) {
      const int top = 4 + 24 * static_cast<int>(i);
      // For labels the design's tooltip field carries the caption, which lets labels and boxes
      // share one type.
      label(in, labels[i].name, labels[i].tooltip, 6, top + 3, 110, 16);
      *into[i] = box(in, boxes[i].name, boxes[i].tooltip, 120, top);
    }
  };
  Hue_Offset_SatVal_Scale_Frame = sub_frame("Hue_Offset_SatVal_Scale_Frame", 79);
  three_boxes(*Hue_Offset_SatVal_Scale_Frame,
              {{{"Hue_Offset_Label", "Hue Offset"},
                {"Saturation_Offset_Label", "Saturation Scale"},
                {"Value_Offset_Label", "Value Scale"}}},
              {{{"Hue_Offset_Text", "Offset hues (-359 to 359)"},
                {"Saturation_Offset_Text", "Saturation scale (-100 to 100)"},
                {"Value_Offset_Text", "Value scale (-100 to 100)"}}},
              {&Hue_Offset_Text, &Saturation_Offset_Text, &Value_Offset_Text});
  Value_Saturation_Ratio_Frame = sub_frame("Value_Saturation_Ratio_Frame", 79);
  three_boxes(
      *Value_Saturation_Ratio_Frame,
      {{{"Hue_Ratio_Label", "Hue Ratio"},
        {"Saturation_Ratio_Label", "Saturation Ratio"},
        {"Value_Ratio_Label", "Value Ratio"}}},
      {{{"Hue_Ratio_Text", "Ratio of new hue range to original hue range (0 to 100)"},
        {"Saturation_Ratio_Text",
         "Ratio of new saturation range to original saturation range (0 to 100)"},
        {"Value_Ratio_Text", "Ratio of new value range to original value range (0 to 100)"}}},
      {&Hue_Ratio_Text, &Saturation_Ratio_Text, &Value_Ratio_Text});
  Brightness_Scale_Frame = sub_frame("Brightness_Scale_Frame", 25);
  label(*Brightness_Scale_Frame, "Brightness_Scale_Label", "Brightness Scale", 6, 7, 110, 16);
  Brightness_Scale_Text = box(*Brightness_Scale_Frame, "Brightness_Scale_Text",
                              "Scale brightness (-100 to 100)", 120, 4);

  Qualify_Color_Sample_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t id) {
        Qualify_Sample_ButtonPressed(state, id);
      });
  Qualify_Color_Sample_Tools_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t, std::int32_t) { Qualify_Sample_Tools_ButtonPressed(); });
  Qualify_Color_Sample_Label->Click.connect([this] { Qualify_Sample_Label_Click(); });
}

// The outer frame's position factors stay 1, since the window places it. Child positions count
// from their own container, so each control is scaled once by f, nested or not.
void Wand_Qualify::Scale_Controls(float f) {
  Scale_Control(*ColorShift_Noise_Frame, 1, 1, f, f);
  for (platform::Control* control : scaled_) Scale_Control(*control, f, f, f, f);
}

void Wand_Qualify::Prepare_Color_Qualify_Panel() {
  zanButtonPanel& sample = *Qualify_Color_Sample_zanButtonPanel;
  Build_Button_Panel(sample, {5, 33, 4}, Sample_Buttons, Wand_Icon_Picture);
  sample.set_ButtonState(1, 0);
  sample.Autosize(0, 0, 0, 0);
  sample.set_AutoPaint(true);
  zanButtonPanel& tools = *Qualify_Color_Sample_Tools_zanButtonPanel;
  Build_Button_Panel(tools, {3, 33, 0, 0}, Qualification_Shape_Buttons, Wand_Icon_Picture);
  tools.set_VerticalSpacerHeight(0);
  tools.set_ButtonState(2, 2);
  tools.Autosize(0, 0, 0, 0);
  tools.set_AutoPaint(true);

  // Only the first three entries count here: RGB_To_HSV overwrites the other three through its
  // reference arguments, so both halves describe the same grey.
  sample_ = {127, 127, 127, 0, 0, 127};
  RGB_To_HSV(127, 127, 127, sample_[3], sample_[4], sample_[5]);
  // Read from the host, so the host must already report the new function when this runs. Anything
  // but 4 brings up the ratio frame.
  const bool shift = host_.Current_Function() == 4;
  Brightness_Scale_Frame->set_Visible(false);
  platform::Frame& shown = shift ? *Hue_Offset_SatVal_Scale_Frame : *Value_Saturation_Ratio_Frame;
  platform::Frame& hidden = shift ? *Value_Saturation_Ratio_Frame : *Hue_Offset_SatVal_Scale_Frame;
  hidden.set_Visible(false);
  shown.ZOrder(0);
  shown.set_Visible(true);
  Push_HSV_Parameters();
}

Qualification_Limit_Boxes Wand_Qualify::Limit_Boxes() const {
  Qualification_Limit_Boxes boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = Window_Text[i].get();
  return boxes;
}

// Reads the fields of both functions whichever is current; Push_HSV_Parameters then picks those
// its view call needs.
Qualification_Settings Wand_Qualify::Read_HSV_Parameters() const {
  // The boxes named Saturation_Offset_Text and Value_Offset_Text feed the scale fields; of that
  // group only Hue_Offset_Text is an offset.
  return Read_Qualification_Boxes(
      {.limits = Limit_Boxes(), .hue_ratio = Hue_Ratio_Text.get(),
       .saturation_ratio = Saturation_Ratio_Text.get(), .value_ratio = Value_Ratio_Text.get(),
       .hue_offset = Hue_Offset_Text.get(), .saturation_scale = Saturation_Offset_Text.get(),
       .value_scale = Value_Offset_Text.get()});
}

void Wand_Qualify::Push_HSV_Parameters() {
  // Qualify_From_Sample_Area sets the flag while it fills the boxes, which would otherwise send
  // half-written sets through their Change handlers.
  if (holding_pushes_) return;
  const std::int32_t function = host_.Current_Function();
  if (function != 4 && function != 5) return;
  const Qualification_Settings q = Read_HSV_Parameters();
  const auto& w = q.limits;
  zanZoom_Interface& view = host_.View();
  if (function == 4) {
    view.SetHSVScaleParameters(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10],
                               w[11], q.hue_offset, q.saturation_scale, q.value_scale);
  } else {
    // The sample's hue, saturation and value alternate with their ratios here, so a sampling
    // method must update sample_ before it pushes.
    view.SetRangeCompressionParameters(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8],
                                       w[9], w[10], w[11], sample_[3], q.hue_ratio, sample_[4],
                                       q.saturation_ratio, sample_[5], q.value_ratio);
  }
}

void Wand_Qualify::Set_Sample(std::int32_t red, std::int32_t green, std::int32_t blue) {
  sample_[0] = red;
  sample_[1] = green;
  sample_[2] = blue;
  RGB_To_HSV(red, green, blue, sample_[3], sample_[4], sample_[5]);
}

void Wand_Qualify::Qualify_From_Sample_Color(std::int32_t red, std::int32_t green,
                                             std::int32_t blue) {
  // Checked before anything is written, so a rejected colour such as -1, 0, 0 leaves the sample,
  // the boxes, the label and the view as they were.
  for (const std::int32_t level : {red, green, blue}) {
    if (level < 0 || level > 255) return;
  }
  Set_Sample(red, green, blue);
  Write_Hue_Limits_Around(Limit_Boxes(), sample_[3]);
  Show_Qualify_Sample_Color(red, green, blue, false);
  // Needed even where the hue boxes end up with the same texts: with function 5 the view also gets
  // the sample's saturation and value, which no box holds.
  Push_HSV_Parameters();
}

void Wand_Qualify::Qualify_From_Sample_Area(const std::vector<std::int32_t>& points,
                                            std::int32_t count) {
  const RGB_HSV_Range r = Measure_Sample_Area(host_, points, count);
  // Set_Sample is not used here: the HSV half comes from the measured medians, not from converting
  // the RGB medians.
  sample_ = {r.red_median,        r.green_median,      r.blue_median,
             r.hue_median,        r.saturation_median, r.value_median};
  {
    // The limits go into up to twelve boxes at once: the view gets the finished set once,
    // rather than a preview of the whole picture for every box on the way.
    const Scoped_Flag held(holding_pushes_, true);
    Write_Area_Limits(Limit_Boxes(), r);
  }
  Show_Qualify_Sample_Color(r.red_median, r.green_median, r.blue_median, false);
  // Stands outside the scope above: with holding_pushes_ still set this call would return at once
  // and the finished set would not be sent.
  Push_HSV_Parameters();
}

// Paints the label and changes neither sample_ nor the boxes. With is_hsv the three arguments are
// hue, saturation and value and are converted first; otherwise they are used as red, green and
// blue and must lie within 0 to 255 for Color.
void Wand_Qualify::Show_Qualify_Sample_Color(std::int32_t a, std::int32_t b, std::int32_t c,
                                             bool is_hsv) {
  std::int32_t red = a, green = b, blue = c;
  if (is_hsv) HSV_To_RGB(a, b, c, red, green, blue);
  Qualify_Color_Sample_Label->set_BackColor(Color(red, green, blue));
}

// Asks the shape panel at each call and keeps no copy, so a shape chosen while sampling is off is
// picked up when sampling starts.
std::int32_t Wand_Qualify::Qualify_Sample_Tool_Code() const {
  return Qualification_Shape_Tool(
      Qualify_Color_Sample_Tools_zanButtonPanel->Get_Selected_Button_ID(), 0);
}

// State 2 (down) starts sampling and state 0 (up) ends it, with the shape's tool code handed over
// in both cases. Other states and other buttons change nothing.
void Wand_Qualify::Qualify_Sample_ButtonPressed(std::int32_t Button_State,
                                                std::int32_t Button_ID) {
  if (Button_ID != 1 || (Button_State != 2 && Button_State != 0)) return;
  tools_.Hand_View_To_Sampling(Button_State == 2, Qualify_Sample_Tool_Code());
}

void Wand_Qualify::Qualify_Sample_Tools_ButtonPressed() {
  // While the sample button is up the view's tool is left alone; Qualify_Sample_ButtonPressed
  // reads the new shape at the next press.
  if (Qualify_Color_Sample_zanButtonPanel->ButtonState(1) != 2) return;
  host_.View().set_ZoomViewTool(Qualify_Sample_Tool_Code());
}

// A chosen colour takes the same path as a point sampled in the view, so the range check, hue
// limits and push apply to it too.
void Wand_Qualify::Qualify_Sample_Label_Click() {
  std::int32_t red = 0, green = 0, blue = 0, index = -1;
  if (!Color_Pick_Form::instance().Color_Pick_Dialog(red, green, blue, index)) return;
  Qualify_From_Sample_Color(red, green, blue);
}

}  // namespace korvo
