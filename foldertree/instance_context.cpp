/*
 * Keeps the library's stack of tree contexts, whose top entry is the tree now being served.
 */
#include "foldertree/instance_context.h"

#include "foldertree/library_state.h"

namespace ferngate {

Context_Scope::Context_Scope(Instance_Context& context) {
  Library_State& s = Library();
  pushed_ = s.context_count < Library_State::kMax_Contexts;
  if (pushed_) s.contexts[static_cast<std::size_t>(s.context_count++)] = &context;
}

Context_Scope::~Context_Scope() {
  Library_State& s = Library();
  // The count is tested too, because Reset_Library_State may have emptied the stack within the
  // scope.
  if (pushed_ && s.context_count > 0) s.contexts[static_cast<std::size_t>(--s.context_count)] = nullptr;
}

Instance_Context* Current_Context() {
  const Library_State& s = Library();
  return s.context_count > 0 ? s.contexts[static_cast<std::size_t>(s.context_count - 1)] : nullptr;
}

}  // namespace ferngate
