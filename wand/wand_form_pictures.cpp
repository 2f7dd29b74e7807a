// The Wand window's own steps around its pictures: what it does when one is shown or left.
#include "wand/wand_form.h"

namespace korvo {

void Wand_Form::Picture_Shown() { saving.Picture_Shown(); }

bool Wand_Form::Leave_Shown_Picture() {
  return Picture_Count() > 0 && saving.Confirm_Abandon_Edits();
}

}  // namespace korvo
