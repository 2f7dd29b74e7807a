/*
 * Collects item indexes into one waiting range and passes that range to the show callback once the
 * frame interval allows it. Add extends the range and asks Time_Until_Due whether to call
 * Show_Waiting, which empties it.
 */
#include "main_window/paced_updates.h"

#include <algorithm>
#include <utility>

#include "platform/core/clock.h"

namespace korvo {

Paced_Updates::Paced_Updates(Show_Function show) : show_(std::move(show)) {}

void Paced_Updates::Add(std::int32_t index) {
  if (first_waiting_ == 0) first_waiting_ = index;
  last_waiting_ = index;
  if (Time_Until_Due() == 0) Show_Waiting();
}

std::optional<std::int64_t> Paced_Updates::Time_Until_Due() const {
  if (first_waiting_ == 0) return std::nullopt;
  if (!last_shown_ms_) return 0;
  const std::int64_t since = platform::current_clock().monotonic_ms() - *last_shown_ms_;
  return std::max<std::int64_t>(0, Frame_Interval_Ms - since);
}

void Paced_Updates::Show_Waiting() {
  if (first_waiting_ == 0) return;
  // The range is emptied and the time taken before the callback runs, so the interval counts from
  // the start of a showing.
  const std::int32_t first = std::exchange(first_waiting_, 0);
  last_shown_ms_ = platform::current_clock().monotonic_ms();
  show_(first, last_waiting_);
}

}  // namespace korvo
