// The runtime's Timer as one object that several controls may listen to. Ticks run on the UI
// thread between messages, in subscription order, on the current clock's scheduler: the
// system clock in the program (a QTimer wakes the loop when one is due) and a FakeClock in
// tests, whose advance() runs them.
#pragma once

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/forms/event.h"

namespace platform {

class Timer {
 public:
  // Intervals below this run at it: a 1 ms timer would spin a core.
  static constexpr int kMinimumIntervalMs = 10;

  Timer() = default;
  Timer(int interval_ms, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // 0 to 65535 ms; anything else raises runtime error 380. 0 stops the ticks.
  int Interval() const { return interval_; }
  void set_Interval(int ms);
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool enabled);

  // The runtime's Timer event. Setting Interval or Enabled (from a handler too) restarts the
  // countdown; a tick that comes late fires once, and the next one is a full interval later.
  Event<> Tick;

 private:
  void restart();
  void stop();
  void fire();

  int interval_ = 0;
  bool enabled_ = true;
  Clock* clock_ = nullptr;  // the clock the pending tick waits on
  Clock::TimerId pending_ = 0;
};

namespace forms_detail {
// Arms the loop's wake-up for the system clock's next due callback.
void rearm_clock_pump();
}  // namespace forms_detail

}  // namespace platform
