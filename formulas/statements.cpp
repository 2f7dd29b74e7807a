// The statement dispatcher: decides what kind of statement begins at the current token,
// compiles assignments, calls, Mid, Beep, End and Exit itself and hands every other
// statement word to its compiler. It also keeps the first compile error.
#include "formulas/zan_evaluate.h"

#include <string>

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

// Compiles the statement at the current token into code words, working on a token and value that
// are passed by reference from compiler to compiler. A call begins with the statement's first word
// already read and on success ends with the token after the statement read. Tokens that decide
// between forms are peeked at, so the chosen compiler still finds its own first word as the
// current token. Operand code goes out before the instruction that uses it, which carries the text
// position where the statement began. A false return means that compiling stops, with the reason
// kept in the error fields.
void zanEvaluate::Record_Compile_Error(std::int32_t number, std::string_view text,
                                       std::int32_t position) {
  // Callers add a general message after a failed step, so the first record has to win. When
  // Compile_Unit_Call has recorded an exact error, the later "Error in Function or Sub call
  // syntax" changes nothing.
  if (Error_Number != 0) return;
  Error_Number = number;
  Error_Text = std::string(text);
  // A position below 1 counts as not given, and the error then points at the token read last,
  // which may lie well after the statement's start.
  Error_Position = position < 1 ? Token_Start : position;
}

bool zanEvaluate::Compile_Statement(std::uint32_t& token, rt::Variant& value) {
  // Empty statements are skipped before the depth is counted and emit no code.
  while (token == tc::End_Of_Statement) {
    if (!Next_Token(token, value)) return false;
  }
  // True is also the answer at the end of the text, with the token left as it is, so a caller has
  // to look at the token to know when to stop.
  if (token == tc::End_Of_Program) return true;

  ++Nesting_Depth;
  // The destructor lowers the depth on every way out, early errors included. It is set up before
  // the limit is tested, so a refused level is counted back too.
  struct Leave {
    std::int32_t& depth;
    ~Leave() { --depth; }
  } leave{Nesting_Depth};
  // Bounds the recursion of nested statements. The message spells the limit out as text and has to
  // change together with Formula_Max_Nesting.
  if (Nesting_Depth > Formula_Max_Nesting) {
    Record_Compile_Error(1, "Nesting too deep (maximum of 256 levels)");
    return false;
  }

  Begin_Statement();
  // Taken now because Token_Start moves on with the reader.
  const std::int32_t p = Token_Start;

  // An identifier is classified by the token after it and by the procedure table.
  std::uint32_t kind = token;
  if (tc::Class_Of(token) == tc::Class_Identifier) {
    const std::string name = Text_Of(value);
    std::uint32_t next = 0;
    rt::Variant next_value;
    Peek_Token(next, next_value);
    std::int32_t unit = 0;
    // For a name that is no procedure, "a:" is a label, and "a(1) = 2" assigns an element if a is
    // declared but is compiled as a call if it is not. Whatever else follows, as in "a 5", goes to
    // Compile_Assignment, which reports the lacking equal sign.
    if (!Find_Procedure(name, unit)) {
      if (next == tc::Colon) {
        kind = tc::Label_Statement;
      } else if (next == tc::Left_Paren) {
        kind = Is_Variable_Declared(name) ? tc::Assignment_Target : tc::Call_Statement;
      } else {
        kind = tc::Assignment_Target;
      }
    } else if (next == tc::Op_Equal) {
      if (Procedures[unit].Kind == tc::Kw_SUB) {
        Record_Compile_Error(1, "Subs may not return values");
        return false;
      }
      kind = tc::Assign_Result;
    } else {
      // With a procedure's name the colon has no special meaning: "F:" is compiled as a call of F,
      // not as a label.
      kind = tc::Call_Statement;
    }
  }

  switch (tc::Class_Of(kind)) {
    case tc::Class_Load_Store: return Compile_Assignment(token, value, kind == tc::Assign_Result);
    case tc::Class_Function:
      // Of the function words, Mid and MidB alone may begin a statement.
      if (token == tc::Kw_MID || token == tc::Kw_MIDB) return Compile_Mid_Statement(token, value);
      Record_Compile_Error(1, "Unknown statement");
      return false;
    case tc::Class_Statement: break;
    default: Record_Compile_Error(1, "Unknown statement type"); return false;
  }

  switch (kind) {
    case tc::Kw_BEEP:
      Emit_Code(tc::Kw_BEEP, rt::Variant(rt::Integer{0}), p);
      return Next_Token(token, value);
    case tc::Kw_CALL:
      // Moves on to the name, so that Compile_Call_Statement starts at the same token with and
      // without the word Call.
      if (!Next_Token(token, value)) return false;
      if (token != tc::Identifier) {
        Record_Compile_Error(1, "Expecting Function or Sub name");
        return false;
      }
      return Compile_Call_Statement(token, value);
    case tc::Call_Statement: return Compile_Call_Statement(token, value);
    case tc::Kw_CONST: return Compile_Const_Statement(token, value);
    case tc::Kw_DIM:
    case tc::Kw_STATIC: return Compile_Dim_Statement(token, value);
    case tc::Kw_RANDOMIZE: return Compile_Randomize_Statement(token, value);
    case tc::Kw_REDIM: return Compile_ReDim_Statement(token, value);
    case tc::Kw_ERASE: return Compile_Erase_Statement(token, value);
    case tc::Kw_OPTION: return Compile_Option_Statement(token, value);
    case tc::Kw_DO: return Compile_Do_Statement(token, value);
    case tc::Kw_EXIT: return Compile_Exit_Statement(token, value);
    case tc::Kw_FOR: return Compile_For_Statement(token, value);
    case tc::Kw_GOTO: return Compile_GoTo_Statement(token, value);
    case tc::Kw_IF: return Compile_If_Statement(token, value);
    case tc::Label_Statement: return Compile_Label_Statement(token, value);
    case tc::Kw_WHILE: return Compile_While_Statement(token, value);
    case tc::Kw_FUNCTION:
    case tc::Kw_SUB: return Compile_Unit_Statement(token, value);
    case tc::Kw_PRIVATE:
    case tc::Kw_PUBLIC: {
      std::uint32_t next = 0;
      rt::Variant next_value;
      // Peeking keeps Private or Public as the current token for Compile_Unit_Statement.
      Peek_Token(next, next_value);
      if (next != tc::Kw_FUNCTION && next != tc::Kw_SUB) {
        Record_Compile_Error(1, "Private or Public applies olny to Function or Sub");
        return false;
      }
      return Compile_Unit_Statement(token, value);
    }
    case tc::Kw_END:
      // End becomes an instruction and compiling goes on behind it, so the text below is still
      // checked.
      Emit_Code(tc::Program_End, rt::Variant(rt::Integer{0}), p);
      return Next_Token(token, value);
    case tc::Kw_CASE:
    case tc::Kw_ELSE:
    case tc::Kw_ELSEIF:
    case tc::Kw_LOOP:
    case tc::Kw_NEXT:
    case tc::Kw_WEND:
      // A closing word that no open construct expects here.
      Record_Compile_Error(2, "Compiler error");
      return false;
    case tc::Kw_SELECT: Record_Compile_Error(1, "Select Case is not supported"); return false;
    default:
      // Base, ByRef, ByVal, Optional, Preserve, Step, Then, To, Until: no statement form.
      Record_Compile_Error(1, "Unknown statement");
      return false;
  }
}

bool zanEvaluate::Compile_Call_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Compile_Unit_Call(token, value)) {
    Record_Compile_Error(1, "Error in Function or Sub call syntax");
    return false;
  }
  if (!Require_Token(tc::Right_Paren, "Expecting right paren", token, value)) return false;
  // Run_Unit_Return pushes a result for Subs as well as Functions. A call statement has no use for
  // it, and left in place it would fill the value stack when called in a loop.
  return Emit_Code(tc::Value_Discard, rt::Variant(rt::Integer{0}), p);
}

bool zanEvaluate::Compile_Exit_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  if (token != tc::Kw_SUB && token != tc::Kw_FUNCTION && token != tc::Kw_DO &&
      token != tc::Kw_FOR) {
    Record_Compile_Error(1, "Expecting Exit and Do, For, Function, or Sub");
    return false;
  }
  // The operand is the word after Exit, not an address. Exit_Block searches the frame's records
  // for that kind at run time and falls back to the procedure's exit when it finds none.
  Emit_Code(tc::Block_Exit, rt::Variant(static_cast<rt::Long>(token)), p);
  return Next_Token(token, value);
}

bool zanEvaluate::Compile_Assignment(std::uint32_t& token, rt::Variant& value,
                                     bool function_result) {
  const std::int32_t p = Token_Start;
  const std::string name = Text_Of(value);
  std::uint32_t instruction = tc::Assign_Variable;
  if (function_result) {
    instruction = tc::Assign_Result;
  } else {
    std::uint32_t next = 0;
    rt::Variant next_value;
    Peek_Token(next, next_value);
    // Compile_List is entered with the word before the paren as the current token, here the name
    // and further down Array, so the paren is not read yet.
    if (next == tc::Left_Paren) {
      const std::int32_t n = Compile_List(token, value);
      if (n < 1) return false;
      if (n > 127) {
        Record_Compile_Error(1, "Too many array indices (maximum of 127)");
        return false;
      }
      if (token != tc::Right_Paren) {
        Record_Compile_Error(1, "Expecting right paren");
        return false;
      }
      // The index count is part of the code word: "a(2, 5) = x" gives Assign_Element + 2. The
      // limit above keeps the sum from running into other codes.
      instruction = tc::Assign_Element + static_cast<std::uint32_t>(n);
    }
  }
  // Passes the name, or the right paren after indices.
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Op_Equal, "Expecting equal sign and expression", token, value))
    return false;

  // Undeclared targets belong to the main program, also when assigned inside a procedure.
  auto declared_variable = [&]() -> Variable_Entry& {
    // Indexes count from 1, so 0 means not found and the entry lies at index - 1. The reference
    // returned points into a vector and must be used before another variable is added.
    std::int32_t index = Find_Procedure_Variable(Current_Procedure, name);
    if (index > 0) return Procedures[Current_Procedure].Variables[index - 1];
    index = Add_Procedure_Variable(0, name);
    return Procedures[0].Variables[index - 1];
  };

  if (token == tc::Kw_ARRAY) {
    // An element or a function result cannot take a list: the indices would stay behind.
    if (instruction != tc::Assign_Variable) {
      Record_Compile_Error(1, "Array lists can be assigned only to a variable");
      return false;
    }
    const std::int32_t n = Compile_List(token, value);
    if (n < 1) return false;
    if (n > 255) {
      Record_Compile_Error(1, "Too many array elements (maximum of 255)");
      return false;
    }
    if (token != tc::Right_Paren) {
      Record_Compile_Error(1, "Expecting right paren and other statements");
      return false;
    }
    declared_variable().Array_Marker = 1;
    instruction = tc::Assign_List + static_cast<std::uint32_t>(n);
    if (!Next_Token(token, value)) return false;
  } else {
    if (!Compile_Expression(token, value, 0, 0)) {
      Record_Compile_Error(1, "Error in expression syntax");
      return false;
    }
    // Declared after its expression is compiled. An element target needs no declaring, as
    // Compile_Statement sends a name with a paren here only when it is declared.
    if (instruction == tc::Assign_Variable) declared_variable();
  }
  // Operators still waiting have to go out before the store that takes their result.
  Flush_Operators(0);
  return Emit_Code(instruction, rt::Variant(name), p);
}

bool zanEvaluate::Compile_Mid_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  // Kept because the token has moved on by the time Mid and MidB are told apart.
  const std::uint32_t word = token;
  // The first argument goes by name because the statement writes back into that variable; the
  // third may be left out, hence the count in the instruction.
  const std::vector<std::uint32_t> kinds{tc::Arg_By_Name, tc::Arg_Required, tc::Arg_Optional};
  std::int32_t count = 0;
  if (!Compile_Arguments(token, value, &kinds, {}, count)) {
    Record_Compile_Error(1, "Error in Mid statement syntax");
    return false;
  }
  if (!Require_Token(tc::Right_Paren, "Expecting right paren and equal sign", token, value))
    return false;
  if (!Require_Token(tc::Op_Equal, "Expecting equal sign and expression", token, value))
    return false;
  if (!Compile_Expression(token, value, 0, 0)) {
    Record_Compile_Error(1, "Error in expression syntax");
    return false;
  }
  Flush_Operators(0);
  return Emit_Code(word == tc::Kw_MID ? tc::Mid_Assign : tc::MidB_Assign,
                   rt::Variant(rt::Long{count}), p);
}

}  // namespace korvo
