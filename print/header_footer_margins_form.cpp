/*
 * Builds one window whose three content frames share the place above a common row of buttons, and
 * runs each dialog in it from Load to Unload. The content frames are made hidden, and Open_Frame
 * reveals the one asked for and fits the window to it. The OK and Cancel handlers only note the
 * outcome in dialog_cancelled_ and hide the window, which ends the modal Show; the dialog function
 * then reads the fields itself. Load must come before any use of a control and Unload after the
 * last one. The size that Open_Frame stores is what the resize handler holds the window to.
 */
#include "print/header_footer_margins_form.h"

#include <cmath>
#include <optional>

#include "controls/dialogs/help_button_picture.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_format.h"
#include "print/page_settings.h"

namespace korvo {

namespace {

using platform::Ctl;

constexpr std::int32_t Help_Context = 1380;
constexpr platform::OLE_COLOR Button_Face = 0x8000000Fu;
// The design, in twips.
constexpr float Client_Width = 5040;
constexpr float Frame_Width = 5040;
constexpr float Row_Height = 288;

std::string Number_Text(float value) { return platform::rt::Format(value, "", true); }

// A label and its field, with the field coloured as it gains and loses the focus.
void Colour_On_Focus(platform::TextBox& box) {
  box.set_BackColor(Button_Face);
  // The handlers keep a reference to the very box whose events they are connected to, so the box
  // must stay where it is while they are connected.
  box.GotFocus.connect([&box] { Set_Entry_Color(box, 1); });
  box.LostFocus.connect([&box] { Set_Entry_Color(box, 0); });
}

}  // namespace

// The object is made on the first call and outlives each Unload, so its plain members carry over
// from one dialog to the next and have to be reset by hand.
Header_Footer_Margins_Form& Header_Footer_Margins_Form::instance() {
  static platform::FormPtr<Header_Footer_Margins_Form> form =
      platform::New<Header_Footer_Margins_Form>();
  return *form;
}

Header_Footer_Margins_Form::Header_Footer_Margins_Form()
    : platform::Form("Header_Footer_Margins_Form") {
  set_Design_From_Form(true);
}

void Header_Footer_Margins_Form::create_controls() {
  set_Caption("Header/Footer & Margins");
  set_BorderStyle(platform::vbSizable);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // The client width plus both borders, turned from pixels into twips: with 4-pixel borders and 15
  // twips to the pixel it is 5040 + 8 * 15 = 5160. The height is provisional, since Open_Frame
  // sets the one that fits the frame shown.
  Move(Left(), Top(), Client_Width + static_cast<float>(2 * border_px()) * tpp,
       3000 + static_cast<float>(2 * border_px() + caption_px()) * tpp);
  // One counter serves all frames, so the tab order is the order of creation: the combo boxes take
  // 0 to 5, the margin fields and options 6 to 11, the gamma fields 12 to 14 and the buttons 15 to
  // 17. Moving a block of controls renumbers those after it.
  int tab = 0;
  const auto frame = [&](platform::Container& parent, const char* name, const char* caption,
                         float left, float top, float width, float height) {
    Ctl<platform::Frame> made = add<platform::Frame>(parent, name);
    made->set_Caption(caption);
    made->Move(left, top, width, height);
    // Hidden until wanted, as the content frames overlap. Frames nested in a content frame are
    // made visible at once below, because they appear only with their parent.
    made->set_Visible(false);
    return made;
  };
  // The index is the label's place among labels of the same name; -1 is passed for a label that
  // stands alone.
  const auto label = [&](platform::Container& parent, const char* name, int index,
                         const char* caption, float left, float top, float width) {
    Ctl<platform::Label> made = add<platform::Label>(parent, name, index);
    made->set_Caption(caption);
    made->Move(left, top, width, 228);
  };
  const auto text_box = [&](platform::Container& parent, const char* name, float left,
                            float top, float width) {
    Ctl<platform::TextBox> made = add<platform::TextBox>(parent, name);
    made->Move(left, top, width, Row_Height);
    made->set_TabIndex(tab++);
    Colour_On_Focus(*made);
    return made;
  };

  Header_Footer_Frame = frame(*this, "Header_Footer_Frame", "", 0, 0, Frame_Width, 2520);
  const char* parts[] = {"Left", "Center", "Right"};
  const auto combos = [&](platform::Frame& parent, const char* label_name, const char* name,
                          std::array<Ctl<platform::ComboBox>, 3>& boxes) {
    for (int k = 0; k < 3; ++k) {
      // The rows start at 264, 588 and 912, so the last one, 288 high, ends at 1200, inside the
      // 1236 of the frame.
      const float top = 264 + static_cast<float>(k) * 324;
      label(parent, label_name, k, parts[k], 120, top + 30, 720);
      boxes[static_cast<std::size_t>(k)] = add<platform::ComboBox>(parent, name, k);
      platform::ComboBox& box = *boxes[static_cast<std::size_t>(k)];
      // Style 0 is the drop-down combo box that also takes typed text, which Header_Footer_Dialog
      // needs for free texts that match no list entry.
      box.set_Style(0);
      box.Move(900, top, 3900, Row_Height);
      box.set_TabIndex(tab++);
      box.set_BackColor(Button_Face);
      box.GotFocus.connect([&box] { Set_Entry_Color(box, 1); });
      box.DropDown.connect([&box] { Set_Entry_Color(box, 1); });
      box.LostFocus.connect([&box] { Set_Entry_Color(box, 0); });
    }
  };
  Header_Frame = frame(*Header_Footer_Frame, "Header_Frame", "Header", 60, 0, 4920, 1236);
  Header_Frame->set_Visible(true);
  combos(*Header_Frame, "Header_Label", "Header_Combo", Header_Combo);
  Footer_Frame = frame(*Header_Footer_Frame, "Footer_Frame", "Footer", 60, 1260, 4920, 1236);
  Footer_Frame->set_Visible(true);
  combos(*Footer_Frame, "Footer_Label", "Footer_Combo", Footer_Combo);

  Margins_Frame = frame(*this, "Margins_Frame", "", 0, 0, Frame_Width, 1500);
  label(*Margins_Frame, "Page_Feed_Offset_Label", -1, "Page Feed Offset", 120, 180, 1900);
  Page_Feed_Offset_Text = text_box(*Margins_Frame, "Page_Feed_Offset_Text", 120, 444, 900);
  const char* edges[] = {"Offset From Narrow Edge", "Offset From Wide Edge"};
  for (int k = 0; k < 2; ++k) {
    // A reference to the array's element, so that the assignment below stores the control in the
    // member.
    Ctl<platform::OptionButton>& option =
        Page_Feed_Offset_From_Edge_Option[static_cast<std::size_t>(k)];
    option = add<platform::OptionButton>(*Margins_Frame, "Page_Feed_Offset_From_Edge_Option", k);
    option->set_Caption(edges[k]);
    option->Move(120, 816 + static_cast<float>(k) * 300, 2520, 252);
    option->set_TabIndex(tab++);
  }
  const auto right_field = [&](const char* label_name, const char* caption, const char* name,
                               float top) {
    label(*Margins_Frame, label_name, -1, caption, 2760, top + 30, 1560);
    return text_box(*Margins_Frame, name, 4380, top, 600);
  };
  Additional_Margin_Text =
      right_field("Additional_Margin_Label", "Additional Margin", "Additional_Margin_Text", 180);
  Binding_Margin_Text =
      right_field("Binding_Margin_Label", "Binding Margin", "Binding_Margin_Text", 600);
  Picture_Margin_Text =
      right_field("Picture_Margin_Label", "Picture Margin", "Picture_Margin_Text", 1020);

  Gamma_Series_Frame = frame(*this, "Gamma_Series_Frame", "", 0, 0, Frame_Width, 1080);
  label(*Gamma_Series_Frame, "Series_Count_Label", -1, "Gamma Series Count", 120, 180, 1900);
  Series_Count_Text = text_box(*Gamma_Series_Frame, "Series_Count_Text", 120, 444, 900);
  label(*Gamma_Series_Frame, "Series_Minimum_Gamma_Label", -1, "Series Minimum Gamma", 2400,
        210, 1920);
  Series_Minimum_Gamma_Text =
      text_box(*Gamma_Series_Frame, "Series_Minimum_Gamma_Text", 4380, 180, 600);
  label(*Gamma_Series_Frame, "Series_Maximum_Gamma_Label", -1, "Series Maximum Gamma", 2400,
        630, 1920);
  Series_Maximum_Gamma_Text =
      text_box(*Gamma_Series_Frame, "Series_Maximum_Gamma_Text", 4380, 600, 600);

  // The top given here holds only until Open_Frame moves the row directly under the frame it
  // shows.
  Button_Frame = frame(*this, "Button_Frame", "", 0, 2520, Frame_Width, 600);
  Button_Frame->set_Visible(true);
  const auto button = [&](const char* name, const char* caption, float left, float width) {
    Ctl<platform::CommandButton> made = add<platform::CommandButton>(*Button_Frame, name);
    made->set_Caption(caption);
    made->Move(left, 120, width, 375);
    made->set_TabIndex(tab++);
    return made;
  };
  OK_Command = button("OK_Command", "OK", 120, 1095);
  // Hides without unloading, because the fields are still to be read once the modal Show returns.
  OK_Command->Click.connect([this] {
    dialog_cancelled_ = false;
    Hide();
  });
  Cancel_Command = button("Cancel_Command", "Cancel", 1320, 1095);
  Cancel_Command->Click.connect([this] {
    dialog_cancelled_ = true;
    Hide();
  });
  Help_Command = button("Help_Command", "", 4560, 375);
  // Style 1 is the graphical button; a standard one would not draw the picture.
  Help_Command->set_Style(1);
  Help_Command->set_Picture(Help_Button_Picture());
  Help_Command->Click.connect([] { Show_Help_Topic(Help_Context); });
}

void Header_Footer_Margins_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // Taken after scaling, as the size to hold until Open_Frame stores the fitted one.
  fixed_width_ = Design_Form_Width();
  fixed_height_ = Design_Form_Height();
}

void Header_Footer_Margins_Form::Form_Resize() {
  // The first resize after a load passes untouched and only arms the check; each later one is put
  // back to the stored size.
  if (!size_fixed_) {
    size_fixed_ = true;
    return;
  }
  // A minimised window is left alone, or the handler would work against the minimising.
  if (WindowState() == platform::vbMinimized) return;
  if (Width() != fixed_width_) set_Width(fixed_width_);
  if (Height() != fixed_height_) set_Height(fixed_height_);
}

// The same object is loaded again for the next dialog, whose first resize must pass too.
void Header_Footer_Margins_Form::Form_Unload(bool& /*Cancel*/) { size_fixed_ = false; }

void Header_Footer_Margins_Form::Open_Frame(platform::Frame& frame, const char* caption) {
  frame.set_Top(0);
  frame.set_Visible(true);
  Button_Frame->set_Top(frame.Top() + frame.Height());
  const float ok_top = OK_Command->Top();
  // The row gets the space above the OK button, half as much below it, and the button's height:
  // unscaled, 120 + 60 + 375 = 555. The half is an integer division of the rounded top, so a top
  // of 121 gives 60.
  Button_Frame->set_Height(ok_top + static_cast<float>(static_cast<std::int32_t>(
                                        std::nearbyint(ok_top)) / 2) +
                           OK_Command->Height());
  // Title bar and borders, measured from the loaded window, since Height is the outer size and the
  // frames fill only the inside. The unscaled margins frame then needs 1500 + 555 plus this.
  const float non_client = Height() - ScaleHeight();
  fixed_width_ = std::nearbyint(Width());
  // Stored before set_Height, because the resize that follows would otherwise put the earlier
  // height back.
  fixed_height_ = std::nearbyint(Button_Frame->Top() + Button_Frame->Height() + non_client);
  set_Height(fixed_height_);
  set_Caption(caption);
}

void Header_Footer_Margins_Form::Show_Modal() {
  // Set anew before each showing, also when a dialog asks again, so that only a press of OK in
  // that showing counts as acceptance.
  dialog_cancelled_ = true;
  Show(platform::vbModal);
}

bool Header_Footer_Margins_Form::Margins_Dialog(float& page_feed_offset,
                                                std::int32_t& page_feed_offset_from_edge,
                                                float& binding_margin, float& additional_margin,
                                                float& picture_margin) {
  Load();  // the controls exist from here on
  Open_Frame(*Margins_Frame, "Margins");
  Page_Feed_Offset_Text->set_Text(Number_Text(page_feed_offset));
  Binding_Margin_Text->set_Text(Number_Text(binding_margin));
  Additional_Margin_Text->set_Text(Number_Text(additional_margin));
  Picture_Margin_Text->set_Text(Number_Text(picture_margin));
  // Any other value selects neither option, and the index into the two-element array stays in
  // range.
  if (page_feed_offset_from_edge == 0 || page_feed_offset_from_edge == 1) {
    Page_Feed_Offset_From_Edge_Option[static_cast<std::size_t>(page_feed_offset_from_edge)]
        ->set_Value(true);
  }
  std::array<float, 4> values{};
  while (true) {
    // The texts go in as page feed offset, binding, additional and picture margin, and values is
    // copied back in that same order; the two have to be changed together.
    Show_Modal();
    const std::optional<std::string> message = Check_Margins(
        {Page_Feed_Offset_Text->Text(), Binding_Margin_Text->Text(),
         Additional_Margin_Text->Text(), Picture_Margin_Text->Text()},
        values);
    if (!message) break;
    platform::MsgBox(*message, platform::vbOKOnly + platform::vbExclamation);
  }
  Margins_Frame->set_Visible(false);
  const bool accepted = !dialog_cancelled_;
  if (accepted) {
    page_feed_offset = values[0];
    binding_margin = values[1];
    additional_margin = values[2];
    picture_margin = values[3];
    // With neither option selected the caller's edge value stays as it was.
    if (Page_Feed_Offset_From_Edge_Option[0]->Value()) {
      page_feed_offset_from_edge = 0;
    } else if (Page_Feed_Offset_From_Edge_Option[1]->Value()) {
      page_feed_offset_from_edge = 1;
    }
  }
  // Comes after the options have been read, since the controls are usable only while the window is
  // loaded.
  Unload();
  return accepted;
}

bool Header_Footer_Margins_Form::Gamma_Series_Dialog(std::int32_t& series_count,
                                                     float& series_minimum_gamma,
                                                     float& series_maximum_gamma) {
  Load();  // the controls exist from here on
  Open_Frame(*Gamma_Series_Frame, "Gamma Series");
  Series_Count_Text->set_Text(std::to_string(series_count));
  Series_Minimum_Gamma_Text->set_Text(Number_Text(series_minimum_gamma));
  Series_Maximum_Gamma_Text->set_Text(Number_Text(series_maximum_gamma));
  Gamma_Series_Values values;
  while (true) {
    Show_Modal();
    // Leaves before the check, so values may be unfilled or hold an earlier failed attempt;
    // accepted is then false and they are not copied out.
    if (dialog_cancelled_) break;
    const std::optional<std::string> message =
        Check_Gamma_Series(Series_Count_Text->Text(), Series_Minimum_Gamma_Text->Text(),
                           Series_Maximum_Gamma_Text->Text(), values);
    if (!message) break;
    platform::MsgBox(*message, platform::vbOKOnly + platform::vbExclamation);
  }
  Gamma_Series_Frame->set_Visible(false);
  const bool accepted = !dialog_cancelled_;
  if (accepted) {
    // Reached only after Check_Gamma_Series returned no message for these very texts.
    series_count = values.Count;
    series_minimum_gamma = values.Minimum;
    series_maximum_gamma = values.Maximum;
  }
  Unload();
  return accepted;
}

bool Header_Footer_Margins_Form::Header_Footer_Dialog(
    std::array<std::int32_t, 3>& header_content, std::array<std::string, 3>& header_text,
    std::array<std::int32_t, 3>& footer_content, std::array<std::string, 3>& footer_text) {
  Load();  // the controls exist from here on
  Open_Frame(*Header_Footer_Frame, "Header / Footer");
  const auto fill = [](platform::ComboBox& box, std::int32_t code, const std::string& text,
                       bool footer) {
    box.Clear();
    box.set_Text("");
    for (const Header_Footer_Entry& entry : Header_Footer_Entries) {
      box.AddItem(entry.Caption);
      // NewIndex is the position AddItem just used, so the code stays with its caption wherever
      // the entry lands.
      box.set_ItemData(box.NewIndex(), entry.Code);
    }
    // Turns the stored code and text into either a list position or, when Selected is negative,
    // the text to show in the edit part.
    const Header_Footer_Box shown = Header_Footer_Box_For(code, text, footer);
    if (shown.Selected >= 0) {
      box.set_ListIndex(shown.Selected);
    } else {
      box.set_Text(shown.Typed);
    }
  };
  for (std::size_t k = 0; k < 3; ++k) {
    fill(*Header_Combo[k], header_content[k], header_text[k], false);
    fill(*Footer_Combo[k], footer_content[k], footer_text[k], true);
  }
  // Shown once without a checking loop: whatever the boxes hold is handed to
  // Read_Header_Footer_Box on OK.
  Show_Modal();
  Header_Footer_Frame->set_Visible(false);
  const bool accepted = !dialog_cancelled_;
  if (accepted) {
    const auto read = [](platform::ComboBox& box, std::int32_t& code, std::string& text) {
      // ListIndex is -1 when the text was typed and not picked, which lets the reader tell the two
      // apart.
      Read_Header_Footer_Box({box.ListIndex(), box.Text()}, code, text);
    };
    for (std::size_t k = 0; k < 3; ++k) read(*Header_Combo[k], header_content[k], header_text[k]);
    for (std::size_t k = 0; k < 3; ++k) read(*Footer_Combo[k], footer_content[k], footer_text[k]);
  }
  Unload();
  return accepted;
}

}  // namespace korvo
