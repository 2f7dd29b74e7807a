// The selection tools and masked paint's mask tools: the tool checks, the wand and the
// alternate wand, shapes, islands and fills on the window's own selection mask, its undo
// states, the outline and paint previews, and the paint through the mask.
#include <cstdint>
#include <vector>

#include "foundation/scoped_flag.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/wrappers.h"
#include "zoom_view/zoom_view_form.h"
#include "zoom_view/zoom_view_hourglass.h"
#include "zoom_view/zoom_view_icons.h"

namespace korvo {

namespace {

using platform::CheckBox;
using platform::Ctl;
using platform::OptionButton;
using platform::vbChecked;
using platform::vbUnchecked;

// The side of the square picture buttons and the color swatch, and the height of the command row.
constexpr float Box = 420;

bool Checked(const CheckBox& box) { return box.Value() == vbChecked; }

// The texts for one row of three label and box pairs. The same controls serve both color models,
// so slot 0 is hue or red, slot 1 saturation or green, slot 2 value or blue, and the tables below
// must keep that order.
struct Relabel {
  const char* labels[3];
  const char* tooltips[3];
};

// The ranges in these tooltips are only told to the user; Apply_Relabel does not check or limit
// what is typed.
constexpr Relabel HSV_Tolerance = {
    {"Hue", "Saturation", "Value"},
    {"Hue tolerance (0 to 359)", "Saturation tolerance (0 to 255)", "Value tolerance (0 to 255)"}};
constexpr Relabel RGB_Tolerance = {
    {"Red", "Green", "Blue"},
    {"Red tolerance (0 to 255)", "Green tolerance (0 to 255)", "Blue tolerance (0 to 255)"}};
constexpr Relabel HSV_Weight = {
    {"Hue", "Saturation", "Value"},
    {"Hue weight (0% to 100%)", "Saturation weight (0% to 100%)", "Value weight (0% to 100%)"}};
constexpr Relabel RGB_Weight = {
    {"Red", "Green", "Blue"},
    {"Red weight (0% to 100%)", "Green weight (0% to 100%)", "Blue weight (0% to 100%)"}};

// Changes captions and tooltips but leaves the typed numbers alone: a 16 entered as a hue
// tolerance stands as 16 for red after the switch.
void Apply_Relabel(const Relabel& relabel, const std::array<platform::Label*, 3>& labels,
                   const std::array<platform::TextBox*, 3>& boxes) {
  for (std::size_t i = 0; i < 3; ++i) {
    labels[i]->set_Caption(relabel.labels[i]);
    boxes[i]->set_ToolTipText(relabel.tooltips[i]);
  }
}

}  // namespace

// ---- Controls ----

void ZoomView_Form::Create_Mask_Controls() {
  // The controls go on the color fill frame, which must therefore exist before this runs. Inner
  // frames are added before the controls they hold.
  platform::Frame& panel = *Color_Fill_Frame;
  const auto check = [&](platform::Container& parent, Ctl<CheckBox>& box, const char* name,
                         const char* caption, const char* tooltip, float left, float top,
                         float width, float height) {
    // Stored through the reference into the form's own member, which the event handlers and mask
    // methods use later.
    box = add<CheckBox>(parent, name);
    box->set_Caption(caption);
    box->set_ToolTipText(tooltip);
    box->Move(left, top, width, height);
  };
  const auto graphical = [](platform::ButtonControl* button, const char* icon) {
    // Taking the common button type lets one helper serve both check boxes and option buttons; the
    // caption is emptied so that the picture stands alone.
    button->set_Style(1);
    button->set_Caption("");
    button->set_Picture(Zoom_View_Tool_Icon(icon));
  };
  check(panel, Mask_Preview_Check, "Mask_Preview_Check", "Mask", "Preview mask", 60, 150, 900, 300);
  check(panel, Paint_Preview_Check, "Paint_Preview_Check", "Paint", "Preview paint", 990, 150,
        900, 300);
  check(panel, Mask_Render_Check, "Mask_Render_Check", "",
        "Preview mask with white/black inside/outside", 1950, 90, Box, Box);
  graphical(&*Mask_Render_Check, "mask_render");
  // Only one of Mask and Paint may be checked at a time, so the form starts with Mask on and Paint
  // left off. Preview_Check_Clicked keeps that rule afterwards.
  Mask_Preview_Check->set_Value(vbChecked);
  Mask_Render_Check->set_Value(vbChecked);

  // The table holds the addresses of the form's members, so the loop below fills the members
  // themselves and not copies.
  const std::tuple<Ctl<platform::CommandButton>*, const char*, const char*, const char*> commands[] = {
      {&Masked_Paint_Command, "Masked_Paint_Command", "Paint", "Paint picture through mask"},
      {&Invert_Mask_Command, "Invert_Mask_Command", "Invert", "Invert mask"},
      {&Clear_Mask_Command, "Clear_Mask_Command", "Clear", "Start new mask on next selection"},
  };
  float left = 60;
  for (const auto& [command, name, caption, tooltip] : commands) {
    *command = add<platform::CommandButton>(panel, name);
    (*command)->set_Caption(caption);
    (*command)->set_ToolTipText(tooltip);
    (*command)->Move(left, 570, 720, Box);
    // Each button is 720 wide with a gap of 30, so they start at 60, 810 and 1560. The last ends
    // at 2280, just before the option frame at 2340.
    left += 750;
  }
  // Option buttons exclude one another within their container. A frame of their own, with no
  // border or caption, keeps Add and Subtract apart from the other option pairs.
  Mask_Operation_Frame = add<platform::Frame>(panel, "Mask_Operation_Frame");
  Mask_Operation_Frame->set_Caption("");
  Mask_Operation_Frame->set_BorderStyle(0);
  Mask_Operation_Frame->Move(2340, 570, 1020, Box);
  Add_To_Mask_Option = add<OptionButton>(*Mask_Operation_Frame, "Add_To_Mask_Option");
  Add_To_Mask_Option->set_ToolTipText("Add to mask");
  Add_To_Mask_Option->Move(0, 0, Box, Box);
  graphical(&*Add_To_Mask_Option, "add_to_mask");
  Subtract_From_Mask_Option = add<OptionButton>(*Mask_Operation_Frame, "Subtract_From_Mask_Option");
  Subtract_From_Mask_Option->set_ToolTipText("Subtract from mask");
  Subtract_From_Mask_Option->Move(480, 0, Box, Box);
  graphical(&*Subtract_From_Mask_Option, "subtract_from_mask");
  // One of the pair is set from the start, so Selected_Mask_Option finds Add before the user has
  // chosen anything.
  Add_To_Mask_Option->set_Value(true);

  // Wand settings.
  Wand_Settings_Frame = add<platform::Frame>(panel, "Wand_Settings_Frame");
  Wand_Settings_Frame->set_Caption("Wand Settings");
  Wand_Settings_Frame->Move(60, 1050, 3360, 1080);
  platform::Frame& wand = *Wand_Settings_Frame;
  const auto label = [&](platform::Container& parent, Ctl<platform::Label>& control,
                         const char* name, const char* caption, float x, float y, float width) {
    control = add<platform::Label>(parent, name);
    control->set_Caption(caption);
    control->Move(x, y, width, 225);
  };
  const auto text_box = [&](platform::Container& parent, Ctl<platform::TextBox>& box,
                            const char* name, float x, float y, float width) {
    box = add<platform::TextBox>(parent, name);
    // The boxes start empty; their working numbers come from Reset_Wand_Settings and
    // Reset_Paint_Weights.
    box->set_Text("");
    box->Move(x, y, width, 285);
    // 0 is the color state of a box without the focus, the same one the LostFocus handler puts
    // back.
    Set_Entry_Color(*box, 0);
  };
  label(wand, Wand_Tolerance_Label, "Wand_Tolerance_Label", "Tolerance", 90, 270, 900);
  HSV_Tolerance_Option = add<OptionButton>(wand, "HSV_Tolerance_Option");
  HSV_Tolerance_Option->set_Caption("HSV");
  HSV_Tolerance_Option->Move(1020, 240, 700, 270);
  RGB_Tolerance_Option = add<OptionButton>(wand, "RGB_Tolerance_Option");
  RGB_Tolerance_Option->set_Caption("RGB");
  RGB_Tolerance_Option->Move(1740, 240, 700, 270);
  // Must agree with the Relabel_Wand_Settings(true) call at the end, or the captions would name
  // the wrong color model.
  HSV_Tolerance_Option->set_Value(true);
  check(wand, Select_Adjacent_Check, "Select_Adjacent_Check", "Adjacent",
        "Select only adjacent pixels", 2460, 240, 870, 270);
  Select_Adjacent_Check->set_Value(vbChecked);
  label(wand, Red_Hue_Tolerance_Label, "Red_Hue_Tolerance_Label", "Hue", 90, 540, 560);
  label(wand, Green_Saturation_Tolerance_Label, "Green_Saturation_Tolerance_Label", "Saturation",
        660, 540, 560);
  label(wand, Blue_Value_Tolerance_Label, "Blue_Value_Tolerance_Label", "Value", 1230, 540, 560);
  label(wand, Mask_Island_Label, "Mask_Island_Label", "Island", 1800, 540, 600);
  text_box(wand, Red_Hue_Tolerance_Text, "Red_Hue_Tolerance_Text", 90, 780, 540);
  text_box(wand, Green_Saturation_Tolerance_Text, "Green_Saturation_Tolerance_Text", 660, 780, 540);
  text_box(wand, Blue_Value_Tolerance_Text, "Blue_Value_Tolerance_Text", 1230, 780, 540);
  text_box(wand, Mask_Island_Text, "Mask_Island_Text", 1800, 780, 600);
  Mask_Island_Text->set_ToolTipText("Area in pixels defining the largest island");

  // Paint settings.
  Paint_Settings_Frame = add<platform::Frame>(panel, "Paint_Settings_Frame");
  Paint_Settings_Frame->set_Caption("Paint Settings");
  Paint_Settings_Frame->Move(60, 2160, 3360, 840);
  platform::Frame& paint = *Paint_Settings_Frame;
  check(paint, Color_Sample_Check, "Color_Sample_Check", "", "Sample picture for paint color", 90,
        270, Box, Box);
  graphical(&*Color_Sample_Check, "color_sample");
  Paint_Sample_Label = add<platform::Label>(paint, "Paint_Sample_Label");
  // With no caption, a border and a filled back, the label serves as a swatch for the paint color.
  Paint_Sample_Label->set_Caption("");
  Paint_Sample_Label->set_BorderStyle(1);
  Paint_Sample_Label->set_BackStyle(1);
  Paint_Sample_Label->Move(570, 270, Box, Box);
  label(paint, Paint_Weight_Label, "Paint_Weight_Label", "Weight (%)", 1080, 180, 1000);
  HSV_Weight_Option = add<OptionButton>(paint, "HSV_Weight_Option");
  HSV_Weight_Option->set_Caption("HSV");
  HSV_Weight_Option->Move(2100, 150, 600, 240);
  RGB_Weight_Option = add<OptionButton>(paint, "RGB_Weight_Option");
  RGB_Weight_Option->set_Caption("RGB");
  RGB_Weight_Option->Move(2730, 150, 600, 240);
  HSV_Weight_Option->set_Value(true);
  label(paint, Red_Hue_Weight_Label, "Red_Hue_Weight_Label", "Hue", 1080, 390, 720);
  label(paint, Green_Saturation_Weight_Label, "Green_Saturation_Weight_Label", "Saturation",
        1830, 390, 720);
  label(paint, Blue_Value_Weight_Label, "Blue_Value_Weight_Label", "Value", 2580, 390, 720);
  text_box(paint, Red_Hue_Weight_Text, "Red_Hue_Weight_Text", 1080, 570, 720);
  text_box(paint, Green_Saturation_Weight_Text, "Green_Saturation_Weight_Text", 1830, 570, 720);
  text_box(paint, Blue_Value_Weight_Text, "Blue_Value_Weight_Text", 2580, 570, 720);
  // The captions were already given for HSV above, but the tooltips of the tolerance and weight
  // boxes are set only by these two calls.
  Relabel_Wand_Settings(true);
  Relabel_Paint_Weights(true);
}

void ZoomView_Form::Relabel_Wand_Settings(bool hsv) {
  Apply_Relabel(hsv ? HSV_Tolerance : RGB_Tolerance,
                {&*Red_Hue_Tolerance_Label, &*Green_Saturation_Tolerance_Label,
                 &*Blue_Value_Tolerance_Label},
                {&*Red_Hue_Tolerance_Text, &*Green_Saturation_Tolerance_Text,
                 &*Blue_Value_Tolerance_Text});
}

void ZoomView_Form::Relabel_Paint_Weights(bool hsv) {
  Apply_Relabel(hsv ? HSV_Weight : RGB_Weight,
                {&*Red_Hue_Weight_Label, &*Green_Saturation_Weight_Label,
                 &*Blue_Value_Weight_Label},
                {&*Red_Hue_Weight_Text, &*Green_Saturation_Weight_Text, &*Blue_Value_Weight_Text});
}

void ZoomView_Form::Reset_Wand_Settings() {
  Relabel_Wand_Settings(true);
  for (platform::TextBox* box : {&*Red_Hue_Tolerance_Text, &*Green_Saturation_Tolerance_Text,
                                 &*Blue_Value_Tolerance_Text}) {
    // The boxes take plain text, which Wand_Tolerances turns into numbers only when the wand is
    // clicked.
    box->set_Text("16");
  }
  // An area, not a side length: 1024 pixels are as many as a square of 32 by 32 holds.
  Mask_Island_Text->set_Text("1024");
}

void ZoomView_Form::Reset_Paint_Weights() {
  Relabel_Paint_Weights(true);
  for (platform::TextBox* box :
       {&*Red_Hue_Weight_Text, &*Green_Saturation_Weight_Text, &*Blue_Value_Weight_Text}) {
    // The percent sign is part of the box's text, so Paint_Weight is handed it along with the
    // digits.
    box->set_Text("100%");
  }
}

// Code in this form also sets check boxes itself, and such a change raises Click as a user's click
// does. The check box handlers therefore stop while Busy_Flag is up; without that, clearing one
// tool would start the choice of another. Most handlers end by giving the focus back to the view.
void ZoomView_Form::Connect_Mask_Events() {
  // The alternate wand is left out because its handler has more to do before the tool is chosen.
  const Tool_Check tools[] = {Tool_Check::Rectangle, Tool_Check::Ellipse, Tool_Check::Polyline,
                              Tool_Check::Wand};
  for (Tool_Check tool : tools) {
    // The tool is captured by value, since the loop variable is gone by the time a click arrives.
    Tool_Check_Box(tool)->Click.connect([this, tool] {
      if (Busy_Flag) return;
      Select_Tool(tool);
      Focus_Zoom_View();
    });
  }
  Alternate_Wand_Check->Click.connect([this] {
    if (Busy_Flag) return;
    // The box already has its new state here. Switching the alternate wand off redraws the preview
    // without the region; switching it on leaves the view as it is. The region is emptied either
    // way, so each use starts afresh.
    if (!Is_Alternate_Wand()) Refresh_Mask_Preview(false);
    Clear_Region_Mask();
    Select_Tool(Tool_Check::Alternate_Wand);
    Focus_Zoom_View();
  });
  Color_Sample_Check->Click.connect([this] {
    if (Busy_Flag) return;
    Color_Sample_Switched();
    Focus_Zoom_View();
  });
  // Each handler passes its own box first and the rival second, so one method serves both
  // directions.
  Mask_Preview_Check->Click.connect(
      [this] { Preview_Check_Clicked(*Mask_Preview_Check, *Paint_Preview_Check); });
  Paint_Preview_Check->Click.connect(
      [this] { Preview_Check_Clicked(*Paint_Preview_Check, *Mask_Preview_Check); });
  Mask_Render_Check->Click.connect([this] {
    if (Busy_Flag) return;
    Refresh_Mask_Preview(false);
    Focus_Zoom_View();
  });
  Clear_Mask_Command->Click.connect([this] {
    Clear_Selection_Mask();
    Focus_Zoom_View();
  });
  Invert_Mask_Command->Click.connect([this] {
    Invert_Selection_Mask();
    Focus_Zoom_View();
  });
  Masked_Paint_Command->Click.connect([this] {
    Apply_Masked_Paint();
    Focus_Zoom_View();
  });
  for (OptionButton* option : {&*Add_To_Mask_Option, &*Subtract_From_Mask_Option}) {
    // Nothing is recomputed here: the choice is read by Selected_Mask_Option when the next wand
    // click or shape arrives.
    option->Click.connect([this] { Focus_Zoom_View(); });
  }
  // These handlers change only the texts around the boxes. Which color model is used is read from
  // the option buttons at the time of the click or paint.
  HSV_Tolerance_Option->Click.connect([this] { Relabel_Wand_Settings(true); });
  RGB_Tolerance_Option->Click.connect([this] { Relabel_Wand_Settings(false); });
  HSV_Weight_Option->Click.connect([this] { Relabel_Paint_Weights(true); });
  RGB_Weight_Option->Click.connect([this] { Relabel_Paint_Weights(false); });
  for (platform::TextBox* box :
       {&*Red_Hue_Tolerance_Text, &*Green_Saturation_Tolerance_Text, &*Blue_Value_Tolerance_Text,
        &*Mask_Island_Text, &*Red_Hue_Weight_Text, &*Green_Saturation_Weight_Text,
        &*Blue_Value_Weight_Text}) {
    // The lambda keeps a bare pointer to the box, so the box must live as long as its connection.
    box->GotFocus.connect([box] { Set_Entry_Color(*box, 1); });
    box->LostFocus.connect([box] { Set_Entry_Color(*box, 0); });
  }
}

// ---- Tools ----

platform::CheckBox* ZoomView_Form::Tool_Check_Box(Tool_Check check) {
  switch (check) {
    case Tool_Check::Rectangle: return &*Rectangle_Check;
    case Tool_Check::Ellipse: return &*Ellipse_Check;
    case Tool_Check::Polyline: return &*Polyline_Check;
    case Tool_Check::Wand: return &*Wand_Check;
    case Tool_Check::Alternate_Wand: return &*Alternate_Wand_Check;
    case Tool_Check::Shadow_Set: return &*Shadow_Set_Check;
    case Tool_Check::Highlight_Set: return &*Highlight_Set_Check;
    case Tool_Check::Sample_Range: return &*Sample_Range_Check;
    case Tool_Check::Rectangle_Range: return &*Rectangle_Range_Check;
    case Tool_Check::Ellipse_Range: return &*Ellipse_Range_Check;
    case Tool_Check::Polyline_Range: return &*Polyline_Range_Check;
  }
  // Reached only for a value outside the cases above. Select_Tool tests for null before it uses
  // the result.
  return nullptr;
}

void ZoomView_Form::Select_Tool(Tool_Check clicked) {
  // Set before the lookup, so the view is left on tool 2 if no box belongs to the value.
  View().set_ZoomViewTool(2);
  CheckBox* box = Tool_Check_Box(clicked);
  if (box == nullptr) return;
  // The click has already changed the box, so Checked(*box) tells the rule whether the tool was
  // switched on or off. The answer holds the checks to clear and the tool number for the view.
  const Tool_Choice choice =
      Select_Tool_Rule(clicked, Checked(*box), Mode_Code, Checked(*Color_Sample_Check));
  {
    // The change events of the checks set here do nothing while the flag is up.
    Scoped_Flag busy(Busy_Flag, true);
    for (Tool_Check other : choice.Cleared) {
      if (CheckBox* cleared = Tool_Check_Box(other)) cleared->set_Value(vbUnchecked);
    }
  }
  // The view gets its final tool only after the rival checks are cleared, when boxes and view
  // agree again.
  View().set_ZoomViewTool(choice.Tool);
}

bool ZoomView_Form::Is_Alternate_Wand() { return Checked(*Alternate_Wand_Check); }

Mask_Option ZoomView_Form::Selected_Mask_Option() {
  if (Add_To_Mask_Option->Value()) return Mask_Option::Add;
  if (Subtract_From_Mask_Option->Value()) return Mask_Option::Subtract;
  // Neither is passed on as it is; Wand_Operation and Shape_Operation decide what it means.
  return Mask_Option::Neither;
}

void ZoomView_Form::Color_Sample_Switched() {
  // The sampling check affects the view's tool only in masked paint; in other modes its click
  // changes nothing here.
  if (Mode_Code != Masked_Paint_Mode) return;
  std::int32_t tool = 2;
  // The shape checks are asked first and keep their tool whether sampling is on or off. The wand
  // counts only while sampling is off; with sampling on, a checked wand leaves tool 2.
  if (Checked(*Rectangle_Check)) {
    tool = 6;
  } else if (Checked(*Ellipse_Check)) {
    tool = 8;
  } else if (Checked(*Polyline_Check)) {
    tool = 4;
  } else if (!Checked(*Color_Sample_Check) && Checked(*Wand_Check)) {
    tool = 10;
  }
  // The view keeps the sampling action either way: under it a click reaches the window as a
  // one-point area, which the window's own wand takes.
  View().set_ZoomViewAction(2);
  View().set_ZoomViewTool(tool);
}

void ZoomView_Form::Preview_Check_Clicked(platform::CheckBox& clicked, platform::CheckBox& other) {
  if (Busy_Flag) return;
  if (Checked(clicked)) {
    // The flag keeps the rival's Click handler from running its own refresh, so the preview is
    // built once, below, after both boxes have settled. Unchecking a box leaves the rival alone,
    // and with both off the view shows the plain picture.
    Scoped_Flag busy(Busy_Flag, true);
    other.set_Value(vbUnchecked);
  }
  Refresh_Mask_Preview(false);
  Focus_Zoom_View();
}

// ---- The masks ----

void ZoomView_Form::Make_Selection_Masks() {
  // Both masks hold one byte per pixel, row length Picture_Width. A picture without a size leaves
  // them empty, and the methods below take an empty mask as the sign to do nothing.
  Selection_Mask.clear();
  Region_Mask.clear();
  if (Picture_Width > 0 && Picture_Height > 0) {
    // Each side is widened before the multiplication: 50000 by 50000 is 2500000000, more than a
    // signed 32-bit product can hold.
    const std::size_t size =
        static_cast<std::size_t>(Picture_Width) * static_cast<std::size_t>(Picture_Height);
    Selection_Mask.assign(size, 0);
    Region_Mask.assign(size, 0);
  }
  // The fresh masks contain no earlier states, so old undo positions must not outlive them. Undo
  // starts out on the selection, not the region.
  Selection_History.Reset();
  Region_History.Reset();
  Region_Fill_Pending = false;
}

bool ZoomView_Form::Setup_Masked_Paint_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  if (loaded) {
    // The masks take their size from the picture, so they are made only after the setup has
    // succeeded, and the undo buttons are updated after the histories are reset.
    Make_Selection_Masks();
    Update_Undo_Redo();
  }
  return loaded;
}

void ZoomView_Form::Apply_Wand_Click(std::int16_t button, std::int16_t shift, std::int32_t x,
                                     std::int32_t y) {
  if (Selection_Mask.empty()) return;
  Hourglass hourglass;
  // Without bit 4 of shift the click selects by color. With it the picture's colors play no part:
  // button bit 1 toggles islands, with the size typed in Mask_Island_Text as the limit, and other
  // buttons fill the mask from the clicked point.
  if ((shift & 4) == 0) {
    const std::int32_t operation = Wand_Operation(Selected_Mask_Option(), button);
    // The same flag picks how the three texts are read and which calculation gets them, so numbers
    // read for hue never reach the RGB calculation.
    const bool hsv = HSV_Tolerance_Option->Value();
    const auto tolerances =
        Wand_Tolerances(Red_Hue_Tolerance_Text->Text(), Green_Saturation_Tolerance_Text->Text(),
                        Blue_Value_Tolerance_Text->Text(), hsv);
    const std::int32_t radius = Selected_Average_Range();
    const bool adjacent = Checked(*Select_Adjacent_Check);
    if (hsv) {
      // Colors are compared in Picture_Bitmap and not in Result_Bitmap, so paint already applied
      // does not change what the wand selects.
      Calculate_HSV_Tolerance_Mask_From_Point(Picture_Bitmap, x, y, radius, tolerances[0],
                                              tolerances[1], tolerances[2],
                                              Selection_Mask.data(), operation, adjacent);
    } else if (RGB_Tolerance_Option->Value()) {
      Calculate_RGB_Tolerance_Mask_From_Point(Picture_Bitmap, x, y, radius, tolerances[0],
                                              tolerances[1], tolerances[2],
                                              Selection_Mask.data(), operation, adjacent);
    }
  } else if ((button & 1) != 0) {
    Toggle_Mask_Islands_From_Point(x, y, Selection_Mask.data(), Picture_Width, Picture_Height,
                                   Island_Size(Mask_Island_Text->Text()));
  } else {
    Paint_Fill_Mask_From_Point(x, y, Selection_Mask.data(), Picture_Width, Picture_Height);
  }
  // The mask has been changed in place by now. The history step comes after that change and before
  // the refresh, which updates the undo and redo buttons from it.
  Advance_Mask_History();
  // The latest change is to the selection, so Step_Mask_History must act on that mask next.
  Region_Fill_Pending = false;
  Refresh_Mask_Preview(false);
}

void ZoomView_Form::Apply_Alternate_Wand_Click(std::int16_t button, std::int16_t shift,
                                               std::int32_t x, std::int32_t y) {
  if (Selection_Mask.empty()) return;
  Hourglass hourglass;
  // Bit 4 of shift fills the selection directly, as in the ordinary wand. Otherwise button bit 1
  // proposes a region, and another button turns the shown region into selection.
  if ((shift & 4) != 0) {
    Paint_Fill_Mask_From_Point(x, y, Selection_Mask.data(), Picture_Width, Picture_Height);
    Advance_Mask_History();
    Region_Fill_Pending = false;
    Refresh_Mask_Preview(false);
  } else if ((button & 1) != 0) {
    // The first mask is the one filled and the second the wall, so the region spreads from the
    // click until it meets selected pixels. The selection itself is not changed.
    const bool filled = Paint_Fill_To_Blocking_Mask_From_Point(
        x, y, Region_Mask.data(), Selection_Mask.data(), Picture_Width, Picture_Height);
    Advance_Region_History();
    // From here Undo and Redo step the region, until a change to the selection by one of the wands
    // lowers the flag.
    Region_Fill_Pending = true;
    // The region is drawn over the preview only when the fill reports success.
    Refresh_Mask_Preview(filled);
  } else {
    // The fill spreads through the shown region: the region's inverse blocks it, so a click
    // inside the region selects it. (Blocked by the region itself, a click inside could
    // never reach a pixel.)
    std::vector<std::uint8_t> outside = Region_Mask;
    // The inverse is made on a copy, so Region_Mask keeps its content if the fill fails and the
    // user can click again.
    Invert_Mask(outside.data(), Picture_Width, Picture_Height);
    const bool filled = Paint_Fill_To_Blocking_Mask_From_Point(
        x, y, Selection_Mask.data(), outside.data(), Picture_Width, Picture_Height);
    Advance_Mask_History();
    // Once taken into the selection, the region has served its purpose: it is emptied and the form
    // goes back to the ordinary wand. After a failed fill the region and the alternate wand both
    // stay.
    if (filled) {
      Clear_Region_Mask();
      // The flag stops the Click handlers of the two checks set here, which would otherwise choose
      // a tool and refresh the preview in the middle of this step. It falls at the end of this
      // block, before the refresh.
      Scoped_Flag busy(Busy_Flag, true);
      Wand_Check->set_Value(vbChecked);
      Alternate_Wand_Check->set_Value(vbUnchecked);
    }
    Region_Fill_Pending = false;
    Refresh_Mask_Preview(false);
  }
}

void ZoomView_Form::Apply_Polyline_To_Mask(std::int16_t, std::int16_t shift,
                                           const std::vector<Image_Point>& points) {
  if (Selection_Mask.empty() || points.empty()) return;
  std::vector<std::int32_t> flat;
  // The mask routine takes one flat row of x, y, x, y and a count of points, not of numbers: three
  // points make six numbers and a count of 3.
  for (const Image_Point& point : points) {
    flat.push_back(point.X);
    flat.push_back(point.Y);
  }
  Calculate_Mask_From_Polyline(flat.data(), static_cast<std::int32_t>(points.size()),
                               Selection_Mask.data(), Picture_Width, Picture_Height,
                               Shape_Operation(Selected_Mask_Option(), shift), false);
  Advance_Mask_History();
  Refresh_Mask_Preview(false);
}

std::vector<Image_Point> ZoomView_Form::Build_Picture_Outline() const {
  // The corners are pixel positions, hence one less than the size: a 640 by 480 picture has its
  // far corner at 639, 479. The first corner is repeated at the end to close the outline, which
  // makes five points.
  const std::int32_t right = Picture_Width - 1, bottom = Picture_Height - 1;
  return {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}};
}

void ZoomView_Form::Clear_Selection_Mask() {
  if (Selection_Mask.empty()) return;
  std::vector<std::int32_t> flat;
  for (const Image_Point& point : Build_Picture_Outline()) {
    flat.push_back(point.X);
    flat.push_back(point.Y);
  }
  // Clearing every pixel as a new state keeps the selection for Undo.
  Calculate_Mask_From_Polyline(flat.data(), static_cast<std::int32_t>(flat.size() / 2),
                               Selection_Mask.data(), Picture_Width, Picture_Height, 3, false);
  Advance_Mask_History();
  Refresh_Mask_Preview(false);
}

void ZoomView_Form::Invert_Selection_Mask() {
  if (Selection_Mask.empty()) return;
  // Inverts in place; the step after it makes the inversion a state of its own, so Undo can take
  // it back.
  Invert_Mask(Selection_Mask.data(), Picture_Width, Picture_Height);
  Advance_Mask_History();
  Refresh_Mask_Preview(false);
}

void ZoomView_Form::Clear_Region_Mask() {
  // Unlike Clear_Selection_Mask this cannot be undone, because the region's history is reset along
  // with it.
  if (!Region_Mask.empty()) Clear_Mask(Region_Mask.data(), Picture_Width, Picture_Height);
  Region_History.Reset();
}

void ZoomView_Form::Step_Mask_History(std::int32_t direction) {
  // Mask and history are picked by the same flag and must stay a pair, or the offset would count
  // steps made on the other mask.
  std::vector<std::uint8_t>& mask = Region_Fill_Pending ? Region_Mask : Selection_Mask;
  Mask_History& history = Region_Fill_Pending ? Region_History : Selection_History;
  if (mask.empty()) return;
  // At either end of the history the step is refused before the mask is touched.
  if (direction < 0 ? !history.Can_Undo() : !history.Can_Redo()) return;
  Cycle_Flag_Mask_State(mask.data(), Picture_Width, Picture_Height, direction < 0 ? -1 : 1);
  // Moves by the same single step as the mask just did, so that Can_Undo and Can_Redo keep
  // describing the mask's real position.
  history.Undo_Offset += direction < 0 ? -1 : 1;
  Refresh_Mask_Preview(Region_Fill_Pending);
}

// ---- Previews and paint ----

void ZoomView_Form::Refresh_Mask_Preview(bool show_region) {
  if (Selection_Mask.empty() || Picture_Bitmap == nullptr) return;
  Hourglass hourglass;
  // Builds on the painted result once there is one, so the preview shows earlier paint as well.
  platform::HBITMAP source = Result_Bitmap != nullptr ? Result_Bitmap : Picture_Bitmap;
  platform::HBITMAP preview = nullptr;
  if (Checked(*Mask_Preview_Check)) {
    preview = Create_Edge_Masked_Bitmap(source, Selection_Mask.data(), Checked(*Mask_Render_Check));
    // On failure the method leaves early, and the view keeps the preview it had.
    if (preview == nullptr) return;
    if (show_region) {
      // The region is shown by inverting pixels of the finished mask preview. If that fails, the
      // preview without the region is used; if it works, the intermediate bitmap is deleted, as
      // nothing else refers to it.
      platform::HBITMAP inverted = Create_XORed_Masked_Bitmap(preview, Region_Mask.data());
      if (inverted != nullptr) {
        Delete_Bitmap(preview);
        preview = inverted;
      }
    }
  } else if (Checked(*Paint_Preview_Check)) {
    preview = Create_Masked_Paint_Bitmap(source);
    if (preview == nullptr) return;
  }
  // The view takes the new bitmap before the old preview goes.
  platform::HBITMAP old_preview = Preview_Bitmap;
  Preview_Bitmap = preview;
  // With both checks off preview is null and the view gets the source itself. Preview_Bitmap then
  // stays null, so the next refresh does not delete the picture as an old preview.
  View().set_BitmapHandle(Image_Layer_ID, preview != nullptr ? preview : source);
  Delete_Bitmap(old_preview);
  View().Refresh();
  Update_Undo_Redo();
}

void ZoomView_Form::Refresh_Paint_Preview() {
  // Passes false for the region, so only the paint is redrawn. When the paint preview is not
  // showing, no bitmap is built.
  if (Mode_Code == Masked_Paint_Mode && Checked(*Paint_Preview_Check)) Refresh_Mask_Preview(false);
}

platform::HBITMAP ZoomView_Form::Create_Masked_Paint_Bitmap(platform::HBITMAP source) {
  if (Selection_Mask.empty() || source == nullptr) return nullptr;
  // The boxes are shared by both color models: the first weight belongs to hue or red, the second
  // to saturation or green, the third to value or blue.
  const std::int32_t first = Paint_Weight(Red_Hue_Weight_Text->Text());
  const std::int32_t second = Paint_Weight(Green_Saturation_Weight_Text->Text());
  const std::int32_t third = Paint_Weight(Blue_Value_Weight_Text->Text());
  const auto [r, g, b, h, s, v] = Paint_Color;
  const auto in = [](std::int32_t value, std::int32_t most) { return value >= 0 && value <= most; };
  if (HSV_Weight_Option->Value()) {
    // Both ends of each range are allowed, so a hue of 360 passes. A color with a part outside its
    // range, such as a negative one, gives no bitmap. Only the parts of the chosen model are
    // tested.
    if (!in(h, 360) || !in(s, 255) || !in(v, 255)) return nullptr;
    return Create_HSV_Weight_Set_Masked_Bitmap(source, Selection_Mask.data(), h, first, s, second,
                                               v, third);
  }
  if (RGB_Weight_Option->Value()) {
    if (!in(r, 255) || !in(g, 255) || !in(b, 255)) return nullptr;
    return Create_RGB_Weight_Set_Masked_Bitmap(source, Selection_Mask.data(), r, first, g, second,
                                               b, third);
  }
  return nullptr;
}

void ZoomView_Form::Apply_Masked_Paint() {
  Hourglass hourglass;
  // Paint goes on top of the last result, so repeated commands add up, while Picture_Bitmap stays
  // unpainted for the wand.
  platform::HBITMAP source = Result_Bitmap != nullptr ? Result_Bitmap : Picture_Bitmap;
  platform::HBITMAP painted = Create_Masked_Paint_Bitmap(source);
  // With no painted bitmap, the result and the view stay as they were.
  if (painted == nullptr) return;
  platform::HBITMAP old_result = Result_Bitmap;
  // Stored before the refresh, which reads Result_Bitmap as its source.
  Result_Bitmap = painted;
  Result_Unsaved = true;
  Refresh_Mask_Preview(false);
  // A preview that could not be made leaves the view on the old result: it shows the new one.
  if (old_result != nullptr && View().BitmapHandle(Image_Layer_ID) == old_result) {
    View().set_BitmapHandle(Image_Layer_ID, Result_Bitmap);
    View().Refresh();
  }
  // Deleted last: the view may have been showing the old result until the refresh or the lines
  // above replaced it.
  Delete_Bitmap(old_result);
}

}  // namespace korvo
