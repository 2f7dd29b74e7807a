// Declarations and procedures: Function and Sub definitions with their parameter lists,
// calls of them, Const, Dim and Static, ReDim, Erase, Option Base and Randomize.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

namespace {

// Used by Dim and Erase to stop after a name. The ending token stays current, so the caller still
// finds it there.
bool ends_list(std::uint32_t token) {
  // A declaration list may also end the program without a final line break.
  return token == tc::End_Of_Statement || token == tc::End_Of_Program;
}

}  // namespace

// Expects token on Public, Private, Function or Sub. On success it returns with the closing right
// paren still current, and the caller checks and skips it. For Function f(ByVal a, Optional ByVal
// b = 2) it stores two parameters in call order, the second as Parameter_Optional_Default with the
// value 2. Current_Procedure stays set to the unit even after a failure, so the caller has to
// reset it.
bool zanEvaluate::Compile_Unit_Header(std::uint32_t& token, rt::Variant& value,
                                      std::int32_t& unit) {
  // A header without a scope word counts as Public.
  std::uint32_t scope = tc::Kw_PUBLIC;
  if (token == tc::Kw_PRIVATE || token == tc::Kw_PUBLIC) {
    scope = token;
    if (!Next_Token(token, value)) return false;
  }
  if (token != tc::Kw_FUNCTION && token != tc::Kw_SUB) {
    Record_Compile_Error(1, "Expecting Function or Sub and identifier");
    return false;
  }
  const std::uint32_t kind = token;
  if (!Next_Token(token, value)) return false;
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting Function or Sub and identifier");
    return false;
  }
  const std::string name = Text_Of(value);
  if (!Next_Token(token, value)) return false;
  // Declare_Procedure gives the same entry when the header is read again; a negative result means
  // that no entry could be made.
  unit = Declare_Procedure(name);
  if (unit < 0) {
    Record_Compile_Error(2, "Compiler error allocating memory");
    return false;
  }
  Current_Procedure = unit;
  if (!Require_Token(tc::Left_Paren, "Expecting left paren and argument list or right paren",
                     token, value))
    return false;

  // The header is read twice (declared first, compiled later): each reading starts over.
  {
    Procedure_Entry& procedure = Procedures[unit];
    procedure.Kind = kind;
    procedure.Scope = scope;
    // Without these clears the second reading would append each parameter again. Entry_Address is
    // not reset here, because Compile_Unit_Statement uses it to notice a second body.
    procedure.Parameters.clear();
    procedure.Constants.clear();
    procedure.Variables.clear();
    procedure.Host_Values.clear();
  }
  if (token == tc::Right_Paren) return true;

  // Once one parameter is Optional, each later one needs the word too, so that omitted arguments
  // can only stand at the end of the list.
  bool optional_seen = false;
  for (;;) {
    Parameter_Entry parameter;
    if (token == tc::Kw_OPTIONAL) {
      parameter.Passing_Kind = Parameter_Optional;
      optional_seen = true;
      if (!Next_Token(token, value)) return false;
    } else if (optional_seen) {
      Record_Compile_Error(1, "All arguments following first optional argument must be optional");
      return false;
    }
    // A bare name means by reference, just like an explicit ByRef. After Optional only ByVal gets
    // past this test: Optional ByVal x is accepted, Optional x is refused.
    if (token == tc::Identifier || token == tc::Kw_BYREF) {
      if (optional_seen) {
        Record_Compile_Error(
            1, "ByRef arguments (arguments not explicitly ByVal) may not be optional");
        return false;
      }
      parameter.Passing_Kind = Parameter_By_Reference;
    }
    if ((token == tc::Kw_BYVAL || token == tc::Kw_BYREF) && !Next_Token(token, value)) return false;
    if (token != tc::Identifier) {
      Record_Compile_Error(1, "Expected argument name");
      return false;
    }
    parameter.Name = Text_Of(value);
    if (!Next_Token(token, value)) return false;
    if (token == tc::Op_Equal) {
      if (tc::Arg_Is_Required(parameter.Passing_Kind)) {
        Record_Compile_Error(1, "Only Optional arguments can have default values");
        return false;
      }
      // The default is a single token, not an expression. In b = 2 + 3 the 2 is taken, and the
      // plus sign then fails the check for a comma or right paren below.
      if (!Next_Token(token, value)) return false;
      const std::uint32_t cls = tc::Class_Of(token);
      if (cls != tc::Class_Named_Constant && cls != tc::Class_Push) {
        Record_Compile_Error(1, "Expecting constant value as default");
        return false;
      }
      parameter.Passing_Kind = Parameter_Optional_Default;
      // A named constant's default is its value, not the word that names it.
      std::uint32_t instruction = 0;
      if (cls == tc::Class_Named_Constant) {
        if (!Named_Constant_Push(token, instruction, parameter.Default_Value)) {
          Record_Compile_Error(2, "Compiler error");
          return false;
        }
      } else {
        parameter.Default_Value = value;
      }
      if (!Next_Token(token, value)) return false;
    }
    // The name is copied first because the move into the list leaves parameter.Name without a
    // dependable value, and the next call still needs it.
    const std::string parameter_name = parameter.Name;
    Procedures[unit].Parameters.push_back(std::move(parameter));
    // A parameter is also a variable of its procedure, which is why a later Dim of the same name
    // in the body is refused. Positions count from 1, so a result below 1 is a failure.
    if (Add_Procedure_Variable(unit, parameter_name) < 1) return false;
    if (token == tc::Right_Paren) return true;
    if (!Require_Token(tc::Comma, "Expecting comma and argument or right paren", token, value))
      return false;
  }
}

// Compiles a whole definition into Unit_Enter, the body, Unit_Return and Program_End. While it
// runs, Current_Procedure directs constants and variables into this procedure's tables; each way
// out sets it back to 0, the program level.
bool zanEvaluate::Compile_Unit_Statement(std::uint32_t& token, rt::Variant& value) {
  // Reading on moves Token_Start, so the start of the definition is kept for error positions and
  // for the Unit_Enter word.
  const std::int32_t p = Token_Start;
  std::int32_t unit = 0;
  auto fail = [&] {
    Current_Procedure = 0;
    return false;
  };
  if (!Compile_Unit_Header(token, value, unit)) return fail();
  if (!Require_Token(tc::Right_Paren, "Function or Sub statement syntax error", token, value))
    return fail();
  // The line end is only checked here and is skipped after Unit_Enter has been emitted.
  if (token != tc::End_Of_Statement) {
    Record_Compile_Error(1, "Function or Sub statement syntax error");
    return fail();
  }
  // A second body of one name would leave calls running the first with the second's
  // declarations.
  if (Procedures[unit].Entry_Address >= 1) {
    Record_Compile_Error(1, "Function or Sub already defined", p);
    return fail();
  }
  // Code addresses count from 1: with 10 words already emitted, the Unit_Enter that follows gets
  // address 11. The executor reads this field when a call runs.
  Procedures[unit].Entry_Address = static_cast<std::int32_t>(Code.size()) + 1;
  Emit_Code(tc::Unit_Enter, rt::Variant(Procedures[unit].Name), p);
  if (!Next_Token(token, value)) return fail();
  if (!Compile_Body(token, value, {tc::Kw_END})) return fail();
  // Calls compiled in the body may have inserted procedures before this one.
  unit = Current_Procedure;
  if (!Require_Token(tc::Kw_END, "Expecting End and Function or Sub (as appropriate)",
                     token, value))
    return fail();
  // Kind holds the very token that opened the definition, so a Function must close with End
  // Function and a Sub with End Sub.
  if (!Require_Token(Procedures[unit].Kind, "Expecting End and Function or Sub (as appropriate)",
                     token, value))
    return fail();
  // This is the address of the Unit_Return word emitted next, so it must be taken before that word
  // is added.
  Procedures[unit].Exit_Address = static_cast<std::int32_t>(Code.size()) + 1;
  Emit_Code(tc::Unit_Return, rt::Variant(rt::Integer{0}), 0);
  Emit_Code(tc::Program_End, rt::Variant(rt::Integer{0}), 0);
  Current_Procedure = 0;
  return true;
}

// Emits the arguments, then their count, then Call_Unit with the procedure's name. The name is
// used instead of an index or address because indexes shift when procedures are inserted and the
// body may not be compiled yet; the executor looks it up at run time.
bool zanEvaluate::Compile_Unit_Call(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  // A name that no header declared gets an entry here as well, with Kind still 0, which the test
  // below relies on.
  const std::int32_t unit = Declare_Procedure(Text_Of(value));
  if (unit < 0) {
    Record_Compile_Error(2, "Compiler error allocating memory");
    return false;
  }
  // Copies: compiling the arguments may insert procedures and move the table.
  const Procedure_Entry& procedure = Procedures[unit];
  const std::string name = procedure.Name;
  std::vector<std::uint32_t> kinds;
  std::vector<rt::Variant> defaults;
  bool no_arguments = false;
  if (procedure.Kind == 0) {
    // Declared nowhere: up to 127 arguments, all by value.
    kinds.push_back(tc::Arg_Repeat | 127);
  } else if (procedure.Parameters.empty()) {
    // An empty parameter list is passed on as a null pointer, which differs from the undeclared
    // case, where one repeating entry is given.
    no_arguments = true;
  } else {
    // Every header is known before the first statement is compiled, so by-reference
    // parameters are passed by name also in calls that stand before the definition.
    for (const Parameter_Entry& parameter : procedure.Parameters) {
      // Both lists are filled in step, so an index into kinds finds the matching default. A
      // parameter without a default adds its unset value to keep them aligned.
      kinds.push_back(parameter.Passing_Kind);
      defaults.push_back(parameter.Default_Value);
    }
  }
  std::int32_t count = 0;
  if (!Compile_Arguments(token, value, no_arguments ? nullptr : &kinds, defaults, count)) {
    Record_Compile_Error(1, "Error in Function call");
    return false;
  }
  // The count is pushed last, so at run time it lies above the arguments and just below the return
  // address that Call_Unit adds.
  Emit_Code(tc::Push_Number, rt::Variant(rt::Long{count}), p);
  Emit_Code(tc::Call_Unit, rt::Variant(name), p);
  Begin_Statement();
  return true;
}

// Binary search that ignores case, so the list must stay sorted the same way. A hit gives the
// position from 1, a miss the negated insertion position, never 0. In a list of A and C, looking
// for C gives 2 and looking for B gives -2.
std::int32_t zanEvaluate::Find_Unit_Constant(std::int32_t unit, std::string_view name) const {
  const auto& list = Procedures[unit].Constants;
  const auto it = std::lower_bound(list.begin(), list.end(), name,
                                   [](const Named_Value& c, std::string_view n) {
                                     return platform::text::compare_case_blind(c.Name, n) < 0;
                                   });
  const auto position = static_cast<std::int32_t>(it - list.begin()) + 1;
  if (it != list.end() && platform::text::compare_case_blind(it->Name, name) == 0) return position;
  return -position;
}

// Returns the existing position for a known name, otherwise inserts an entry with an empty value
// at the place the search reported: -2 becomes offset 1. An insertion shifts the entries behind
// it, so positions kept from before may no longer fit.
std::int32_t zanEvaluate::Add_Unit_Constant(std::int32_t unit, std::string_view name) {
  const std::int32_t found = Find_Unit_Constant(unit, name);
  if (found > 0) return found;
  auto& list = Procedures[unit].Constants;
  list.insert(list.begin() + (-found - 1), Named_Value{std::string(name), rt::Variant()});
  return -found;
}

// Looks in the given unit first and then at program level, so a local constant hides a program
// one. On success unit is changed to the table that index belongs to, and both must be used
// together. On failure unit is unchanged and index is negative.
bool zanEvaluate::Find_Constant(std::int32_t& unit, std::string_view name,
                                std::int32_t& index) const {
  index = Find_Unit_Constant(unit, name);
  if (index > 0) return true;
  if (unit != 0) {
    index = Find_Unit_Constant(0, name);
    if (index > 0) {
      unit = 0;
      return true;
    }
  }
  return false;
}

bool zanEvaluate::Compile_Const_Statement(std::uint32_t& token, rt::Variant& value) {
  if (!Next_Token(token, value)) return false;
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting constant name");
    return false;
  }
  const std::string name = Text_Of(value);
  // Only the current table is searched, so a procedure may reuse the name of a program constant.
  if (Find_Unit_Constant(Current_Procedure, name) > 0) {
    Record_Compile_Error(1, "Constant already declared");
    return false;
  }
  const std::int32_t index = Add_Unit_Constant(Current_Procedure, name);
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Op_Equal, "Expecting equal sign and value", token, value)) return false;
  // The value must be one literal token; neither an expression nor another named constant passes
  // this test.
  if (tc::Class_Of(token) != tc::Class_Push) {
    Record_Compile_Error(1, "Expecting value for constant");
    return false;
  }
  // Positions count from 1, hence the subtraction. The index is still valid because no other
  // constant is added in between.
  Procedures[Current_Procedure].Constants[index - 1].Value = value;
  return Next_Token(token, value);
}

bool zanEvaluate::Compile_Dim_Statement(std::uint32_t& token, rt::Variant& value) {
  // Dim and Static share this method, and the word that tells them apart must be noted before the
  // next token replaces it.
  const bool is_static = token == tc::Kw_STATIC;
  if (!Next_Token(token, value)) return false;
  for (;;) {
    if (token != tc::Identifier) {
      Record_Compile_Error(1, "Expecting variable name");
      return false;
    }
    const std::string name = Text_Of(value);
    if (Find_Procedure_Variable(Current_Procedure, name) > 0) {
      Record_Compile_Error(1, "Variable already declared");
      return false;
    }
    const std::int32_t index = Add_Procedure_Variable(Current_Procedure, name);
    if (index < 1) return false;
    if (is_static) Procedures[Current_Procedure].Variables[index - 1].Flags |= Static_Flag;
    if (!Next_Token(token, value)) return false;
    if (token == tc::Left_Paren) {
      if (!Next_Token(token, value)) return false;
      Procedures[Current_Procedure].Variables[index - 1].Array_Marker = 1;
      // Bounds are set by ReDim; Dim only marks the array.
      if (!Require_Token(tc::Right_Paren, "Expecting right paren", token, value)) return false;
    }
    if (ends_list(token)) return true;
    // After a comma the loop demands another name, so a list with a trailing comma is an error
    // here, unlike in Erase.
    if (!Require_Token(tc::Comma, "Expecting comma or end of line", token, value)) return false;
  }
}

// Emits for each dimension its bounds and how many there were, then the number of dimensions, then
// the instruction with the array name. ReDim a(5, 1 To 3) leaves 5, 1, 1, 3, 2, 2 on the stack:
// bound 5 with count 1, bounds 1 and 3 with count 2, and two dimensions.
bool zanEvaluate::Compile_ReDim_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  std::uint32_t instruction = tc::Kw_REDIM;
  if (token == tc::Kw_PRESERVE) {
    instruction = tc::ReDim_Preserve;
    if (!Next_Token(token, value)) return false;
  }
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting array identifier");
    return false;
  }
  // Compiling the bounds overwrites value, so the array name is saved for the final instruction.
  const rt::Variant name = value;
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Left_Paren, "Expecting left paren and array dimension", token, value))
    return false;
  std::int32_t dimensions = 0;
  for (;;) {
    // The first bound of a dimension also stops at To.
    if (!Compile_Bracketed_Expression(token, value, tc::Comma, tc::Kw_TO)) return false;
    rt::Long bounds = 1;
    if (token == tc::Kw_TO) {
      if (!Next_Token(token, value) || !Compile_Bracketed_Expression(token, value, tc::Comma))
        return false;
      bounds = 2;
    }
    Emit_Code(tc::Push_Number, rt::Variant(bounds), 0);
    ++dimensions;
    // Running into the program's end leaves the loop too, and the check below then reports the
    // absent right paren.
    if (token == tc::Right_Paren || token == tc::End_Of_Program) break;
    if (!Require_Token(tc::Comma, "Expecting comma and bound or right paren", token, value))
      return false;
    if (token == tc::End_Of_Program) break;
  }
  if (token != tc::Right_Paren) {
    Record_Compile_Error(1, "Expecting right paren");
    return false;
  }
  if (dimensions < 1 || dimensions > 3) {
    Record_Compile_Error(1, "Arrays may have a minimum of one and a maximum of three dimensions");
    return false;
  }
  if (!Next_Token(token, value)) return false;
  Emit_Code(tc::Push_Number, rt::Variant(rt::Long{dimensions}), p);
  return Emit_Code(instruction, name, p);
}

bool zanEvaluate::Compile_Erase_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting array variable name");
    return false;
  }
  for (;;) {
    // Each name gets its own instruction, emitted before the next token is read because value
    // still holds the name.
    Emit_Code(tc::Kw_ERASE, value, p);
    if (!Next_Token(token, value)) return false;
    if (ends_list(token)) return true;
    if (!Require_Token(tc::Comma, "Expecting comma or end of line", token, value)) return false;
    // A trailing comma is accepted: the list may end directly after it.
    if (ends_list(token)) return true;
    if (token != tc::Identifier) {
      Record_Compile_Error(1, "Expecting array variable name");
      return false;
    }
  }
}

bool zanEvaluate::Compile_Option_Statement(std::uint32_t& token, rt::Variant& value) {
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Kw_BASE, "Expecting Base", token, value)) return false;
  // Anything but a number literal becomes -1, so the test below refuses it along with values such
  // as 0.5. The statement emits no code; it sets Option_Base while compiling.
  const double base = token == tc::Number_Literal ? rt::CDbl(value) : -1;
  if (base != 0 && base != 1) {
    Record_Compile_Error(1, "Expecting 0 or 1");
    return false;
  }
  Option_Base = static_cast<std::int32_t>(base);
  return Next_Token(token, value);
}

// The instruction's operand tells the executor whether a seed lies on the stack: 1 after a number
// literal, otherwise 0. Any other token is left unread for the caller.
bool zanEvaluate::Compile_Randomize_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  rt::Long seeds = 0;
  if (token == tc::Number_Literal) {
    Emit_Code(tc::Number_Literal, value, 0);
    if (!Next_Token(token, value)) return false;
    seeds = 1;
  }
  return Emit_Code(tc::Kw_RANDOMIZE, rt::Variant(seeds), p);
}

}  // namespace korvo
