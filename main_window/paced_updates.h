// Paces how often a long loop shows what it has made: items that become ready one after another
// (the thumbnails of a pick) reach the screen in batches, at most one showing per frame
// interval, so the screen fills at its own rate while each item costs no repaint of its own and
// no wake-up of the window system. The first item is shown at once; an item that is ready waits
// at most until the interval since the last showing has passed, and then shows with every item
// that became ready in the meantime. The loop shows what waits at its end (Show_Waiting), and
// before it waits for its next item when that wait would outlast the interval, so nothing stays
// unseen while the loop has nothing to do.
//
// Time is read from the current clock (platform::current_clock), so a test steps through it
// exactly. Everything runs on one thread, the one that shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace korvo {

class Paced_Updates {
 public:
  // About the frame rate of a screen a person watches; a pick of small pictures makes dozens of
  // thumbnails within one interval.
  static constexpr std::int64_t Frame_Interval_Ms = 40;

  // Shows the items first .. last (inclusive) together; called only with first <= last.
  using Show_Function = std::function<void(std::int32_t first, std::int32_t last)>;
  explicit Paced_Updates(Show_Function show);

  // Item index is ready; indexes come in rising order. Shown at once, with every item waiting,
  // when it is the first item or a frame interval has passed since the last showing; otherwise
  // it waits.
  void Add(std::int32_t index);
  // Milliseconds until the items waiting are due (0 when due already); none when nothing waits.
  std::optional<std::int64_t> Time_Until_Due() const;
  // Shows every item waiting, now; does nothing when none waits.
  void Show_Waiting();

 private:
  Show_Function show_;
  std::int32_t first_waiting_ = 0;  // 0: nothing waits
  std::int32_t last_waiting_ = 0;
  std::optional<std::int64_t> last_shown_ms_;
};

}  // namespace korvo
