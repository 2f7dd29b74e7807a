// Time as the program reads it, and callbacks at a time. Everything that looks at the time or
// waits goes through the current Clock, so a test can install a clock of its own and step
// through time exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace platform {

class Clock {
 public:
  using TimerId = std::uint64_t;

  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  // The runtime's Now: local date and time as days since 30 December 1899 plus the fraction
  // of the day, to the whole second.
  virtual double Now() const = 0;
  // The runtime's Timer: seconds since local midnight, with fractions of a second.
  virtual float Timer() const = 0;
  // Milliseconds on a clock that never jumps; the scale of the scheduler's due times.
  virtual std::int64_t monotonic_ms() const = 0;
  // Half the period of a blinking text caret.
  int caret_blink_ms() const { return 500; }

  // Calls callback once monotonic_ms() has reached due_ms. Returns an id for cancel.
  TimerId schedule(std::int64_t due_ms, std::function<void()> callback);
  // Drops a callback that has not run yet; false when there is none with that id.
  bool cancel(TimerId id);
  // The earliest due time waiting, if any.
  std::optional<std::int64_t> next_due_ms() const;
  // Runs the callbacks that were waiting when it was called and are due now, in order of due
  // time (callbacks due at the same time in the order they were scheduled). A callback that
  // schedules another one already due leaves it for the next call, so this always returns.
  // Returns how many ran.
  int run_due();

 protected:
  struct Pending {
    std::function<void()> callback;
    std::int64_t scheduled_at;
  };
  using Queue = std::map<std::pair<std::int64_t, TimerId>, Pending>;

  // Takes the earliest callback due at or before until that may run in a pass begun when
  // first_new was the next id: one scheduled before the pass, or one scheduled during it for a
  // time after it was scheduled (so a callback that keeps scheduling itself for "now" cannot
  // hold a pass forever) when allow_new is set.
  std::optional<std::pair<std::int64_t, std::function<void()>>> take_due(std::int64_t until,
                                                                        TimerId first_new,
                                                                        bool allow_new);
  TimerId next_id() const { return next_id_; }

 private:
  Queue queue_;
  std::map<TimerId, std::int64_t> due_of_;
  TimerId next_id_ = 1;
};

// The machine's clock, in the local time zone.
Clock& system_clock();

// The current clock (the system clock until a test installs another).
Clock& current_clock();
// Installs c (nullptr restores the system clock); returns the one it replaces.
Clock* set_clock(Clock* c);

// A Date keeps the time of day as a positive fraction even before its epoch (-1.25 is
// 29 December 1899 at 6:00), so a clock that steps through time counts it on a straight line
// of milliseconds since 30 December 1899, midnight, and turns it into a Date when read.
// The Date of a point on that line, to the whole second at or before it.
double date_at_line_ms(std::int64_t ms);
// The point on that line of a Date. Throws std::out_of_range for values outside the
// runtime's dates (years 100 to 9999) or not finite.
std::int64_t line_ms_of_date(double date);

// Installs a clock for the lifetime of this object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& c) : previous_(set_clock(&c)) {}
  ~ScopedClock() { set_clock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace platform
