/*
 * Works on the platform's forms from outside: one is found by its handle, or all are unloaded from
 * a snapshot of the list.
 */
#include "foundation/windows/loaded_forms.h"

#include <algorithm>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace korvo {

bool Set_Window_Topmost(platform::HWND window, bool on) {
  auto* form = dynamic_cast<platform::Form*>(platform::container_from_hwnd(window));
  if (!form || !form->Loaded()) return false;
  form->set_topmost(on);
  return on;
}

void Unload_All_Forms() {
  std::vector<platform::Form*> forms = platform::Forms();
  std::reverse(forms.begin(), forms.end());
  for (platform::Form* form : forms) {
    // An earlier unload may have unloaded this one along with itself.
    const std::vector<platform::Form*> still = platform::Forms();
    // The pointer is only compared until it is found in the fresh list, so a form already gone is
    // not touched.
    if (std::find(still.begin(), still.end(), form) != still.end()) form->Unload();
  }
}

}  // namespace korvo
