/*
 * Runs a modal colour chooser that holds the current colour twice, as red/green/blue and as
 * hue/saturation/value. A mouse pick or list choice sets the hue triple and goes through
 * Update_From_HSV; typing goes through Update_From_Entries, where the edited triple wins. Both
 * rewrite the boxes and samples in Show_Color_Values while Updating is set, then place the
 * markers. Color_Pick_Dialog must load the form before it touches a control, and takes the result
 * from the fields once the modal window has closed.
 */
#include "controls/dialogs/color_pick_form.h"

#include <algorithm>
#include <functional>
#include <string>

#include "controls/dialogs/help_button_picture.h"
#include "foundation/round_long.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/windows/window_placement.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/reference_ranges.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

using platform::ComboBox;
using platform::Control;
using platform::Ctl;
using platform::TextBox;

constexpr std::string_view Placement_Value = "Korvo-Color-Pick";
constexpr std::int32_t Color_Pick_Help_Context = 8060;
// Entries show the button face while they do not have the focus.
constexpr platform::OLE_COLOR Button_Face = 0x8000000Fu;

// The design, in twips: the client area, and the rows of the six number boxes, each a label
// with its box 36 higher.
constexpr float Color_Pick_Client_Width = 7104;
constexpr float Color_Pick_Client_Height = 4716;
constexpr float Entry_Label_Left = 36, Entry_Label_Width = 1524, Entry_Label_Height = 228;
constexpr float Entry_Box_Left = 1620, Entry_Box_Width = 516, Entry_Box_Height = 288;
// A drop-down list is as high as the dialog font makes it: 21 pixels.
constexpr float List_Left = 2196, List_Width = 4872, List_Height = 315;

struct Hue_Name {
  const char* name;
  std::int32_t hue;  // -1 for the heading
};
// The heading has to stay first: the code that resets the lists goes back to row 0 and counts on
// its -1 to leave the colour alone.
constexpr Hue_Name Hue_Names[] = {{"Hue By Name", -1}, {"Red", 0},    {"Yellow", 60},
                                  {"Green", 120},      {"Cyan", 180}, {"Blue", 240},
                                  {"Magenta", 300}};

// One pixel in twips, taken to the nearest whole number.
std::int32_t Pixel() { return Round_Long(platform::Screen::TwipsPerPixelX()); }

// A box's text as a whole number the way the runtime converts it (blanks around ignored, a
// fraction rounded half to even); anything it cannot read, or too large, is 0.
std::int32_t Entry_Number(const TextBox& box) {
  try {
    return platform::rt::CLng(platform::rt::Variant(box.Text()));
  } catch (const platform::rt::RuntimeError&) {
    // Boxes are read on each text change, so a half-typed entry such as a lone minus sign must
    // give a number instead of letting the error escape from the event.
    return 0;
  }
}

// A marker's start and extent along one axis: 5 pixels centred on the position, kept within
// 0 to the usable extent.
void Clip_Marker(std::int32_t usable, std::int32_t& start, std::int32_t& extent) {
  // At 15 twips a pixel the full extent is 75. A start of -45 becomes 0 with extent 30, as the
  // part before the edge is cut off. With 4812 usable, a start of 4754 would end at 4828, so the
  // extent shrinks to 4812 - 4754 + 1 = 59.
  const std::int32_t p = Pixel();
  extent = 5 * p;
  if (start < 0) {
    extent = 5 * p + start;
    start = 0;
  } else if (start + extent - 1 > usable) {
    extent = usable - start + 1;
  }
}

// The opposite hue at full saturation and value makes the marker stand out from the hue under it.
// The remainder keeps the sum on the circle: hue 240 gives 420 % 360 = 60, a yellow frame on blue.
platform::COLORREF Complement_Of(std::int32_t hue) {
  std::int32_t r = 0, g = 0, b = 0;
  HSV_To_RGB((hue + 180) % 360, 255, 255, r, g, b);
  return platform::RGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                       static_cast<std::uint8_t>(b));
}

bool In_Byte_Range(std::int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

// The local static is built on the first call and lives until the program ends, so the fields
// outlast an unload. Color_Pick_Dialog needs that to read the result, and must set them anew on
// each opening.
Color_Pick_Form& Color_Pick_Form::instance() {
  static platform::FormPtr<Color_Pick_Form> form = platform::New<Color_Pick_Form>();
  return *form;
}

Color_Pick_Form::Color_Pick_Form() : platform::Form("Color_Pick_Form") {}

void Color_Pick_Form::Form_Initialize() {
  Placement_Restored = false;
  Updating = false;
  Load_Reference_Color_Ranges();
}

void Color_Pick_Form::create_controls() {
  set_Caption("Korvo - Color Pick");
  set_BorderStyle(platform::vbFixedDialog);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // The outer size is the client area plus a border on either side and, for the height, the
  // caption, all converted from pixels to twips. Without these the layout would not fit.
  Move(Left(), Top(), Color_Pick_Client_Width + static_cast<float>(2 * border_px()) * tpp,
       Color_Pick_Client_Height + static_cast<float>(2 * border_px() + caption_px()) * tpp);

  // The windowed controls are made in their tab order, so the window's focus starts at the
  // first list, as the tab order has it.
  Select_Hue_Name_Combo = add<ComboBox>(*this, "Select_Hue_Name_Combo");
  Select_Hue_Name_Combo->set_Style(2);
  Select_Hue_Name_Combo->Move(List_Left, 36, List_Width, List_Height);
  Select_Hue_Name_Combo->set_ToolTipText("Select hue by name");
  Select_Hue_Name_Combo->set_BackColor(Button_Face);
  Select_Hue_Name_Combo->set_TabIndex(0);
  Select_Object_Color_Combo = add<ComboBox>(*this, "Select_Object_Color_Combo");
  Select_Object_Color_Combo->set_Style(2);
  Select_Object_Color_Combo->Move(List_Left, 396, List_Width, List_Height);
  Select_Object_Color_Combo->set_ToolTipText("Select color by object");
  Select_Object_Color_Combo->set_BackColor(Button_Face);
  Select_Object_Color_Combo->set_TabIndex(1);

  Color_Sample_Image = add<platform::Image>(*this, "Color_Sample_Image");
  Color_Sample_Image->set_Stretch(true);
  Color_Sample_Image->set_BorderStyle(1);
  Color_Sample_Image->Move(36, 36, 1020, 1020);
  Color_Sample_Image->set_ToolTipText("Sample of object color variation");

  Pick_Sample_Label = add<platform::Label>(*this, "Pick_Sample_Label");
  Pick_Sample_Label->set_Caption("");
  Pick_Sample_Label->set_BorderStyle(1);
  Pick_Sample_Label->Move(1116, 36, 1020, 1020);
  Pick_Sample_Label->set_ToolTipText("Sample of picked color");

  struct Entry_Design {
    Ctl<platform::Label>* label;
    Ctl<TextBox>* box;
    const char* label_name;
    const char* box_name;
    const char* caption;
    const char* tip;
    float box_top;
  };
  const Entry_Design entries[] = {
      {&Pick_Red_Label, &Pick_Red_Text, "Pick_Red_Label", "Pick_Red_Text", "Red",
       "Red value (0 to 255)", 1116},
      {&Pick_Green_Label, &Pick_Green_Text, "Pick_Green_Label", "Pick_Green_Text", "Green",
       "Green value (0 to 255)", 1440},
      {&Pick_Blue_Label, &Pick_Blue_Text, "Pick_Blue_Label", "Pick_Blue_Text", "Blue",
       "Blue value (0 to 255)", 1764},
      {&Pick_Hue_Label, &Pick_Hue_Text, "Pick_Hue_Label", "Pick_Hue_Text", "Hue",
       "Hue (0 - 359)", 2160},
      {&Pick_Saturation_Label, &Pick_Saturation_Text, "Pick_Saturation_Label",
       "Pick_Saturation_Text", "Saturation", "Saturation (0 to 255)", 2484},
      {&Pick_Value_Label, &Pick_Value_Text, "Pick_Value_Label", "Pick_Value_Text", "Value",
       "Value (0 to 255)", 2808},
  };
  // The lists come first in the tab order, then the boxes from red to value, then the buttons.
  int tab = 2;
  // Six rows take the tab numbers 2 to 7, and the buttons below carry on with a fixed 8, 9 and 10;
  // another row here means renumbering them.
  for (const Entry_Design& e : entries) {
    *e.label = add<platform::Label>(*this, e.label_name);
    (*e.label)->set_Caption(e.caption);
    (*e.label)->Move(Entry_Label_Left, e.box_top + 36, Entry_Label_Width, Entry_Label_Height);
    *e.box = add<TextBox>(*this, e.box_name);
    (*e.box)->Move(Entry_Box_Left, e.box_top, Entry_Box_Width, Entry_Box_Height);
    (*e.box)->set_ToolTipText(e.tip);
    (*e.box)->set_BackColor(Button_Face);
    (*e.box)->set_TabIndex(tab++);
  }

  OK_Command = add<platform::CommandButton>(*this, "OK_Command");
  OK_Command->set_Caption("OK");
  OK_Command->Move(36, 4356, 1020, 336);
  OK_Command->set_Default(true);
  OK_Command->set_TabIndex(8);
  Cancel_Command = add<platform::CommandButton>(*this, "Cancel_Command");
  Cancel_Command->set_Caption("Cancel");
  Cancel_Command->Move(1116, 4356, 1020, 336);
  Cancel_Command->set_Cancel(true);
  Cancel_Command->set_TabIndex(9);
  Help_Command = add<platform::CommandButton>(*this, "Help_Command");
  Help_Command->set_Caption("");
  Help_Command->set_Style(1);
  Help_Command->set_Picture(Help_Button_Picture());
  Help_Command->Move(1728, 3888, 396, 396);
  Help_Command->set_ToolTipText("Help");
  Help_Command->set_TabIndex(10);

  Hue_Pick_Image = add<platform::Image>(*this, "Hue_Pick_Image");
  Hue_Pick_Image->set_Stretch(true);
  Hue_Pick_Image->Move(List_Left, 756, List_Width, 300);
  Saturation_Value_Pick_Image = add<platform::Image>(*this, "Saturation_Value_Pick_Image");
  Saturation_Value_Pick_Image->set_Stretch(true);
  Saturation_Value_Pick_Image->Move(List_Left, 1080, List_Width, 3612);
  // The markers are made after the pictures so that they are drawn over them.
  Hue_Pick_Shape = add<platform::Shape>(*this, "Hue_Pick_Shape");
  Hue_Pick_Shape->set_Shape(platform::vbShapeRectangle);
  Saturation_Value_Pick_Shape = add<platform::Shape>(*this, "Saturation_Value_Pick_Shape");
  Saturation_Value_Pick_Shape->set_Shape(platform::vbShapeRectangle);

  Connect_Events();
}

void Color_Pick_Form::Connect_Events() {
  for (Ctl<TextBox> box : {Pick_Red_Text, Pick_Green_Text, Pick_Blue_Text}) {
    box->Change.connect([this] { Update_From_RGB_Entries(); });
  }
  for (Ctl<TextBox> box : {Pick_Hue_Text, Pick_Saturation_Text, Pick_Value_Text}) {
    box->Change.connect([this] { Update_From_HSV_Entries(); });
  }
  // Each entry shows the window colour while it has the focus, the button face otherwise; a
  // list shows it also while its drop-down is open.
  const auto focus_colours = [](Control& entry) {
    // Captures the control itself, not the loop's copy of the handle, which no longer exists when
    // the event fires.
    entry.GotFocus.connect([&entry] { Set_Entry_Color(entry, 1); });
    entry.LostFocus.connect([&entry] { Set_Entry_Color(entry, 0); });
  };
  for (Ctl<TextBox> box : {Pick_Red_Text, Pick_Green_Text, Pick_Blue_Text, Pick_Hue_Text,
                           Pick_Saturation_Text, Pick_Value_Text}) {
    focus_colours(*box);
  }
  for (Ctl<ComboBox> list : {Select_Hue_Name_Combo, Select_Object_Color_Combo}) {
    focus_colours(*list);
    ComboBox& entry = *list;
    list->DropDown.connect([&entry] { Set_Entry_Color(entry, 1); });
  }
  Select_Hue_Name_Combo->Click.connect([this] { Select_Hue_Name_Click(); });
  Select_Object_Color_Combo->Click.connect([this] { Select_Object_Color_Click(); });

  Hue_Pick_Image->MouseDown.connect(
      [this](int button, int, float x, float) { Hue_Pick_Mouse(button, x, false); });
  Hue_Pick_Image->MouseMove.connect(
      [this](int button, int, float x, float) { Hue_Pick_Mouse(button, x, false); });
  Hue_Pick_Image->MouseUp.connect(
      [this](int button, int, float x, float) { Hue_Pick_Mouse(button, x, true); });
  // Press, move and release do the same work here. The hue strip above must tell the release
  // apart, because that is when it redraws the field.
  for (auto event : {&Control::MouseDown, &Control::MouseMove, &Control::MouseUp}) {
    (Saturation_Value_Pick_Image.get()->*event).connect([this](int button, int, float x, float y) {
      Saturation_Value_Pick_Mouse(button, x, y);
    });
  }

  OK_Command->Click.connect([this] {
    // Set before Unload, because Color_Pick_Dialog looks at the flag as soon as the modal Show
    // returns. The close box runs neither handler and so leaves it at true.
    Cancelled = false;
    Unload();
  });
  Cancel_Command->Click.connect([this] {
    Cancelled = true;
    Unload();
  });
  Help_Command->Click.connect([this] {
    OK_Command->SetFocus();  // a window that cannot take the focus now is no reason to stop
    Show_Help_Topic(Color_Pick_Help_Context);
  });
}

void Color_Pick_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  OK_Command->SetFocus();  // fails while the window is not shown yet; that is fine
}

void Color_Pick_Form::Form_Resize() {
  if (!Placement_Restored) {
    // Set first: the placement's own resize comes back here and is undone below, so only the
    // stored position takes effect.
    Placement_Restored = true;
    // The design size is narrowed to 16 bits for this call, so neither side may exceed 32767.
    Restore_Window_Placement(*this, Placement_Value,
                             static_cast<std::int16_t>(Design_Form_Width()),
                             static_cast<std::int16_t>(Design_Form_Height()));
    return;
  }
  if (WindowState() == platform::vbMinimized) return;
  set_Width(Design_Form_Width());
  set_Height(Design_Form_Height());
}

void Color_Pick_Form::Form_Unload(bool& /*Cancel*/) {
  Hue_Pick_Image->set_Picture(nullptr);
  Saturation_Value_Pick_Image->set_Picture(nullptr);
  // The flag tells that the stored position was applied in this opening. A form unloaded before
  // its first resize would otherwise overwrite that position with one the user never chose.
  // Clearing it lets the next opening restore again.
  if (Placement_Restored) Save_Window_Placement(*this, Placement_Value);
  Placement_Restored = false;
}

bool Color_Pick_Form::Color_Pick_Dialog(std::int32_t& Red_Pick, std::int32_t& Green_Pick,
                                        std::int32_t& Blue_Pick,
                                        std::int32_t& Object_Color_Index_Pick) {
  Load();
  Cancelled = true;
  if (In_Byte_Range(Red_Pick) && In_Byte_Range(Green_Pick) && In_Byte_Range(Blue_Pick)) {
    Red = Red_Pick;
    Green = Green_Pick;
    Blue = Blue_Pick;
  } else {
    Red = Green = Blue = 255;
  }
  // Must precede Show_Color_Values, which draws the plain swatch only at -1; an index left from
  // the last opening would suppress it.
  Object_Color_Index = -1;
  RGB_To_HSV(Red, Green, Blue, Hue, Saturation, Value);
  Hue_Pick_Image->set_Picture(Bitmap_To_Picture(Create_Hue_Strip_Bitmap(), true));
  Place_Hue_Marker(true);
  Place_Saturation_Value_Marker();
  Fill_Choice_Lists();
  // Without the flag the first text written would raise Change and start an update from boxes not
  // yet filled: 255 in red with the others still empty would be taken as 255, 0, 0.
  Updating = true;
  Show_Color_Values();
  Updating = false;

  Show(platform::vbModal);
  if (!Cancelled) {
    Red_Pick = Red;
    Green_Pick = Green;
    Blue_Pick = Blue;
    Object_Color_Index_Pick = Object_Color_Index;
  }
  return !Cancelled;
}

void Color_Pick_Form::Fill_Choice_Lists() {
  ComboBox& hues = *Select_Hue_Name_Combo;
  hues.Clear();
  for (const Hue_Name& h : Hue_Names) {
    hues.AddItem(h.name);
    hues.set_ItemData(hues.NewIndex(), h.hue);
  }
  ComboBox& objects = *Select_Object_Color_Combo;
  objects.Clear();
  objects.AddItem("Color By Object");
  objects.set_ItemData(objects.NewIndex(), -1);
  const Reference_Color_Range_Table& ranges = Reference_Color_Ranges();
  // The table is read from index 1 and the item data carries the same index, so a chosen row leads
  // straight to its entry.
  for (std::int32_t i = 1; i <= Reference_Color_Range_Count; ++i) {
    objects.AddItem(ranges[static_cast<std::size_t>(i)].Name);
    objects.set_ItemData(objects.NewIndex(), i);
  }
  // Selecting a row may raise Click; the heading's -1 makes both handlers return at once, so the
  // opening colour stays.
  hues.set_ListIndex(0);
  objects.set_ListIndex(0);
}

// ---- Positions on the strip and the field ----------------------------------------------------

std::int32_t Color_Pick_Form::Hue_From_Point(float X) const {
  // The scale covers the width less 4 pixels. With width 4872 and 15 twips a pixel W is 4812, so X
  // = 2406 gives hue 180, and X = 4812 gives 360, which the remainder turns into 0. A drag left of
  // the strip stays at 0, while one past the right end wraps to the low hues.
  const std::int32_t W = Round_Long(Hue_Pick_Image->Width()) - 4 * Pixel();
  if (W <= 0) return 0;
  const std::int32_t hue = std::max(0, Round_Long(static_cast<double>(X) * 360 / W));
  return hue % 360;
}

std::int32_t Color_Pick_Form::Saturation_From_Point(float X) const {
  // Scaled like the hue strip, but held at both ends: with W = 4812, X = 1604 gives 85, and a drag
  // beyond an edge stays at 0 or 255.
  const std::int32_t W = Round_Long(Saturation_Value_Pick_Image->Width()) - 4 * Pixel();
  if (W <= 0) return 0;
  return std::clamp(Round_Long(static_cast<double>(X) * 255 / W), 0, 255);
}

std::int32_t Color_Pick_Form::Value_From_Point(float Y) const {
  // Y grows downwards and the value upwards, hence the subtraction: with height 3612, H is 3552
  // and Y = 1184 gives 255 - 85 = 170. The top edge is 255, also the answer when H leaves nothing
  // to divide by.
  const std::int32_t H = Round_Long(Saturation_Value_Pick_Image->Height()) - 4 * Pixel();
  if (H <= 0) return 255;
  return std::clamp(255 - Round_Long(static_cast<double>(Y) * 255 / H), 0, 255);
}

void Color_Pick_Form::Place_Hue_Marker(bool Redraw_Field) {
  const platform::COLORREF complement = Complement_Of(Hue);
  Hue_Pick_Shape->set_BorderColor(complement);
  platform::Image& strip = *Hue_Pick_Image;
  const std::int32_t strip_width = Round_Long(strip.Width());
  const std::int32_t W = strip_width - 4 * Pixel();
  // With W = 4812, hue 180 lies at 2406, and 3 pixels less gives 2361. Nothing is clipped there;
  // the Move below adds half of the 4-pixel margin, 30, so the marker starts 2391 from the strip's
  // left edge.
  std::int32_t l = Round_Long(static_cast<double>(Hue) * W / 360) - 3 * Pixel();
  std::int32_t w = 0;
  Clip_Marker(W, l, w);
  Hue_Pick_Shape->Move(strip.Left() + static_cast<float>(l + (strip_width - W) / 2), strip.Top(),
                       static_cast<float>(w), strip.Height());
  if (Redraw_Field) {
    // Dropping the old picture first lets the image release it before the next field is built.
    Saturation_Value_Pick_Image->set_Picture(nullptr);
    Saturation_Value_Pick_Image->set_Picture(
        Bitmap_To_Picture(Create_Saturation_Value_Bitmap(Hue), true));
    // Recoloured together with the field: during a hue drag the field still shows the old hue, and
    // its marker keeps the contrast to that.
    Saturation_Value_Pick_Shape->set_BorderColor(complement);
  }
}

void Color_Pick_Form::Place_Saturation_Value_Marker() {
  const std::int32_t s = In_Byte_Range(Saturation) ? Saturation : 0;
  const std::int32_t v = In_Byte_Range(Value) ? Value : 0;
  platform::Image& field = *Saturation_Value_Pick_Image;
  const std::int32_t field_width = Round_Long(field.Width());
  const std::int32_t field_height = Round_Long(field.Height());
  const std::int32_t W = field_width - 4 * Pixel();
  const std::int32_t H = field_height - 4 * Pixel();
  // Saturation 85 and value 170 with W = 4812 and H = 3552 give 1604 - 45 = 1559 across and 1184 -
  // 45 = 1139 down. At value 255 the top comes to -45 and is clipped to 0, with 30 of the height
  // left.
  std::int32_t l = Round_Long(static_cast<double>(s) * W / 255) - 3 * Pixel();
  std::int32_t t = Round_Long(static_cast<double>(255 - v) * H / 255) - 3 * Pixel();
  std::int32_t w = 0, h = 0;
  Clip_Marker(W, l, w);
  Clip_Marker(H, t, h);
  Saturation_Value_Pick_Shape->Move(field.Left() + static_cast<float>(l + (field_width - W) / 2),
                                    field.Top() + static_cast<float>(t + (field_height - H) / 2),
                                    static_cast<float>(w), static_cast<float>(h));
}

// ---- Keeping the four ways in step -----------------------------------------------------------

void Color_Pick_Form::Show_Color_Values() {
  Pick_Red_Text->set_Text(std::to_string(Red));
  Pick_Green_Text->set_Text(std::to_string(Green));
  Pick_Blue_Text->set_Text(std::to_string(Blue));
  Pick_Hue_Text->set_Text(std::to_string(Hue));
  Pick_Saturation_Text->set_Text(std::to_string(Saturation));
  Pick_Value_Text->set_Text(std::to_string(Value));
  // The casts to a byte below would wrap a component such as 256 to 0, so both samples keep what
  // they show instead.
  if (!In_Byte_Range(Red) || !In_Byte_Range(Green) || !In_Byte_Range(Blue)) return;
  Pick_Sample_Label->set_BackColor(platform::RGB(static_cast<std::uint8_t>(Red),
                                                 static_cast<std::uint8_t>(Green),
                                                 static_cast<std::uint8_t>(Blue)));
  // Once a reference colour was chosen, the sample keeps showing its spread.
  if (Object_Color_Index == -1) {
    Color_Sample_Image->set_Picture(
        Bitmap_To_Picture(Create_Color_Swatch_Bitmap(Red, Green, Blue), true));
  }
}

// Takes in all six boxes, so the two triples may disagree afterwards; the caller has to convert
// the one that counts into the other straight away.
void Color_Pick_Form::Read_Color_Entries() {
  Red = std::clamp(Entry_Number(*Pick_Red_Text), 0, 255);
  Green = std::clamp(Entry_Number(*Pick_Green_Text), 0, 255);
  Blue = std::clamp(Entry_Number(*Pick_Blue_Text), 0, 255);
  // Round the circle: -30 is 330, 400 is 40.
  Hue = ((Entry_Number(*Pick_Hue_Text) % 360) + 360) % 360;
  Saturation = std::clamp(Entry_Number(*Pick_Saturation_Text), 0, 255);
  Value = std::clamp(Entry_Number(*Pick_Value_Text), 0, 255);
}

// The caller sets Hue, Saturation and Value first; red, green and blue are derived from them and
// not the reverse, so the hue survives a drag through grey. With Redraw false the hue marker and
// the field's picture are left as they are.
void Color_Pick_Form::Update_From_HSV(bool Redraw) {
  if (Updating) return;
  Updating = true;
  HSV_To_RGB(Hue, Saturation, Value, Red, Green, Blue);
  Show_Color_Values();
  Updating = false;
  if (Redraw) Place_Hue_Marker(true);
  Place_Saturation_Value_Marker();
}

void Color_Pick_Form::Update_From_RGB_Entries() { Update_From_Entries(true); }

void Color_Pick_Form::Update_From_HSV_Entries() { Update_From_Entries(false); }

void Color_Pick_Form::Update_From_Entries(bool From_RGB) {
  if (Updating) return;
  const std::int32_t old_hue = Hue;
  Updating = true;
  Read_Color_Entries();
  // The triple typed into overrules the other one.
  if (From_RGB) {
    RGB_To_HSV(Red, Green, Blue, Hue, Saturation, Value);
  } else {
    HSV_To_RGB(Hue, Saturation, Value, Red, Green, Blue);
  }
  Show_Color_Values();
  Updating = false;
  // The field's picture depends on the hue alone, so other edits just move its marker. Typing 400
  // while the hue is 40 reads as 40 again and skips the redraw.
  if (Hue != old_hue) Place_Hue_Marker(true);
  Place_Saturation_Value_Marker();
  Reset_Choice_Lists();
}

// Used when the colour was set by mouse or typing and a list row may no longer describe it. The
// Click this may raise finds the heading's -1 and returns, so the colour is not set again.
void Color_Pick_Form::Reset_Choice_Lists() {
  for (Ctl<ComboBox> list : {Select_Hue_Name_Combo, Select_Object_Color_Combo}) {
    if (list->ListIndex() != 0) list->set_ListIndex(0);
  }
}

// ---- Mouse and lists -------------------------------------------------------------------------

void Color_Pick_Form::Hue_Pick_Mouse(int Button, float X, bool Released) {
  if (Button != platform::vbLeftButton) return;
  Hue = Hue_From_Point(X);
  // A hue chosen on black or grey would not show: it comes at full saturation and value.
  if (Saturation == 0) Saturation = 255;
  if (Value == 0) Value = 255;
  if (Released) {
    Update_From_HSV(true);
  } else {
    // While dragging only the marker follows; the field waits for the release.
    Update_From_HSV(false);
    // Update_From_HSV(false) does not move the hue marker, so it is moved here, without the field.
    Place_Hue_Marker(false);
  }
  Reset_Choice_Lists();
}

void Color_Pick_Form::Saturation_Value_Pick_Mouse(int Button, float X, float Y) {
  if (Button != platform::vbLeftButton) return;
  Saturation = Saturation_From_Point(X);
  Value = Value_From_Point(Y);
  Update_From_HSV(false);
  Reset_Choice_Lists();
}

void Color_Pick_Form::Select_Hue_Name_Click() {
  ComboBox& hues = *Select_Hue_Name_Combo;
  if (hues.ListIndex() < 0) return;
  const std::int32_t hue = hues.ItemData(hues.ListIndex());
  if (hue < 0 || hue > 359) return;  // the heading
  Hue = hue;
  Saturation = 255;
  Value = 255;
  Update_From_HSV(true);
  Select_Object_Color_Combo->set_ListIndex(0);
}

void Color_Pick_Form::Select_Object_Color_Click() {
  ComboBox& objects = *Select_Object_Color_Combo;
  if (objects.ListIndex() < 0) return;
  const std::int32_t index = objects.ItemData(objects.ListIndex());
  if (index < 1 || index > Reference_Color_Range_Count) return;  // the heading
  const Reference_Color_Range& range = Reference_Color_Ranges()[static_cast<std::size_t>(index)];
  // The middle of each range, a half rounded up for non-negative limits: 10 and 15 give (10 + 15 +
  // 1) / 2 = 13.
  Hue = (range.Hue_Minimum + range.Hue_Maximum + 1) / 2;
  Saturation = (range.Saturation_Minimum + range.Saturation_Maximum + 1) / 2;
  Value = (range.Value_Minimum + range.Value_Maximum + 1) / 2;
  // The spread and the index are set before the update, since Show_Color_Values would paint the
  // plain swatch over the spread while the index is still -1. The index then outlasts later
  // changes of colour until another reference is chosen or the dialog is opened again.
  Color_Sample_Image->set_Picture(Bitmap_To_Picture(Create_Color_Range_Bitmap(index), true));
  Object_Color_Index = index;
  Update_From_HSV(true);
  Select_Hue_Name_Combo->set_ListIndex(0);
}

}  // namespace korvo
