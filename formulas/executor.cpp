// The executor: a stack machine over Variants that walks the compiled code from the
// execution position, one code word at a time, and turns every run error into the pending
// error record. A jump sets the position to its target minus one, so the target runs next
// once the position has moved on; a position that ends up below 1 is an engine error.
//
// Every word counts against the run's budget (Formula_Run_Budget), together with the size
// of the values it makes, so no formula can keep the program busy or grow its memory
// without bound. From the Formula_Pump_Threshold-th word of a call on, the services'
// message pump runs after every word; a host may end the run from there.
#include "formulas/zan_evaluate.h"

#include <cmath>
#include <new>
#include <string>

#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_operators.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// The work a value stands for: a copy of it costs about this many code words.
std::int64_t value_cost(const rt::Variant& v, int depth = 0) {
  // A string costs one unit per full 16 bytes: 160 bytes cost 10, and fewer than 16 cost nothing
  // beyond the charge for the word itself.
  if (const auto* s = v.get_if<std::string>()) return static_cast<std::int64_t>(s->size() / 16);
  if (!v.is_array()) return 0;
  const rt::Array& a = v.array();
  // Each element counts one unit plus its own cost, so an array of three 32-byte strings costs 3 +
  // 6 = 9.
  std::int64_t cost = static_cast<std::int64_t>(a.size());
  // Arrays nest only as deep as doubling values within the budget allows.
  if (depth > 64) return Formula_Run_Budget;
  // The sum stops once it passes the budget, since Charge will refuse it anyway and the exact
  // total no longer matters.
  for (const rt::Variant& element : a.elements()) {
    cost += value_cost(element, depth + 1);
    if (cost > Formula_Run_Budget) break;
  }
  return cost;
}

// The runtime's operator for a binary operator code (token_codes.h).
rt::Operator Binary_Operator(std::uint32_t code) {
  switch (code) {
    case tc::Op_Power: return rt::Operator::kPower;
    case tc::Op_Multiply: return rt::Operator::kMultiply;
    case tc::Op_Divide: return rt::Operator::kDivide;
    case tc::Op_Integer_Divide: return rt::Operator::kIntegerDivide;
    case tc::Kw_MOD: return rt::Operator::kMod;
    case tc::Op_Add: return rt::Operator::kAdd;
    case tc::Op_Subtract: return rt::Operator::kSubtract;
    case tc::Op_Concatenate: return rt::Operator::kConcatenate;
    case tc::Kw_LIKE: return rt::Operator::kLike;
    case tc::Op_Equal: return rt::Operator::kEqual;
    case tc::Op_Not_Equal: return rt::Operator::kNotEqual;
    case tc::Op_Less_Equal: return rt::Operator::kLessEqual;
    case tc::Op_Less: return rt::Operator::kLess;
    case tc::Op_Greater_Equal: return rt::Operator::kGreaterEqual;
    case tc::Op_Greater: return rt::Operator::kGreater;
    case tc::Kw_AND: return rt::Operator::kAnd;
    case tc::Kw_OR: return rt::Operator::kOr;
    case tc::Kw_XOR: return rt::Operator::kXor;
    case tc::Kw_EQV: return rt::Operator::kEqv;
    case tc::Kw_IMP: return rt::Operator::kImp;
    default: break;
  }
  // Unknown codes end up here as an engine error, so a new binary operator needs its own case
  // above.
  throw rt::RuntimeError(Run_Error_Execution_Engine, {}, Run_Error_Text(Run_Error_Execution_Engine));
}

}  // namespace

// A total equal to the budget is still allowed; the first unit beyond it raises the error.
void zanEvaluate::Charge(std::int64_t units) {
  Run_Cost += units;
  if (Run_Cost > Formula_Run_Budget) Raise_Run_Error(Run_Error_Limit_Exceeded);
}

void zanEvaluate::Charge_Value(const rt::Variant& value) { Charge(value_cost(value)); }

// The cost is reset here and not in Run_Program, so a program run in single steps spends one
// budget across all its steps.
void zanEvaluate::Begin_Run() {
  Run_Cost = 0;
  Start_Execution();
}

void zanEvaluate::Record_Run_Error(std::int32_t number, std::string_view description) {
  Error_Number = number;
  Error_Text = std::string(description);
  // The position counts from 1 and may lie outside the code after a bad jump; the error then gets
  // source position 0 instead of reading past the table.
  const bool inside = Instruction_Pointer >= 1 &&
                      Instruction_Pointer <= static_cast<std::int32_t>(Code.size());
  Error_Position = inside ? Code[static_cast<std::size_t>(Instruction_Pointer) - 1].Position : 0;
}

// Returns true when the run or step stops normally and false after an error. Program_End returns
// before the position moves, so a further call meets the same word and stops again.
bool zanEvaluate::Run_Program(bool single_step) {
  Error_Number = 0;
  Error_Text.clear();
  Error_Position = 0;
  Run_Terminated = false;
  const auto count = static_cast<std::int32_t>(Code.size());
  std::int32_t first = 1;
  std::int32_t last = count;
  if (single_step) {
    if (Instruction_Pointer < 1) Instruction_Pointer = 1;
    // The first statement at or after the position that produced code.
    for (std::size_t i = 0; i < Statements.size(); ++i) {
      const bool is_last = i + 1 == Statements.size();
      const std::int32_t address = Statements[i].Code_Address;
      if (address < Instruction_Pointer) continue;
      // A statement that shares its address with the next one produced no code and is passed over.
      // With addresses 1, 5, 5, 9 and position 5, the third statement is chosen and words 5 to 8
      // run.
      if (!is_last && address >= Statements[i + 1].Code_Address) continue;
      // The step starts at the present position, which may lie before the chosen statement's
      // address. A jump out of the range ends the step. If no statement fits, the whole code
      // remains the range.
      first = Instruction_Pointer;
      last = is_last ? count : Statements[i + 1].Code_Address - 1;
      break;
    }
  }

  // The destructor clears the flag on each way out, including an exception that the handlers below
  // do not catch.
  struct Running_Flag {
    bool& flag;
    explicit Running_Flag(bool& f) : flag(f) { flag = true; }
    ~Running_Flag() { flag = false; }
  } running{Running};

  std::int64_t items = 0;
  try {
    while (Instruction_Pointer >= first && Instruction_Pointer <= last &&
           Instruction_Pointer <= static_cast<std::int32_t>(Code.size())) {
      // A copy: a host's handler during the pump or a prompt must not pull the word away.
      const Code_Record word = Code[static_cast<std::size_t>(Instruction_Pointer) - 1];
      // The word is paid for before it runs, so even a loop of words that make no values uses up
      // the budget.
      Charge(1);
      if (!Execute_Word(word)) return true;
      if (++items >= Formula_Pump_Threshold) Services().DoEvents();
      // This applies after jumps too, which is why they store their target minus one.
      ++Instruction_Pointer;
      if (Instruction_Pointer < 1) Raise_Run_Error(Run_Error_Execution_Engine);
    }
  } catch (const rt::RuntimeError& error) {
    // An error numbered 0 ends the run with false but leaves the error record empty, as it was
    // cleared at the start.
    if (error.Number != 0) Record_Run_Error(error.Number, error.Description);
    return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes an ordinary run error with a source position instead of
    // leaving this method as an exception.
    Record_Run_Error(7, Run_Error_Text(7));
    return false;
  }
  return true;
}

// Accepts a label name or a numeric address. Target 12 sets the position to 11, and the main loop
// moves it on to 12. Targets of 0 and below all give -1, which becomes 0 and raises the engine
// error; the floor also keeps very low numbers from wrapping in the cast.
void zanEvaluate::Jump_To(const rt::Variant& target) {
  const auto* label = target.get_if<std::string>();
  const std::int64_t address = label ? c_Label_Get(*label) : rt::CLng(target);
  // A target below 1 is caught when the position moves on.
  Instruction_Pointer = static_cast<std::int32_t>(std::max<std::int64_t>(address - 1, -1));
}

// Runs one word, taking operands from the word or the value stack. It returns false for
// Program_End only; the other words return true or raise an error.
bool zanEvaluate::Execute_Word(const Code_Record& word) {
  const std::uint32_t code = word.Code;
  // For words whose operand must be a name; any other operand type is an engine error.
  auto name = [&]() -> const std::string& {
    const auto* text = word.Operand.get_if<std::string>();
    if (!text) Raise_Run_Error(Run_Error_Execution_Engine);
    return *text;
  };
  // For values whose size is not fixed. The charge reads the stack's top because the argument has
  // been moved away by then.
  auto push_charged = [&](rt::Variant value) {
    Push_Value(std::move(value));
    Charge_Value(Value_Stack.back());
  };
  auto pop = [&] {
    rt::Variant v;
    Pop_Value(v);
    return v;
  };

  switch (tc::Class_Of(code)) {
    case tc::Class_Push: push_charged(word.Operand); return true;

    case tc::Class_Clock: {
      if (code == tc::Kw_TIMER) {
        Push_Value(rt::Variant(Services().Timer()));
        return true;
      }
      const double now = Services().Now();
      // A date value counts days, with the time as the fraction: 45000.75 splits into day 45000
      // and time 0.75, which is 18:00.
      const double day = std::floor(now);
      if (code == tc::Kw_NOW) {
        Push_Value(rt::Variant(rt::DateTime{now}));
      } else if (code == tc::Kw_DATE) {
        Push_Value(rt::Variant(rt::DateTime{day}));
      } else if (code == tc::Kw_TIME) {
        Push_Value(rt::Variant(rt::DateTime{now - day}));
      } else {
        Raise_Run_Error(Run_Error_Execution_Engine);
      }
      return true;
    }

    case tc::Class_Operator: Run_Operator(code); return true;

    case tc::Class_Function: {
      if (code == tc::Call_Unit) {
        // The return address goes on top of the arguments and their count. A call at address 20
        // pushes 21, and an entry at 50 sets the position to 49, so word 50 runs next.
        Push_Value(rt::Variant(static_cast<rt::Long>(Instruction_Pointer + 1)));
        std::int32_t unit = 0;
        // An unknown name gives -1, so the position ends below 1 and the main loop raises the
        // engine error.
        const std::int32_t entry =
            Find_Procedure(name(), unit) ? Procedures[unit].Entry_Address : -1;
        Instruction_Pointer = entry - 1;
        return true;
      }
      const rt::Long* count = word.Operand.get_if<rt::Long>();
      // A word without a Long operand calls the function with a count of 0.
      Run_Function(code, count ? *count : 0);
      return true;
    }

    case tc::Class_Statement:
      switch (code) {
        case tc::Kw_BEEP: Services().Beep(); return true;
        case tc::Kw_RANDOMIZE: {
          const rt::Variant* count = &word.Operand;
          // The operand says whether a seed was pushed; an empty operand counts as none.
          const std::int64_t n = count->is_empty() ? 0 : rt::CLng(*count);
          if (n == 0) {
            Services().Randomize(std::nullopt);
          } else if (n == 1) {
            Services().Randomize(rt::CDbl(pop()));
          } else {
            Raise_Run_Error(Run_Error_Execution_Engine);
          }
          return true;
        }
        case tc::Kw_REDIM:
        case tc::ReDim_Preserve:
          Redim_Variable(word.Operand, code == tc::ReDim_Preserve);
          // The array is looked up after the change, so the charge covers its full new size,
          // including elements that Preserve kept.
          Charge_Value(Find_Array_Variable(name()).Value);
          return true;
        case tc::Kw_ERASE: Erase_Variable(word.Operand); return true;
        default: Raise_Run_Error(Run_Error_Execution_Engine);
      }

    case tc::Class_Load_Store: {
      // The list and element codes carry a number in their low byte: a last byte of 03 gives n =
      // 3, and base is the code without it. The remaining codes are compared whole.
      const std::uint32_t base = code & 0xFFFFFF00u;
      const auto n = static_cast<std::int32_t>(code & 0xFFu);
      if (code == tc::Load_Variable) {
        push_charged(Fetch_Variable(name(), false));
      } else if (code == tc::Assign_Variable) {
        const rt::Variant value = pop();
        Store_Variable(name(), value, false);
      } else if (base == tc::Assign_List) {
        Assign_List_Values(name(), n);
      } else if (base == tc::Load_Element) {
        rt::Variant value;
        Load_Element_Value(name(), n, value);
        push_charged(std::move(value));
      } else if (base == tc::Assign_Element) {
        // The value lies on top of the stack, so it must come off before the helper works with
        // what is below it.
        const rt::Variant value = pop();
        Assign_Element_Value(name(), n, value);
      } else if (code == tc::Assign_Result) {
        Run_Assign_Result(name());
      } else if (code == tc::Mid_Assign || code == tc::MidB_Assign) {
        const rt::Long* count = word.Operand.get_if<rt::Long>();
        Run_Mid_Assign(code == tc::MidB_Assign, count ? *count : 0);
      } else if (code == tc::Name_Argument) {
        // Pushes a reference to the variable in the current frame, not its value, so that a
        // by-reference parameter can reach the caller's variable.
        Push_Value(Make_Variable_Reference(Current_Frame, name()));
      } else {
        Raise_Run_Error(Run_Error_Execution_Engine);
      }
      return true;
    }

    case tc::Class_Member: {
      // The list members take their list id and item index off the stack: they stand in
      // expressions, which must keep one value per operand.
      std::int32_t operands = 0;
      if (code == tc::List_Count_Member || code == tc::List_Items_Member) {
        operands = 1;
      } else if (code == tc::List_Item_Member) {
        operands = 2;
      } else if (code != tc::Lists_Member) {
        Raise_Run_Error(Run_Error_Execution_Engine);
      }
      for (std::int32_t i = 0; i < operands; ++i) pop();
      Push_Value(Quandel_Member_Value(code));
      return true;
    }

    case tc::Class_Control: {
      // The mask removes bits 8 to 11, which hold the form of the block, so one test covers all
      // forms: 1 is Do, 2 is For, 3 is a procedure.
      if ((code & ~0x00000F00u) == tc::Block_Enter) {
        const std::uint32_t form = tc::Form_Of(code);
        const std::uint32_t kind = form == 1   ? tc::Kw_DO
                                   : form == 2 ? tc::Kw_FOR
                                   : form == 3 ? tc::Kw_FUNCTION
                                               : 0;
        if (kind == 0) Raise_Run_Error(Run_Error_Execution_Engine);
        Push_Block(kind, rt::CLng(word.Operand));
        return true;
      }
      switch (code) {
        case tc::Jump: Jump_To(word.Operand); return true;
        case tc::Jump_If_True:
          // The condition is popped whether or not the jump is taken, so both paths go on with the
          // same stack depth.
          if (rt::condition_equals(pop(), true)) Jump_To(word.Operand);
          return true;
        case tc::Jump_If_False:
          if (rt::condition_equals(pop(), false)) Jump_To(word.Operand);
          return true;
        case tc::For_Start: Run_For_Start(rt::CLng(word.Operand)); return true;
        case tc::For_Next: Run_For_Next(rt::CLng(word.Operand)); return true;
        case tc::For_Finish: Run_For_Finish(rt::CLng(word.Operand)); return true;
        case tc::Unit_Enter: Run_Unit_Enter(name()); return true;
        case tc::Unit_Return: {
          const std::int32_t address = Run_Unit_Return();
          // The result is on top of the stack now. It is charged before the position changes, so
          // an exceeded budget is reported at this word and not at the caller.
          Charge_Value(Value_Stack.back());
          Instruction_Pointer = address - 1;
          return true;
        }
        case tc::Block_Leave:
          Pop_Block(static_cast<std::uint32_t>(rt::CLng(word.Operand)));
          return true;
        case tc::Block_Exit: {
          const std::int32_t address =
              Exit_Block(static_cast<std::uint32_t>(rt::CLng(word.Operand)));
          // Checked here, while the position still points to this word, so that the error gets its
          // source position.
          if (address < 1) Raise_Run_Error(Run_Error_Execution_Engine);
          Instruction_Pointer = address - 1;
          return true;
        }
        case tc::Value_Discard: pop(); return true;
        case tc::Program_End: return false;
        default: Raise_Run_Error(Run_Error_Execution_Engine);
      }
    }

    default: Raise_Run_Error(Run_Error_Execution_Engine);
  }
}

// Works in place: the result replaces the operand left on the stack. For 7 - 2 the stack holds 7
// and 2; 2 is popped as the right operand and 5 overwrites the 7.
void zanEvaluate::Run_Operator(std::uint32_t code) {
  if (code == tc::Negate || code == tc::Kw_NOT) {
    if (Value_Stack.empty()) Raise_Run_Error(Run_Error_Execution_Engine);
    rt::Variant& top = Value_Stack.back();
    top = code == tc::Negate ? rt::negate(top) : rt::logical_not(top);
    return;
  }
  rt::Variant right;
  Pop_Value(right);
  // Reading the top of an empty stack is undefined in C++, so a lone operand must be turned into
  // an engine error first.
  if (Value_Stack.empty()) Raise_Run_Error(Run_Error_Execution_Engine);
  rt::Variant& left = Value_Stack.back();
  if (code == tc::Kw_LIKE) {
    // The matcher's work grows with text times pattern; it is paid before it is done.
    const auto* text = left.get_if<std::string>();
    const auto* pattern = right.get_if<std::string>();
    if (text && pattern) {
      // A 99-byte text against a 15-byte pattern costs 100 * 16 / 64 = 25 units. The casts make
      // the product 64 bits wide.
      Charge((static_cast<std::int64_t>(text->size()) + 1) *
             (static_cast<std::int64_t>(pattern->size()) + 1) / 64);
    }
  }
  left = rt::apply_operator(Binary_Operator(code), left, right, Formula_Max_String_Bytes);
  // The result is charged by its size, so repeated concatenation pays more as the string grows.
  Charge_Value(left);
}

}  // namespace korvo
