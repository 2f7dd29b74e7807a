// The program's own questions with more answers than a message box has, and its progress
// message with Cancel: one window, loaded for each use and unloaded when answered.
//
//   Yes_Yes_To_All_No_Cancel_Dialog  per file of a long copy, move or rename: 1, 2, 3 or 4
//   Delete_File_List_Cancel_Dialog   before pictures go to the trash: 5, 6 or 4
//   Commitment_Dialog                the Adjust window's unsaved changes: 7, 8, 9 or 4
//   Operation_Progress_Cancel_Dialog and _Update
//                                    a modeless, topmost progress message: 0 until its Cancel
//                                    is pressed, then 4 at the next update, which closes it
//
// Answer codes: 1 "Yes", 2 "Yes to All", 3 "No", 4 "Cancel" (and closing a question without a
// button), 5 "Delete", 6 "Show File List", 7 "Commit", 8 "Always Commit", 9 "Discard", 0 no
// answer yet. An empty caption shows "Korvo". The questions are modal; the caller names no
// owner, and the forms layer keeps each in front of the window that was active when it
// opened, as it keeps every modal window. The progress message sees its Cancel only because
// the caller lets the message loop run (DoEvents) between updates; the caller unloads it when
// the work ends.
//
// The window opens where the user last left it ("Korvo-Message") or centred, never smaller
// than its design size, and springs back to that size when made smaller.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

class Message_Response_Form final : public platform::Form {
 public:
  // The one window of the run.
  static Message_Response_Form& instance();

  Message_Response_Form();

  std::int32_t Yes_Yes_To_All_No_Cancel_Dialog(std::string_view Dialog_Caption,
                                               std::string_view Dialog_Prompt);
  std::int32_t Delete_File_List_Cancel_Dialog(std::string_view Dialog_Caption,
                                              std::string_view Dialog_Prompt);
  // Shows the progress message and answers 0 (the window stays open, modeless and topmost).
  std::int32_t Operation_Progress_Cancel_Dialog(std::string_view Dialog_Caption,
                                                std::string_view Dialog_Prompt);
  // Shows the new caption and prompt at once; 0 while Cancel has not been pressed, 4 after
  // (the window is then closed). Without a loaded window nothing is shown and the last
  // answer is returned.
  std::int32_t Operation_Progress_Cancel_Dialog_Update(std::string_view Dialog_Caption,
                                                       std::string_view Dialog_Prompt);
  std::int32_t Commitment_Dialog(std::string_view Dialog_Caption, std::string_view Dialog_Prompt);

  platform::Ctl<platform::Label> Message_Prompt_Label;
  platform::Ctl<platform::Frame> Yes_Yes_To_All_No_Cancel_Frame;
  platform::Ctl<platform::CommandButton> Yes_Command, Yes_To_All_Command, No_Command,
      Yes_No_Cancel_Command;
  platform::Ctl<platform::Frame> Delete_File_List_Cancel_Frame;
  platform::Ctl<platform::CommandButton> Delete_Command, Show_File_List_Command,
      Delete_Cancel_Command;
  platform::Ctl<platform::Frame> Operation_Progress_Cancel_Frame;
  platform::Ctl<platform::CommandButton> Progress_Cancel_Command;
  platform::Ctl<platform::Frame> Commitment_Frame;
  platform::Ctl<platform::CommandButton> Commit_Command, Always_Commit_Command, Discard_Command,
      Commit_Cancel_Command;

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
  void Form_Unload(bool& Cancel) override;

 private:
  struct Button_Design {
    platform::Ctl<platform::CommandButton>* button;
    const char* name;
    const char* caption;
    float left;
    float width;
    std::int32_t response;
  };
  platform::Ctl<platform::Frame> Add_Row(const char* name, float width,
                                         std::initializer_list<Button_Design> buttons);
  // Loads the window and shows the caption, the prompt and the row where the Yes/No row
  // stands (a wider row centred on it).
  using Row = platform::Ctl<platform::Frame> Message_Response_Form::*;
  void Prepare(std::string_view caption, std::string_view prompt, Row row);
  std::int32_t Ask(std::string_view caption, std::string_view prompt, Row row);
  void Answer(std::int32_t response);

  std::int32_t response_ = 0;
  bool resized_once_ = false;
  bool progress_shown_ = false;
};

}  // namespace korvo
