// Dialog 202 "Enter String": a prompt and one text field with OK and Cancel. One at a time:
// a second opening while one is open answers Cancel at once.
#pragma once

#include <string_view>

#include "foldertree/bounded_string.h"
#include "foldertree/dialog_layout.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ferngate {

class Enter_String_Form : public OK_Cancel_Dialog {
 public:
  Enter_String_Form() : OK_Cancel_Dialog("Enter_String_Form") {}

  platform::Ctl<platform::Label> Prompt_Label;   // 202
  platform::Ctl<platform::TextBox> Text_Edit;    // 201

  void create_controls() override;
  void Form_Activate() override;
};

// Shows the prompt over an empty field. OK puts the field into buffer (at most its capacity
// less one bytes, cut at the start of a character) and answers true; Cancel answers false
// and leaves buffer as it was.
bool Enter_String(std::string_view prompt, Bounded_String& buffer);

}  // namespace ferngate
