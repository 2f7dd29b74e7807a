// How the Zoom View window takes colours: the colour-pick mode's fields and sample, the paint
// colour of masked paint from a point, an area or the colour dialog, the repair mode's
// colour-range qualification around a colour or from an area, and the wand tolerances from a
// reference colour range.
#include <cstdint>
#include <vector>

#include "controls/dialogs/color_pick_form.h"
#include "foundation/scoped_flag.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::Label;
using platform::TextBox;

// Packs red into the lowest byte, then green, then blue: 255, 128, 0 gives 255 + 32768 = 33023.
// Each component has to be within 0 to 255, or it spills into its neighbour's byte.
platform::OLE_COLOR RGB_Of(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return static_cast<platform::OLE_COLOR>(red + 256 * green + 65536 * blue);
}

// The low and high values of the area inside a closed outline, from the result when there is
// one; false when the area holds no pixel.
bool Area_Range(platform::HBITMAP source, std::int32_t width, std::int32_t height,
                const std::vector<Image_Point>& points, RGB_HSV_Range& range) {
  // The range call below gets the mask as a bare pointer without a length, so width and height
  // have to be those of the source bitmap.
  if (source == nullptr || width <= 0 || height <= 0 || points.empty()) return false;
  const std::vector<std::uint8_t> mask = Outline_Area_Mask(points, width, height);
  return Compute_Masked_Area_RGB_HSV_Range(source, mask.data(), range) > 0;
}

// Low_Of, High_Of and Medians_Of all list red, green, blue, hue, saturation, value, the order in
// which Colour_Sample and Paint_Color are filled and read.
Colour_Sample Low_Of(const RGB_HSV_Range& r) {
  return {r.red_low, r.green_low, r.blue_low, r.hue_low, r.saturation_low, r.value_low};
}
Colour_Sample High_Of(const RGB_HSV_Range& r) {
  return {r.red_high, r.green_high, r.blue_high, r.hue_high, r.saturation_high, r.value_high};
}
std::array<std::int32_t, 6> Medians_Of(const RGB_HSV_Range& r) {
  return {r.red_median, r.green_median, r.blue_median,
          r.hue_median, r.saturation_median, r.value_median};
}

}  // namespace

// ---- Controls ----

void ZoomView_Form::Create_Colour_Controls() {
  // Colour pick.
  platform::Frame& pick = *Color_Pick_Frame;
  // Holds the address of the form's own control member, so that the loop below can create the
  // control straight into it.
  struct Field {
    Ctl<TextBox>* box;
    const char* name;
    const char* label;
    const char* tooltip;
    float left, top;
  };
  const Field fields[] = {
      {&Pick_Red_Text, "Pick_Red_Text", "Red", "Red value (0 to 255)", 120, 240},
      {&Pick_Green_Text, "Pick_Green_Text", "Green", "Green value (0 to 255)", 120, 600},
      {&Pick_Blue_Text, "Pick_Blue_Text", "Blue", "Blue value (0 to 255)", 120, 960},
      {&Pick_Hue_Text, "Pick_Hue_Text", "Hue", "Hue (0 - 359)", 1800, 240},
      {&Pick_Saturation_Text, "Pick_Saturation_Text", "Saturation", "Saturation (0 to 255)", 1800,
       600},
      {&Pick_Value_Text, "Pick_Value_Text", "Value", "Value (0 to 255)", 1800, 960},
  };
  for (const Field& field : fields) {
    Ctl<Label> label = add<Label>(pick, std::string(field.name) + "_Label");
    label->set_Caption(field.label);
    // The label sits 30 lower than its box to line up with the text. The box begins 870 further
    // right, so the left column's boxes span 990 to 1650 and stay clear of the right column at
    // 1800.
    label->Move(field.left, field.top + 30, 840, 240);
    *field.box = add<TextBox>(pick, field.name);
    (*field.box)->set_ToolTipText(field.tooltip);
    (*field.box)->Move(field.left + 870, field.top, 660, 285);
    // State 0 is the look of a box without the focus, the same one the LostFocus handler restores.
    Set_Entry_Color(**field.box, 0);
  }
  Pick_Sample_Label = add<Label>(pick, "Pick_Sample_Label");
  Pick_Sample_Label->set_Caption("");
  Pick_Sample_Label->set_BorderStyle(1);
  // An opaque background is needed because Show_Picked_Color shows the colour through BackColor,
  // which a transparent label would not paint.
  Pick_Sample_Label->set_BackStyle(1);
  Pick_Sample_Label->set_ToolTipText("Sample of picked color");
  Pick_Sample_Label->Move(120, 1440, 1530, 900);
  Save_Picked_Color_Command = add<platform::CommandButton>(pick, "Save_Picked_Color_Command");
  Save_Picked_Color_Command->set_Caption("Save picked color");
  Save_Picked_Color_Command->set_ToolTipText("Save picked color");
  Save_Picked_Color_Command->Move(1800, 1440, 1530, 420);
  Paint_Sample_Label->set_ToolTipText("Sample of paint");

  // The repair mode's qualification.
  Qualification_Frame = add<platform::Frame>(*Picture_Repair_Parameters_Frame, "Qualification_Frame");
  Qualification_Frame->set_Caption("");
  Qualification_Frame->set_BorderStyle(0);
  Qualification_Frame->Move(60, 1500, 3360, 1440);
  platform::Frame& qualify = *Qualification_Frame;
  Ctl<Label> color = add<Label>(qualify, "Qualify_Color_Label");
  color->set_Caption("Color");
  color->Move(60, 90, 420, 240);
  Qualify_Color_Sample_Label = add<Label>(qualify, "Qualify_Color_Sample_Label");
  Qualify_Color_Sample_Label->set_Caption("");
  Qualify_Color_Sample_Label->set_BorderStyle(1);
  Qualify_Color_Sample_Label->set_BackStyle(1);
  Qualify_Color_Sample_Label->set_ToolTipText("Click to select qualifying color");
  Qualify_Color_Sample_Label->Move(480, 60, 300, 285);
  // The headings, the tooltips of each row and the name suffixes all follow one column order:
  // outer minimum, full-effect minimum, full-effect maximum, outer maximum. A change to one list
  // has to be made in all of them.
  const char* headings[] = {"Blend", "Min", "Max", "Blend"};
  for (int column = 0; column < 4; ++column) {
    Ctl<Label> heading = add<Label>(qualify, "Qualify_Heading_Label", column);
    heading->set_Caption(headings[column]);
    heading->Move(900 + static_cast<float>(column) * 600, 90, 570, 240);
  }
  struct Row {
    const char* name;
    const char* tooltips[4];
  };
  const Row rows[] = {
      {"Hue",
       {"Minimum qualifying hue (0 to 359)", "Minimum hue qualifying for full effect (0 to 359)",
        "Maximum hue qualifying for full effect (0 to 359)", "Maximum qualifying hue (0 to 359)"}},
      {"Saturation",
       {"Minimum qualifying saturation (0 to 255)",
        "Minimum saturation qualifying for full effect (0 to 255)",
        "Maximum saturation qualifying for full effect (0 to 255)",
        "Maximum qualifying saturation (0 to 255)"}},
      {"Value",
       {"Minimum qualifying value (0 to 255)", "Minimum value qualifying for full effect (0 to 255)",
        "Maximum value qualifying for full effect (0 to 255)", "Maximum qualifying value (0 to 255)"}},
  };
  const char* suffixes[] = {"_Blend_Minimum_Text", "_Minimum_Text", "_Maximum_Text",
                            "_Blend_Maximum_Text"};
  for (int row = 0; row < 3; ++row) {
    // The rows start at 420, 780 and 1140; the last one ends at 1425, just inside the frame's
    // height of 1440.
    const float top = 420 + static_cast<float>(row) * 360;
    Ctl<Label> name = add<Label>(qualify, std::string(rows[row].name) + "_Qualify_Label");
    name->set_Caption(rows[row].name);
    name->Move(60, top + 30, 840, 240);
    for (int column = 0; column < 4; ++column) {
      // Boxes are stored row by row, four to a row: the saturation maximum is row 1, column 2, so
      // index 6. Qualification_Limits passes them on in this order, and the shared rules that
      // write the limits depend on it.
      Ctl<TextBox>& box = Qualification_Text[static_cast<std::size_t>(row * 4 + column)];
      box = add<TextBox>(qualify, std::string(rows[row].name) + suffixes[column]);
      box->set_ToolTipText(rows[row].tooltips[column]);
      box->Move(900 + static_cast<float>(column) * 600, top, 570, 285);
      Set_Entry_Color(*box, 0);
    }
  }
  // Whether a drawn shape samples the picture or repairs it.
  Sample_Option = add<platform::OptionButton>(*Picture_Repair_Parameters_Frame, "Sample_Option");
  Sample_Option->set_Caption("Sample");
  Sample_Option->set_ToolTipText("Sample picture");
  Sample_Option->Move(60, 1200, 1620, 285);
  Enable_Action_Option =
      add<platform::OptionButton>(*Picture_Repair_Parameters_Frame, "Enable_Action_Option");
  Enable_Action_Option->set_Caption("Repair");
  Enable_Action_Option->set_ToolTipText("Allow picture editing");
  Enable_Action_Option->Move(1740, 1200, 1620, 285);
  // Sampling is the starting choice, so repairing has to be chosen explicitly.
  Sample_Option->set_Value(true);

  // The wand tolerances' reference range.
  Color_Range_Label = add<Label>(*Wand_Settings_Frame, "Color_Range_Label");
  Color_Range_Label->set_Caption("Range");
  Color_Range_Label->set_ToolTipText("Select tolerance range");
  Color_Range_Label->Move(2460, 540, 860, 225);
  Color_Range_Image = add<platform::Image>(*Wand_Settings_Frame, "Color_Range_Image");
  // Stretching fits the range bitmap into 860 x 285 whatever its own size.
  Color_Range_Image->set_Stretch(true);
  Color_Range_Image->Move(2460, 780, 860, 285);
}

void ZoomView_Form::Connect_Colour_Events() {
  // Change is also raised when code sets a text, not just on typing. The handlers therefore test
  // Busy_Flag, and code that fills the fields has to set it first.
  for (TextBox* box : {&*Pick_Red_Text, &*Pick_Green_Text, &*Pick_Blue_Text}) {
    box->Change.connect([this] { Picked_RGB_Changed(); });
  }
  for (TextBox* box : {&*Pick_Hue_Text, &*Pick_Saturation_Text, &*Pick_Value_Text}) {
    box->Change.connect([this] { Picked_HSV_Changed(); });
  }
  // The pick and qualification boxes share one focus behaviour. The vector lives only during this
  // call, so the handlers capture the control pointer itself and no reference into the vector.
  std::vector<TextBox*> entries = {&*Pick_Red_Text, &*Pick_Green_Text,      &*Pick_Blue_Text,
                                   &*Pick_Hue_Text, &*Pick_Saturation_Text, &*Pick_Value_Text};
  for (auto& box : Qualification_Text) entries.push_back(&*box);
  for (TextBox* box : entries) {
    box->GotFocus.connect([box] { Set_Entry_Color(*box, 1); });
    box->LostFocus.connect([box] { Set_Entry_Color(*box, 0); });
  }
  Pick_Sample_Label->DblClick.connect([this] {
    // The dialog works on copies, so a cancelled choice leaves Picked_Color and the fields
    // untouched.
    std::int32_t red = Picked_Color[0], green = Picked_Color[1], blue = Picked_Color[2];
    if (!Pick_Color_With_Dialog(red, green, blue)) return;
    Picked_Color = {red, green, blue};
    // The fields follow the chosen colour, so that the next edit starts from it.
    std::int32_t hue = 0, saturation = 0, value = 0;
    RGB_To_HSV(red, green, blue, hue, saturation, value);
    // Without the flag, setting the red text would run Picked_RGB_Changed while green and blue
    // still held the old colour, and that mixture would overwrite Picked_Color.
    Scoped_Flag busy(Busy_Flag, true);
    Show_Picked_Color({red, green, blue, hue, saturation, value});
  });
  Save_Picked_Color_Command->Click.connect([this] {
    korvo_.Set_Background_Color(Picked_Color[0], Picked_Color[1], Picked_Color[2]);
  });
  Paint_Sample_Label->Click.connect([this] {
    // Paint_Color also carries hue, saturation and value, which the dialog does not return. They
    // are computed again before all six are stored together; the sample and the preview follow,
    // since both have to show the new colour.
    std::int32_t red = Paint_Color[0], green = Paint_Color[1], blue = Paint_Color[2];
    if (!Pick_Color_With_Dialog(red, green, blue)) return;
    std::int32_t hue = 0, saturation = 0, value = 0;
    RGB_To_HSV(red, green, blue, hue, saturation, value);
    Paint_Color = {red, green, blue, hue, saturation, value};
    Show_Paint_Sample();
    Refresh_Paint_Preview();
  });
  Qualify_Color_Sample_Label->Click.connect([this] {
    // The dialog is opened with black here, not with the colour the sample shows.
    std::int32_t red = 0, green = 0, blue = 0;
    if (Pick_Color_With_Dialog(red, green, blue)) Qualify_Around_Color(red, green, blue);
  });
  Color_Range_Label->Click.connect([this] { Preset_Tolerance_From_Range(); });
  // The focus returns to the picture when the mouse button is released over an option. A choice
  // made with the keyboard raises no MouseUp, so the focus stays on the options.
  for (platform::OptionButton* option : {&*Sample_Option, &*Enable_Action_Option}) {
    option->MouseUp.connect([this](int, int, float, float) { Focus_Zoom_View(); });
  }
}

// ---- Colour pick ----

bool ZoomView_Form::Setup_Color_Pick_Mode() { return Setup_Frame_Part(true); }

// Sets all six texts one after another and so has to run with Busy_Flag set, as the callers here
// do; otherwise each text would start a new conversion.
void ZoomView_Form::Show_Picked_Color(const std::array<std::int32_t, 6>& rgb_hsv) {
  TextBox* boxes[] = {&*Pick_Red_Text, &*Pick_Green_Text,      &*Pick_Blue_Text,
                      &*Pick_Hue_Text, &*Pick_Saturation_Text, &*Pick_Value_Text};
  for (std::size_t i = 0; i < 6; ++i) boxes[i]->set_Text(std::to_string(rgb_hsv[i]));
  Pick_Sample_Label->set_BackColor(RGB_Of(rgb_hsv[0], rgb_hsv[1], rgb_hsv[2]));
}

// An edit of red, green or blue normalises all six fields and writes them back, including the one
// being typed in: 300 in the red box turns into 255, and a text that is no number into 0. The flag
// stops the rewritten texts from calling this handler or its HSV twin again.
void ZoomView_Form::Picked_RGB_Changed() {
  if (Busy_Flag) return;
  Scoped_Flag busy(Busy_Flag, true);
  const Colour_Sample colour = Normalised_Pick(
      {Pick_Red_Text->Text(), Pick_Green_Text->Text(), Pick_Blue_Text->Text(),
       Pick_Hue_Text->Text(), Pick_Saturation_Text->Text(), Pick_Value_Text->Text()},
      true);
  Picked_Color = {colour.R, colour.G, colour.B};
  Show_Picked_Color({colour.R, colour.G, colour.B, colour.H, colour.S, colour.V});
}

// The counterpart for hue, saturation and value: a hue of 360 becomes 0 and one of -30 becomes
// 330. The typed values are kept rather than computed back from RGB, so the hue survives a
// saturation of 0, where the RGB colour is a grey that carries no hue.
void ZoomView_Form::Picked_HSV_Changed() {
  if (Busy_Flag) return;
  Scoped_Flag busy(Busy_Flag, true);
  const Colour_Sample colour = Normalised_Pick(
      {Pick_Red_Text->Text(), Pick_Green_Text->Text(), Pick_Blue_Text->Text(),
       Pick_Hue_Text->Text(), Pick_Saturation_Text->Text(), Pick_Value_Text->Text()},
      false);
  Picked_Color = {colour.R, colour.G, colour.B};
  Show_Picked_Color({colour.R, colour.G, colour.B, colour.H, colour.S, colour.V});
}

bool ZoomView_Form::Pick_Color_With_Dialog(std::int32_t& red, std::int32_t& green,
                                           std::int32_t& blue) {
  // The dialog can also report a reference range through the index. Callers of this helper want
  // just the colour, so the index is dropped; Preset_Tolerance_From_Range calls the dialog itself
  // to get it.
  std::int32_t index = -1;
  return Color_Pick_Form::instance().Color_Pick_Dialog(red, green, blue, index);
}

// ---- The paint colour ----

void ZoomView_Form::Show_Paint_Sample() {
  // No colour sampled yet (-1) has nothing to show.
  for (std::size_t i = 0; i < 3; ++i) {
    // One component out of range is enough to leave the label with its former colour, and it keeps
    // RGB_Of from packing a value that does not fit a byte.
    if (Paint_Color[i] < 0 || Paint_Color[i] > 255) return;
  }
  Paint_Sample_Label->set_BackColor(RGB_Of(Paint_Color[0], Paint_Color[1], Paint_Color[2]));
}

void ZoomView_Form::Sample_Paint_Color_At(std::int32_t x, std::int32_t y) {
  // The bindings are references to the six elements of Paint_Color, so the averaging call writes
  // straight into the member.
  auto& [r, g, b, h, s, v] = Paint_Color;
  // A point is sampled from the loaded picture, whereas the area functions below prefer the
  // result. The option index serves as the radius, so the 3 x 3 choice passes 1.
  Compute_Area_Average_RGB_HSV(Picture_Bitmap, x, y, Selected_Average_Range(), r, g, b, h, s, v);
  Show_Paint_Sample();
  Refresh_Paint_Preview();
}

void ZoomView_Form::Sample_Paint_Color_From_Area(const std::vector<Image_Point>& points) {
  RGB_HSV_Range range{};
  // The edited result is measured when there is one, otherwise the loaded picture. An area without
  // pixels then returns with the paint colour and the labels unchanged.
  platform::HBITMAP source = Result_Bitmap != nullptr ? Result_Bitmap : Picture_Bitmap;
  if (!Area_Range(source, Picture_Width, Picture_Height, points, range)) return;
  Paint_Color = Medians_Of(range);
  const Colour_Texts texts = Area_Range_Texts(Low_Of(range), High_Of(range));
  Picture_Position_RGB_Label->set_Caption(texts.RGB);
  Picture_Position_HSV_Label->set_Caption(texts.HSV);
  // Marks the labels as holding an area's ranges, as Analyze_Area does, so that the next mouse
  // move can tell them from a point's colour.
  Area_Readout_Shown = true;
}

// ---- Qualification ----

Qualification_Limit_Boxes ZoomView_Form::Qualification_Limits() {
  Qualification_Limit_Boxes boxes{};
  // The pointers refer to the form's own boxes, so whatever is written through them appears in the
  // window directly.
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = &*Qualification_Text[i];
  return boxes;
}

void ZoomView_Form::Qualify_Around_Color(std::int32_t red, std::int32_t green, std::int32_t blue) {
  const auto in = [](std::int32_t c) { return c >= 0 && c <= 255; };
  // A colour with any component outside 0 to 255 is ignored as a whole, before the limits or the
  // sample change.
  if (!in(red) || !in(green) || !in(blue)) return;
  std::int32_t hue = 0, saturation = 0, value = 0;
  RGB_To_HSV(red, green, blue, hue, saturation, value);
  // Just the hue is passed on to the limits; saturation and value are computed because the
  // conversion gives all three.
  Write_Hue_Limits_Around(Qualification_Limits(), hue);
  Show_Qualify_Color(red, green, blue, false);
}

// Sets three things from one measurement of the area: the medians become the paint colour, the
// ranges fill the limit boxes, and a single colour stands for the area in the sample label.
void ZoomView_Form::Qualify_From_Area(const std::vector<Image_Point>& points) {
  RGB_HSV_Range range{};
  platform::HBITMAP source = Result_Bitmap != nullptr ? Result_Bitmap : Picture_Bitmap;
  if (!Area_Range(source, Picture_Width, Picture_Height, points, range)) return;
  Paint_Color = Medians_Of(range);
  Write_Area_Limits(Qualification_Limits(), range);
  // The sample shows the middle between low and high, not the median stored above: red from 40 to
  // 101 shows as (40 + 101 + 1) / 2 = 71, wherever most of the area's reds lie.
  const Colour_Sample middle = Qualifying_Sample(Low_Of(range), High_Of(range));
  Show_Qualify_Color(middle.R, middle.G, middle.B, false);
}

// The three numbers are taken as red, green and blue unless is_hsv is set, in which case the
// conversion overwrites the starting values before the colour is packed.
void ZoomView_Form::Show_Qualify_Color(std::int32_t a, std::int32_t b, std::int32_t c, bool is_hsv) {
  std::int32_t red = a, green = b, blue = c;
  if (is_hsv) HSV_To_RGB(a, b, c, red, green, blue);
  Qualify_Color_Sample_Label->set_BackColor(RGB_Of(red, green, blue));
}

void ZoomView_Form::Preset_Tolerance_From_Range() {
  std::int32_t red = 0, green = 0, blue = 0, index = -1;
  if (!Color_Pick_Form::instance().Color_Pick_Dialog(red, green, blue, index)) return;
  // Ranges count from 1. The index starts at -1, so a dialog closed with a plain colour and no
  // range leaves the tolerances and the range image alone.
  if (index < 1 || index > Reference_Color_Range_Count) return;
  const Reference_Color_Range& range = Reference_Color_Ranges()[static_cast<std::size_t>(index)];
  if (HSV_Tolerance_Option->Value() || RGB_Tolerance_Option->Value()) {
    // The three results come as hue, saturation, value or as red, green, blue, depending on the
    // option, and each box serves one of either set. With neither option on, the boxes keep their
    // texts.
    const std::array<std::int32_t, 3> tolerances =
        Range_Tolerances(range, HSV_Tolerance_Option->Value());
    TextBox* boxes[] = {&*Red_Hue_Tolerance_Text, &*Green_Saturation_Tolerance_Text,
                        &*Blue_Value_Tolerance_Text};
    for (std::size_t i = 0; i < 3; ++i) boxes[i]->set_Text(std::to_string(tolerances[i]));
  }
  // Outside the test above, so the image shows the chosen range even when no tolerance was
  // written.
  Color_Range_Image->set_Picture(Bitmap_To_Picture(Create_Color_Range_Bitmap(index), true));
}

}  // namespace korvo
