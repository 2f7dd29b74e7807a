// The colour qualification of the Retouch window's repair tools: nineteen boxes of hue,
// saturation and value limits with soft blend bands and the tools' amounts, read by the rules
// the editing windows share and handed whole to the view at every change; the qualifying
// colour with its swatch, taken from the colour dialog, a point or an outlined area of the
// picture; the switch between the criteria and the red-eye brush; and the static diagram that
// explains the blend bands.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "retouch/retouch_form.h"
#include "retouch/retouch_layout.h"
#include "retouch/retouch_values.h"

namespace korvo {

namespace {

// The diagram in design twips (12 to a design pixel): the zero level at y 396, the full level
// at 144. The ramps stand over the blend columns, the plateau over the limits.
struct Diagram_Line {
  const char* name;
  float x1, y1, x2, y2;
  // True draws the line in red; false leaves the line control its default colour.
  bool red;
};
// Each line starts where the one before it ends, so the five form one profile. The ramps are tied
// to Column_Lefts by hand: the first starts at 360 = 30 * 12 and the falling one at 2052 = 171 *
// 12, so moving a blend column means changing these numbers too.
constexpr std::array<Diagram_Line, 5> Diagram_Lines{{
    {"Below_Minimum_Line", 252, 396, 360, 396, false},
    {"Minimum_Blend_Line", 360, 396, 864, 144, true},
    {"Qualify_Line", 864, 144, 2052, 144, true},
    {"Maximum_Blend_Line", 2052, 144, 2556, 396, true},
    {"Above_Maximum_Line", 2556, 396, 2664, 396, false},
}};
// The table's columns (blend minimum, minimum, maximum, blend maximum) and rows in design
// pixels.
constexpr std::array<int, 4> Column_Lefts{30, 75, 126, 171};
// Rows are 28 pixels apart and the boxes 24 high, which leaves 4 between them; the last row ends
// at 132.
constexpr std::array<int, 3> Row_Tops{52, 80, 108};

// Red is the lowest byte, so pure red gives 255 and pure blue 16711680. Each level must lie in 0
// to 255: a red of 256 would come out as a green of 1.
platform::OLE_COLOR Swatch_Color(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return static_cast<platform::OLE_COLOR>(red + 256 * green + 65536 * blue);
}

}  // namespace

// Builds the controls first and connects their handlers last. A change in one box makes
// Apply_Qualification read all the boxes, so no box may be connected before the last one has been
// made.
void Retouch_Form::Create_Qualify_Controls() {
  platform::Frame& repair = *Redeye_Blemish_Noise_Frame;
  const auto panel = [this, &repair](const char* name, Design_Rect r) {
    platform::Ctl<zanButtonPanel> made =
        platform::add_user_control<zanButtonPanel>(*this, repair, name, {});
    Place(*made, r);
    return made;
  };
  Parameters_Visible_zanButtonPanel = panel("Parameters_Visible_zanButtonPanel", {3, 3, 35, 35});
  Qualify_Color_Sample_Label = add<platform::Label>(repair, "Qualify_Color_Sample_Label");
  Qualify_Color_Sample_Label->set_Caption("");
  Qualify_Color_Sample_Label->set_BorderStyle(1);
  Qualify_Color_Sample_Label->set_ToolTipText("Click to select qualifying color");
  Place(*Qualify_Color_Sample_Label, {42, 3, 34, 34});
  Sample_Action_zanButtonPanel = panel("Sample_Action_zanButtonPanel", {78, 3, 72, 35});
  Redeye_Blemish_Noise_Tools_zanButtonPanel =
      panel("Redeye_Blemish_Noise_Tools_zanButtonPanel", {153, 3, 135, 35});

  Redeye_Blemish_Noise_Parameters_Frame =
      add<platform::Frame>(repair, "Redeye_Blemish_Noise_Parameters_Frame");
  platform::Frame& criteria = *Redeye_Blemish_Noise_Parameters_Frame;
  criteria.set_Caption("");
  criteria.set_BorderStyle(0);
  // The criteria stay hidden until Criteria_Visible_Pressed shows them in place of the red-eye
  // brush.
  criteria.set_Visible(false);
  // As wide as the tool column, so the row captions right of the table are not cut off.
  Place(criteria, {0, 45, 290, 265});

  // Makes the shaded band behind a blend column, as wide as the boxes in it. At 181 pixels it runs
  // from the diagram past the last row of boxes and stops short of the amount frames at 186.
  const auto blend_shape = [this, &criteria](const char* name, int left,
                                             platform::OLE_COLOR colour) {
    platform::Ctl<platform::Shape> shape = add<platform::Shape>(criteria, name);
    shape->set_FillStyle(0);
    shape->set_FillColor(colour);
    shape->set_BorderStyle(0);
    Place(*shape, {left, 0, 43, 181});
    return shape;
  };
  Minimum_Blend_Shape =
      blend_shape("Minimum_Blend_Shape", Column_Lefts[0], Swatch_Color(128, 128, 128));
  Maximum_Blend_Shape =
      blend_shape("Maximum_Blend_Shape", Column_Lefts[3], Swatch_Color(224, 224, 224));
  for (std::size_t i = 0; i < Diagram_Lines.size(); ++i) {
    const Diagram_Line& d = Diagram_Lines[i];
    platform::Ctl<platform::Line> line = add<platform::Line>(criteria, d.name);
    // The diagram's coordinates are already in twips, so they bypass Place, which takes design
    // pixels. They are still recorded in parameter_places_ and scaled with the rest.
    parameter_places_.Place_Line(*line, d.x1, d.y1, d.x2, d.y2);
    if (d.red) line->set_BorderColor(Swatch_Color(255, 0, 0));
    Profile_Line[i] = line;
  }
  constexpr std::array<const char*, 4> columns{"Blend", "Min", "Max", "Blend"};
  constexpr std::array<const char*, 4> column_names{"Minimum_Blend_Label", "Hue_Minimum_Label",
                                                    "Hue_Maximum_Label", "Max_Blend_Label"};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // The captions are kept in no member: Scale_Parameter_Controls finds them as the Label
    // children of this frame. A caption put in another container would need scaling there.
    platform::Ctl<platform::Label> label = add<platform::Label>(criteria, column_names[c]);
    label->set_Caption(columns[c]);
    label->set_BackStyle(0);
    // The captions fit between the diagram and the table: the zero level lies at 396 / 12 = 33
    // pixels, they run from 36 to 51, and the first row of boxes starts at 52.
    Place(*label, {Column_Lefts[c] + 1, 36, 43, 15});
  }
  constexpr std::array<const char*, 3> rows{"Hue", "Saturation", "Value"};
  constexpr std::array<const char*, 3> row_names{"Hue_Qualify_Label", "Saturation_Qualify_Label",
                                                 "Value_Qualify_Label"};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    platform::Ctl<platform::Label> label = add<platform::Label>(criteria, row_names[r]);
    label->set_Caption(rows[r]);
    label->set_BackStyle(0);
    // The captions begin just right of the last column, which ends at 171 + 43 = 214, and 216 + 74
    // reaches the frame's edge at 290. The 5 pixels down roughly centre a 15-pixel caption on a
    // 24-pixel box.
    Place(*label, {216, Row_Tops[r] + 5, 74, 15});
  }
  // The boxes run row by row, four to a row. Box 6 falls in column 6 % 4 = 2 and row 6 / 4 = 1, at
  // 126 by 80, and is the saturation maximum. Set_Qualification_Limits and Apply_Qualification
  // rely on this same numbering.
  for (std::size_t box = 0; box < Criteria_Text.size(); ++box) {
    const Qualification_Box_Design& design = Qualification_Limit_Designs[box];
    platform::Ctl<platform::TextBox> text = add<platform::TextBox>(criteria, design.name);
    text->set_ToolTipText(design.tooltip);
    Place(*text, {Column_Lefts[box % 4], Row_Tops[box / 4], 43, 24});
    Criteria_Text[box] = text;
  }

  // The tools' amounts: three frames stacked at one place, the tool's own one shown.
  const auto amount_frame = [this, &criteria](const char* name) {
    platform::Ctl<platform::Frame> frame = add<platform::Frame>(criteria, name);
    frame->set_Caption("");
    frame->set_BorderStyle(0);
    frame->set_Visible(false);
    // The height of 60 holds a 34-pixel caption and the 24-pixel box under it, and the frame ends
    // at 246, inside the 265 of the criteria frame.
    Place(*frame, {0, 186, 290, 60});
    return frame;
  };
  // Makes one caption with its box below and returns only the box, since nothing refers to the
  // caption later. Columns start at 3, 84 and 165, so captions 78 wide keep 3 pixels between them.
  const auto amount_box = [this](platform::Frame& frame, const char* name, const char* label_name,
                                 const char* caption, const char* tooltip, int left) {
    // Two lines for the longer captions, which would run into the next column; room for both
    // in the larger font of a 144-dots-per-inch screen.
    platform::Ctl<platform::Label> label = add<platform::Label>(frame, label_name);
    label->set_Caption(caption);
    label->set_WordWrap(true);
    Place(*label, {left, 0, 78, 34});
    platform::Ctl<platform::TextBox> text = add<platform::TextBox>(frame, name);
    text->set_ToolTipText(tooltip);
    Place(*text, {left, 34, 43, 24});
    return text;
  };
  Brightness_Scale_Frame = amount_frame("Brightness_Scale_Frame");
  Brightness_Scale_Text =
      amount_box(*Brightness_Scale_Frame, "Brightness_Scale_Text", "Brightness_Scale_Label",
                 "Brightness Scale", "Scale brightness (-100 to 100)", 30);
  Value_Saturation_Ratio_Frame = amount_frame("Value_Saturation_Ratio_Frame");
  Hue_Ratio_Text =
      amount_box(*Value_Saturation_Ratio_Frame, "Hue_Ratio_Text", "Hue_Ratio_Label", "Hue Ratio",
                 "Ratio of new hue range to original hue range (0 to 100)", 3);
  Saturation_Ratio_Text =
      amount_box(*Value_Saturation_Ratio_Frame, "Saturation_Ratio_Text", "Saturation_Ratio_Label",
                 "Saturation Ratio",
                 "Ratio of new saturation range to original saturation range (0 to 100)", 84);
  Value_Ratio_Text =
      amount_box(*Value_Saturation_Ratio_Frame, "Value_Ratio_Text", "Value_Ratio_Label",
                 "Value Ratio", "Ratio of new value range to original value range (0 to 100)", 165);
  Hue_Offset_SatVal_Scale_Frame = amount_frame("Hue_Offset_SatVal_Scale_Frame");
  Hue_Offset_Text = amount_box(*Hue_Offset_SatVal_Scale_Frame, "Hue_Offset_Text",
                               "Hue_Offset_Label", "Hue Offset", "Offset hues (-359 to 359)", 3);
  // This box and Value_Offset_Text hold scales in spite of their names:
  // Read_Qualification_Settings passes them on as saturation_scale and value_scale. Only the hue
  // is an offset.
  Saturation_Offset_Text =
      amount_box(*Hue_Offset_SatVal_Scale_Frame, "Saturation_Offset_Text", "Saturation_Scale_Label",
                 "Saturation Scale", "Saturation scale (-100 to 100)", 84);
  Value_Offset_Text =
      amount_box(*Hue_Offset_SatVal_Scale_Frame, "Value_Offset_Text", "Value_Scale_Label",
                 "Value Scale", "Value scale (-100 to 100)", 165);

  // Each box applies the settings as its text changes, without waiting for the focus to leave, so
  // half-typed numbers are read too. The colour handlers capture the bare pointer, which is enough
  // because they belong to the box itself.
  for (platform::TextBox* box : Qualification_Boxes()) {
    Set_Entry_Color(*box, 0);
    box->Change.connect([this] { Apply_Qualification(); });
    box->GotFocus.connect([box] { Set_Entry_Color(*box, 1); });
    box->LostFocus.connect([box] { Set_Entry_Color(*box, 0); });
  }
  // The dialog opens on black, not on the present qualifying colour, and a cancelled dialog
  // changes nothing.
  Qualify_Color_Sample_Label->Click.connect([this] {
    std::int32_t red = 0, green = 0, blue = 0;
    if (Pick_Color(red, green, blue)) Set_Qualifying_Color(red, green, blue);
  });
  Parameters_Visible_zanButtonPanel->ButtonPressed.connect(
      [this](int, int, std::int32_t state, std::int32_t id) {
        if (id == 1) Criteria_Visible_Pressed(state);
      });
}

// State 2 shows the criteria and brings them to the front; any other state hides them. The red-eye
// brush frame takes the opposite visibility on every call, so the two are never left showing
// together.
void Retouch_Form::Criteria_Visible_Pressed(std::int32_t state) {
  const bool shown = state == 2;
  Redeye_Blemish_Noise_Parameters_Frame->set_Visible(shown);
  if (shown) Redeye_Blemish_Noise_Parameters_Frame->ZOrder(0);
  Redeye_Brush_Frame->set_Visible(!shown);
}

// Gathers the twelve limit boxes and then the seven amounts. The pointers are borrowed from the
// form and stay good only while its controls do.
std::vector<platform::TextBox*> Retouch_Form::Qualification_Boxes() const {
  std::vector<platform::TextBox*> boxes;
  for (const platform::Ctl<platform::TextBox>& box : Criteria_Text) boxes.push_back(box.get());
  for (const platform::Ctl<platform::TextBox>* box :
       {&Brightness_Scale_Text, &Hue_Ratio_Text, &Saturation_Ratio_Text, &Value_Ratio_Text,
        &Hue_Offset_Text, &Saturation_Offset_Text, &Value_Offset_Text}) {
    boxes.push_back(box->get());
  }
  return boxes;
}

Qualification_Limit_Boxes Retouch_Form::Limit_Boxes() const {
  Qualification_Limit_Boxes boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = Criteria_Text[i].get();
  return boxes;
}

// This is where the boxes get their meaning: each is tied by name to the setting it supplies, so a
// box used for something else has to be changed here and not in the code that sends the settings.
Qualification_Settings Retouch_Form::Read_Qualification_Settings() const {
  return Read_Qualification_Boxes(
      {.limits = Limit_Boxes(), .brightness_scale = Brightness_Scale_Text.get(),
       .hue_ratio = Hue_Ratio_Text.get(), .saturation_ratio = Saturation_Ratio_Text.get(),
       .value_ratio = Value_Ratio_Text.get(), .hue_offset = Hue_Offset_Text.get(),
       .saturation_scale = Saturation_Offset_Text.get(), .value_scale = Value_Offset_Text.get()});
}

// Sends the current boxes to the view in the form the current function needs. Functions other than
// 4, 5, 6 and 9 return at once, so a box changed while one of them is current sends nothing.
void Retouch_Form::Apply_Qualification() {
  const std::int32_t f = Current_Function();
  if (f != 4 && f != 5 && f != 6 && f != 9) return;
  // The limits come four to a row: 0 to 3 for hue, 4 to 7 for saturation and 8 to 11 for value,
  // each as blend minimum, minimum, maximum and blend maximum.
  const Qualification_Settings q = Read_Qualification_Settings();
  const std::array<std::int32_t, 12>& l = q.limits;
  zanZoom_Interface& view = View();
  if (f == 6) {
    // Noise pulls qualifying pixels towards the qualifying colour by the ratios.
    view.SetRangeCompressionParameters(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9],
                                       l[10], l[11], qualify_[3], q.hue_ratio, qualify_[4],
                                       q.saturation_ratio, qualify_[5], q.value_ratio);
  } else if (f == 9) {
    // The colour shift is the one function that uses the hue offset and the saturation scale; the
    // brightness box has no effect on it.
    view.SetHSVScaleParameters(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10],
                               l[11], q.hue_offset, q.saturation_scale, q.value_scale);
  } else {
    // Red eye and blemish change only the brightness.
    view.SetHSVScaleParameters(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10],
                               l[11], 0, 0.0f, q.brightness_scale);
  }
}

// Fills the boxes from given limits and takes the middle of those limits as the qualifying colour.
// It does not redraw the swatch, which is left to Show_Qualifying_Color.
void Retouch_Form::Set_Qualification_Limits(std::int32_t hue_blend_minimum,
                                            std::int32_t hue_minimum, std::int32_t hue_maximum,
                                            std::int32_t hue_blend_maximum,
                                            std::int32_t saturation_minimum,
                                            std::int32_t saturation_maximum,
                                            std::int32_t value_minimum, std::int32_t value_maximum,
                                            float brightness_scale) {
  // The saturation and value blend boxes keep their texts.
  const std::array<std::pair<std::size_t, std::int32_t>, 8> written{{{0, hue_blend_minimum},
                                                                     {1, hue_minimum},
                                                                     {2, hue_maximum},
                                                                     {3, hue_blend_maximum},
                                                                     {5, saturation_minimum},
                                                                     {6, saturation_maximum},
                                                                     {9, value_minimum},
                                                                     {10, value_maximum}}};
  for (const auto& [box, number] : written) Criteria_Text[box]->set_Text(std::to_string(number));
  // The scale arrives as a fraction and is shown as a whole percentage: 0.25 becomes 25 and -0.5
  // becomes -50. Halves round to the even number, so 0.125 gives 12. Going through an integer
  // keeps decimals out of the text.
  const double percent = std::nearbyint(static_cast<double>(brightness_scale) * 100);
  Brightness_Scale_Text->set_Text(std::to_string(static_cast<std::int64_t>(percent)));
  // Hue runs round a circle, so it has its own centre function: the plain average used for the
  // other two would put the middle of 350 to 10 at 180, on the far side.
  qualify_[3] = Hue_Range_Centre(hue_minimum, hue_maximum);
  qualify_[4] = (saturation_minimum + saturation_maximum) / 2;
  qualify_[5] = (value_minimum + value_maximum) / 2;
  // qualify_ holds red, green and blue in 0 to 2 and hue, saturation and value in 3 to 5. The
  // first three are worked out from the last three, so this has to follow the lines above.
  HSV_To_RGB(qualify_[3], qualify_[4], qualify_[5], qualify_[0], qualify_[1], qualify_[2]);
}

// Only paints the swatch; qualify_ and the view are untouched. With is_hsv the three numbers are
// hue, saturation and value and are converted first, otherwise they are used as red, green and
// blue.
void Retouch_Form::Show_Qualifying_Color(std::int32_t a, std::int32_t b, std::int32_t c,
                                         bool is_hsv) {
  std::int32_t red = a, green = b, blue = c;
  if (is_hsv) HSV_To_RGB(a, b, c, red, green, blue);
  Qualify_Color_Sample_Label->set_BackColor(Swatch_Color(red, green, blue));
}

void Retouch_Form::Set_Qualifying_Color(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // A level outside 0 to 255 ends the call before anything is changed, so the earlier colour,
  // limits and swatch stay in step.
  for (const std::int32_t level : {red, green, blue}) {
    if (level < 0 || level > 255) return;
  }
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGB_To_HSV(red, green, blue, hue, saturation, value);
  // The colour is stored before the limits are written, because a box's Change handler runs
  // Apply_Qualification, which for noise reads the hue, saturation and value kept here.
  qualify_ = {red, green, blue, hue, saturation, value};
  Write_Hue_Limits_Around(Limit_Boxes(), hue);
  Show_Qualifying_Color(red, green, blue, false);
  // Applied outright as well as through the boxes: a new colour of the same hue can leave the hue
  // limits as they were, yet noise still needs its new saturation and value.
  Apply_Qualification();
}

void Retouch_Form::Sample_Qualifying_Area(const std::vector<std::int32_t>& points,
                                          std::int32_t count) {
  const RGB_HSV_Range range =
      Measure_Polygon_Area(View().Read_Only_BitmapHandle(Image_Layer_ID), Picture_Width(),
                           Picture_Height(), points, count);
  // Both sets of medians are stored as measured, with no conversion between them, so the red,
  // green and blue need not correspond exactly to the hue, saturation and value.
  qualify_ = {range.red_median, range.green_median,      range.blue_median,
              range.hue_median, range.saturation_median, range.value_median};
  // The whole measured range is passed on here, whereas a single picked colour supplies only its
  // hue for the limits.
  Write_Area_Limits(Limit_Boxes(), range);
  Show_Qualifying_Color(range.red_median, range.green_median, range.blue_median, false);
  Apply_Qualification();
}

}  // namespace korvo
