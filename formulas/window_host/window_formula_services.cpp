/*
 * Passes beeps straight on, but pumps messages only on calls 1, 1001, 2001 and so on, counted
 * across runs.
 */
#include "formulas/window_host/window_formula_services.h"

#include "platform/forms/application.h"
#include "platform/forms/beep.h"

namespace korvo {

void Window_Formula_Services::Beep() { platform::Beep(); }

void Window_Formula_Services::DoEvents() {
  if (calls_ == 0) platform::DoEvents();
  if (++calls_ == Pump_Interval) calls_ = 0;
}

}  // namespace korvo
