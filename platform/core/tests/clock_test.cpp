/*
 * Tests the Clock interface through the fake clock, which tests move by hand, and the system
 * clock, which reads real time. Dates are doubles that count days, with the time of day in the
 * fraction, while callbacks are due on a separate count of monotonic milliseconds. On the fake
 * clock advance() moves both and runs what comes due; on the system clock run_due() does the
 * running. The system clock and the choice of current clock are shared, so tests that touch them
 * put things back.
 */
#include "platform/core/clock.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/testing/fake_clock.h"

namespace platform {
namespace {

// One second as a fraction of a day, the unit of the date values.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kJan1st2000 = 36526.0;

TEST(FakeClock, StartsAtMidnightOfTheFirstDayOf2000) {
  FakeClock clock;
  EXPECT_EQ(clock.Now(), kJan1st2000);
  EXPECT_EQ(clock.Timer(), 0.0f);
  EXPECT_EQ(clock.caret_blink_ms(), 500);
}

struct TimeCase {
  const char* name;
  double set_to;
  std::int64_t advance_ms;
  double now;
  float timer;
};

TEST(FakeClock, NowAndTimerFollowTheSetTimeAndTheStepsTaken) {
  // Before day 0 the fraction still counts forward from midnight: -1.25 is day -1 at 06:00, or
  // 21600 seconds. Six hours more give 12:00 on the same day, written -1.5. From -1.75, 18:00 on
  // day -1, twelve hours lead to 06:00 on day 0, which is 0.25.
  const TimeCase cases[] = {
      {"noon", kJan1st2000 + 0.5, 0, kJan1st2000 + 0.5, 43200.0f},
      {"Now keeps whole seconds, Timer the fraction", kJan1st2000 + 0.5, 1500,
       kJan1st2000 + 0.5 + kSecond, 43201.5f},
      {"a second's fraction set is dropped by Now", kJan1st2000 + 0.25 + kSecond / 4, 0,
       kJan1st2000 + 0.25, 21600.25f},
      {"past midnight Timer starts again", kJan1st2000 + 86399 * kSecond, 1500, kJan1st2000 + 1,
       0.5f},
      {"a whole day later", kJan1st2000 + 0.75, 86'400'000, kJan1st2000 + 1.75, 64800.0f},
      // Before 30 December 1899 the day counts back while the time still counts forward.
      {"before the epoch", -1.25, 0, -1.25, 21600.0f},
      {"six hours on before the epoch", -1.25, 6 * 3'600'000, -1.5, 43200.0f},
      {"across the epoch", -1.75, 12 * 3'600'000, 0.25, 21600.0f},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.set_time(c.set_to);
    clock.advance(c.advance_ms);
    // The tolerance of 1e-9 days is under a tenth of a millisecond, so a fraction of a second that
    // Now failed to drop would be caught.
    EXPECT_NEAR(clock.Now(), c.now, 1e-9) << c.name;
    EXPECT_FLOAT_EQ(clock.Timer(), c.timer) << c.name;
  }
}

TEST(FakeClock, SettingTheTimeLeavesMonotonicTimeAndCallbacksAlone) {
  FakeClock clock;
  clock.advance(40);
  int ran = 0;
  // Due times are absolute, not delays: at 40 ms, a callback for 50 has 10 ms to go.
  clock.schedule(50, [&] { ++ran; });
  clock.set_time(kJan1st2000 + 10);
  EXPECT_EQ(clock.monotonic_ms(), 40);
  EXPECT_EQ(ran, 0);
  clock.advance(10);
  EXPECT_EQ(ran, 1);
}

TEST(FakeClock, RefusesTimesThatAreNoDates) {
  FakeClock clock;
  // The two finite values are the first whole days outside the range on either side; the fraction
  // 2958465.99 below still belongs to the last valid day.
  for (double bad : {std::nan(""), HUGE_VAL, 2958466.0, -657435.0}) {
    EXPECT_THROW(clock.set_time(bad), std::out_of_range) << bad;
  }
  EXPECT_NO_THROW(clock.set_time(-657434.0)) << "1 January 100";
  EXPECT_NO_THROW(clock.set_time(2958465.99)) << "31 December 9999";
}

TEST(FakeClock, RunsCallbacksInOrderOfDueTimeAtTheirDueTime) {
  FakeClock clock;
  std::vector<std::string> log;
  auto note = [&](const char* name) {
    // The name is copied into the callback because the parameter of note() is gone by the time the
    // callback runs.
    return [&, name] {
      log.push_back(std::string(name) + "@" + std::to_string(clock.monotonic_ms()));
    };
  };
  clock.schedule(300, note("a"));
  clock.schedule(100, note("b"));
  clock.schedule(200, note("c"));
  clock.schedule(100, note("d"));  // same time as b, scheduled later
  EXPECT_EQ(clock.next_due_ms(), 100);

  clock.advance(250);
  // Equal due times keep the order of scheduling, so b precedes d. Each entry shows the callback's
  // own due time and not 250, where the step ends.
  EXPECT_EQ(log, (std::vector<std::string>{"b@100", "d@100", "c@200"}));
  EXPECT_EQ(clock.monotonic_ms(), 250);
  clock.advance(50);
  EXPECT_EQ(log.back(), "a@300") << "a callback due at the end of a step runs in it";
  EXPECT_EQ(clock.next_due_ms(), std::nullopt);
}

TEST(FakeClock, CallbacksSeeTheTimeTheyWereDue) {
  FakeClock clock;
  clock.set_time(kJan1st2000 + 0.5);
  float seen = 0;
  clock.schedule(2500, [&] { seen = clock.Timer(); });
  clock.advance(10'000);
  // Noon is 43200 seconds and the callback was due 2.5 seconds later, although the step went on to
  // 10 seconds.
  EXPECT_FLOAT_EQ(seen, 43202.5f);
  EXPECT_FLOAT_EQ(clock.Timer(), 43210.0f);
}

TEST(FakeClock, CallbacksScheduledOnTheWayRunWhenTheyComeDue) {
  FakeClock clock;
  std::vector<std::int64_t> ticks;
  // A named std::function lets the callback refer to itself when it schedules its next run.
  std::function<void()> tick = [&] {
    ticks.push_back(clock.monotonic_ms());
    clock.schedule(clock.monotonic_ms() + 200, tick);
  };
  clock.schedule(200, tick);
  clock.advance(1000);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{200, 400, 600, 800, 1000}));
  EXPECT_EQ(clock.next_due_ms(), 1200);
}

TEST(FakeClock, ACallbackRescheduledForNowWaitsForTheNextStep) {
  FakeClock clock;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    // Already due when it is scheduled. If the same step picked it up again, advance() would never
    // return.
    clock.schedule(clock.monotonic_ms(), again);
  };
  clock.schedule(0, again);
  // A step of zero length still runs what is due at the present moment.
  clock.advance(0);
  EXPECT_EQ(runs, 1);
  clock.advance(5);
  EXPECT_EQ(runs, 2);
}

TEST(FakeClock, CancelledCallbacksNeverRun) {
  FakeClock clock;
  std::vector<int> ran;
  const auto first = clock.schedule(100, [&] { ran.push_back(1); });
  // Declared ahead of the callback that captures it by reference, since its real value is known
  // only after that callback has been scheduled.
  Clock::TimerId third = 0;
  clock.schedule(50, [&] {
    ran.push_back(2);
    EXPECT_TRUE(clock.cancel(third)) << "one callback may cancel another";
  });
  // Due at the same moment as the callback that cancels it but scheduled later, so the cancel
  // arrives just before its turn.
  third = clock.schedule(50, [&] { ran.push_back(3); });
  EXPECT_TRUE(clock.cancel(first));
  EXPECT_FALSE(clock.cancel(first)) << "a second cancel finds nothing";
  clock.advance(200);
  EXPECT_EQ(ran, (std::vector<int>{2}));
  EXPECT_FALSE(clock.cancel(12345));
}

TEST(SystemClock, ReadsTheLocalTime) {
  const char* old_tz = getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
  // later tested only for null, to tell an unset variable from an empty one.
  const std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const Clock& clock = system_clock();
  // 25569 is 1 January 1970 in this day count, the start of time().
  const double expected = 25569.0 + static_cast<double>(time(nullptr)) / 86400.0;
  const double now = clock.Now();
  EXPECT_NEAR(now, expected, 2 * kSecond);
  EXPECT_NEAR(now * 86400.0, std::round(now * 86400.0), 1e-3) << "Now counts whole seconds";

  // Timer is the time of day in seconds (allowing for a step past midnight in between).
  const double day_seconds = (now - std::floor(now)) * 86400.0;
  const double diff = std::fabs(static_cast<double>(clock.Timer()) - day_seconds);
  // If midnight falls between the two readings, they differ by almost a day: 0.5 against 86399
  // gives 86398.5, which is accepted.
  EXPECT_TRUE(diff < 2.0 || diff > 86398.0) << clock.Timer() << " vs " << day_seconds;

  if (old_tz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(SystemClock, RunsOnlyTheCallbacksAlreadyDue) {
  Clock& clock = system_clock();
  const std::int64_t start = clock.monotonic_ms();
  int ran = 0;
  const auto later = clock.schedule(start + 3'600'000, [&] { ++ran; });
  clock.schedule(start - 1, [&] {
    ++ran;
    clock.schedule(start - 1, [&] { ++ran; });  // waits for the next call
  });
  // The count returned covers only this call, so the callback added during the run is left for the
  // next one. Both counts rely on no other test leaving a due callback on the system clock.
  EXPECT_EQ(clock.run_due(), 1);
  EXPECT_EQ(clock.run_due(), 1);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(clock.next_due_ms(), start + 3'600'000);
  // Needed because the callback refers to the local variable ran, while the system clock lives on
  // after this test.
  EXPECT_TRUE(clock.cancel(later));
  EXPECT_GE(clock.monotonic_ms(), start);
}

TEST(ClockInstall, TestsReplaceTheCurrentClock) {
  Clock* before = &current_clock();
  EXPECT_EQ(before, &system_clock());
  {
    FakeClock fake(kJan1st2000 + 3);
    // Declared after the fake clock and so destroyed before it, which puts the earlier clock back
    // while the fake one still exists.
    ScopedClock use(fake);
    EXPECT_EQ(&current_clock(), &fake);
    EXPECT_EQ(current_clock().Now(), kJan1st2000 + 3);
  }
  EXPECT_EQ(&current_clock(), before);
  FakeClock other;
  EXPECT_EQ(set_clock(&other), nullptr) << "the system clock was installed";
  // Must come before other goes out of scope, or the current clock would refer to a destroyed
  // object.
  EXPECT_EQ(set_clock(nullptr), &other);
  EXPECT_EQ(&current_clock(), &system_clock());
}

}  // namespace
}  // namespace platform
