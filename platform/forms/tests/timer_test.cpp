/*
 * Checks how a Timer spaces its ticks, when its countdown restarts, which intervals it takes, and
 * what an error thrown by a listener does. The FormsTest cases move a scripted clock with
 * clock().advance, so ticks fall due at exact milliseconds and can be compared as numbers. The
 * last case builds its own Environment on the real clock and can therefore only ask for a minimum
 * number of ticks within a time limit.
 */
#include "platform/forms/timer.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;

class TimerTest : public FormsTest {};

TEST_F(TimerTest, AOneMillisecondTimerTicksNoFasterThanEveryTenMilliseconds) {
  Timer timer(1, true);
  std::vector<std::int64_t> ticks;
  timer.Tick.connect([&] { ticks.push_back(clock().monotonic_ms()); });
  clock().advance(100);
  // The size is asserted because the spacing loop alone would pass with no ticks: 100 ms at the 10
  // ms floor gives ten.
  ASSERT_EQ(ticks.size(), 10u);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 10);
}

TEST_F(TimerTest, ListenersOfASharedTimerRunInSubscriptionOrderOnEachTick) {
  Timer timer(200, true);
  std::string order;
  timer.Tick.connect([&] { order += "bar "; });
  timer.Tick.connect([&] { order += "selection "; });
  clock().advance(400);
  EXPECT_EQ(order, "bar selection bar selection ");
}

TEST_F(TimerTest, SettingIntervalOrEnabledRestartsTheCountdown) {
  struct Case {
    const char* name;
    void (*restart)(Timer&);
  };
  const Case cases[] = {
      {"the same interval again", [](Timer& t) { t.set_Interval(100); }},
      {"enabled again", [](Timer& t) { t.set_Enabled(true); }},
      {"off and on", [](Timer& t) { t.set_Enabled(false); t.set_Enabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Timer timer(100, true);
    int ticks = 0;
    timer.Tick.connect([&] { ++ticks; });
    // The restart comes 60 ms into a 100 ms wait. At 120 ms in all, only 60 have passed since the
    // restart, so nothing has ticked; 40 more complete the new wait.
    clock().advance(60);
    c.restart(timer);
    clock().advance(60);
    EXPECT_EQ(ticks, 0);
    clock().advance(40);
    EXPECT_EQ(ticks, 1);
  }
}

TEST_F(TimerTest, AHandlerThatChangesTheIntervalSetsTheNextWait) {
  Timer timer(500, true);
  std::vector<std::int64_t> ticks;
  timer.Tick.connect([&] {
    ticks.push_back(clock().monotonic_ms());
    timer.set_Interval(100);  // the auto-scroll timer: a long first wait, then quick repeats
  });
  clock().advance(800);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{500, 600, 700, 800}));
}

TEST_F(TimerTest, DisabledAndZeroIntervalTimersStayQuiet) {
  Timer disabled(50, false);
  Timer zero(0, true);
  int ticks = 0;
  disabled.Tick.connect([&] { ++ticks; });
  zero.Tick.connect([&] { ++ticks; });
  clock().advance(1000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, IntervalsOutsideSixteenBitsAreInvalidPropertyValues) {
  Timer timer;
  // These are the nearest values outside the accepted range 0 to 65535, whose upper end is set
  // below.
  for (int bad : {-1, 65536}) {
    try {
      timer.set_Interval(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 380) << bad;
    }
  }
  timer.set_Interval(65535);
  EXPECT_EQ(timer.Interval(), 65535);
}

TEST_F(TimerTest, ARuntimeErrorInATickIsShownAndTheTimerGoesOn) {
  Timer timer(10, true);
  int ticks = 0;
  timer.Tick.connect([&] {
    // Only the tick at 10 ms throws; the one at 20 ms proves the timer survived.
    if (++ticks == 1) throw rt::RuntimeError(11);
  });
  script().expect_msgbox("Division by zero", vbOK);
  clock().advance(20);
  EXPECT_EQ(ticks, 2);
  ASSERT_FALSE(script().prompts().empty());
  EXPECT_EQ(script().prompts()[0].title, "Korvo");
  // The mask 0x70 keeps the icon part of the style, so the buttons do not affect the comparison.
  EXPECT_EQ(script().prompts()[0].style & 0x70, vbExclamation);
}

class ShownForm : public Form {
 public:
  ShownForm() : Form("Slide_Show_Control_Form") {}
};

TEST(TimerOnTheSystemClock, TicksArriveWhileAModalFormIsShown) {
  test::Environment env(test::EnvironmentOptions{.fake_clock = false});
  env.script().set_failure_handler([](const std::string& m) { ADD_FAILURE() << m; });
  Timer timer(10, true);
  int ticks = 0;
  timer.Tick.connect([&] { ++ticks; });
  ShownForm form;
  env.script().on_modal<ShownForm>([&](ShownForm& f) {
    // The deadline ends the loop when ticks fail to arrive, so the test fails on its count and
    // does not hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks < 3 && std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    f.Hide();
  });
  form.Show(vbModal);
  EXPECT_GE(ticks, 3);
  form.Unload();
}

}  // namespace
}  // namespace platform
