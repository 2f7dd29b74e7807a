/*
 * Lets the user type a new size and resolution, resamples the picture and passes the resolution to
 * the main window. The settings reach the boxes through Show_Scale_Values and come back from them
 * in Scale_Command_Click, which stores them and then calls Make_Scaled_Preview. Couple keeps the
 * two size boxes in proportion while one is typed in. The flag writing_ is shared by the methods
 * that fill boxes and tells Couple to ignore those writes. Create_Controls has to run before a
 * click or a typed change can be handled, as it makes the boxes and stores the host.
 */
#include "adjust/scale_function.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "adjust/adjust_icons.h"
#include "adjust/design_controls.h"
#include "adjust/function_values.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/entry_fields.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/control.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

// The most a resolution can be: a JPEG file's density field holds no more.
constexpr std::int32_t Largest_Resolution = 65535;

struct Filter_Entry {
  const char* caption;
  std::int32_t filter;
};
// The order here is the order in the combo, and each number is kept as the item's data. Filter 1
// has no entry, so a setting of 1 leaves the combo without a selection.
constexpr Filter_Entry Filter_Entries[] = {{"Triangle", 2}, {"Bell", 3},     {"Hermite", 4},
                                           {"B-Spline", 5}, {"Lanczos2", 6}, {"Lanczos3", 7},
                                           {"Mitchell", 8}};



// A resolution box: -1 unless it holds a number of at least 1; at most Largest_Resolution.
std::int32_t Resolution_Of(const std::string& text) {
  // Rounding is half to even and comes before the limits: 0.5 becomes 0 and so -1, 0.6 becomes 1,
  // and 70000 becomes 65535. The limits are tested on the double, so the final cast is always in
  // range.
  const std::optional<double> value = platform::rt::parse_decimal(text);
  if (!value) return -1;
  const double whole = std::nearbyint(*value);
  if (whole < 1) return -1;
  if (whole > Largest_Resolution) return Largest_Resolution;
  return static_cast<std::int32_t>(whole);
}

// The counterpart of Resolution_Of: a resolution of -1 shows as an empty box, which reads back as
// -1.
std::string Resolution_Text(std::int32_t resolution) {
  return resolution < 1 ? std::string() : std::to_string(resolution);
}

}  // namespace

std::span<const std::int32_t> Scale_Function::Superseded_Item_Types() const {
  return Item_Types_Geometry;
}

void Scale_Function::Set_Default_Settings(const Adjust_Picture_Facts& picture) {
  New_Width = picture.width;
  New_Height = picture.height;
  Scale_Filter = 6;
  Horizontal_Resolution = picture.horizontal_resolution;
  Vertical_Resolution = picture.vertical_resolution;
}

// The members change together after a successful parse; a rejected item leaves all five as they
// were.
bool Scale_Function::Parse_Item(std::string_view item) {
  std::int32_t w = 0, h = 0, filter = 0, hr = 0, vr = 0;
  if (!Parse_Scale_Item(item, w, h, filter, hr, vr)) return false;
  New_Width = w;
  New_Height = h;
  Scale_Filter = filter;
  Horizontal_Resolution = hr;
  Vertical_Resolution = vr;
  return true;
}

std::string Scale_Function::Build_Item() const {
  return Build_Scale_Item(New_Width, New_Height, Scale_Filter, Horizontal_Resolution,
                          Vertical_Resolution);
}

// May run before the controls exist, hence the test of the combo. The filter goes back to Lanczos2
// in the setting and in the list alike.
void Scale_Function::Initialize(Adjust_Function_Host& host) {
  Scale_Filter = 6;
  if (Interpolation_Method_Combo.get()) Fill_Interpolation_Combo(*Interpolation_Method_Combo, 6);
  Adjust_Function::Initialize(host);
}

// Rebuilds the list and selects the entry for the filter. The former value of writing_ is restored
// instead of false, because Show_Scale_Values calls this in the middle of its own writes and still
// needs the flag set for the boxes that follow.
void Scale_Function::Fill_Interpolation_Combo(platform::ComboBox& combo, std::int32_t filter) {
  const bool former = writing_;
  writing_ = true;
  combo.Clear();
  std::int32_t selected = -1;
  for (const Filter_Entry& entry : Filter_Entries) {
    combo.AddItem(entry.caption);
    combo.set_ItemData(combo.ListCount() - 1, entry.filter);
    if (selected < 0 && entry.filter == filter) selected = combo.ListCount() - 1;
  }
  // Still -1 when no entry has this filter, which leaves nothing selected; Scale_Command_Click
  // then falls back on the stored filter.
  combo.set_ListIndex(selected);
  writing_ = former;
}

void Scale_Function::Show_Scale_Values(Adjust_Function_Host& host) {
  if (!New_Picture_Width_Text.get()) return;
  const bool former = writing_;
  // Without the flag, writing one size box could recompute the other. For a 200 x 100 picture and
  // stored settings of 50 x 50, writing the height 50 would turn the width box to 100.
  writing_ = true;
  std::int64_t w = 0, h = 0;
  Original_Size(host, w, h);
  Picture_Width_Value_Label->set_Caption(std::to_string(w));
  Picture_Height_Value_Label->set_Caption(std::to_string(h));
  Fill_Interpolation_Combo(*Interpolation_Method_Combo, Scale_Filter);
  New_Picture_Width_Text->set_Text(std::to_string(New_Width));
  New_Picture_Height_Text->set_Text(std::to_string(New_Height));
  Horizontal_Resolution_Text->set_Text(Resolution_Text(Horizontal_Resolution));
  Vertical_Resolution_Text->set_Text(Resolution_Text(Vertical_Resolution));
  writing_ = former;
}

// Works from the original bitmap, not from an earlier result, so repeated scaling does not add up
// losses. If no bitmap can be made, the current result stays and nothing is redrawn.
void Scale_Function::Make_Scaled_Preview(Adjust_Function_Host& host) {
  const platform::HBITMAP original = host.Pictures().Original();
  if (!original) return;
  const platform::HBITMAP scaled = Create_Scaled_Bitmap(original, New_Width, New_Height, Scale_Filter);
  if (!scaled) return;
  host.Pictures().Take_Adjusted(scaled);
  host.Show_Result();
}

void Scale_Function::Scale_Command_Click(Adjust_Function_Host& host) {
  const std::optional<std::int32_t> width = Typed_Whole_Number(New_Picture_Width_Text->Text());
  const std::optional<std::int32_t> height = Typed_Whole_Number(New_Picture_Height_Text->Text());
  // Both sizes must be readable before any setting is touched, so a bad entry cannot leave a
  // half-changed set.
  if (width && height) {
    const std::int32_t index = Interpolation_Method_Combo->ListIndex();
    if (index >= 0) {
      // The item's data is the filter number, which differs from the index: the first entry, index
      // 0, is filter 2.
      Scale_Filter = Interpolation_Method_Combo->ItemData(index);
    } else if (Scale_Filter < 1 || Scale_Filter > 8) {
      Scale_Filter = 6;
    }
    // The settings are stored before the preview because Make_Scaled_Preview reads the members,
    // not the boxes.
    New_Width = static_cast<std::int32_t>(*width);
    New_Height = static_cast<std::int32_t>(*height);
    Horizontal_Resolution = Resolution_Of(Horizontal_Resolution_Text->Text());
    Vertical_Resolution = Resolution_Of(Vertical_Resolution_Text->Text());
    std::int64_t w = 0, h = 0;
    Original_Size(host, w, h);
    if (New_Width != w || New_Height != h) {
      host.Push_History_State();
      Make_Scaled_Preview(host);
    }
    const std::int32_t key = host.Pictures().Current_Key();
    // Without a main window the resolutions stay in the settings alone.
    if (Korvo_Form_Interface* main_window = host.Main_Window()) {
      main_window->Set_Picture_Horz_Resolution(key, Horizontal_Resolution);
      main_window->Set_Picture_Vert_Resolution(key, Vertical_Resolution);
    }
    host.Pictures().Count_Preview();
  }
  // Reached for good and bad input alike. The view is an interface, so the cast gives null, and no
  // focus is set, when it is not also a control.
  if (auto* view = dynamic_cast<platform::Control*>(&host.Shown_Picture_View())) view->SetFocus();
}

void Scale_Function::Couple(bool width_typed) {
  // These tests stop changes that the user did not type: before the host is known, during the
  // function's own writes, and while the host sets controls.
  if (!host_ || writing_ || host_->Setting_Controls()) return;
  if (Proportional_Check->Value() != platform::vbChecked) return;
  std::int64_t w = 0, h = 0;
  Original_Size(*host_, w, h);
  if (w == 0 || h == 0) return;
  platform::TextBox& typed = width_typed ? *New_Picture_Width_Text : *New_Picture_Height_Text;
  platform::TextBox& other = width_typed ? *New_Picture_Height_Text : *New_Picture_Width_Text;
  // A minus sign is dropped and text that is no whole number counts as 0. Widening to 64 bits lets
  // even the lowest 32-bit number be made positive.
  const std::int64_t value = std::llabs(Typed_Whole_Number(typed.Text()).value_or(0));
  // Adding half the divisor rounds to the nearest, halves upward. For a 1000 x 667 picture a typed
  // width of 500 gives (500 x 667 + 500) / 1000 = 334.
  const std::int64_t coupled = width_typed ? (value * h + w / 2) / w : (value * w + h / 2) / h;
  // Keeps the write below from coupling back. In that example a height of 334 would return a width
  // of 501 and overwrite the 500 being typed.
  writing_ = true;
  other.set_Text(std::to_string(coupled));
  writing_ = false;
}

// Builds the controls from the outer frame inward, since a control inside a group box is placed
// relative to that box. The size boxes get their Change handlers at the end, after their first
// texts are written, and writing_ stays set until then as well.
void Scale_Function::Create_Controls(Adjust_Function_Host& host, platform::Frame& frame) {
  host_ = &host;
  writing_ = true;
  platform::Form& form = frame.form();
  using platform::Frame;
  using platform::Label;
  const auto label = [&](platform::Container& in, const char* name, Design_Rect r,
                         const char* caption) {
    return Add_Design_Control<Label>(in, form, name, r, caption);
  };
  const auto focus_colours = [](platform::Control& control) {
    // The handlers keep a reference to the control itself, so the control must live as long as its
    // connections.
    control.GotFocus.connect([&control] { Set_Entry_Color(control, 1); });
    control.LostFocus.connect([&control] { Set_Entry_Color(control, 0); });
    Set_Entry_Color(control, 0);
  };
  const auto box = [&](platform::Container& in, const char* name, Design_Rect r) {
    platform::Ctl<platform::TextBox> made = Add_Design_Control<platform::TextBox>(in, form, name, r);
    made->set_Text("");
    focus_colours(*made);
    return made;
  };

  Current_Dimensions_Frame = Add_Design_Control<Frame>(frame, form, "Current_Dimensions_Frame",
                                                       {10, 9, 210, 82}, "Dimensions (pixels)");
  Picture_Width_Label = label(*Current_Dimensions_Frame, "Picture_Width_Label", {15, 24, 124, 19}, "Picture Width");
  Picture_Width_Value_Label =
      label(*Current_Dimensions_Frame, "Picture_Width_Value_Label", {144, 21, 58, 22}, "");
  Picture_Height_Label =
      label(*Current_Dimensions_Frame, "Picture_Height_Label", {15, 54, 124, 19}, "Picture Height");
  Picture_Height_Value_Label =
      label(*Current_Dimensions_Frame, "Picture_Height_Value_Label", {144, 51, 58, 22}, "");
  Interpolation_Method_Label =
      label(frame, "Interpolation_Method_Label", {10, 96, 210, 18}, "Interpolation Method");
  Interpolation_Method_Combo =
      Add_Design_Control<platform::ComboBox>(frame, form, "Interpolation_Method_Combo", {10, 114, 210, 24});
  Interpolation_Method_Combo->set_Style(2);
  focus_colours(*Interpolation_Method_Combo);
  platform::ComboBox* combo = &*Interpolation_Method_Combo;
  // Opening the list gives the combo the same colour as receiving the focus does.
  Interpolation_Method_Combo->DropDown.connect([combo] { Set_Entry_Color(*combo, 1); });

  New_Dimensions_Frame =
      Add_Design_Control<Frame>(frame, form, "New_Dimensions_Frame", {10, 144, 210, 103}, "New Dimensions");
  New_Picture_Width_Label =
      label(*New_Dimensions_Frame, "New_Picture_Width_Label", {6, 24, 133, 19}, "Picture Width");
  New_Picture_Width_Text = box(*New_Dimensions_Frame, "New_Picture_Width_Text", {144, 21, 58, 24});
  New_Picture_Height_Label =
      label(*New_Dimensions_Frame, "New_Picture_Height_Label", {6, 54, 133, 19}, "Picture Height");
  New_Picture_Height_Text = box(*New_Dimensions_Frame, "New_Picture_Height_Text", {144, 51, 58, 24});
  Proportional_Check = Add_Design_Control<platform::CheckBox>(
      *New_Dimensions_Frame, form, "Proportional_Check", {12, 78, 160, 19}, "Proportional");
  Proportional_Check->set_Value(platform::vbChecked);

  Resolution_Frame =
      Add_Design_Control<Frame>(frame, form, "Resolution_Frame", {10, 255, 210, 82}, "Resolution");
  Horizontal_Resolution_Label =
      label(*Resolution_Frame, "Horizontal_Resolution_Label", {6, 21, 133, 19}, "Horizontal dpi");
  Horizontal_Resolution_Text = box(*Resolution_Frame, "Horizontal_Resolution_Text", {144, 18, 58, 24});
  Vertical_Resolution_Label =
      label(*Resolution_Frame, "Vertical_Resolution_Label", {6, 51, 133, 19}, "Vertical dpi");
  Vertical_Resolution_Text = box(*Resolution_Frame, "Vertical_Resolution_Text", {144, 48, 58, 24});

  Scale_Command = Add_Design_Control<platform::CommandButton>(frame, form, "Scale_Command",
                                                              {237, 300, 35, 35});
  Scale_Command->set_Style(1);
  Scale_Command->set_Picture(Adjust_Icon_Picture("IDI_ADJUST_SCALE"));
  Scale_Command->set_ToolTipText("Scale picture");

  New_Picture_Width_Text->Change.connect([this] { Couple(true); });
  New_Picture_Height_Text->Change.connect([this] { Couple(false); });
  Scale_Command->Click.connect([this] {
    if (host_) Scale_Command_Click(*host_);
  });
  writing_ = false;
}

}  // namespace korvo
