/*
 * Builds the grid of entry boxes, checks each entry as it is typed, and converts between the boxes
 * and the eighteen values of a Mix. Create_Controls must run first, since the other methods
 * dereference the controls it makes, and Fill_Blend_List must run before a blend mode can be
 * selected. An edit passes through the handlers set by Connect_Box to changed_, from where
 * Read_Color_Mix can gather the rows and the blend. Rows are stored with luminance at index 0 but
 * shown and packed into a Mix with luminance last, so row numbers are mapped wherever the two
 * orders meet.
 */
#include "controls/color_mix_boxes.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <string>

#include "foundation/geometry.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/designed_places.h"

namespace korvo {

namespace {

// An OLE_COLOR holds blue in the high byte and red in the low one, so the hexadecimal digits read
// in the reverse order of RGB.
constexpr platform::OLE_COLOR Light_Red = 0x8080FFu;    // RGB(255, 128, 128)
constexpr platform::OLE_COLOR Light_Green = 0x80FF80u;  // RGB(128, 255, 128)
constexpr platform::OLE_COLOR Light_Blue = 0xFF8080u;   // RGB(128, 128, 255)
// The set high bit marks a system colour index instead of an RGB value, so the shade follows the
// user's Windows scheme.
constexpr platform::OLE_COLOR Button_Face = 0x8000000Fu;

// Rows from the top of the panel: red, green, blue, then the luminance row with its blend.
constexpr std::int32_t Display_Rows[] = {1, 2, 3, 0};
// Indexed by the stored row number, not by the position on screen; Row_Words must keep the same
// order.
constexpr const char* Row_Captions[] = {"Luminance", "Red", "Green", "Blue"};
constexpr const char* Row_Words[] = {"luminance", "red", "green", "blue"};
// Left edges of the red, green, blue and scale columns, 55 apart. Headings, boxes and shapes all
// take their place from here, so a column moves as a whole.
constexpr float Column_Left[] = {57, 112, 167, 222};

// Components are single bits, so blue is 4 but sits in row 3, and luminance is 8 but sits in row
// 0. The -1 lets the caller refuse combined or unknown values before it indexes an array.
std::int32_t Row_Of_Component(std::int32_t component) {
  switch (component) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 0;
    default: return -1;
  }
}

// A ratio of 0 becomes an empty box, which Read_Luminance_Blend reads back as 0.
std::string Text_Of(std::int32_t value) { return value == 0 ? "" : std::to_string(value); }

// A box's whole number; under Limit_By_Sign a signed run of digits too long for 32 bits gives
// the 32-bit end on its side, which the callers' limits then bring into range.
std::optional<std::int32_t> Read_Whole(const std::string& text,
                                       Color_Mix_Boxes::Long_Numbers long_numbers) {
  // Whatever parses normally ends here; the scan below sees just the texts that gave no 32-bit
  // number.
  if (const std::optional<std::int32_t> value = Entry_Whole_Number(text)) return value;
  if (long_numbers != Color_Mix_Boxes::Long_Numbers::Limit_By_Sign) return std::nullopt;
  std::string_view digits = text;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  // One sign is taken off and remembered, so "-99999999999" leaves plain digits and ends at the
  // 32-bit minimum, which the matrix reader then brings to -200.
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // The test for emptiness is needed because all_of is true for an empty range: without it a lone
  // "-" would count as a huge negative number. A decimal point also fails here, so a long fraction
  // reads as no number.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return negative ? std::numeric_limits<std::int32_t>::min()
                  : std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Texts and colours are set before any handler is connected, so building the panel does not call
// changed_ on a half-made set of boxes.
void Color_Mix_Boxes::Create_Controls(platform::ControlOwner& owner,
                                      platform::Container& container) {
  places_.Forget();
  Color_Contributions_Frame = owner.add<platform::Frame>(container, "Color_Contributions_Frame");
  Color_Contributions_Frame->set_Caption("");
  Color_Contributions_Frame->set_BorderStyle(0);
  places_.Place(*Color_Contributions_Frame, 0, 0, 283, 20);
  // The label is passed as the member itself, so the heading made here is the one Scale_Controls
  // later finds.
  const auto heading = [&](platform::Ctl<platform::Label>& label, const char* name,
                           const char* caption, std::size_t column) {
    label = owner.add<platform::Label>(*Color_Contributions_Frame, name);
    label->set_Caption(caption);
    label->set_Alignment(2);
    places_.Place(*label, Column_Left[column], 3, 46, 16);
  };
  heading(Red_Source_Label, "Red_Source_Label", "Red", 0);
  heading(Green_Source_Label, "Green_Source_Label", "Green", 1);
  heading(Blue_Source_Label, "Blue_Source_Label", "Blue", 2);
  heading(Color_Scale_Label, "Color_Scale_Label", "Scale", 3);

  // Each row starts 2 pixels below the one before: red at 20, green at 72, blue at 124 and
  // luminance at 176. Luminance is 82 high to hold the apply controls, so the panel ends at 258.
  float top = 20;
  for (const std::int32_t row : Display_Rows) {
    const auto r = static_cast<std::size_t>(row);
    const float height = row == 0 ? 82 : 50;
    // The stored row number is also the control's index, so control 0 is luminance although it is
    // made last.
    Mix_Color_Frame[r] = owner.add<platform::Frame>(container, "Mix_Color_Frame", row);
    platform::Frame& frame = *Mix_Color_Frame[r];
    frame.set_Caption(Row_Captions[r]);
    places_.Place(frame, 0, top, 283, height);
    top += height + 2;

    const std::string word = Row_Words[r];
    // The shape is a pointer because the scale column has none; its null also means that the shape
    // name and pure colour of that entry are never used.
    struct Column {
      platform::Ctl<platform::Shape>* shape;
      platform::Ctl<platform::TextBox>& box;
      const char* shape_name;
      const char* box_name;
      platform::OLE_COLOR pure;
      std::string tooltip;
    };
    const Column columns[] = {
        {&Mix_Red_Shape[r], Mix_Red_Text[r], "Mix_Red_Shape", "Mix_Red_Text", 0x0000FFu,
         "Red contribution to mixed " + word + " (-200 to 200)"},
        {&Mix_Green_Shape[r], Mix_Green_Text[r], "Mix_Green_Shape", "Mix_Green_Text", 0x00FF00u,
         "Green contribution to mixed " + word + " (-200 to 200)"},
        {&Mix_Blue_Shape[r], Mix_Blue_Text[r], "Mix_Blue_Shape", "Mix_Blue_Text", 0xFF0000u,
         "Blue contribution to mixed " + word + " (-200 to 200)"},
        {nullptr, Mix_Scale_Text[r], nullptr, "Mix_Scale_Text", 0,
         "Scale mixed " + word + " (-200 to 200)"},
    };
    for (std::size_t c = 0; c < 4; ++c) {
      const Column& column = columns[c];
      if (column.shape) {
        *column.shape = owner.add<platform::Shape>(frame, column.shape_name, row);
        platform::Shape& shape = **column.shape;
        shape.set_BorderColor(column.pure);
        shape.set_FillColor(column.pure);
        shape.set_FillStyle(0);
        shape.set_BackStyle(1);
        // The shape starts 2 pixels left of and above the box and is 4 larger each way (50 by 25
        // against 46 by 21), so it shows as an even 2-pixel rim in the pure colour.
        places_.Place(shape, Column_Left[c] - 2, 18, 50, 25);
      }
      column.box = owner.add<platform::TextBox>(frame, column.box_name, row);
      platform::TextBox& box = *column.box;
      box.set_Text("");
      box.set_BackColor(Button_Face);
      box.set_ToolTipText(column.tooltip);
      places_.Place(box, Column_Left[c], 20, 46, 21);
    }
  }

  platform::Frame& luminance = *Mix_Color_Frame[0];
  Color_Apply_Label = owner.add<platform::Label>(luminance, "Color_Apply_Label");
  Color_Apply_Label->set_Caption("Apply");
  Color_Apply_Label->set_Alignment(1);
  places_.Place(*Color_Apply_Label, 8, 54, 44, 18);
  Mix_Apply_Text = owner.add<platform::TextBox>(luminance, "Mix_Apply_Text");
  Mix_Apply_Text->set_Text("");
  Mix_Apply_Text->set_BackColor(Button_Face);
  Mix_Apply_Text->set_ToolTipText("Blend mixed luminance with mixed color (0 to 100)");
  places_.Place(*Mix_Apply_Text, Column_Left[0], 51, 46, 21);
  Luminance_Blend_Combo = owner.add<platform::ComboBox>(luminance, "Luminance_Blend_Combo");
  Luminance_Blend_Combo->set_Style(2);
  Luminance_Blend_Combo->set_BackColor(Button_Face);
  places_.Place(*Luminance_Blend_Combo, Column_Left[1], 51, 156, 21);

  for (std::size_t r = 0; r < 4; ++r) {
    // The returned handler copies the colour and refers to the box itself, so it stays valid after
    // this helper returns. It holds no ownership: the box must live as long as its events can
    // fire.
    const auto tint = [](platform::TextBox& box, platform::OLE_COLOR colour) {
      return [&box, colour] { box.set_BackColor(colour); };
    };
    Connect_Box(*Mix_Red_Text[r], -200, 200, tint(*Mix_Red_Text[r], Light_Red));
    Connect_Box(*Mix_Green_Text[r], -200, 200, tint(*Mix_Green_Text[r], Light_Green));
    Connect_Box(*Mix_Blue_Text[r], -200, 200, tint(*Mix_Blue_Text[r], Light_Blue));
    platform::TextBox& scale = *Mix_Scale_Text[r];
    // Scale boxes have no column tint to return to, so they take the ordinary unfocused colour of
    // Set_Entry_Color.
    Connect_Box(scale, -200, 200, [&scale] { Set_Entry_Color(scale, 0); });
  }
  platform::TextBox& apply = *Mix_Apply_Text;
  Connect_Box(apply, 0, 100, [&apply] { Set_Entry_Color(apply, 0); });
  platform::ComboBox& blend = *Luminance_Blend_Combo;
  // The blend list has no text to check, so a choice goes straight to changed_. The handler keeps
  // this object's address, which holds because the class can't be copied.
  blend.Click.connect([this] { changed_(); });
  blend.GotFocus.connect([&blend] { Set_Entry_Color(blend, 1); });
  blend.DropDown.connect([&blend] { Set_Entry_Color(blend, 1); });
  blend.LostFocus.connect([&blend] { Set_Entry_Color(blend, 0); });
}

// Wires one box so that typing and changes made by code meet the same check. The limits are copied
// into the handlers, while the box is held by reference.
void Color_Mix_Boxes::Connect_Box(platform::TextBox& box, float minimum, float maximum,
                                  std::function<void()> lost_focus) {
  box.Change.connect([this, &box, minimum, maximum] {
    // A change carries no key, but the parser takes the key by reference, so a local 0 stands in.
    // The check runs before changed_, so the box is already marked when the window reads the mix.
    int no_key = 0;
    Parse_Numeric_Entry(box, no_key, 1, minimum, maximum);
    changed_();
  });
  box.KeyPress.connect([&box, minimum, maximum](int& key_ascii) {
    // The key is passed on by reference, so a key the parser cancels is cancelled for the box too.
    Parse_Numeric_Entry(box, key_ascii, 1, minimum, maximum);
  });
  box.GotFocus.connect([&box] { Set_Entry_Color(box, 1); });
  box.LostFocus.connect(std::move(lost_focus));
}

void Color_Mix_Boxes::Scale_Controls(float f) {
  // Scaling works through the places recorded by Create_Controls, so a control added there must
  // also be added here or it will stay at its unscaled size.
  const auto scale = [this, f](platform::Control& control) { places_.Scale(control, f); };
  scale(*Color_Contributions_Frame);
  for (platform::Control* label : {static_cast<platform::Control*>(Red_Source_Label.get()),
                                   static_cast<platform::Control*>(Green_Source_Label.get()),
                                   static_cast<platform::Control*>(Blue_Source_Label.get()),
                                   static_cast<platform::Control*>(Color_Scale_Label.get())}) {
    scale(*label);
  }
  for (auto& frame : Mix_Color_Frame) scale(*frame);
  // Pairing shapes with boxes lets one loop finish a whole colour before the next. Scales have no
  // shapes and follow on their own.
  const std::pair<std::array<platform::Ctl<platform::Shape>, 4>*,
                  std::array<platform::Ctl<platform::TextBox>, 4>*>
      columns[] = {{&Mix_Red_Shape, &Mix_Red_Text},
                   {&Mix_Green_Shape, &Mix_Green_Text},
                   {&Mix_Blue_Shape, &Mix_Blue_Text}};
  for (const auto& [shapes, boxes] : columns) {
    for (auto& shape : *shapes) scale(*shape);
    for (auto& box : *boxes) scale(*box);
  }
  for (auto& box : Mix_Scale_Text) scale(*box);
  scale(*Color_Apply_Label);
  scale(*Mix_Apply_Text);
  scale(*Luminance_Blend_Combo);
}

void Color_Mix_Boxes::Tint_Columns() {
  for (auto& box : Mix_Red_Text) box->set_BackColor(Light_Red);
  for (auto& box : Mix_Green_Text) box->set_BackColor(Light_Green);
  for (auto& box : Mix_Blue_Text) box->set_BackColor(Light_Blue);
}

void Color_Mix_Boxes::Fill_Blend_List() {
  platform::ComboBox& blend = *Luminance_Blend_Combo;
  blend.Clear();
  blend.AddItem("Normal");
  // NewIndex refers to the entry added last, so each number must be attached before the next
  // AddItem. These numbers are what Set_Color_Mix_Texts matches and Read_Luminance_Blend returns.
  blend.set_ItemData(blend.NewIndex(), 1);
  blend.set_ListIndex(blend.NewIndex());
  blend.AddItem("Lighten");
  blend.set_ItemData(blend.NewIndex(), 2);
  blend.AddItem("Darken");
  blend.set_ItemData(blend.NewIndex(), 3);
}

void Color_Mix_Boxes::Set_Color_Mix_Texts(const Mix& values) {
  for (std::size_t r = 0; r < 4; ++r) {
    for (auto* column : {&Mix_Red_Text, &Mix_Green_Text, &Mix_Blue_Text, &Mix_Scale_Text}) {
      (*column)[r]->set_Text("");
    }
  }
  for (std::size_t i = 0; i < 16; ++i) {
    if (values[i] == 0) continue;
    // Values come in fours, one group for each row. For i = 6, 6 / 4 is 1, giving row 2 (green),
    // and 6 % 4 is 2, the blue column; for i = 12 the group is 3 and (3 + 1) % 4 wraps to row 0.
    const std::size_t row = (i / 4 + 1) % 4;  // red, green, blue, then luminance (row 0)
    auto* columns = std::array{&Mix_Red_Text, &Mix_Green_Text, &Mix_Blue_Text,
                               &Mix_Scale_Text}[i % 4];
    (*columns)[row]->set_Text(std::to_string(values[i]));
  }
  platform::ComboBox& blend = *Luminance_Blend_Combo;
  for (int i = 0; i < blend.ListCount(); ++i) {
    // Matching goes by the attached number, not the position. A mode of 0, as read back when the
    // ratio is below 1, matches none of the three entries, so the list keeps its choice.
    if (blend.ItemData(i) == values[16]) {
      blend.set_ListIndex(i);
      break;
    }
  }
  Mix_Apply_Text->set_Text(Text_Of(values[17]));
}

bool Color_Mix_Boxes::Read_Color_Mix_Row(std::int32_t component, std::int32_t& red_in,
                                         std::int32_t& green_in, std::int32_t& blue_in,
                                         std::int32_t& scale) const {
  // The row is looked up before any output is written, which is what leaves the outputs untouched
  // on failure.
  const std::int32_t row = Row_Of_Component(component);
  if (row < 0) return false;
  const auto r = static_cast<std::size_t>(row);
  const auto read = [this](const platform::TextBox& box, std::int32_t fallback) {
    const std::optional<std::int32_t> value = Read_Whole(box.Text(), long_numbers_);
    // The limit applies to numbers that were read; the fallbacks already lie within it. A typed
    // 350 therefore gives 200, while an empty scale gives 100.
    return value ? Clamp_To_200(*value) : fallback;
  };
  red_in = read(*Mix_Red_Text[r], 0);
  green_in = read(*Mix_Green_Text[r], 0);
  blue_in = read(*Mix_Blue_Text[r], 0);
  scale = read(*Mix_Scale_Text[r], 100);
  return true;
}

bool Color_Mix_Boxes::Read_Luminance_Blend(std::int32_t& mode, std::int32_t& ratio) const {
  const platform::ComboBox& blend = *Luminance_Blend_Combo;
  const int selected = blend.ListIndex();
  // With nothing selected there is no entry to ask, so the mode is 0, the same value that means no
  // blending.
  mode = selected >= 0 ? blend.ItemData(selected) : 0;
  ratio = Read_Whole(Mix_Apply_Text->Text(), long_numbers_).value_or(0);
  // The ratio itself is limited at the top only: 150 becomes 100, while -5 stays -5 and is made
  // harmless by mode 0.
  if (ratio < 1) mode = 0;
  if (ratio > 100) ratio = 100;
  return true;
}

Color_Mix_Boxes::Mix Color_Mix_Boxes::Read_Color_Mix() const {
  Mix mix{};
  std::size_t at = 0;
  // This order fixes the layout of the Mix: red from 0, green from 4, blue from 8, luminance from
  // 12. All four components are known to Row_Of_Component, so the result needs no check.
  for (const std::int32_t component : {1, 2, 4, 8}) {
    Read_Color_Mix_Row(component, mix[at], mix[at + 1], mix[at + 2], mix[at + 3]);
    at += 4;
  }
  Read_Luminance_Blend(mix[16], mix[17]);
  return mix;
}

}  // namespace korvo
