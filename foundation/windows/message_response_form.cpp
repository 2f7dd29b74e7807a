#include "foundation/windows/message_response_form.h"

#include <string>
#include <utility>

#include "foundation/text_scan.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/loaded_forms.h"
#include "foundation/windows/window_placement.h"
#include "platform/forms/application.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::CommandButton;
using platform::Frame;

constexpr std::string_view Placement_Value = "Korvo-Message";
constexpr std::string_view Default_Caption = "Korvo";

// The design, in twips: the client area, the prompt, and the rows of buttons, each row
// 372 high with its buttons side by side, 60 apart, from its left edge.
constexpr float Client_Width = 5928;
constexpr float Client_Height = 1260;
constexpr float Row_Left = 720;
constexpr float Row_Top = 864;
constexpr float Row_Height = 372;

enum Response : std::int32_t {
  No_Answer = 0,
  Yes = 1,
  Yes_To_All = 2,
  No = 3,
  Cancel = 4,
  Delete = 5,
  Show_File_List = 6,
  Commit = 7,
  Always_Commit = 8,
  Discard = 9,
};

}  // namespace

Message_Response_Form& Message_Response_Form::instance() {
  static Message_Response_Form form;
  form.initialize();
  return form;
}

Message_Response_Form::Message_Response_Form() : platform::Form("Message_Response_Form") {}

Ctl<Frame> Message_Response_Form::Add_Row(const char* name, float width,
                                          std::initializer_list<Button_Design> buttons) {
  Ctl<Frame> row = add<Frame>(*this, name);
  row->set_BorderStyle(0);
  row->set_Caption("");
  row->Move(Row_Left, Row_Top, width, Row_Height);
  row->set_Visible(false);
  int tab = 0;
  for (const Button_Design& design : buttons) {
    Ctl<CommandButton> button = add<CommandButton>(*row, design.name);
    button->set_Caption(design.caption);
    button->Move(design.left, 0, design.width, Row_Height);
    button->set_TabIndex(tab++);
    const std::int32_t response = design.response;
    button->Click.connect([this, response] { Answer(response); });
    *design.button = button;
  }
  return row;
}

void Message_Response_Form::create_controls() {
  set_Caption(std::string(Default_Caption));
  set_BorderStyle(platform::vbSizable);
  // Every use opens at the design size; the outer size is the client plus the frame.
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Move(Left(), Top(), Client_Width + 2 * border_px() * tpp,
       Client_Height + (2 * border_px() + caption_px()) * tpp);

  Message_Prompt_Label = add<platform::Label>(*this, "Message_Prompt_Label");
  Message_Prompt_Label->Move(36, 72, 5844, 732);
  Message_Prompt_Label->set_Caption("");

  Yes_Yes_To_All_No_Cancel_Frame =
      Add_Row("Yes_Yes_To_All_No_Cancel_Frame", 4476,
              {{&Yes_Command, "Yes_Command", "Yes", 0, 1020, Yes},
               {&Yes_To_All_Command, "Yes_To_All_Command", "Yes to All", 1080, 1200, Yes_To_All},
               {&No_Command, "No_Command", "No", 2340, 1020, No},
               {&Yes_No_Cancel_Command, "Yes_No_Cancel_Command", "Cancel", 3420, 1020, Cancel}});
  Delete_File_List_Cancel_Frame = Add_Row(
      "Delete_File_List_Cancel_Frame", 4476,
      {{&Delete_Command, "Delete_Command", "Delete", 0, 1200, Delete},
       {&Show_File_List_Command, "Show_File_List_Command", "Show File List", 1260, 1812,
        Show_File_List},
       {&Delete_Cancel_Command, "Delete_Cancel_Command", "Cancel", 3132, 1308, Cancel}});
  Operation_Progress_Cancel_Frame = Add_Row(
      "Operation_Progress_Cancel_Frame", 4476,
      {{&Progress_Cancel_Command, "Progress_Cancel_Command", "Cancel", 1656, 1308, Cancel}});
  Commitment_Frame = Add_Row(
      "Commitment_Frame", 5556,
      {{&Commit_Command, "Commit_Command", "Commit", 0, 1200, Commit},
       {&Always_Commit_Command, "Always_Commit_Command", "Always Commit", 1260, 1632,
        Always_Commit},
       {&Discard_Command, "Discard_Command", "Discard", 2952, 1200, Discard},
       {&Commit_Cancel_Command, "Commit_Cancel_Command", "Cancel", 4212, 1308, Cancel}});
}

void Message_Response_Form::Form_Load() {
  // Each use is a new window: only the progress message stays above the others.
  set_topmost(false);
  Scale_Form_From_Design(*this);
  Restore_Window_Placement(*this, Placement_Value,
                           static_cast<std::int16_t>(Design_Form_Width()),
                           static_cast<std::int16_t>(Design_Form_Height()));
}

void Message_Response_Form::Form_Resize() {
  if (!resized_once_) {
    resized_once_ = true;
    return;
  }
  if (WindowState() == platform::vbMinimized) return;
  if (Width() < Design_Form_Width()) set_Width(Design_Form_Width());
  if (Height() < Design_Form_Height()) set_Height(Design_Form_Height());
}

void Message_Response_Form::Form_QueryUnload(bool& Cancel_Unload, int UnloadMode) {
  // Closing the progress message by its close box is its Cancel: the work learns of it at
  // the next update, which closes the window.
  if (progress_shown_ && UnloadMode == platform::vbFormControlMenu) {
    response_ = Cancel;
    Cancel_Unload = true;
  }
}

void Message_Response_Form::Form_Unload(bool& /*Cancel*/) {
  Save_Window_Placement(*this, Placement_Value);
  resized_once_ = false;
  progress_shown_ = false;
}

void Message_Response_Form::Prepare(std::string_view caption, std::string_view prompt,
                                    Row row_member) {
  Load();
  const Ctl<Frame> row = this->*row_member;
  set_Caption(std::string(caption.empty() ? Default_Caption : caption));
  // The prompt names files and folders: each "&" in it is one "&", never an access key.
  if (!prompt.empty()) Message_Prompt_Label->set_Caption(Double_Ampersands(prompt));
  const Ctl<Frame> yes_no = Yes_Yes_To_All_No_Cancel_Frame;
  // Centred on the Yes/No row in whole-twip halves; a row as wide as it stands where it does.
  const auto half = [](float width) { return static_cast<std::int32_t>(width) / 2; };
  const float left = yes_no->Left() + static_cast<float>(half(yes_no->Width()) - half(row->Width()));
  row->Move(left, yes_no->Top());
  row->ZOrder(0);
  row->set_Visible(true);
  // Esc is the row's Cancel. Enter answers the overwrite question with No, the answer that
  // keeps the file; the other rows have no default answer.
  const std::pair<Row, Ctl<CommandButton> Message_Response_Form::*> cancels[] = {
      {&Message_Response_Form::Yes_Yes_To_All_No_Cancel_Frame,
       &Message_Response_Form::Yes_No_Cancel_Command},
      {&Message_Response_Form::Delete_File_List_Cancel_Frame,
       &Message_Response_Form::Delete_Cancel_Command},
      {&Message_Response_Form::Operation_Progress_Cancel_Frame,
       &Message_Response_Form::Progress_Cancel_Command},
      {&Message_Response_Form::Commitment_Frame, &Message_Response_Form::Commit_Cancel_Command}};
  for (const auto& [with_row, cancel] : cancels) {
    if (with_row == row_member) (this->*cancel)->set_Cancel(true);
  }
  No_Command->set_Default(row_member == &Message_Response_Form::Yes_Yes_To_All_No_Cancel_Frame);
}

std::int32_t Message_Response_Form::Ask(std::string_view caption, std::string_view prompt,
                                        Row row) {
  Prepare(caption, prompt, row);
  response_ = Cancel;
  Show(platform::vbModal);
  // The answer's button only hid the window; it goes here, outside the button's own handler,
  // so that the next question finds the window whole.
  if (Loaded()) Unload();
  return response_;
}

void Message_Response_Form::Answer(std::int32_t response) {
  response_ = response;
  // The progress message's Cancel only records the answer: the next update closes it.
  if (progress_shown_) return;
  Hide();
}

std::int32_t Message_Response_Form::Yes_Yes_To_All_No_Cancel_Dialog(
    std::string_view Dialog_Caption, std::string_view Dialog_Prompt) {
  return Ask(Dialog_Caption, Dialog_Prompt, &Message_Response_Form::Yes_Yes_To_All_No_Cancel_Frame);
}

std::int32_t Message_Response_Form::Delete_File_List_Cancel_Dialog(
    std::string_view Dialog_Caption, std::string_view Dialog_Prompt) {
  return Ask(Dialog_Caption, Dialog_Prompt, &Message_Response_Form::Delete_File_List_Cancel_Frame);
}

std::int32_t Message_Response_Form::Commitment_Dialog(std::string_view Dialog_Caption,
                                                      std::string_view Dialog_Prompt) {
  return Ask(Dialog_Caption, Dialog_Prompt, &Message_Response_Form::Commitment_Frame);
}

std::int32_t Message_Response_Form::Operation_Progress_Cancel_Dialog(
    std::string_view Dialog_Caption, std::string_view Dialog_Prompt) {
  Prepare(Dialog_Caption, Dialog_Prompt, &Message_Response_Form::Operation_Progress_Cancel_Frame);
  response_ = No_Answer;
  progress_shown_ = true;
  Show(platform::vbModeless);
  Set_Window_Topmost(hWnd(), true);
  const std::int32_t response = response_;
  if (response == Cancel) Unload();
  return response;
}

std::int32_t Message_Response_Form::Operation_Progress_Cancel_Dialog_Update(
    std::string_view Dialog_Caption, std::string_view Dialog_Prompt) {
  if (!Loaded()) return response_;
  set_Caption(std::string(Dialog_Caption.empty() ? Default_Caption : Dialog_Caption));
  if (!Dialog_Prompt.empty()) Message_Prompt_Label->set_Caption(Double_Ampersands(Dialog_Prompt));
  Refresh();
  const std::int32_t response = response_;
  if (response == Cancel) {
    progress_shown_ = false;
    Unload();
  }
  return response;
}

}  // namespace korvo
