// The public members that run compiled code: Value, Execute, ProgramValue, ExecuteStep,
// ExecutionTerminate and the stepping support, and the Mid statement's run-time step.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "formulas/builtins_eval.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;

rt::Variant zanEvaluate::Value(std::string_view Source_Text) {
  rt::Variant result{rt::Null{}};
  // No run starts inside a running one (a host's handler during the message pump).
  if (Running) return result;
  if (!Source_Text.empty() && !Expression(Source_Text)) return result;
  if (!Code_Runnable) return result;
  Begin_Run();
  // A run that was cancelled has no value; one that failed has its error recorded.
  if (Run_Program(false) && !Run_Terminated) {
    if (Value_Stack.empty()) {
      Save_Static_Values();
      Raise_Run_Error(Run_Error_Execution_Engine);
    }
    Pop_Value(result);
  }
  Save_Static_Values();
  return result;
}

bool zanEvaluate::Execute(std::string_view Source_Text) {
  if (Running) return false;
  if (!Source_Text.empty() && !Program(Source_Text)) return false;
  if (!Code_Runnable) return false;
  Begin_Run();
  const bool ok = Run_Program(false);
  Save_Static_Values();
  return ok;
}

rt::Variant zanEvaluate::ProgramValue(std::string_view Source_Text) {
  if (!Execute(Source_Text)) return rt::Variant(rt::Null{});
  return VariableValue(rt::Variant("=Value"));
}

bool zanEvaluate::ExecuteStep() {
  if (Running || !Code_Runnable) return false;
  if (Instruction_Pointer < 1) Begin_Run();
  return Run_Program(true);
}

void zanEvaluate::ExecutionTerminate() {
  Instruction_Pointer = static_cast<std::int32_t>(Code.size()) + 1;
  if (Running) Run_Terminated = true;
}

std::int32_t zanEvaluate::SourceStatement() const {
  for (std::size_t i = 0; i < Statements.size(); ++i) {
    const std::int32_t address = Statements[i].Code_Address;
    if (address < Instruction_Pointer) continue;
    if (i + 1 < Statements.size() && address >= Statements[i + 1].Code_Address) continue;
    return static_cast<std::int32_t>(i) + 1;
  }
  return -1;
}

std::int32_t zanEvaluate::SourceStatementBegin(std::int32_t Statement_Ordinal) const {
  if (Statement_Ordinal < 1 || Statement_Ordinal > SourceStatementCount()) return -1;
  return Statements[static_cast<std::size_t>(Statement_Ordinal) - 1].Source_Position;
}

std::int32_t zanEvaluate::SourceStatementCount() const {
  return static_cast<std::int32_t>(Statements.size());
}

// Mid(v, start[, length]) = x: the characters (MidB: UTF-16 units, counted in bytes) of v
// from start, as many as x has and length allows but no further than v's end, become x's.
void zanEvaluate::Run_Mid_Assign(bool bytes, std::int32_t count) {
  rt::Variant x;
  rt::Variant length;
  rt::Variant start;
  rt::Variant reference;
  Pop_Value(x);
  if (count > 2) Pop_Value(length);
  if (count > 1) Pop_Value(start);
  Pop_Value(reference);
  if (!Is_Variable_Reference(reference)) Raise_Run_Error(Run_Error_Execution_Engine);
  const std::string name = *reference.array().at({1}).get_if<std::string>();
  rt::Variant value = Fetch_Variable(name, true);
  if (count == 2 || count == 3) {
    const std::int64_t first = rt::CLng(start);
    const std::int64_t limit = count == 3 ? rt::CLng(length) : -1;
    if (count == 3 && limit < 0) builtins::Raise(5);
    const std::string replacement = builtins::Text_Argument(x);
    const std::string target = builtins::Text_Argument(value);
    auto splice = [&](auto s, const auto& with, std::int64_t position, std::int64_t most) {
      if (position < 1 || position > static_cast<std::int64_t>(s.size())) builtins::Raise(5);
      std::int64_t n = static_cast<std::int64_t>(with.size());
      if (most >= 0) n = std::min(n, most);
      n = std::min(n, static_cast<std::int64_t>(s.size()) - position + 1);
      std::copy_n(with.begin(), n, s.begin() + (position - 1));
      return s;
    };
    if (bytes) {
      value = rt::Variant(platform::text::from_u16(
          splice(platform::text::to_u16(target), platform::text::to_u16(replacement),
                 (first + 1) / 2, limit < 0 ? -1 : limit / 2)));
    } else {
      value = rt::Variant(platform::text::from_u32(
          splice(platform::text::to_u32(target), platform::text::to_u32(replacement), first, limit)));
    }
  }
  Store_Variable(name, value, true);
}

}  // namespace korvo
