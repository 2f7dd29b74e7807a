/*
 * Asks a question in three lines and returns which of three buttons was pressed. Each button
 * stores its index in answer and hides the form, which ends the modal Show; Ask_Three then reads
 * answer and unloads the form.
 */
#include "foldertree/ask_three_form.h"

#include "foldertree/dialog_layout.h"
#include "foldertree/library_state.h"

namespace ferngate {

using namespace platform;

void Ask_Three_Form::create_controls() {
  set_Caption("");
  Place_Dialog(*this, 287, 84);
  Line_Label = ControlArray<Label>(this, this, "Line_Label");
  Answer_Button = ControlArray<CommandButton>(this, this, "Answer_Button");
  for (int i = 0; i < 3; ++i) {
    Place_Control(*Line_Label.add(203 + i), 16, 11 + 15 * i, 247, 8);
    auto button = Answer_Button.add(206 + i);
    Place_Control(*button, i == 0 ? 7 : i == 1 ? 66 : 123, 63, 50, 14);
    button->set_TabIndex(i);
  }
  Answer_Button(206)->set_Default(true);
  Answer_Button.on(&CommandButton::Click, std::function<void(int)>([this](int index) {
                     // Control indexes start at 206, so button 207 gives answer 1. Hiding rather
                     // than unloading keeps the form and its answer for Ask_Three to read.
                     answer = index - 206;
                     Hide();
                   }));
}

// Refuses only a close from the window's control menu; the Unload with vbFormCode in Ask_Three
// passes.
void Ask_Three_Form::Form_QueryUnload(bool& Cancel, int UnloadMode) {
  // Only the three buttons close it.
  if (UnloadMode == vbFormControlMenu) Cancel = true;
}

int Ask_Three(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view caption1,
              std::string_view caption2, std::string_view caption3) {
  const Open_Dialog_Mark mark(Library().ask_three_open);
  if (mark.refused()) return -1;
  auto form = New<Ask_Three_Form>();
  form->Load();
  const std::string_view lines[] = {line1, line2, line3};
  const std::string_view captions[] = {caption1, caption2, caption3};
  for (int i = 0; i < 3; ++i) {
    form->Line_Label(203 + i)->set_Caption(Literal_Caption(lines[i]));
    form->Answer_Button(206 + i)->set_Caption(std::string(captions[i]));
  }
  form->Show(vbModal);
  // Must be read before Unload. It is still -1 if the form closed without a button press.
  const int answer = form->answer;
  if (form->Loaded()) form->Unload(vbFormCode);
  return answer;
}

}  // namespace ferngate
