/*
 * Reads local and monotonic time, holds one-shot callbacks until they are due, and converts
 * between Dates and a straight line of time. Local calendar fields become a day number, then
 * seconds on that line, then a Date. Timers live in two maps that change together, and a pass
 * takes entries out one at a time before calling them. The installed clock is a single atomic
 * pointer, but the timer maps have no lock, so calls on one clock must not overlap across threads.
 */
#include "platform/core/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// The runtime's date range: 1 January 100 to 31 December 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kDateRangeEnd = 2958466.0;  // exclusive: the end of 31 December 9999

// Rounds towards minus infinity where C++ division truncates: -1 second over 86400 gives day -1,
// not day 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1 January 1970 to a civil date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

const std::int64_t kEpochUnixDays = days_from_civil(1899, 12, 30);

// A Date keeps the time of day as a positive fraction even before its epoch: -1.25 is
// 29 December 1899 at 6:00, which lies 0.75 days before the epoch on a straight line.
double date_from_linear_seconds(std::int64_t seconds) {
  // For -64800 seconds, days is -1 and the fraction 0.25; subtracting the fraction gives -1.25.
  const std::int64_t days = floor_div(seconds, kSecondsPerDay);
  const double fraction =
      static_cast<double>(seconds - days * kSecondsPerDay) / static_cast<double>(kSecondsPerDay);
  if (days >= 0 || fraction == 0.0) return static_cast<double>(days) + fraction;
  return static_cast<double>(days) - fraction;
}

// The inverse mapping: -1.25 truncates to -1, and -1 - (-0.25) gives -0.75.
double linear_days_from_date(double date) {
  const double day = std::trunc(date);
  return date >= 0 ? date : day - (date - day);
}

class SystemClock final : public Clock {
 public:
  double Now() const override {
    std::tm tm{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &tm);
    const std::int64_t days =
        days_from_civil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                        static_cast<unsigned>(tm.tm_mday)) - kEpochUnixDays;
    return date_from_linear_seconds(days * kSecondsPerDay + seconds_of_day(tm));
  }

  float Timer() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return static_cast<float>(static_cast<double>(seconds_of_day(tm)) +
                              static_cast<double>(ts.tv_nsec) / 1e9);
  }

  std::int64_t monotonic_ms() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  }

 private:
  static std::int64_t seconds_of_day(const std::tm& tm) {
    // A leap second (tm_sec 60) stays within the day.
    const std::int64_t s = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    return s < kSecondsPerDay ? s : kSecondsPerDay - 1;
  }
};

std::atomic<Clock*>& installed_clock() {
  static std::atomic<Clock*> current{nullptr};
  return current;
}

}  // namespace

Clock::TimerId Clock::schedule(std::int64_t due_ms, std::function<void()> callback) {
  const TimerId id = next_id_++;
  // The id in the key keeps equal due times distinct and in scheduling order.
  queue_.emplace(std::pair{due_ms, id}, Pending{std::move(callback), monotonic_ms()});
  due_of_.emplace(id, due_ms);
  return id;
}

bool Clock::cancel(TimerId id) {
  const auto it = due_of_.find(id);
  if (it == due_of_.end()) return false;
  // The queue is keyed by due time first, so due_of_ supplies the half of the key that the caller
  // lacks.
  queue_.erase(std::pair{it->second, id});
  due_of_.erase(it);
  return true;
}

std::optional<std::int64_t> Clock::next_due_ms() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

std::optional<std::pair<std::int64_t, std::function<void()>>> Clock::take_due(
    std::int64_t until, TimerId first_new, bool allow_new) {
  for (auto it = queue_.begin(); it != queue_.end() && it->first.first <= until; ++it) {
    const auto [due, id] = it->first;
    // With allow_new, a callback scheduled during the pass at 1000 may run if due at 1001, but not
    // at 1000.
    if (id >= first_new && !(allow_new && due > it->second.scheduled_at)) continue;
    // The entry leaves both maps before the callback runs, so the callback may schedule or cancel
    // freely; cancelling its own id returns false.
    auto callback = std::move(it->second.callback);
    queue_.erase(it);
    due_of_.erase(id);
    return std::pair{due, std::move(callback)};
  }
  return std::nullopt;
}

int Clock::run_due() {
  const TimerId first_new = next_id_;
  int ran = 0;
  // The time is read again each round, so an older timer that falls due while others run still
  // joins this pass.
  while (auto next = take_due(monotonic_ms(), first_new, false)) {
    next->second();
    ++ran;
  }
  return ran;
}

Clock& system_clock() {
  static SystemClock instance;
  return instance;
}

Clock& current_clock() {
  Clock* c = installed_clock().load(std::memory_order_acquire);
  return c ? *c : system_clock();
}

// The clock is not owned and must outlive its installation. A nullptr result means the system
// clock was in use, and passing it back restores that.
Clock* set_clock(Clock* c) {
  return installed_clock().exchange(c, std::memory_order_acq_rel);
}

double date_at_line_ms(std::int64_t ms) { return date_from_linear_seconds(floor_div(ms, 1000)); }

std::int64_t line_ms_of_date(double date) {
  // NaN fails both range comparisons, so it needs the isfinite test.
  if (!std::isfinite(date) || date < kFirstDate || date >= kDateRangeEnd) {
    throw std::out_of_range("not a date the clock can show");
  }
  return std::llround(linear_days_from_date(date) * static_cast<double>(kMsPerDay));
}

}  // namespace platform
