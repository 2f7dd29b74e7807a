// The formula services of the program's windows: a formula's Beep sounds the system beep, and
// during a long run the message pump lets waiting window messages through, so the window of a
// formula that runs for a while still repaints and can be moved. Everything else goes to the
// platform as the formula engine's own services do.
//
// The pump can deliver any waiting message, input included, while the run goes on; a host
// that must not be re-entered during a run guards its handlers itself. The run's budget still
// ends a formula that never stops.
#pragma once

#include "formulas/formula_services.h"

namespace korvo {

class Window_Formula_Services final : public Formula_Services {
 public:
  void Beep() override;
  // The engine asks after every code word of a long run; the messages are let through at its
  // first call and then every Pump_Interval-th, which keeps a window lively while a runaway
  // formula still reaches its budget in about the time it takes without a pump.
  void DoEvents() override;

  static constexpr int Pump_Interval = 1000;

 private:
  int calls_ = 0;
};

}  // namespace korvo
