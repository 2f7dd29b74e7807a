// Compilers of the control-flow statements (Do, For, While, If, GoTo, labels) and the pass
// that turns label names into code addresses. Jumps are emitted with a label name; jump
// targets of the constructs are generated labels "@n", which no user label can spell.
//
// For loops carry their exit label in For_Start, For_Next and For_Finish as well, so at run
// time every For record is tied to its own loop: a GoTo out of an inner loop can never make
// the outer loop step the inner counter.
#include "formulas/zan_evaluate.h"

#include <algorithm>
#include <string>

#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;

// The count of labels is only a first guess at a free number; the loop moves on past names already
// taken.
std::string zanEvaluate::New_Label() {
  std::size_t number = Labels.size() + 1;
  std::string name = "@" + std::to_string(number);
  std::int32_t index = 0;
  while (Find_Label(name, index)) name = "@" + std::to_string(++number);
  // Registers the name at once with address 0, so the next call can't hand it out again.
  // Place_Label sets the real address later.
  c_Label_Let(name, 0);
  return name;
}

// Binds the label to the instruction emitted next. Addresses count from 1: with 5 records in Code
// the label gets 6. Call it before emitting the target instruction.
void zanEvaluate::Place_Label(const std::string& name) {
  c_Label_Let(name, static_cast<std::int32_t>(Code.size()) + 1);
}

// Compiles statements up to a closing word and leaves that word in token for the caller to
// consume. The end of the program also stops it with success, so the caller's Require_Token is
// what reports the missing Loop, Next or Wend.
bool zanEvaluate::Compile_Body(std::uint32_t& token, rt::Variant& value,
                               std::initializer_list<std::uint32_t> closing_words) {
  for (;;) {
    // Blank lines (several End_Of_Statement tokens) may stand before a closing word.
    while (token == tc::End_Of_Statement) {
      if (!Next_Token(token, value)) return false;
    }
    if (token == tc::End_Of_Program ||
        std::find(closing_words.begin(), closing_words.end(), token) != closing_words.end()) {
      break;
    }
    const std::int32_t before = Token_Start;
    if (!Compile_Statement(token, value)) return false;
    if (Token_Start == before && token != tc::End_Of_Program) {
      // Every statement consumes its first word; one that did not would never end.
      Record_Compile_Error(1, "Unknown statement");
      return false;
    }
  }
  Begin_Statement();
  return true;
}

// Also compiles the start, limit and step of a For. A terminator of 0 means that no particular
// word ends the expression.
bool zanEvaluate::Compile_Condition(std::uint32_t& token, rt::Variant& value,
                                    std::uint32_t terminator) {
  if (!Compile_Expression(token, value, terminator, 0)) {
    Record_Compile_Error(1, "Error in expression syntax");
    return false;
  }
  // Operators still pending must be emitted before the caller adds its jump, or the jump would
  // precede part of the calculation it tests.
  return Flush_Operators(0);
}

// Emits block entry, the optional top test, the body, the jump back and block leave. The tests
// after Do and after Loop are handled independently, so a loop may carry both.
bool zanEvaluate::Compile_Do_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  const std::string top = New_Label();
  const std::string exit = New_Label();
  if (!Next_Token(token, value)) return false;
  Emit_Code(tc::Block_Enter_Do, rt::Variant(exit), p);
  // Placed behind Block_Enter_Do so that repeating the loop doesn't enter the block again.
  Place_Label(top);
  if (token == tc::Kw_WHILE || token == tc::Kw_UNTIL) {
    const std::uint32_t word = token;
    if (!Next_Token(token, value) || !Compile_Condition(token, value, 0)) return false;
    // This jump leaves the loop, so While jumps on False and Until on True. The test after Loop
    // jumps back to the top and therefore uses the opposite pair.
    Emit_Code(word == tc::Kw_WHILE ? tc::Jump_If_False : tc::Jump_If_True, rt::Variant(exit), 0);
  }
  if (!Require_Token(tc::End_Of_Statement, "Do statement syntax error", token, value)) return false;
  if (!Compile_Body(token, value, {tc::Kw_LOOP})) return false;
  if (!Require_Token(tc::Kw_LOOP, "Expecting Loop and While, Until, or other statements",
                     token, value))
    return false;
  if (token == tc::Kw_WHILE || token == tc::Kw_UNTIL) {
    const std::uint32_t word = token;
    if (!Next_Token(token, value) || !Compile_Condition(token, value, 0)) return false;
    Emit_Code(word == tc::Kw_WHILE ? tc::Jump_If_True : tc::Jump_If_False, rt::Variant(top), 0);
  } else {
    Emit_Code(tc::Jump, rt::Variant(top), 0);
  }
  // The exit label stands before Block_Leave, so a loop left by its top test closes its block as
  // well as one that runs out at the bottom.
  Place_Label(exit);
  return Emit_Code(tc::Block_Leave, rt::Variant(static_cast<rt::Long>(tc::Kw_DO)), 0);
}

// Emits the counter name, start, limit and step, then For_Start, a first For_Next with its test,
// the body, a second For_Next with its test, and the clean-up at the exit label.
bool zanEvaluate::Compile_For_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  const std::string body = New_Label();
  const std::string exit = New_Label();
  const rt::Variant loop(exit);
  if (!Next_Token(token, value)) return false;
  Emit_Code(tc::Block_Enter_For, loop, p);
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting counter variable");
    return false;
  }
  // The loop assigns its counter: a counter declared nowhere is a main-program variable,
  // as the target of any other assignment is.
  if (const auto* counter = value.get_if<std::string>();
      counter && Find_Procedure_Variable(Current_Procedure, *counter) < 1) {
    Add_Procedure_Variable(0, *counter);
  }
  // The counter goes in as its name, not its value, because the loop has to assign to it.
  Emit_Code(tc::String_Literal, value, 0);
  if (!Next_Token(token, value)) return false;
  if (!Require_Token(tc::Op_Equal, "Expecting equal sign and expression", token, value) ||
      !Compile_Condition(token, value, tc::Kw_TO))
    return false;
  if (!Require_Token(tc::Kw_TO, "Expecting To and expression", token, value) ||
      !Compile_Condition(token, value, tc::Kw_STEP))
    return false;
  if (token == tc::Kw_STEP) {
    if (!Next_Token(token, value) || !Compile_Condition(token, value, 0)) return false;
  } else {
    // A missing Step becomes an explicit 1, so For_Start finds the same number of operands either
    // way.
    Emit_Code(tc::Push_Number, rt::Variant(rt::Integer{1}), 0);
  }
  Emit_Code(tc::For_Start, loop, 0);
  if (!Require_Token(tc::End_Of_Statement, "For statement syntax error", token, value))
    return false;
  // Testing ahead of the body lets the loop run zero times; the jump below then goes straight to
  // the exit label.
  Emit_Code(tc::For_Next, loop, 0);
  Emit_Code(tc::Jump_If_False, loop, 0);
  Place_Label(body);
  if (!Compile_Body(token, value, {tc::Kw_NEXT})) return false;
  if (!Require_Token(tc::Kw_NEXT, "Expecting Next and counter variable or other statements",
                     token, value))
    return false;
  // The name after Next is not compared with the counter.
  if (token == tc::Identifier && !Next_Token(token, value)) return false;
  Emit_Code(tc::For_Next, loop, 0);
  // Goes back to the body, behind the first For_Next. Jumping to that instruction instead would
  // execute For_Next twice per pass.
  Emit_Code(tc::Jump_If_True, rt::Variant(body), 0);
  // Both failing tests arrive here, so Block_Leave and For_Finish run whether or not the body did.
  Place_Label(exit);
  Emit_Code(tc::Block_Leave, rt::Variant(static_cast<rt::Long>(tc::Kw_FOR)), 0);
  return Emit_Code(tc::For_Finish, loop, 0);
}

// Unlike Do and For, this loop emits no Block_Enter, so it has no Block_Leave either.
bool zanEvaluate::Compile_While_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::string top = New_Label();
  // Must precede the condition's code, since the jump from Wend has to evaluate the condition
  // afresh.
  Place_Label(top);
  const std::string exit = New_Label();
  if (!Next_Token(token, value) || !Compile_Condition(token, value, 0)) return false;
  Emit_Code(tc::Jump_If_False, rt::Variant(exit), 0);
  if (!Require_Token(tc::End_Of_Statement, "While statement syntax error", token, value))
    return false;
  if (!Compile_Body(token, value, {tc::Kw_WEND})) return false;
  if (!Require_Token(tc::Kw_WEND, "Expecting Wend and other statements", token, value))
    return false;
  Emit_Code(tc::Jump, rt::Variant(top), 0);
  Place_Label(exit);
  return true;
}

// One end label serves the whole statement, while each condition gets its own next label for the
// False case. With If a, ElseIf b and Else, a false a jumps to the test of b, a false b jumps to
// the Else branch, and a finished branch jumps to end.
bool zanEvaluate::Compile_If_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::string end = New_Label();
  bool block = false;
  bool first_clause = true;

  // The statements of one branch. A single-line If ends its branch at the line end; a block
  // If goes on to the next ElseIf, Else or End.
  auto branch = [&](std::initializer_list<std::uint32_t> closing_words) {
    for (;;) {
      if (block) {
        while (token == tc::End_Of_Statement) {
          if (!Next_Token(token, value)) return false;
        }
      }
      // In a block If the line ends were skipped above, so End_Of_Statement is seen here only in
      // the single-line form. It stays in token for the caller.
      if (token == tc::End_Of_Program || token == tc::End_Of_Statement ||
          std::find(closing_words.begin(), closing_words.end(), token) != closing_words.end()) {
        return true;
      }
      const std::int32_t before = Token_Start;
      if (!Compile_Statement(token, value)) return false;
      if (Token_Start == before && token != tc::End_Of_Program) {
        Record_Compile_Error(1, "Unknown statement");
        return false;
      }
    }
  };

  for (;;) {
    const std::string next = New_Label();
    if (!Next_Token(token, value) || !Compile_Condition(token, value, tc::Kw_THEN)) return false;
    Emit_Code(tc::Jump_If_False, rt::Variant(next), 0);
    if (!Require_Token(tc::Kw_THEN, "Expecting Then and statements", token, value)) return false;
    if (token == tc::End_Of_Statement) {
      // The first Then settles the form: a line end right after it makes this a block If, which
      // needs End If.
      if (first_clause) block = true;
      if (!Next_Token(token, value)) return false;
    }
    first_clause = false;
    if (!branch({tc::Kw_ELSEIF, tc::Kw_ELSE, tc::Kw_END})) return false;
    // Keeps a finished branch from running into the next one. It has to come before next is
    // placed, because the False jump must land behind it.
    Emit_Code(tc::Jump, rt::Variant(end), 0);
    Place_Label(next);
    // Only a block If loops for ElseIf. Else is accepted in both forms.
    if (!block || token != tc::Kw_ELSEIF) break;
    Begin_Statement();
  }
  if (token == tc::Kw_ELSE) {
    Begin_Statement();
    if (!Next_Token(token, value)) return false;
    if (!branch({tc::Kw_END})) return false;
  }
  if (block) {
    Begin_Statement();
    if (!Require_Token(tc::Kw_END, "Expecting End If", token, value)) return false;
    if (!Require_Token(tc::Kw_IF, "Expecting End If and other statements", token, value))
      return false;
  }
  Place_Label(end);
  return true;
}

// The label may still be undefined here. Its name travels in the Jump operand until
// Resolve_Jump_Labels replaces it.
bool zanEvaluate::Compile_GoTo_Statement(std::uint32_t& token, rt::Variant& value) {
  const std::int32_t p = Token_Start;
  if (!Next_Token(token, value)) return false;
  if (token != tc::Identifier) {
    Record_Compile_Error(1, "Expecting GoTo label name");
    return false;
  }
  Emit_Code(tc::Jump, value, p);
  return Next_Token(token, value);
}

bool zanEvaluate::Compile_Label_Statement(std::uint32_t& token, rt::Variant& value) {
  // A copy is needed because Next_Token overwrites value. The caller must arrive with the label's
  // name in value, as the string is dereferenced unchecked below.
  const rt::Variant name = value;
  if (!Next_Token(token, value)) return false;  // the colon
  c_Label_Let(*name.get_if<std::string>(), static_cast<std::int32_t>(Code.size()) + 1);
  return Next_Token(token, value);
}

// Has to run after all statements are compiled, since forward jumps name labels whose addresses
// are set later.
void zanEvaluate::Resolve_Jump_Labels() {
  for (Code_Record& record : Code) {
    const std::uint32_t c = record.Code;
    // The mask clears bits 8 to 11, so block-entry codes that differ from Block_Enter only there
    // are matched by one test.
    const bool takes_label = c == tc::Jump || c == tc::Jump_If_True || c == tc::Jump_If_False ||
                             (c & ~0x00000F00u) == tc::Block_Enter || c == tc::For_Start ||
                             c == tc::For_Next || c == tc::For_Finish;
    if (!takes_label) continue;
    // Operands that are no longer strings are left alone, so a record already resolved is not
    // looked up again.
    if (const auto* name = record.Operand.get_if<std::string>()) {
      record.Operand = rt::Variant(rt::Long{c_Label_Get(*name)});
    }
  }
}

}  // namespace korvo
