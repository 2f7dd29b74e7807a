// The Wand window as the program registers it: each opening makes a new Wand_Form, so that the
// window's state (its function, paint colour, stored tolerances, panels) starts afresh every
// time, and the window of the last opening is dropped only at the next one, never from inside
// its own events. Closing is handed to the open window.
#pragma once

#include <cstdint>

#include "main_window/commands/editing_windows.h"
#include "platform/forms/form.h"
#include "wand/wand_form.h"

namespace korvo {

class Korvo_Form_Interface;

class Wand_Window_Entry final : public Wand_Window {
 public:
  explicit Wand_Window_Entry(Korvo_Form_Interface& main_window, Editing_Window_Needs needs = {})
      : main_(main_window), needs_(std::move(needs)) {}

  // Opens a new window on the keys with the function (0 is 1). The main window calls it only
  // while no Wand window is open.
  void Wand_Dialog(std::int32_t effect, const Picture_Keys& keys) override;
  // True when no window is open or the open one closed; false when the person kept it.
  bool Close_Window() override;

  // The window of the last opening (open or closed); null before the first.
  Wand_Form* Window() { return window_.get(); }

 private:
  Korvo_Form_Interface& main_;
  Editing_Window_Needs needs_;
  platform::FormPtr<Wand_Form> window_;
};

}  // namespace korvo
