/*
 * Keeps one plain, unlocked counter for the whole process, so calls must stay on one thread.
 */
#include "platform/core/event_turns.h"

namespace platform {
namespace {

std::uint64_t& event_turn_count() {
  static std::uint64_t count = 0;
  return count;
}

}  // namespace

std::uint64_t Event_Turns() { return event_turn_count(); }

void Note_Event_Turn() { ++event_turn_count(); }

}  // namespace platform
