/*
 * Moves depth_ over a vector of slots while keeping 0 <= depth_ <= highwater_ <= slot count, which
 * is what lets Push and Pop index without further checks.
 */
#include "foundation/zan_stack.h"

#include <algorithm>
#include <cstddef>

namespace korvo {
namespace {

constexpr std::size_t kInitialSlots = 10;

}  // namespace

zanStack::zanStack() : items_(kInitialSlots) {}

void zanStack::set_Quantum(std::int32_t New_Quantum) {
  quantum_ = New_Quantum;
  items_.assign(kInitialSlots, platform::rt::Variant());
  depth_ = 0;
  highwater_ = 0;
}

void zanStack::Initialize() {
  depth_ = 0;
  highwater_ = 0;
}

void zanStack::set_Depth(std::int32_t New_Depth) {
  if (New_Depth >= 0 && New_Depth <= highwater_) depth_ = New_Depth;
}

std::int32_t zanStack::Push(const platform::rt::Variant& Push_Data) {
  const auto needed = static_cast<std::size_t>(depth_) + 1;
  if (needed > items_.size()) {
    // A step of 0 or less would divide by zero or never make room; with 10 full slots and step 4,
    // the eleventh push gives 14.
    const auto step = static_cast<std::size_t>(std::max<std::int32_t>(quantum_, 1));
    // The smallest whole number of steps that makes room, as growing step by step would.
    const std::size_t steps = (needed - items_.size() + step - 1) / step;
    items_.resize(items_.size() + steps * step);
  }
  items_[needed - 1] = Push_Data;
  depth_ = static_cast<std::int32_t>(needed);
  // This can lower the mark: after five pushes and two pops, a push leaves both at 4, so
  // set_Depth(5) is ignored.
  highwater_ = depth_;
  return depth_;
}

platform::rt::Variant zanStack::Pop() {
  if (depth_ == 0) return platform::rt::Variant();
  // Copied, not moved, because set_Depth can make this slot the top again.
  platform::rt::Variant top = items_[static_cast<std::size_t>(depth_) - 1];
  --depth_;
  return top;
}

}  // namespace korvo
