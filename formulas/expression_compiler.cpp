// The expression compiler: an operator-precedence compiler that writes operands at once and
// keeps operators and function calls on the operator stack until an operator of lower or
// equal precedence, a closing parenthesis or the caller's flush moves them into the code,
// so the code comes out in postfix order. Precedences are the low byte of the codes.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// Nesting of expressions and statements counted together, so no source can recurse without
// bound.
class Nesting_Guard {
 public:
  explicit Nesting_Guard(std::int32_t& depth) : depth_(depth) { ++depth_; }
  ~Nesting_Guard() { --depth_; }
  bool too_deep() const { return depth_ > Formula_Max_Nesting; }

 private:
  std::int32_t& depth_;
};

}  // namespace

bool zanEvaluate::Emit_Code(std::uint32_t code, const rt::Variant& operand, std::int32_t position) {
  if (code == tc::Nothing_Code) return true;
  Code.push_back(Code_Record{code, operand, position < 1 ? Token_Start : position});
  return true;
}

bool zanEvaluate::Push_Operator(std::uint32_t code, std::int32_t operand_count,
                                std::int32_t position) {
  if (code != tc::Left_Paren) {
    while (!Operator_Stack.empty() &&
           tc::Precedence_Of(Operator_Stack.back().Code) >= tc::Precedence_Of(code)) {
      Pop_Operator();
    }
  }
  Operator_Stack.push_back(Code_Record{code, rt::Variant(rt::Long{operand_count}),
                                       position < 1 ? Token_Start : position});
  return true;
}

void zanEvaluate::Pop_Operator() {
  Code.push_back(std::move(Operator_Stack.back()));
  Operator_Stack.pop_back();
}

bool zanEvaluate::Flush_Operators(std::uint32_t code) {
  while (!Operator_Stack.empty() && Operator_Stack.back().Code != code) Pop_Operator();
  if (code != 0 && !Operator_Stack.empty()) Operator_Stack.pop_back();
  return true;
}

bool zanEvaluate::Compile_Bracketed_Expression(std::uint32_t& token, rt::Variant& value,
                                               std::uint32_t terminator1,
                                               std::uint32_t terminator2) {
  Push_Operator(tc::Left_Paren, 0, 0);
  if (!Compile_Expression(token, value, terminator1, terminator2)) return false;
  return Flush_Operators(tc::Left_Paren);
}

bool zanEvaluate::Compile_Expression(std::uint32_t& token, rt::Variant& value,
                                     std::uint32_t terminator1, std::uint32_t terminator2) {
  const Nesting_Guard guard(Nesting_Depth);
  if (guard.too_deep()) {
    Record_Compile_Error(1, "Nesting too deep (maximum of 256 levels)");
    return false;
  }
  // Else and ElseIf end an expression too: in a single-line If they follow the statement of
  // the Then branch ("If a Then b = 1 Else b = 2"), and nowhere else can they continue one.
  auto ends_expression = [&](std::uint32_t t) {
    return t == tc::End_Of_Program || t == tc::End_Of_Statement || t == tc::Right_Paren ||
           t == tc::Kw_ELSE || t == tc::Kw_ELSEIF || (terminator1 != 0 && t == terminator1) ||
           (terminator2 != 0 && t == terminator2);
  };
  for (;;) {
    // One prefix per operand; it waits on the stack without taking anything off it.
    if (token == tc::Op_Add || token == tc::Op_Subtract || token == tc::Kw_NOT) {
      const std::uint32_t prefix = token;
      const std::int32_t p = Token_Start;
      if (!Next_Token(token, value)) return false;
      if (prefix != tc::Op_Add) {
        Operator_Stack.push_back(Code_Record{prefix == tc::Kw_NOT ? tc::Kw_NOT : tc::Negate,
                                             rt::Variant(rt::Long{1}), p});
      }
    }
    if (ends_expression(token)) {
      // An operand is missing: an empty expression, "1 +", ")" alone. Accepting it would
      // leave an operator without its value and a run with too few values.
      Record_Compile_Error(1, "Error in expression syntax");
      return false;
    }
    if (!Compile_Operand(token, value)) return false;
    if (!Next_Token(token, value)) return false;
    if (ends_expression(token)) return true;
    // NOT has no binary form: after an operand it would leave two values.
    if (tc::Class_Of(token) != tc::Class_Operator || token == tc::Kw_NOT) {
      Record_Compile_Error(1, "Error in expression syntax or in compiler");
      return false;
    }
    Push_Operator(token, 2, Token_Start);
    if (!Next_Token(token, value)) return false;
  }
}

bool zanEvaluate::Compile_Operand(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  const std::uint32_t cls = tc::Class_Of(token);
  if (cls == tc::Class_Named_Constant) {
    std::uint32_t instruction = 0;
    rt::Variant constant;
    if (!Named_Constant_Push(token, instruction, constant)) {
      Record_Compile_Error(2, "Compiler error");
      return false;
    }
    return Emit_Code(instruction, constant, p);
  }
  if (cls == tc::Class_Push || cls == tc::Class_Clock) return Emit_Code(token, value, p);
  if (token == tc::Identifier) {
    const std::string name = Text_Of(value);
    std::uint32_t next = 0;
    rt::Variant next_value;
    Peek_Token(next, next_value);
    if (next == tc::Left_Paren) {
      if (Is_Variable_Declared(name)) {
        const std::int32_t n = Compile_List(token, value);
        if (n < 1) return false;
        if (token != tc::Right_Paren) {
          Record_Compile_Error(1, "Expecting right paren");
          return false;
        }
        // The count lives in the low byte of the code: more would change the instruction.
        if (n > 255) {
          Record_Compile_Error(1, "Too many array indices (maximum of 255)");
          return false;
        }
        return Emit_Code(tc::Load_Element + static_cast<std::uint32_t>(n), rt::Variant(name), p);
      }
      if (!Compile_Unit_Call(token, value)) {
        Record_Compile_Error(1, "Error in Function or Sub call syntax");
        return false;
      }
      return true;
    }
    std::int32_t unit = Current_Procedure;
    std::int32_t index = 0;
    if (Find_Constant(unit, name, index)) {
      return Emit_Code(tc::Push_Constant, Procedures[unit].Constants[index - 1].Value, p);
    }
    return Emit_Code(tc::Load_Variable, rt::Variant(name), p);
  }
  if (cls == tc::Class_Function) {
    const std::uint32_t function = token;
    const std::vector<std::uint32_t> kinds = Builtin_Argument_Kinds(function);
    std::int32_t count = 0;
    if (!Compile_Arguments(token, value, &kinds, {}, count)) {
      Record_Compile_Error(1, "Error in function arguments");
      return false;
    }
    return Push_Operator(function, count, p);
  }
  if (token == tc::Left_Paren) {
    Push_Operator(tc::Left_Paren, 0, p);
    if (!Next_Token(token, value)) return false;
    if (!Compile_Expression(token, value, 0, 0)) {
      Record_Compile_Error(1, "Error in expression syntax");
      return false;
    }
    if (token != tc::Right_Paren) {
      Record_Compile_Error(1, "Expecting right paren");
      return false;
    }
    return Flush_Operators(tc::Left_Paren);
  }
  if (token == tc::Kw_QUANDEL) return Compile_Quandel_Member(token, value);
  if (token == tc::Kw_BRASKO) return Compile_Brasko_Member(token, value);
  Record_Compile_Error(1, "Error in expression syntax or in compiler");
  return false;
}

bool zanEvaluate::Compile_Arguments(std::uint32_t& token, rt::Variant& value,
                                    const std::vector<std::uint32_t>* kinds,
                                    std::span<const rt::Variant> defaults, std::int32_t& count) {
  count = 0;
  std::int64_t maximum = 0;
  std::int64_t minimum = 0;
  const std::size_t entries = kinds ? kinds->size() : 0;
  if (entries > 0) {
    const std::uint32_t last = kinds->back();
    maximum = static_cast<std::int64_t>(entries - 1) +
              (tc::Arg_Is_Repeat(last) ? tc::Arg_Count_Or_Default(last) : 1);
    for (const std::uint32_t kind : *kinds) {
      if (!tc::Arg_Is_Required(kind)) break;
      minimum +=
          tc::Arg_Is_Repeat(kind) ? std::max<std::int64_t>(1, tc::Arg_Count_Or_Default(kind)) : 1;
    }
  }
  auto kind_at = [&](std::int32_t position) {
    return (*kinds)[std::min<std::size_t>(static_cast<std::size_t>(position), entries - 1)];
  };

  std::uint32_t next = 0;
  rt::Variant next_value;
  Peek_Token(next, next_value);
  if (next != tc::Left_Paren) {
    // Without parentheses only a function that may take no argument is complete.
    if (minimum == 0) return true;
    Record_Compile_Error(1, "Expecting left paren and parameter(s)");
    return false;
  }
  if (!Next_Token(token, value) || !Next_Token(token, value)) return false;

  if (maximum == 0) {
    if (token != tc::Right_Paren) {
      Record_Compile_Error(1, "Expecting right paren");
      return false;
    }
  } else {
    while (token != tc::Right_Paren) {
      if (tc::Arg_Is_By_Name(kind_at(count))) {
        if (token != tc::Identifier) return false;
        Emit_Code(tc::Name_Argument, value, Token_Start);
        if (!Next_Token(token, value)) return false;
      } else if (!Compile_Bracketed_Expression(token, value, tc::Comma)) {
        return false;
      }
      ++count;
      if (token == tc::Right_Paren) break;
      if (!Require_Token(tc::Comma, "Expecting comma and argument or right paren", token, value))
        return false;
    }
  }

  // Left-off arguments with a default get it; a procedure's default is its declared value.
  while (kinds && static_cast<std::size_t>(count) < entries &&
         tc::Arg_Is_Default((*kinds)[static_cast<std::size_t>(count)])) {
    const std::size_t position = static_cast<std::size_t>(count);
    const rt::Variant supplied =
        position < defaults.size()
            ? defaults[position]
            : rt::Variant(static_cast<rt::Long>(tc::Arg_Count_Or_Default((*kinds)[position])));
    Emit_Code(tc::Push_Constant, supplied, 0);
    ++count;
  }
  if (count < minimum) {
    Record_Compile_Error(1, "Too few parameters");
    return false;
  }
  if (count > maximum) {
    Record_Compile_Error(1, "Too many parameters");
    return false;
  }
  return true;
}

std::int32_t zanEvaluate::Compile_List(std::uint32_t& token, rt::Variant& value) {
  if (!Next_Token(token, value)) return -1;
  if (!Require_Token(tc::Left_Paren, "Expecting left paren and array indexes", token, value))
    return -1;
  std::int32_t n = 0;
  for (;;) {
    if (!Compile_Bracketed_Expression(token, value, tc::Comma)) return -1;
    ++n;
    if (token == tc::Right_Paren) return n;
    if (!Require_Token(tc::Comma, "Expecting comma and index or right paren", token, value))
      return -1;
    if (token == tc::End_Of_Program) return n;  // the caller reports the missing ")"
  }
}

}  // namespace korvo
