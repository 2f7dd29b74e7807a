// The tree's dialogs are laid out in dialog units of the dialog font ("MS Sans Serif" 8,
// drawn with Liberation Sans 8), as their templates give them: the client size and each
// control's rectangle. Each opens once at a time.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ferngate {

// A fixed dialog of that client size in dialog units, centred on the work area.
void Place_Dialog(platform::Form& form, int width_du, int height_du);
// A control at (x, y) of size width x height, in dialog units of its container's client area.
void Place_Control(platform::Control& control, int x, int y, int width, int height);

// A dialog closed by OK (the default button) or Cancel; the close box counts as Cancel.
class OK_Cancel_Dialog : public platform::Form {
 public:
  using platform::Form::Form;

  platform::Ctl<platform::CommandButton> OK_Button;      // 1
  platform::Ctl<platform::CommandButton> Cancel_Button;  // 2
  bool accepted = false;

  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

 protected:
  // The two buttons, 50 x 14 dialog units at (ok_x, y) and (cancel_x, y), next in tab order.
  void add_ok_cancel(int ok_x, int cancel_x, int y, int tab_index);
};

// A caption that shows text as it is: a label would take "&" for an access key.
std::string Literal_Caption(std::string_view text);

// Marks one of the dialogs open for its scope; refused() when it was open already, and then
// it leaves the mark alone.
class Open_Dialog_Mark {
 public:
  explicit Open_Dialog_Mark(bool& open) : open_(open), refused_(open) { open_ = true; }
  ~Open_Dialog_Mark() {
    if (!refused_) open_ = false;
  }
  Open_Dialog_Mark(const Open_Dialog_Mark&) = delete;
  Open_Dialog_Mark& operator=(const Open_Dialog_Mark&) = delete;
  bool refused() const { return refused_; }

 private:
  bool& open_;
  bool refused_;
};

}  // namespace ferngate
