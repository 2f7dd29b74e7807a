// The public members that compile: Expression for one formula, Program for a whole program.
#include "formulas/zan_evaluate.h"

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

bool zanEvaluate::Expression(std::string_view Expression_Text) {
  Begin_Compile(Expression_Text);
  std::uint32_t token = 0;
  rt::Variant value;
  if (Error_Number == 0 && Next_Token(token, value) && Compile_Expression(token, value, 0, 0)) {
    Flush_Operators(0);
    // A formula is one expression: text behind it (a stray ")", a second line) would be
    // silently ignored otherwise.
    while (Error_Number == 0 && token == tc::End_Of_Statement) Next_Token(token, value);
    if (Error_Number == 0 && token != tc::End_Of_Program) {
      Record_Compile_Error(1, "Unexpected text after expression");
    }
  }
  Prepare_Main_Frame();
  return Error_Number == 0;
}

bool zanEvaluate::Program(std::string_view Program_Text) {
  Begin_Compile(Program_Text);
  std::uint32_t token = 0;
  rt::Variant value;

  // Every header first, so calls above a definition know its parameters.
  if (Error_Number == 0 && Next_Token(token, value)) {
    std::uint32_t previous = 0;
    while (token != tc::End_Of_Program && Error_Number == 0) {
      bool header = false;
      if ((token == tc::Kw_FUNCTION || token == tc::Kw_SUB) && previous != tc::Kw_END &&
          previous != tc::Kw_EXIT) {
        header = true;
      } else if (token == tc::Kw_PRIVATE || token == tc::Kw_PUBLIC) {
        std::uint32_t next = 0;
        rt::Variant next_value;
        Peek_Token(next, next_value);
        header = next == tc::Kw_FUNCTION || next == tc::Kw_SUB;
      }
      if (header) {
        std::int32_t unit = 0;
        if (!Compile_Unit_Header(token, value, unit)) break;
      }
      previous = token;
      if (!Next_Token(token, value)) break;
    }
  }
  // The headers leave the last one as the unit being compiled; the program's own statements
  // (Dim and Const at the top) belong to the main program.
  Current_Procedure = 0;

  if (Error_Number == 0) {
    Position = 1;
    Token_Start = 1;
    bool ok = Next_Token(token, value);
    while (ok && token == tc::End_Of_Statement) ok = Next_Token(token, value);
    if (ok && token == tc::Op_Equal) {
      const std::int32_t p = Token_Start;
      ok = Next_Token(token, value) && Compile_Expression(token, value, 0, 0);
      if (ok) {
        Flush_Operators(0);
        Add_Procedure_Variable(0, "=Value");
        Emit_Code(tc::Assign_Variable, rt::Variant("=Value"), p);
        Emit_Code(tc::Program_End, rt::Variant(rt::Integer{0}), p);
        if (token == tc::End_Of_Statement) ok = Next_Token(token, value);
      }
    }
    while (ok && token != tc::End_Of_Program) {
      const std::int32_t before = Token_Start;
      if (!Compile_Statement(token, value)) break;
      if (Token_Start == before && token != tc::End_Of_Program) {
        // Every statement consumes its first word; one that did not would never end.
        Record_Compile_Error(1, "Unknown statement");
        break;
      }
      if (token == tc::End_Of_Statement) ok = Next_Token(token, value);
    }
  }
  Emit_Code(tc::Program_End, rt::Variant(rt::Integer{0}), 0);
  Resolve_Jump_Labels();
  Prepare_Main_Frame();
  Save_Static_Values();
  return Error_Number == 0;
}

}  // namespace korvo
