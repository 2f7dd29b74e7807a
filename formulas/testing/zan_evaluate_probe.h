// Access to a zanEvaluate's inside for tests and fuzz targets: its compiled code, its
// tables, its reader and its run-time routines, which the executor calls in the program and
// the checks call directly. Header only, built into no library; it needs no test framework.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

// Forwards to the members of the evaluator it is given and keeps no state of its own. A check of
// the run-time routines compiles a program, calls start, pushes the operands that compiled code
// would leave, calls a routine and then looks at the stack, the frames or a variable. The order
// matters, since start and finish both clear the value stack. Run errors raised by a routine pass
// through to the caller.
struct zanEvaluate_Probe {
  using Variant = platform::rt::Variant;

  // The tables are handed out as references into the evaluator, not as copies, so they show later
  // changes, and references to their entries do not outlast a refill.
  static const std::vector<Code_Record>& code(const zanEvaluate& e) { return e.Code; }
  // The compiled code to change: a test runs code words no compile would make.
  static std::vector<Code_Record>& code_for_edit(zanEvaluate& e) { return e.Code; }
  static const std::vector<Statement_Mark>& statements(const zanEvaluate& e) {
    return e.Statements;
  }
  // Entry 0 is the main program; procedures follow from 1.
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
  // The list ends with End_Of_Program itself. When a token cannot be read, ok turns false and the
  // tokens before it are still returned.
  static std::vector<Token> tokens(zanEvaluate& e, std::string_view text, bool& ok) {
    e.Begin_Compile(text);
    std::vector<Token> out;
    std::uint32_t token = 0;
    Variant value;
    ok = true;
    // Keeps a reader that makes no progress from looping for ever. After 10000 tokens the list
    // simply ends with ok still true, so the last token shows whether the end was reached.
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
  // Frame 0 belongs to the main program. Entering or leaving a procedure resizes the vector, so
  // references to a frame do not survive it.
  static std::vector<Call_Frame>& frames(zanEvaluate& e) { return e.Frames; }
  static std::int32_t current_frame(const zanEvaluate& e) { return e.Current_Frame; }
  // Block and For steps judge by this which records are live. A block pushed at 10 with exit 20 is
  // kept from 11 to 20 and dropped at 10 or 21, so move the pointer between push_block and the
  // next step.
  static void set_instruction_pointer(zanEvaluate& e, std::int32_t ip) {
    e.Instruction_Pointer = ip;
  }
  static void add_host_value(zanEvaluate& e, std::string name, Variant value) {
    e.Add_Procedure_Variable(0, name);
    // The value waits here until Start_Execution stores it in the variable, so add it before
    // start. The name is moved away last, after it has served for the declaration.
    e.Procedures[0].Host_Values.push_back(Named_Value{std::move(name), std::move(value)});
  }
  static void start(zanEvaluate& e) { e.Start_Execution(); }
  // Drops the procedure frames and keeps the main program's Static values; those of a procedure
  // are kept by unit_return.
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
    // Null tells a missing name from a declared variable without a value, which reads as Empty.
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

  // Expects the arguments, their count and the return address on top: 5, 6, 2, 40 enters with two
  // arguments and returns to 40. With fewer than two values on the stack it prompts for the
  // arguments instead.
  static bool unit_enter(zanEvaluate& e, std::string_view name) { return e.Run_Unit_Enter(name); }
  static std::int32_t unit_return(zanEvaluate& e) { return e.Run_Unit_Return(); }
  // Run_Assign_Result ignores the name, so a fixed one will do.
  static bool assign_result(zanEvaluate& e) { return e.Run_Assign_Result("F"); }
  // Takes counter name, start, limit and step from the stack. For "i", 1, 3, 1 it keeps 0, and the
  // first for_next makes that 1.
  static bool for_start(zanEvaluate& e, std::int32_t loop) { return e.Run_For_Start(loop); }
  // The return value is not the loop's condition: that is pushed on the stack as True, False or
  // Null.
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
    // Indices come from the stack, while the element is returned and not pushed.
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

}  // namespace korvo
