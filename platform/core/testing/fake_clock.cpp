/*
 * Keeps a local time and a monotonic time in milliseconds; advancing moves both by equal steps,
 * while setting the date shifts only the local one.
 */
#include "platform/core/testing/fake_clock.h"

namespace platform {

FakeClock::FakeClock(double now) { set_time(now); }

double FakeClock::Now() const { return date_at_line_ms(local_ms_); }

float FakeClock::Timer() const {
  constexpr std::int64_t kMsPerDay = 86'400'000;
  std::int64_t ms_of_day = local_ms_ % kMsPerDay;
  // The remainder of a negative time is negative: -1 becomes 86,399,999, the last millisecond of
  // the day.
  if (ms_of_day < 0) ms_of_day += kMsPerDay;
  return static_cast<float>(static_cast<double>(ms_of_day) / 1000.0);
}

void FakeClock::set_time(double date) { local_ms_ = line_ms_of_date(date); }

void FakeClock::advance(std::int64_t ms) {
  if (ms < 0) ms = 0;
  const std::int64_t target = monotonic_ms_ + ms;
  const TimerId first_new = next_id();
  while (auto next = take_due(target, first_new, true)) {
    if (next->first > monotonic_ms_) {
      local_ms_ += next->first - monotonic_ms_;
      monotonic_ms_ = next->first;
    }
    next->second();
  }
  // A callback may itself have advanced the clock past target; time must not step back then.
  if (target > monotonic_ms_) {
    local_ms_ += target - monotonic_ms_;
    monotonic_ms_ = target;
  }
}

}  // namespace platform
