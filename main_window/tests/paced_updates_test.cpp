// Pacing what a long loop shows, on a clock that moves only when told.
#include "main_window/paced_updates.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/testing/fake_clock.h"

namespace korvo {
namespace {

class PacedUpdates : public ::testing::Test {
 protected:
  platform::FakeClock clock;
  platform::ScopedClock installed{clock};
  std::vector<std::string> shown;
  // Notes each showing as "first..last".
  Paced_Updates::Show_Function Recorder() {
    return [this](std::int32_t first, std::int32_t last) {
      shown.push_back(std::to_string(first) + ".." + std::to_string(last));
    };
  }
  Paced_Updates screen{Recorder()};
};

// Items arriving at the given milliseconds (each after the one before), and the showings they
// make, the loop's final Show_Waiting included.
TEST_F(PacedUpdates, EachShowingHoldsEveryItemReadyWithinItsInterval) {
  const struct {
    const char* what;
    std::vector<std::int64_t> arrivals;
    std::vector<std::string> shown;
  } rows[] = {
      {"one item shows at once", {0}, {"1..1"}},
      {"items within an interval wait for its end", {0, 1, 2, 39, 40}, {"1..1", "2..5"}},
      {"what waits at the end shows at the end", {0, 10, 20}, {"1..1", "2..3"}},
      {"items slower than frames show one by one", {0, 40, 85, 200},
       {"1..1", "2..2", "3..3", "4..4"}},
      {"the interval counts from the last showing", {0, 30, 45, 70, 84, 85},
       {"1..1", "2..3", "4..6"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    shown.clear();
    Paced_Updates paced{Recorder()};
    const std::int64_t start = clock.monotonic_ms();
    std::int32_t index = 0;
    for (const std::int64_t at : r.arrivals) {
      clock.advance(start + at - clock.monotonic_ms());
      paced.Add(++index);
    }
    paced.Show_Waiting();
    EXPECT_EQ(shown, r.shown);
  }
}

TEST_F(PacedUpdates, TimeUntilDueCountsFromTheLastShowing) {
  EXPECT_EQ(screen.Time_Until_Due(), std::nullopt) << "nothing waits";
  screen.Add(1);
  EXPECT_EQ(screen.Time_Until_Due(), std::nullopt) << "the first item showed at once";
  clock.advance(15);
  screen.Add(2);
  EXPECT_EQ(screen.Time_Until_Due(), 25);
  clock.advance(100);
  EXPECT_EQ(screen.Time_Until_Due(), 0) << "overdue counts as due";
  screen.Show_Waiting();
  EXPECT_EQ(shown, (std::vector<std::string>{"1..1", "2..2"}));
  screen.Show_Waiting();
  EXPECT_EQ(shown.size(), 2u) << "nothing waited, nothing shown";
  screen.Add(3);
  EXPECT_EQ(screen.Time_Until_Due(), Paced_Updates::Frame_Interval_Ms)
      << "shown just now: a whole interval to go";
}

}  // namespace
}  // namespace korvo
