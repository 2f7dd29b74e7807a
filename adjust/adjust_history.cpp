/*
 * Keeps setting texts on a stack whose depth marks the current state. Undo and Redo move that
 * depth and read the text there, while the highwater depth limits how far Redo may climb.
 */
#include "adjust/adjust_history.h"

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace {

std::string Text_Of(const platform::rt::Variant& value) {
  const std::string* text = value.get_if<std::string>();
  return text ? *text : std::string();
}

}  // namespace

void Adjust_History::Clear() { stack_.Initialize(); }

void Adjust_History::Restart(const std::string& state) {
  Clear();
  Push(state);
}

void Adjust_History::Push(const std::string& state) { stack_.Push(platform::rt::Variant(state)); }

bool Adjust_History::Undo(std::string& state) {
  const std::int32_t depth = stack_.Depth();
  if (depth <= 1) return false;
  // The current state is only stepped over, not forgotten: the top stays reachable by Redo.
  stack_.set_Depth(depth - 1);
  // Pop lowers the depth once more, so it is set again: from 3, it goes to 2, Pop reads state 2,
  // and 2 is restored.
  state = Text_Of(stack_.Pop());
  stack_.set_Depth(depth - 1);
  return true;
}

bool Adjust_History::Redo(std::string& state) {
  const std::int32_t depth = stack_.Depth();
  if (depth >= stack_.HighwaterDepth()) return false;
  stack_.set_Depth(depth + 1);
  state = Text_Of(stack_.Pop());
  stack_.set_Depth(depth + 1);
  return true;
}

}  // namespace korvo
