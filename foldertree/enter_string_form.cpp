/*
 * Builds a small modal dialog that asks for one line of text. Enter_String creates a new form for
 * each call, loads it so that its controls exist before they are filled, and reads the answer
 * after the modal Show returns with the form hidden.
 */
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
  add_ok_cancel(15, 73, 50, 1);
}

void Enter_String_Form::Form_Activate() { Text_Edit->SetFocus(); }

bool Enter_String(std::string_view prompt, Bounded_String& buffer) {
  const Open_Dialog_Mark mark(Library().enter_string_open);
  if (mark.refused()) return false;
  auto form = New<Enter_String_Form>();
  form->Load();
  form->Prompt_Label->set_Caption(Literal_Caption(prompt));
  form->Text_Edit->set_Text("");
  form->Show(vbModal);
  // A form that was unloaded while shown counts as Cancel, because its text field can no longer be
  // read.
  bool ok = form->accepted && form->Loaded();
  if (ok) {
    // The smaller field does the cutting: a buffer of capacity 10 receives at most 9 bytes.
    Bounded_String field(buffer.Capacity() - 1);
    field.Copy_Text(form->Text_Edit->Text());
    buffer.Copy_Text(field.Text());
  }
  if (form->Loaded()) form->Unload();
  return ok;
}

}  // namespace ferngate
