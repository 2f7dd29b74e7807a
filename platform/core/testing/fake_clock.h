// A clock for tests that moves only when told: install it (ScopedClock) and step through
// time exactly. It starts at 1 January 2000, midnight.
#pragma once

#include <cstdint>

#include "platform/core/clock.h"

namespace platform {

class FakeClock : public Clock {
 public:
  explicit FakeClock(double now = 36526.0);

  double Now() const override;
  float Timer() const override;
  std::int64_t monotonic_ms() const override { return monotonic_ms_; }

  // Sets the date and time (a runtime Date value), as a user setting the clock would: the
  // monotonic time does not move and nothing runs. Throws std::out_of_range for values outside
  // the runtime's dates (years 100 to 9999) or not finite.
  void set_time(double date);
  // Moves every reading forward by ms (negative counts as 0) and runs each callback that comes
  // due on the way, in order of due time, with the clock standing at that callback's due time
  // while it runs. Callbacks scheduled on the way run in the same step when they come due in it.
  void advance(std::int64_t ms);

 private:
  std::int64_t local_ms_ = 0;  // on the straight line of date_at_line_ms
  std::int64_t monotonic_ms_ = 0;
};

}  // namespace platform
