// Test helpers for the formula language: compiled code as readable lines, compile-error
// checks, and (through zan_evaluate_probe.h) access to a zanEvaluate's tables and run-time
// routines.
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/testing/zan_evaluate_probe.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace formula_test {

using platform::rt::Variant;

// An operand as text, with the type it has: 1% Integer, 1& Long, 1.5# Double, "x" String.
inline std::string operand_text(const Variant& v) {
  namespace rt = platform::rt;
  // Empty and Null have no value to print, so they are settled before the typed lookups.
  if (v.is_empty()) return "Empty";
  if (v.is_null()) return "Null";
  // Integer and Long are separate types in a Variant, so 2 shows as "2%" or "2&", and a listing
  // comparison fails when only the type is wrong.
  if (const auto* i = v.get_if<rt::Integer>()) return std::to_string(*i) + "%";
  if (const auto* l = v.get_if<rt::Long>()) return std::to_string(*l) + "&";
  if (const auto* d = v.get_if<double>()) return rt::number_text(*d) + "#";
  if (const auto* s = v.get_if<std::string>()) {
    // Control characters are written as escapes to keep an operand on one line: vbCrLf shows as
    // "\r\n" in visible letters. Quotes and backslashes pass through unchanged.
    std::string out = "\"";
    // Walks the string by its length, so a zero character is shown as \0 and does not end the text
    // early.
    for (char c : *s) {
      if (c == '\r')
        out += "\\r";
      else if (c == '\n')
        out += "\\n";
      else if (c == '\t')
        out += "\\t";
      else if (c == '\0')
        out += "\\0";
      else
        out += c;
    }
    return out + "\"";
  }
  if (const auto* b = v.get_if<bool>()) return *b ? "True" : "False";
  // A date has # on both sides of its serial number, which tells it from a Double, where # only
  // follows.
  if (const auto* t = v.get_if<rt::DateTime>()) return "#" + rt::number_text(t->serial) + "#";
  // Stands for a value of a type not handled above, so a listing can still be printed.
  return "?";
}

// The name of a code: its keyword, operator sign or instruction name; counts in the low byte
// of the counted instructions as "+n". Unknown codes show in hexadecimal.
inline std::string code_name(std::uint32_t code) {
  namespace tc = korvo::token_code;
  struct Named {
    std::uint32_t code;
    const char* name;
  };
  // Static, so the table is built once and not for each line of a listing. It holds the codes that
  // need a name of their own; others fall through to the lookups below.
  static const Named names[] = {
      {tc::Identifier, "Identifier"},
      {tc::Colon, ":"},
      {tc::Comma, ","},
      {tc::Left_Paren, "("},
      {tc::Right_Paren, ")"},
      {tc::Period, "."},
      {tc::End_Of_Statement, "End_Of_Statement"},
      {tc::End_Of_Program, "End_Of_Program"},
      {tc::Op_Power, "^"},
      {tc::Op_Multiply, "*"},
      {tc::Op_Divide, "/"},
      {tc::Op_Integer_Divide, "\\"},
      {tc::Op_Add, "+"},
      {tc::Op_Subtract, "-"},
      {tc::Negate, "Negate"},
      {tc::Op_Concatenate, "&"},
      {tc::Op_Equal, "="},
      {tc::Op_Not_Equal, "<>"},
      {tc::Op_Less_Equal, "<="},
      {tc::Op_Less, "<"},
      {tc::Op_Greater_Equal, ">="},
      {tc::Op_Greater, ">"},
      {tc::Push_Constant, "Push_Constant"},
      {tc::Push_Boolean, "Push_Boolean"},
      {tc::Number_Literal, "Number_Literal"},
      {tc::Push_Number, "Push_Number"},
      {tc::Push_Double, "Push_Double"},
      {tc::String_Literal, "String_Literal"},
      {tc::Date_Literal, "Date_Literal"},
      {tc::Call_Unit, "Call_Unit"},
      {tc::ReDim_Preserve, "REDIM PRESERVE"},
      {tc::Load_Variable, "Load_Variable"},
      {tc::Assign_Variable, "Assign_Variable"},
      {tc::Assign_Result, "Assign_Result"},
      {tc::Mid_Assign, "Mid_Assign"},
      {tc::MidB_Assign, "MidB_Assign"},
      {tc::Name_Argument, "Name_Argument"},
      {tc::Lists_Member, "Lists_Member"},
      {tc::List_Count_Member, "List_Count_Member"},
      {tc::List_Items_Member, "List_Items_Member"},
      {tc::List_Item_Member, "List_Item_Member"},
      {tc::Jump, "Jump"},
      {tc::Jump_If_True, "Jump_If_True"},
      {tc::Jump_If_False, "Jump_If_False"},
      {tc::For_Start, "For_Start"},
      {tc::For_Next, "For_Next"},
      {tc::For_Finish, "For_Finish"},
      {tc::Unit_Enter, "Unit_Enter"},
      {tc::Unit_Return, "Unit_Return"},
      {tc::Block_Enter_Do, "Block_Enter(Do)"},
      {tc::Block_Enter_For, "Block_Enter(For)"},
      {tc::Block_Leave, "Block_Leave"},
      {tc::Block_Exit, "Block_Exit"},
      {tc::Value_Discard, "Value_Discard"},
      {tc::Program_End, "Program_End"},
  };
  // Exact matches come first, so a name from this table wins over the counted form and over the
  // keyword text.
  for (const Named& n : names) {
    if (n.code == code) return n.name;
  }
  // These instructions keep a count in their low byte, so one name covers a range of codes. The
  // comparison works only while the low byte of each base is zero.
  const struct {
    std::uint32_t base;
    const char* name;
  } counted[] = {{tc::Assign_List, "Assign_List"},
                 {tc::Load_Element, "Load_Element"},
                 {tc::Assign_Element, "Assign_Element"}};
  for (const auto& c : counted) {
    // Clearing the low byte gives the base back: Load_Element with a count of 2 matches its base
    // and shows as "Load_Element+2".
    if ((code & 0xFFFFFF00u) == c.base)
      return std::string(c.name) + "+" + std::to_string(code & 0xFF);
  }
  // An empty text means that the code is no keyword, which leaves the hexadecimal form as the last
  // resort: code 26 would show as "0x1a".
  const std::string_view keyword = korvo::Keyword_Text(code);
  if (!keyword.empty()) return std::string(keyword);
  std::ostringstream hex;
  hex << "0x" << std::hex << code;
  return hex.str();
}

// Both parts are present even when an instruction has no operand, in which case the line ends in
// "Empty". Expected listings have to spell that out.
inline std::string record_text(const Code_Record& r) {
  return code_name(r.Code) + " " + operand_text(r.Operand);
}

inline std::vector<std::string> listing(const zanEvaluate& e) {
  std::vector<std::string> out;
  // Reads the records through the probe, in the order in which they are stored, which is the order
  // the expected lists rely on.
  for (const Code_Record& r : zanEvaluate_Probe::code(e)) out.push_back(record_text(r));
  return out;
}

struct Compile_Error {
  std::int32_t number = 0;
  std::string text;
  std::int32_t position = 0;
};

// The result of Error is not needed: without an error the fields keep their defaults, so number 0
// and an empty text mean that the compile succeeded.
inline Compile_Error error_of(const zanEvaluate& e) {
  Compile_Error out;
  e.Error(out.number, out.text, out.position);
  return out;
}

// A program that compiles to exactly this code listing.
inline void expect_program_code(std::string_view source, const std::vector<std::string>& code) {
  zanEvaluate e;
  // On failure the message gives the compile error with its position; the listing is then compared
  // all the same.
  EXPECT_TRUE(e.Program(source)) << error_of(e).text << " at " << error_of(e).position;
  EXPECT_EQ(listing(e), code);
}

// A program (or, with as_expression, an expression) that fails to compile with this error;
// a number of 0 is not checked.
inline void expect_compile_error(std::string_view source, std::int32_t number,
                                 std::string_view text, std::int32_t position,
                                 bool as_expression = false) {
  zanEvaluate e;
  // Exactly one of the two compilers runs, and it must return false before the recorded error is
  // looked at.
  EXPECT_FALSE(as_expression ? e.Expression(source) : e.Program(source));
  const Compile_Error error = error_of(e);
  if (number != 0) {
    EXPECT_EQ(error.number, number);
  }
  // Text and position are compared in any case, also when the number is skipped.
  EXPECT_EQ(error.text, text);
  EXPECT_EQ(error.position, position);
}

// The run error number a call throws, 0 when it returns.
template <class F>
std::int32_t run_error_of(F&& f) {
  // Only RuntimeError is turned into a number. Another exception passes through and fails the
  // test, so it cannot be mistaken for a run error.
  try {
    f();
  } catch (const platform::rt::RuntimeError& error) {
    return error.Number;
  }
  return 0;
}

}  // namespace formula_test

}  // namespace korvo
