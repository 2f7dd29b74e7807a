/*
 * Builds a modal form of option frames and returns the user's choices as numbers.
 * Save_Options_Dialog loads and shows the form and waits; Save_Click turns the state of the
 * controls into result fields, clears Cancelled and unloads, after which the dialog copies the
 * fields to its arguments. Closing the form in another way leaves Cancelled true and the arguments
 * untouched. The arguments are outputs alone: their values on entry are not shown in the form.
 */
#include "controls/dialogs/save_options_form.h"

#include <charconv>
#include <string>

#include "controls/dialogs/help_button_picture.h"
#include "foundation/numbers.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "platform/forms/application.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::Frame;
using platform::OptionButton;

constexpr std::int32_t Save_Options_Help_Context = 1230;

// The design, in twips: the client area; the frames across it, each option 2892 wide from 468
// inside its frame, one every 288 from 288 down.
constexpr float Save_Options_Client_Width = 3504;
constexpr float Save_Options_Client_Height = 5016;
constexpr float Frame_Left = 36, Frame_Width = 3432;
constexpr float Option_Left = 468, Option_Width = 2892;

// Describes one option button; the pointer leads to the form's member that receives the created
// control.
struct Option_Design {
  Ctl<OptionButton>* option;
  const char* name;
  const char* caption;
  float top;
  float height;
  bool starts_on;
};

// The quality the box's text asks for: plain digits of 0 to 100 (leading zeros allowed), else
// the parent file's quality. The text is taken as it stands, blanks included.
std::int32_t Quality_From_Text(const std::string& text) {
  // Needed ahead of the conversion, which would accept a minus sign. "085" gives 85, while "-5",
  // "101" and " 90" all give the parent's quality.
  if (!Is_All_Digits(text)) return Parent_File_Quality;
  std::int32_t quality = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), quality);
  if (error != std::errc() || end != text.data() + text.size() || quality > 100) {
    return Parent_File_Quality;  // beyond 32 bits, or above 100
  }
  return quality;
}

}  // namespace

// One object lasts for the whole run, so the result fields can still be read after the form has
// unloaded.
Save_Options_Form& Save_Options_Form::instance() {
  static platform::FormPtr<Save_Options_Form> form = platform::New<Save_Options_Form>();
  return *form;
}

Save_Options_Form::Save_Options_Form() : platform::Form("Save_Options_Form") {}

void Save_Options_Form::create_controls() {
  set_Caption("Korvo Save Options");
  set_BorderStyle(platform::vbSizable);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Move(Left(), Top(), Save_Options_Client_Width + static_cast<float>(2 * border_px()) * tpp,
       Save_Options_Client_Height + static_cast<float>(2 * border_px() + caption_px()) * tpp);

  // One counter serves both helpers and the controls after them, so the order of creation is the
  // tab order: the first frame takes 0, its options 1 to 3, and the Help button ends at 17. A
  // control inserted in between shifts the later numbers by itself.
  int tab = 0;
  const auto add_frame = [&](const char* name, const char* caption, float top, float height) {
    Ctl<Frame> frame = add<Frame>(*this, name);
    frame->set_Caption(caption);
    frame->Move(Frame_Left, top, Frame_Width, height);
    frame->set_TabIndex(tab++);
    return frame;
  };
  // The options are made as children of the frame. Their positions count from the frame's corner,
  // and switching one on switches off the others in the same frame, so the three groups stay
  // independent. Each list below marks exactly one option to start on.
  const auto add_options = [&](Frame& frame, std::initializer_list<Option_Design> options) {
    for (const Option_Design& o : options) {
      *o.option = add<OptionButton>(frame, o.name);
      (*o.option)->set_Caption(o.caption);
      (*o.option)->Move(Option_Left, o.top, Option_Width, o.height);
      (*o.option)->set_TabIndex(tab++);
      if (o.starts_on) (*o.option)->set_Value(true);
    }
  };

  Script_Options_Frame = add_frame("Script_Options_Frame", "Script Options", 0, 1200);
  add_options(*Script_Options_Frame,
              {{&Ignore_Scripts_Option, "Ignore_Scripts_Option", "Ignore Scripts", 288, 228, false},
               {&Save_With_Scripts_Option, "Save_With_Scripts_Option", "Save With Scripts", 576,
                228, true},
               // The doubled ampersand shows one; a single one would mark an access key.
               {&Run_Scripts_And_Save_Option, "Run_Scripts_And_Save_Option",
                "Run Scripts && Save", 864, 264, false}});

  Rotation_Flip_Option_Frame =
      add_frame("Rotation_Flip_Option_Frame", "Rotation/Flip Option", 1224, 588);
  Save_Rotations_Flips_Check =
      add<platform::CheckBox>(*Rotation_Flip_Option_Frame, "Save_Rotations_Flips_Check");
  Save_Rotations_Flips_Check->set_Caption("Save Rotations/Flips");
  Save_Rotations_Flips_Check->Move(480, 252, Option_Width, 264);
  Save_Rotations_Flips_Check->set_Value(platform::vbChecked);
  Save_Rotations_Flips_Check->set_TabIndex(tab++);

  Save_Options_Frame = add_frame("Save_Options_Frame", "Save Options", 1836, 1200);
  add_options(*Save_Options_Frame,
              {{&Save_To_Original_Option, "Save_To_Original_Option", "Save To Original", 288, 192,
                false},
               {&Save_As_Auto_Copy_Option, "Save_As_Auto_Copy_Option", "Save As Auto Copy", 576,
                192, true},
               {&Save_As_Prompted_Copy_Option, "Save_As_Prompted_Copy_Option",
                "Save As Prompted Copy", 864, 192, false}});

  File_Options_Frame = add_frame("File_Options_Frame", "File Options", 3060, 1488);
  add_options(*File_Options_Frame,
              {{&Original_File_Type_Option, "Original_File_Type_Option", "Original File Type",
                288, 192, true},
               {&JPEG_File_Type_Option, "JPEG_File_Type_Option", "JPEG File Type", 576, 192,
                false},
               {&TIFF_File_Type_Option, "TIFF_File_Type_Option", "TIFF File Type", 864, 192,
                false}});
  JPEG_Quality_Label = add<platform::Label>(*File_Options_Frame, "JPEG_Quality_Label");
  JPEG_Quality_Label->set_Caption("JPEG Quality");
  JPEG_Quality_Label->Move(468, 1116, 2280, 228);
  JPEG_Quality_Text = add<platform::TextBox>(*File_Options_Frame, "JPEG_Quality_Text");
  JPEG_Quality_Text->Move(2808, 1080, 516, 288);
  JPEG_Quality_Text->set_ToolTipText(
      "JPEG quality, 0 (worst) to 100 (best), leave blank to use parent file quality");
  JPEG_Quality_Text->set_BackColor(0x8000000Fu);
  JPEG_Quality_Text->set_TabIndex(tab++);
  platform::TextBox& quality = *JPEG_Quality_Text;
  // The capture refers to the control itself, not to the local name, so the handlers can use it
  // after this method returns.
  quality.GotFocus.connect([&quality] { Set_Entry_Color(quality, 1); });
  quality.LostFocus.connect([&quality] { Set_Entry_Color(quality, 0); });

  Save_Command = add<platform::CommandButton>(*this, "Save_Command");
  Save_Command->set_Caption("Save");
  Save_Command->Move(36, 4608, 1095, 375);
  Save_Command->set_Default(true);
  Save_Command->set_TabIndex(tab++);
  Save_Command->Click.connect([this] { Save_Click(); });
  Cancel_Command = add<platform::CommandButton>(*this, "Cancel_Command");
  Cancel_Command->set_Caption("Cancel");
  Cancel_Command->Move(1224, 4608, 1095, 375);
  Cancel_Command->set_Cancel(true);
  Cancel_Command->set_TabIndex(tab++);
  Cancel_Command->Click.connect([this] {
    Cancelled = true;
    Unload();
  });
  Help_Command = add<platform::CommandButton>(*this, "Help_Command");
  Help_Command->set_Caption("");
  Help_Command->set_Style(1);
  Help_Command->set_Picture(Help_Button_Picture());
  Help_Command->Move(3096, 4608, 375, 375);
  Help_Command->set_TabIndex(tab++);
  Help_Command->Click.connect([] { Show_Help_Topic(Save_Options_Help_Context); });
}

void Save_Options_Form::Form_Load() {
  // Scaling comes first because the centring below needs the final size.
  Scale_Form_From_Design(*this);
  // The position is not stored: each opening is centred on the screen.
  Move((platform::Screen::Width() - Width()) / 2, (platform::Screen::Height() - Height()) / 2);
}

void Save_Options_Form::Form_Resize() {
  // The first resize after loading is let through. Later ones put the design size back, which
  // undoes a drag of the sizable border; the comparisons leave a side alone that already has its
  // design size.
  if (!First_Resized) {
    First_Resized = true;
    return;
  }
  if (WindowState() == platform::vbMinimized) return;
  if (Width() != Design_Form_Width()) set_Width(Design_Form_Width());
  if (Height() != Design_Form_Height()) set_Height(Design_Form_Height());
}

// Lets the first resize of the next opening through again.
void Save_Options_Form::Form_Unload(bool& /*Cancel*/) { First_Resized = false; }

bool Save_Options_Form::Save_Options_Dialog(std::int32_t& Script_Option,
                                            bool& Save_Rotations_Flips, std::int32_t& Save_Option,
                                            std::int32_t& Picture_Type,
                                            std::int32_t& JPEG_Quality) {
  Load();
  // Set before showing, so that the close box, which runs neither click handler, counts as
  // cancelling.
  Cancelled = true;
  Show(platform::vbModal);
  if (!Cancelled) {
    Script_Option = Script_Option_Result;
    Save_Rotations_Flips = Save_Rotations_Flips_Result;
    Save_Option = Save_Option_Result;
    Picture_Type = Picture_Type_Result;
    JPEG_Quality = JPEG_Quality_Result;
  }
  return !Cancelled;
}

void Save_Options_Form::Save_Click() {
  // The first option on in each frame, in the frame's order.
  const auto first_on = [](std::initializer_list<Ctl<OptionButton>> options) {
    // The code is the option's place in the list: with Save With Scripts on, the first test fails
    // and the second returns 1. Reordering a list therefore changes the numbers the caller gets.
    std::int32_t code = 0;
    for (const Ctl<OptionButton>& option : options) {
      if (option->Value()) return code;
      ++code;
    }
    return code - 1;  // none on (not reachable by the user): the last
  };
  // On a newly built form left as it is, Save gives script option 1, rotations true, save option 1
  // and picture type 0.
  Script_Option_Result = first_on(
      {Ignore_Scripts_Option, Save_With_Scripts_Option, Run_Scripts_And_Save_Option});
  Save_Rotations_Flips_Result = Save_Rotations_Flips_Check->Value() == platform::vbChecked;
  Save_Option_Result = first_on(
      {Save_To_Original_Option, Save_As_Auto_Copy_Option, Save_As_Prompted_Copy_Option});
  Picture_Type_Result =
      first_on({Original_File_Type_Option, JPEG_File_Type_Option, TIFF_File_Type_Option});
  // The controls are read and Cancelled is cleared before Unload, because Save_Options_Dialog goes
  // on with these fields as soon as the modal Show returns.
  JPEG_Quality_Result = Quality_From_Text(JPEG_Quality_Text->Text());
  Cancelled = false;
  Unload();
}

}  // namespace korvo
