#include "foldertree/enter_string_form.h"

#include "foldertree/dialog_layout.h"
#include "foldertree/library_state.h"

namespace ferngate {

using namespace platform;

void Enter_String_Form::create_controls() {
  set_Caption("Enter String");
  Place_Dialog(*this, 249, 78);
  Prompt_Label = add<Label>(*this, "Prompt_Label", 202);
  Place_Control(*Prompt_Label, 14, 13, 222, 8);
  Text_Edit = add<TextBox>(*this, "Text_Edit", 201);
  Place_Control(*Text_Edit, 15, 27, 220, 12);
  Text_Edit->set_TabIndex(0);
  OK_Button = add<CommandButton>(*this, "OK_Button", 1);
  Place_Control(*OK_Button, 15, 50, 50, 14);
  OK_Button->set_Caption("OK");
  OK_Button->set_Default(true);
  OK_Button->set_TabIndex(1);
  Cancel_Button = add<CommandButton>(*this, "Cancel_Button", 2);
  Place_Control(*Cancel_Button, 73, 50, 50, 14);
  Cancel_Button->set_Caption("Cancel");
  Cancel_Button->set_Cancel(true);
  Cancel_Button->set_TabIndex(2);
  OK_Button->Click.connect([this] {
    accepted = true;
    Hide();
  });
  Cancel_Button->Click.connect([this] {
    accepted = false;
    Hide();
  });
}

void Enter_String_Form::Form_Activate() { Text_Edit->SetFocus(); }

void Enter_String_Form::Form_QueryUnload(bool& Cancel, int UnloadMode) {
  // The close box answers Cancel.
  if (UnloadMode == vbFormControlMenu) {
    Cancel = true;
    accepted = false;
    Hide();
  }
}

bool Enter_String(std::string_view prompt, Bounded_String& buffer) {
  const Open_Dialog_Mark mark(Library().enter_string_open);
  if (mark.refused()) return false;
  auto form = New<Enter_String_Form>();
  form->Load();
  form->Prompt_Label->set_Caption(Literal_Caption(prompt));
  form->Text_Edit->set_Text("");
  form->Show(vbModal);
  bool ok = form->accepted && form->Loaded();
  if (ok) {
    Bounded_String field(buffer.Capacity() - 1);
    field.Copy_Text(form->Text_Edit->Text());
    buffer.Copy_Text(field.Text());
  }
  if (form->Loaded()) form->Unload();
  return ok;
}

}  // namespace ferngate
