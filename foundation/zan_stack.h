// zanStack: a stack of values with a high-water mark. Popping steps back without forgetting,
// so setting Depth up again (no higher than HighwaterDepth) steps forward; a push after pops
// drops the values above it. The Adjust window keeps its undo and redo states in one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/rt_variant.h"

namespace korvo {

class zanStack {
 public:
  zanStack();

  // The growth step of the storage, in values (10 on a new stack).
  std::int32_t Quantum() const { return quantum_; }
  // Sets the growth step and starts over: ten empty slots, Depth and HighwaterDepth 0.
  // A step below 1 still grows the storage one slot at a time.
  void set_Quantum(std::int32_t New_Quantum);

  // Depth and HighwaterDepth become 0; the storage and its values stay.
  void Initialize();

  std::int32_t Depth() const { return depth_; }
  // Taken only from 0 up to HighwaterDepth; any other depth is ignored.
  void set_Depth(std::int32_t New_Depth);
  // The depth after the last Push.
  std::int32_t HighwaterDepth() const { return highwater_; }

  // Pushes a copy of the value; returns the new depth.
  std::int32_t Push(const platform::rt::Variant& Push_Data);
  // The top value, lowering Depth by one; Empty (and no change) on an empty stack.
  platform::rt::Variant Pop();

  // The number of slots the storage holds now.
  std::int32_t Slot_Count() const { return static_cast<std::int32_t>(items_.size()); }

 private:
  std::int32_t quantum_ = 10;
  std::int32_t depth_ = 0;
  std::int32_t highwater_ = 0;
  std::vector<platform::rt::Variant> items_;  // slot n (1-based) is items_[n - 1]
};

}  // namespace korvo
