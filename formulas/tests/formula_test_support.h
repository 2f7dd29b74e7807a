// Test access to a zanEvaluate: its compiled code as readable lines, its tables, and its
// run-time routines, which the executor calls in the program and the tests call directly.
#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

struct zanEvaluate_Probe {
  using Variant = platform::rt::Variant;

  static const std::vector<Code_Record>& code(const zanEvaluate& e) { return e.Code; }
  // The compiled code to change: a test runs code words no compile would make.
  static std::vector<Code_Record>& code_for_edit(zanEvaluate& e) { return e.Code; }
  static const std::vector<Statement_Mark>& statements(const zanEvaluate& e) {
    return e.Statements;
  }
  static const std::vector<Procedure_Entry>& procedures(const zanEvaluate& e) {
    return e.Procedures;
  }
  static const std::vector<Label_Entry>& labels(const zanEvaluate& e) { return e.Labels; }
  static std::int32_t option_base(const zanEvaluate& e) { return e.Option_Base; }
  static std::int32_t current_procedure(const zanEvaluate& e) { return e.Current_Procedure; }
  static std::int32_t instruction_pointer(const zanEvaluate& e) { return e.Instruction_Pointer; }

  // The reader alone: every token of a text as (code, value, token start).
  struct Token {
    std::uint32_t code;
    Variant value;
    std::int32_t start;
  };
  static std::vector<Token> tokens(zanEvaluate& e, std::string_view text, bool& ok) {
    e.Begin_Compile(text);
    std::vector<Token> out;
    std::uint32_t token = 0;
    Variant value;
    ok = true;
    for (int guard = 0; guard < 10000; ++guard) {
      if (!e.Next_Token(token, value)) {
        ok = false;
        break;
      }
      out.push_back(Token{token, value, e.Token_Start});
      if (token == token_code::End_Of_Program) break;
    }
    return out;
  }
  static void begin(zanEvaluate& e, std::string_view text) { e.Begin_Compile(text); }
  static bool peek(zanEvaluate& e, std::uint32_t& token, Variant& value) {
    return e.Peek_Token(token, value);
  }
  static bool next(zanEvaluate& e, std::uint32_t& token, Variant& value) {
    return e.Next_Token(token, value);
  }
  static std::int32_t token_start(const zanEvaluate& e) { return e.Token_Start; }
  static std::int32_t position(const zanEvaluate& e) { return e.Position; }

  // Run-time state.
  static std::vector<Variant>& stack(zanEvaluate& e) { return e.Value_Stack; }
  static std::vector<Call_Frame>& frames(zanEvaluate& e) { return e.Frames; }
  static std::int32_t current_frame(const zanEvaluate& e) { return e.Current_Frame; }
  static void set_instruction_pointer(zanEvaluate& e, std::int32_t ip) {
    e.Instruction_Pointer = ip;
  }
  static void add_host_value(zanEvaluate& e, std::string name, Variant value) {
    e.Add_Procedure_Variable(0, name);
    e.Procedures[0].Host_Values.push_back(Named_Value{std::move(name), std::move(value)});
  }
  static void start(zanEvaluate& e) { e.Start_Execution(); }
  static void finish(zanEvaluate& e) { e.Save_Static_Values(); }
  static void push(zanEvaluate& e, const Variant& v) { e.Push_Value(v); }
  static Variant pop(zanEvaluate& e) {
    Variant v;
    e.Pop_Value(v);
    return v;
  }
  // The value of a variable as the current frame sees it; Null when there is none.
  static Variant variable(zanEvaluate& e, std::string_view name) {
    std::int32_t frame = e.Current_Frame;
    std::int32_t index = 0;
    if (!e.Find_Variable(frame, name, index)) return Variant(platform::rt::Null{});
    return e.Frame_Variable(frame, index).Value;
  }
  static bool store(zanEvaluate& e, std::string_view name, const Variant& v) {
    return e.Store_Variable(name, v, true);
  }
  // Sets a variable as an array-valued result would, without the scalar check.
  static bool set(zanEvaluate& e, std::string_view name, const Variant& v) {
    return e.Store_Variable(name, v, false);
  }

  static bool unit_enter(zanEvaluate& e, std::string_view name) { return e.Run_Unit_Enter(name); }
  static std::int32_t unit_return(zanEvaluate& e) { return e.Run_Unit_Return(); }
  static bool assign_result(zanEvaluate& e) { return e.Run_Assign_Result("F"); }
  static bool for_start(zanEvaluate& e, std::int32_t loop) { return e.Run_For_Start(loop); }
  static bool for_next(zanEvaluate& e, std::int32_t loop) { return e.Run_For_Next(loop); }
  static bool for_finish(zanEvaluate& e, std::int32_t loop) { return e.Run_For_Finish(loop); }
  static void push_block(zanEvaluate& e, std::uint32_t kind, std::int32_t exit) {
    e.Push_Block(kind, exit);
  }
  static void pop_block(zanEvaluate& e, std::uint32_t kind) { e.Pop_Block(kind); }
  static std::int32_t exit_block(zanEvaluate& e, std::uint32_t kind) { return e.Exit_Block(kind); }

  static bool assign_list(zanEvaluate& e, std::string_view name, std::int32_t n) {
    return e.Assign_List_Values(name, n);
  }
  static Variant load_element(zanEvaluate& e, std::string_view name, std::int32_t n) {
    Variant v;
    e.Load_Element_Value(name, n, v);
    return v;
  }
  static bool assign_element(zanEvaluate& e, std::string_view name, std::int32_t n,
                             const Variant& v) {
    return e.Assign_Element_Value(name, n, v);
  }
  static bool redim(zanEvaluate& e, std::string_view name, bool preserve) {
    return e.Redim_Variable(Variant(name), preserve);
  }
  static bool erase(zanEvaluate& e, std::string_view name) {
    return e.Erase_Variable(Variant(name));
  }

  static bool sort_array(zanEvaluate& e, bool by_length, const Variant& ref, bool descending,
                         std::int32_t start, std::int32_t count) {
    return e.Sort_Array(by_length, ref, descending, start, count);
  }
  static std::int32_t match(zanEvaluate& e, const Variant& v, const Variant& ref,
                            std::int32_t type) {
    return e.Match_In_Array(v, ref, type);
  }
  static bool max_of(zanEvaluate& e, std::int32_t n) { return e.Max_Of_Values(n); }
  static bool min_of(zanEvaluate& e, std::int32_t n) { return e.Min_Of_Values(n); }
  static std::int32_t bound(zanEvaluate& e, std::uint32_t code, const Variant& ref,
                            std::int32_t d) {
    return e.Array_Bound(code, ref, d);
  }
  static Variant quandel(const zanEvaluate& e, std::uint32_t member) {
    return e.Quandel_Member_Value(member);
  }
};

namespace formula_test {

using platform::rt::Variant;

// An operand as text, with the type it has: 1% Integer, 1& Long, 1.5# Double, "x" String.
inline std::string operand_text(const Variant& v) {
  namespace rt = platform::rt;
  if (v.is_empty()) return "Empty";
  if (v.is_null()) return "Null";
  if (const auto* i = v.get_if<rt::Integer>()) return std::to_string(*i) + "%";
  if (const auto* l = v.get_if<rt::Long>()) return std::to_string(*l) + "&";
  if (const auto* d = v.get_if<double>()) return rt::number_text(*d) + "#";
  if (const auto* s = v.get_if<std::string>()) {
    std::string out = "\"";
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
  if (const auto* t = v.get_if<rt::DateTime>()) return "#" + rt::number_text(t->serial) + "#";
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
  for (const Named& n : names) {
    if (n.code == code) return n.name;
  }
  const struct {
    std::uint32_t base;
    const char* name;
  } counted[] = {{tc::Assign_List, "Assign_List"},
                 {tc::Load_Element, "Load_Element"},
                 {tc::Assign_Element, "Assign_Element"}};
  for (const auto& c : counted) {
    if ((code & 0xFFFFFF00u) == c.base)
      return std::string(c.name) + "+" + std::to_string(code & 0xFF);
  }
  const std::string_view keyword = korvo::Keyword_Text(code);
  if (!keyword.empty()) return std::string(keyword);
  std::ostringstream hex;
  hex << "0x" << std::hex << code;
  return hex.str();
}

inline std::string record_text(const Code_Record& r) {
  return code_name(r.Code) + " " + operand_text(r.Operand);
}

inline std::vector<std::string> listing(const zanEvaluate& e) {
  std::vector<std::string> out;
  for (const Code_Record& r : zanEvaluate_Probe::code(e)) out.push_back(record_text(r));
  return out;
}

struct Compile_Error {
  std::int32_t number = 0;
  std::string text;
  std::int32_t position = 0;
};

inline Compile_Error error_of(const zanEvaluate& e) {
  Compile_Error out;
  e.Error(out.number, out.text, out.position);
  return out;
}

// A program that compiles to exactly this code listing.
inline void expect_program_code(std::string_view source, const std::vector<std::string>& code) {
  zanEvaluate e;
  EXPECT_TRUE(e.Program(source)) << error_of(e).text << " at " << error_of(e).position;
  EXPECT_EQ(listing(e), code);
}

// A program (or, with as_expression, an expression) that fails to compile with this error;
// a number of 0 is not checked.
inline void expect_compile_error(std::string_view source, std::int32_t number,
                                 std::string_view text, std::int32_t position,
                                 bool as_expression = false) {
  zanEvaluate e;
  EXPECT_FALSE(as_expression ? e.Expression(source) : e.Program(source));
  const Compile_Error error = error_of(e);
  if (number != 0) {
    EXPECT_EQ(error.number, number);
  }
  EXPECT_EQ(error.text, text);
  EXPECT_EQ(error.position, position);
}

// The run error number a call throws, 0 when it returns.
template <class F>
std::int32_t run_error_of(F&& f) {
  try {
    f();
  } catch (const platform::rt::RuntimeError& error) {
    return error.Number;
  }
  return 0;
}

}  // namespace formula_test

}  // namespace korvo
