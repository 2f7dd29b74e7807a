// Run-time support of the statements: the value stack, call frames with their block and For
// records, entering and leaving procedures, a function's result, the three steps of a For
// loop, the resets around a run and the keeping of Static values.
//
// Block and For records are tied to their loops. A loop's code lies between its Block_Enter
// and its exit (its Block_Leave), so a record whose range does not hold the instruction
// being run belongs to a loop that a GoTo has left: it is dropped before any block or For
// step, with the For record of that loop. Records therefore never pile up, Exit Do and Exit
// For find the loop they stand in, and For_Next steps the counter of its own loop.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_arith.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

bool by_reference(const Parameter_Entry& parameter) {
  return tc::Arg_Is_By_Name(parameter.Passing_Kind);
}

// For bounds given as texts count as the numbers they read as, as the runtime's For does.
rt::Variant numeric(const rt::Variant& v) { return v.is_string() ? rt::Variant(rt::CDbl(v)) : v; }

}  // namespace

void zanEvaluate::Push_Value(const rt::Variant& value) {
  if (Value_Stack.size() >= Formula_Max_Value_Stack) Raise_Run_Error(28);
  Value_Stack.push_back(value);
}

void zanEvaluate::Pop_Value(rt::Variant& value) {
  if (Value_Stack.empty()) Raise_Run_Error(Run_Error_Execution_Engine);
  value = std::move(Value_Stack.back());
  Value_Stack.pop_back();
}

bool zanEvaluate::Push_Call_Frame(std::int32_t return_address) {
  if (Current_Frame + 1 >= Formula_Max_Call_Depth) Raise_Run_Error(28);
  ++Current_Frame;
  Frames.resize(static_cast<std::size_t>(Current_Frame));
  Frames.emplace_back();
  Frames.back().Return_Address = return_address;
  return true;
}

bool zanEvaluate::Pop_Call_Frame(rt::Variant& result, std::int32_t& return_address) {
  if (Current_Frame < 1) Raise_Run_Error(Run_Error_Execution_Engine);
  result = std::move(Frames[Current_Frame].Result);
  return_address = Frames[Current_Frame].Return_Address;
  --Current_Frame;
  Frames.resize(static_cast<std::size_t>(Current_Frame) + 1);
  return true;
}

bool zanEvaluate::Run_Unit_Enter(std::string_view name) {
  std::int32_t unit = 0;
  if (!Find_Procedure(name, unit)) {
    Record_Compile_Error(2, "Compiler error");
    return false;
  }
  if (Value_Stack.size() < 2) {
    // Entered without a call (the run started in the procedure): ask for each argument.
    const std::vector<Parameter_Entry> parameters = Procedures[unit].Parameters;
    rt::Long answers = 0;
    for (const Parameter_Entry& parameter : parameters) {
      const std::string answer = Services().Input_Box(
          "Supply Value For Argument " + parameter.Name, {}, {}, {});
      if (answer.empty()) break;
      Push_Value(rt::Variant(answer));
      ++answers;
    }
    Push_Value(rt::Variant(answers));
    Push_Value(rt::Variant(static_cast<rt::Long>(Code.size())));
  }
  rt::Variant return_address;
  Pop_Value(return_address);
  if (!Push_Call_Frame(rt::CLng(return_address))) {
    Record_Compile_Error(2, "Compiler error allocating memory");
    return false;
  }
  const Procedure_Entry& procedure = Procedures[unit];
  // The frame starts as a copy of the declarations, Static values included.
  for (const Variable_Entry& variable : procedure.Variables) Charge_Value(variable.Value);
  Call_Frame& frame = Frames[Current_Frame];
  frame.Procedure_Index = unit;
  frame.Variables = procedure.Variables;
  frame.Has_Base_Block = true;
  frame.Base_Block = Block_Record{tc::Kw_FUNCTION, procedure.Exit_Address, procedure.Entry_Address};
  frame.References.assign(procedure.Parameters.size(), rt::Variant());

  rt::Variant count_value;
  Pop_Value(count_value);
  const rt::Long n = rt::CLng(count_value);
  if (n < 0 || static_cast<std::size_t>(n) > Value_Stack.size())
    Raise_Run_Error(Run_Error_Stack_Underflow);
  const std::size_t first = Value_Stack.size() - static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < procedure.Parameters.size(); ++i) {
    const Parameter_Entry& parameter = procedure.Parameters[i];
    rt::Variant argument =
        i < static_cast<std::size_t>(n) ? Value_Stack[first + i] : parameter.Default_Value;
    // A by-reference parameter gets the caller's variable; an answer to the prompt or a
    // default has none and is taken by value.
    if (by_reference(parameter) && Is_Variable_Reference(argument)) {
      frame.References[i] = argument;
      std::int32_t ref_frame = 0;
      std::int32_t ref_index = 0;
      if (!Lookup_Reference(argument, ref_frame, ref_index))
        Raise_Run_Error(Run_Error_Execution_Engine);
      argument = Frame_Variable(ref_frame, ref_index).Value;
    }
    const std::int32_t index = Find_Frame_Variable(Current_Frame, parameter.Name);
    if (index < 1) Raise_Run_Error(Run_Error_Execution_Engine);
    Frame_Variable(Current_Frame, index).Value = std::move(argument);
  }
  Value_Stack.resize(first);
  return true;
}

std::int32_t zanEvaluate::Run_Unit_Return() {
  if (Current_Frame < 1) Raise_Run_Error(Run_Error_Execution_Engine);
  Call_Frame& frame = Frames[Current_Frame];
  Procedure_Entry& procedure = Procedures[frame.Procedure_Index];
  for (std::size_t i = 0; i < frame.Variables.size() && i < procedure.Variables.size(); ++i) {
    if (frame.Variables[i].Flags & Static_Flag)
      procedure.Variables[i].Value = frame.Variables[i].Value;
  }
  for (std::size_t i = 0; i < procedure.Parameters.size() && i < frame.References.size(); ++i) {
    const rt::Variant& reference = frame.References[i];
    if (!by_reference(procedure.Parameters[i]) || reference.is_empty()) continue;
    const std::int32_t index = Find_Frame_Variable(Current_Frame, procedure.Parameters[i].Name);
    if (index < 1) Raise_Run_Error(Run_Error_Execution_Engine);
    std::int32_t target_frame = 0;
    std::int32_t target_index = 0;
    if (!Lookup_Reference(reference, target_frame, target_index))
      Raise_Run_Error(Run_Error_Execution_Engine);
    Frame_Variable(target_frame, target_index).Value = Frame_Variable(Current_Frame, index).Value;
  }
  rt::Variant result;
  std::int32_t return_address = 0;
  Pop_Call_Frame(result, return_address);
  Push_Value(result);
  return return_address;
}

bool zanEvaluate::Run_Assign_Result(std::string_view /*name*/) {
  if (Value_Stack.empty()) Raise_Run_Error(Run_Error_Stack_Underflow);
  if (Current_Frame < 1) Raise_Run_Error(Run_Error_Execution_Engine);
  Pop_Value(Frames[Current_Frame].Result);
  return true;
}

void zanEvaluate::Drop_Block_Records_From(std::size_t first) {
  Call_Frame& frame = Frames[Current_Frame];
  for (std::size_t i = frame.Blocks.size(); i > first; --i) {
    const Block_Record& record = frame.Blocks[i - 1];
    if (record.Kind == tc::Kw_FOR) {
      const std::int32_t loop = record.Exit_Address;
      std::erase_if(frame.Fors, [loop](const For_Record& f) { return f.Loop == loop; });
    }
  }
  frame.Blocks.resize(std::min(first, frame.Blocks.size()));
}

void zanEvaluate::Drop_Stale_Blocks() {
  const Call_Frame& frame = Frames[Current_Frame];
  std::size_t keep = frame.Blocks.size();
  while (keep > 0) {
    const Block_Record& record = frame.Blocks[keep - 1];
    if (Instruction_Pointer > record.Enter_Address && Instruction_Pointer <= record.Exit_Address)
      break;
    --keep;
  }
  Drop_Block_Records_From(keep);
}

void zanEvaluate::Push_Block(std::uint32_t kind, std::int32_t exit_address) {
  Drop_Stale_Blocks();
  Frames[Current_Frame].Blocks.push_back(Block_Record{kind, exit_address, Instruction_Pointer});
}

void zanEvaluate::Pop_Block(std::uint32_t kind) {
  Drop_Stale_Blocks();
  const Call_Frame& frame = Frames[Current_Frame];
  if (!frame.Blocks.empty() && frame.Blocks.back().Kind == kind) {
    // The loop's own For record goes with its For_Finish, which follows.
    Frames[Current_Frame].Blocks.pop_back();
  }
}

std::int32_t zanEvaluate::Exit_Block(std::uint32_t kind) {
  Drop_Stale_Blocks();
  const Call_Frame& frame = Frames[Current_Frame];
  std::size_t keep = frame.Blocks.size();
  while (keep > 0 && frame.Blocks[keep - 1].Kind != kind) --keep;
  if (keep > 0) {
    // The loop's own record stays: its Block_Leave at the exit takes it off.
    Drop_Block_Records_From(keep);
    return Frames[Current_Frame].Blocks.back().Exit_Address;
  }
  Drop_Block_Records_From(0);
  // Without an enclosing loop of that kind the procedure's exit; the main program has none.
  return frame.Has_Base_Block ? frame.Base_Block.Exit_Address : 0;
}

bool zanEvaluate::Run_For_Start(std::int32_t loop) {
  if (Value_Stack.size() < 4) Raise_Run_Error(Run_Error_Stack_Underflow);
  Drop_Stale_Blocks();
  const std::size_t top = Value_Stack.size();
  For_Record record;
  record.Counter_Name = rt::CStr(Value_Stack[top - 4]);
  record.Limit = numeric(Value_Stack[top - 2]);
  record.Step = numeric(Value_Stack[top - 1]);
  // The first For_Next adds the step back, so its test sees the start value.
  record.Counter_Value = rt::subtract_numbers(numeric(Value_Stack[top - 3]), record.Step);
  record.Loop = loop;
  Value_Stack.resize(top - 4);
  auto& fors = Frames[Current_Frame].Fors;
  std::erase_if(fors, [loop](const For_Record& f) { return f.Loop == loop; });
  fors.push_back(std::move(record));
  return true;
}

bool zanEvaluate::Run_For_Next(std::int32_t loop) {
  Drop_Stale_Blocks();
  auto& fors = Frames[Current_Frame].Fors;
  const auto it = std::find_if(fors.rbegin(), fors.rend(),
                               [loop](const For_Record& f) { return f.Loop == loop; });
  if (it == fors.rend()) {
    // The loop's body was entered by a GoTo: the loop ends at its Next.
    Push_Value(rt::Variant(false));
    return true;
  }
  fors.erase(it.base(), fors.end());
  For_Record& record = fors.back();
  record.Counter_Value = rt::add_numbers(record.Counter_Value, record.Step);
  if (!Store_Variable(record.Counter_Name, record.Counter_Value, true))
    Raise_Run_Error(Run_Error_Execution_Engine);
  const std::optional<int> step_sign = rt::compare_values(record.Step, rt::Variant(rt::Long{0}));
  if (!step_sign) {
    Push_Value(rt::Variant(rt::Null{}));
  } else if (*step_sign == 0) {
    Push_Value(rt::Variant(false));
  } else {
    const std::optional<int> c = rt::compare_values(record.Counter_Value, record.Limit);
    if (!c) {
      Push_Value(rt::Variant(rt::Null{}));
    } else {
      Push_Value(rt::Variant(*step_sign > 0 ? *c <= 0 : *c >= 0));
    }
  }
  return true;
}

bool zanEvaluate::Run_For_Finish(std::int32_t loop) {
  auto& fors = Frames[Current_Frame].Fors;
  const auto it = std::find_if(fors.rbegin(), fors.rend(),
                               [loop](const For_Record& f) { return f.Loop == loop; });
  if (it != fors.rend()) fors.erase(std::prev(it.base()), fors.end());
  return true;
}

void zanEvaluate::Reset_Program() {
  Reset_Main_Unit();
  Current_Procedure = 0;
  Nesting_Depth = 0;
  Clear_Statement_Table();
  Clear_Code();
  Clear_Labels();
  Operator_Stack.clear();
}

void zanEvaluate::Prepare_Main_Frame() {
  Operator_Stack.clear();
  Frames.assign(1, Call_Frame{});
  Current_Frame = 0;
  Frames[0].Procedure_Index = 0;
  Frames[0].Variables = Procedures[0].Variables;
  for (Variable_Entry& variable : Frames[0].Variables) variable.Value = rt::Variant();
  Instruction_Pointer = -1;
  // Code that stopped at a compile error is never run.
  Code_Runnable = Error_Number == 0;
}

void zanEvaluate::Start_Execution() {
  Value_Stack.clear();
  Frames.assign(1, Call_Frame{});
  Current_Frame = 0;
  Frames[0].Variables = Procedures[0].Variables;
  for (const Named_Value& host : Procedures[0].Host_Values)
    Store_Variable(host.Name, host.Value, true);
  for (std::size_t unit = 1; unit < Procedures.size(); ++unit) {
    for (Variable_Entry& variable : Procedures[unit].Variables) variable.Value = rt::Variant();
  }
  Instruction_Pointer = 1;
}

void zanEvaluate::Save_Static_Values() {
  Value_Stack.clear();
  Frames.resize(1);
  Current_Frame = 0;
  auto& declarations = Procedures[0].Variables;
  for (const Variable_Entry& variable : Frames[0].Variables) {
    if (!(variable.Flags & Static_Flag)) continue;
    const auto it =
        std::find_if(declarations.begin(), declarations.end(), [&](const Variable_Entry& d) {
          return platform::text::compare_case_blind(d.Name, variable.Name) == 0;
        });
    if (it != declarations.end()) it->Value = variable.Value;
  }
}

}  // namespace korvo
