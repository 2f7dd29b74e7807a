// Programs as the executor runs them: loops, conditions, jumps, procedures with by-value
// and by-reference parameters, arrays, the run errors with their numbers and positions,
// single steps, the message pump and the limits that keep a formula from running away.
#include <gtest/gtest.h>

#include <string>

#include "formulas/tests/formula_run_support.h"
#include "formulas/tests/formula_test_support.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"

namespace korvo::executor_test {
namespace {

using namespace formula_run_test;
namespace tc = token_code;

// One program and what it must leave in r. The expected text starts with the type name, so Long:3
// and String:3 count as different results.
struct Program_Case {
  const char* name;
  const char* program;
  const char* expected;  // shown() of the global r after the run
};

// Runs a program with N = Null as host variable and answers to prompts from `answers`.
std::string run(const char* program, Run_Error* error = nullptr) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // A compile error comes back as text, so a row with a mistake in its source fails with the
  // compiler's message instead of stopping the test.
  if (!e.Program(program)) return "compile error " + error_of(e).text;
  e.AddVariable("N", rt::Variant(rt::Null{}));
  const bool ok = e.Execute("");
  // The error is copied before r is read, so the caller sees the state the run itself left.
  if (error) *error = error_of(e);
  if (!ok) return "error " + std::to_string(error_of(e).number);
  // With raising on, asking for an unknown variable can throw. It is switched off so that a
  // program that never sets r fails by comparison and not by an exception.
  e.set_RaiseErrors(false);
  return shown(e.VariableValue(rt::Variant("r")));
}

// Shared by the three tables of programs below, each of which is attached with its own prefix.
class FormulaPrograms : public testing::TestWithParam<Program_Case> {};

// The error is collected only for the failure message. The text after EXPECT_EQ is built once the
// comparison has failed, so run has filled it by then.
TEST_P(FormulaPrograms, LeaveTheirResult) {
  Run_Error error;
  EXPECT_EQ(run(GetParam().program, &error), GetParam().expected)
      << GetParam().program << "\n(error " << error.number << " " << error.text << " at "
      << error.position << ")";
}

// The number of passes is fixed when the loop starts: with i set to 10 in the body, 1 To 3 still
// makes three passes and leaves i at 4. Exit For leaves the counter as it is: the nested row adds
// "11 " and "21 ", leaves the outer loop while i is 2, and so ends as "11 21 2". A Null condition
// does not equal False, so If and While take it as a reason to go on.
const Program_Case kLoops[] = {
    {"for_counts_down_and_leaves_the_counter_beyond",
     "n = 0\nFor i = 10 To 1 Step -1\nn = n + 1\nNext\nr = n & \" \" & i", "String:10 0"},
    {"for_with_step_zero_runs_no_time", "n = 0\nFor i = 1 To 5 Step 0\nn = n + 1\nNext\nr = n",
     "Long:0"},
    {"for_beyond_its_limit_runs_no_time", "n = 0\nFor i = 5 To 1\nn = n + 1\nNext\nr = n & i",
     "String:05"},
    {"for_counter_changed_in_the_body_keeps_the_passes",
     "n = 0\nFor i = 1 To 3\nn = n + 1\ni = 10\nNext\nr = n & \" \" & i", "String:3 4"},
    {"for_with_a_fractional_step", "s = \"\"\nFor x = 0 To 1 Step 0.25\ns = s & x & \" \"\nNext\nr = s",
     "String:0 0.25 0.5 0.75 1 "},
    {"exit_for_leaves_only_the_inner_loop",
     "s = \"\"\nFor i = 1 To 3\nFor j = 1 To 3\nIf j = 2 Then Exit For\ns = s & i & j & \" \"\nNext\n"
     "If i = 2 Then Exit For\nNext\nr = s & i",
     "String:11 21 2"},
    {"do_while_tests_at_the_top", "n = 0\nDo While n < 3\nn = n + 1\nLoop\nr = n", "Long:3"},
    {"do_until_tests_at_the_top", "n = 0\nDo Until n = 3\nn = n + 1\nLoop\nr = n", "Long:3"},
    {"loop_while_runs_once_first", "n = 5\nDo\nn = n + 1\nLoop While n < 3\nr = n", "Long:6"},
    {"loop_until_tests_at_the_bottom", "n = 0\nDo\nn = n + 2\nLoop Until n >= 5\nr = n", "Long:6"},
    {"exit_do", "n = 0\nDo\nn = n + 1\nIf n = 4 Then Exit Do\nLoop\nr = n", "Long:4"},
    {"while_wend", "n = 1\nWhile n < 100\nn = n * 3\nWend\nr = n", "Long:243"},
    {"goto_a_label_loops", "n = 0\nagain:\nn = n + 1\nIf n < 5 Then GoTo again\nr = n", "Long:5"},
    {"goto_out_of_a_loop_and_into_another",
     "For i = 1 To 3\nIf i = 2 Then GoTo out\nNext\nout:\nFor j = 1 To 2\nNext\nr = i & j",
     "String:23"},
    // Conditions: If compares with False, Do Until with True.
    {"if_five_runs_then", "If 5 Then r = \"then\" Else r = \"else\"", "String:then"},
    {"do_until_five_does_not_end",
     "n = 0\nDo Until 5\nn = n + 1\nIf n = 3 Then Exit Do\nLoop\nr = n", "Long:3"},
    {"minus_one_is_true_for_both", "n = 0\nDo Until -1\nn = 1\nLoop\nIf -1 Then r = n", "Long:0"},
    {"if_null_runs_then", "If N Then\nr = \"then\"\nElse\nr = \"else\"\nEnd If", "String:then"},
    {"while_null_goes_on", "k = 0\nWhile N\nk = k + 1\nIf k = 2 Then GoTo done\nWend\ndone:\nr = k",
     "Long:2"},
    {"elseif_chain",
     "x = 7\nIf x < 5 Then\nr = \"low\"\nElseIf x < 10 Then\nr = \"mid\"\nElse\nr = \"high\"\nEnd If",
     "String:mid"},
};

// The main part of each program stops with End. Without it the run would go on into the procedure
// below, start it as if it were the program and ask for its arguments. By-reference parameters
// must reach through several levels: AddUp(c, 4) adds 4, 3, 2 and 1 to the same c and leaves 10.
// An assignment to an undeclared name inside a function creates a global, while Dim hides a global
// of that name.
const Program_Case kProcedures[] = {
    {"recursive_function_by_value",
     "r = Fact(6)\nEnd\nFunction Fact(ByVal n)\nIf n <= 1 Then\nFact = 1\nElse\n"
     "Fact = n * Fact(n - 1)\nEnd If\nEnd Function",
     "Long:720"},
    {"by_reference_swaps_the_callers_variables",
     "x = 1\ny = 2\nSwap(x, y)\nr = x & y\nEnd\nSub Swap(a, b)\nt = a\na = b\nb = t\nEnd Sub",
     "String:21"},
    {"by_reference_under_recursion_writes_back_each_level",
     "c = 0\nAddUp(c, 4)\nr = c\nEnd\nSub AddUp(ByRef v, ByVal n)\nIf n > 0 Then\nv = v + n\n"
     "AddUp(v, n - 1)\nEnd If\nEnd Sub",
     "Long:10"},
    {"by_value_leaves_the_caller_alone",
     "x = 1\nBump(x)\nr = x\nEnd\nSub Bump(ByVal a)\na = a + 1\nEnd Sub", "Long:1"},
    {"by_reference_to_a_local_of_the_caller",
     "r = Outer()\nEnd\nFunction Outer()\nDim k\nk = 1\nBump(k)\nOuter = k\nEnd Function\n"
     "Sub Bump(v)\nv = v * 10\nEnd Sub",
     "Long:10"},
    {"optional_parameter_takes_its_default",
     "r = Greet(\"Ann\") & \"|\" & Greet(\"Bo\", \"Hi\")\nEnd\n"
     "Function Greet(ByVal who, Optional ByVal word = \"Hello\")\nGreet = word & \" \" & who\n"
     "End Function",
     "String:Hello Ann|Hi Bo"},
    {"function_without_an_assignment_gives_empty",
     "r = TypeName(F())\nEnd\nFunction F()\nEnd Function", "String:Empty"},
    {"exit_sub_returns_to_the_caller",
     "r = 1\nS()\nr = r + 1\nEnd\nSub S()\nExit Sub\nr = 99\nEnd Sub", "Long:2"},
    {"exit_do_outside_a_loop_returns_from_a_sub",
     "r = 1\nS()\nr = r + 1\nEnd\nSub S()\nFor i = 1 To 3\nExit Do\nNext\nr = 99\nEnd Sub",
     "Long:2"},
    {"exit_function_inside_loops",
     "r = F()\nEnd\nFunction F()\nDo\nFor i = 1 To 5\nIf i = 3 Then\nF = i\nExit Function\n"
     "End If\nNext\nLoop\nEnd Function",
     "Long:3"},
    {"static_local_keeps_its_value_between_calls",
     "For i = 1 To 3\nr = Counter()\nNext\nEnd\nFunction Counter()\nStatic k\n"
     "If IsEmpty(k) Then k = 0\nk = k + 1\nCounter = k\nEnd Function",
     "Long:3"},
    {"assignment_in_a_function_makes_a_global",
     "x = F()\nEnd\nFunction F()\nr = \"set inside\"\nF = 1\nEnd Function", "String:set inside"},
    {"procedures_see_globals_but_locals_hide_them",
     "g = 1\nr = F() & g\nEnd\nFunction F()\nDim g\ng = 5\nF = g\nEnd Function", "String:51"},
};

// ReDim a(3) gives indexes 0 to 3, so the first row joins 9 and the upper bound 3 to "93". ReDim
// Preserve leaves the new element a(2) Empty, which Join shows as nothing between two commas. The
// Mid statement keeps the text's length: from position 4 of "hello" only two characters of "XYZ"
// fit, which gives "helXY".
const Program_Case kArrays[] = {
    {"redim_and_elements", "Dim a()\nReDim a(3)\nFor i = 0 To 3\na(i) = i * i\nNext\nr = a(3) & UBound(a)",
     "String:93"},
    {"redim_with_bounds_and_two_dimensions",
     "Dim g()\nReDim g(1 To 2, 0 To 1)\ng(2, 1) = \"x\"\nr = LBound(g, 1) & UBound(g, 2) & g(2, 1)",
     "String:11x"},
    {"redim_preserve_keeps_elements",
     "a = Array(1, 2)\nReDim Preserve a(3)\na(3) = 4\nr = Join(a, \",\")", "String:1,2,,4"},
    {"redim_without_preserve_empties", "a = Array(1, 2)\nReDim a(1)\nr = TypeName(a(0))",
     "String:Empty"},
    {"option_base_one_lists", "Option Base 1\na = Array(\"x\", \"y\")\nr = LBound(a) & a(1)",
     "String:1x"},
    {"erase_empties_the_elements", "a = Array(1, 2)\nErase a\nr = IsArray(a)", "Boolean:True"},
    {"mid_statement_replaces_in_place", "x = \"hello\"\nMid(x, 2, 3) = \"ABCDE\"\nr = x",
     "String:hABCo"},
    {"mid_statement_without_a_length", "x = \"hello\"\nMid(x, 4) = \"XYZ\"\nr = x", "String:helXY"},
    // The list members take their operands: the expression around them stays whole.
    {"list_member_inside_an_expression", "r = 2 * QUANDEL.LIST(1).COUNT + 1", "Long:1"},
    {"list_item_member", "r = TypeName(QUANDEL.LIST(1).ITEM(2))", "String:Empty"},
};

// The row's name becomes part of the test's name. GoogleTest needs these names to be unique within
// a table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loops, FormulaPrograms, testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Procedures, FormulaPrograms, testing::ValuesIn(kProcedures),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Arrays, FormulaPrograms, testing::ValuesIn(kArrays),
                         [](const auto& info) { return std::string(info.param.name); });

// One failing program with its error. Engine errors use the Run_Error constants, and the plain
// numbers are the usual Visual Basic ones, such as 9, 11 and 13.
struct Error_Case {
  const char* name;
  const char* program;
  std::int32_t number;
  const char* text;
  std::int32_t position;  // -1: not checked
};

// GoogleTest runs the table under the prefix Table, so the plain tests below that use the same
// suite name stay a suite of their own.
class FormulaRunErrors : public testing::TestWithParam<Error_Case> {};

// The number is checked through run's result text. A source that does not compile gives "compile
// error" and its message, so it cannot pass for a run error.
TEST_P(FormulaRunErrors, EndTheRunWithTheirNumberTextAndPosition) {
  Run_Error error;
  EXPECT_EQ(run(GetParam().program, &error), "error " + std::to_string(GetParam().number))
      << GetParam().program;
  EXPECT_EQ(error.text, GetParam().text);
  if (GetParam().position >= 0) {
    EXPECT_EQ(error.position, GetParam().position);
  }
}

// Positions count from 1 and point at the failing operation: in "x = 0\nr = 1 / x" the slash is
// character 13. A jump to an unplaced label and a call without a body have no code word to go to
// and report 0. A declared variable without a value is "Uninitialized", an undeclared one
// "Unknown". In the last row each pass replaces s, so memory does not grow; the size of the values
// uses up the budget.
const Error_Case kErrors[] = {
    {"goto_a_label_never_placed", "GoTo nowhere\nr = 1", Run_Error_Execution_Engine,
     "Execution engine error", 0},
    {"call_of_a_procedure_without_body", "x = Missing(1)", Run_Error_Execution_Engine,
     "Execution engine error", 0},
    {"exit_do_in_the_main_program", "Exit Do\nr = 1", Run_Error_Execution_Engine,
     "Execution engine error", 1},
    {"exit_sub_in_the_main_program_after_a_loop", "Do\nExit Do\nLoop\nExit Sub",
     Run_Error_Execution_Engine, "Execution engine error", 17},
    {"two_indexes_of_a_one_dimensional_array", "a = Array(1, 2)\nx = a(1, 1)",
     Run_Error_Array_Index_Invalid, "Array index invalid", 21},
    {"index_beyond_the_bounds", "a = Array(1, 2)\nx = a(5)", 9, "Subscript out of range", 21},
    {"element_of_an_empty_array", "Dim a()\nx = a(0)", Run_Error_Uninitialized_Variable,
     "Uninitialized variable", 13},
    {"declared_but_never_assigned", "Dim a\nx = a", Run_Error_Uninitialized_Variable,
     "Uninitialized variable", 11},
    {"unknown_name_inside_a_function", "x = F()\nEnd\nFunction F()\nF = nowhere\nEnd Function",
     Run_Error_Unknown_Variable, "Unknown variable", 30},
    {"array_as_a_for_counter", "Dim a()\nFor a = 1 To 2\nNext", Run_Error_Invalid_Array_Assignment,
     "Invalid array assignment", -1},
    {"division_by_zero", "x = 0\nr = 1 / x", 11, "Division by zero", 13},
    {"type_mismatch", "r = \"a\" - 1", 13, "Type mismatch", 9},
    // Limits.
    {"recursion_beyond_the_call_depth",
     "r = Deep(1)\nEnd\nFunction Deep(ByVal n)\nDeep = Deep(n + 1)\nEnd Function", 28,
     "Out of stack space", -1},
    {"array_beyond_the_size_limit", "Dim a()\nReDim a(2000000)", 7, "Out of memory", -1},
    {"text_beyond_the_size_limit", "s = \"abcd\"\nDo\ns = s & s\nLoop", 14, "Out of string space",
     -1},
    {"large_values_spend_the_budget", "Do\ns = Space(1000000)\nLoop", Run_Error_Limit_Exceeded,
     "Execution limit exceeded", -1},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaRunErrors, testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Code words no compile makes: a run takes them apart with the engine's errors.
TEST(FormulaRunErrors, CodeWordsWithoutTheirValuesAreStackErrors) {
  // The number of values a list assignment takes is part of the code itself: Assign_List alone
  // means none and Assign_List + 3 means three. The two cases fail with different errors.
  const struct {
    const char* name;
    std::uint32_t code;
    rt::Variant operand;
    std::int32_t number;
  } cases[] = {
      {"list_of_no_value", tc::Assign_List, rt::Variant("a"), Run_Error_Not_An_Array},
      {"list_of_more_values_than_stacked", tc::Assign_List + 3, rt::Variant("a"),
       Run_Error_Stack_Underflow},
      {"for_start_without_its_four_values", tc::For_Start, rt::Variant(rt::Long{1}),
       Run_Error_Stack_Underflow},
      {"operator_without_operands", tc::Op_Add, rt::Variant(rt::Long{2}),
       Run_Error_Execution_Engine},
      {"token_that_is_no_code_word", tc::End_Of_Statement, rt::Variant(), Run_Error_Execution_Engine},
      {"unknown_control_word", 0x01FFC000u, rt::Variant(), Run_Error_Execution_Engine},
  };
  for (const auto& c : cases) {
    // A new evaluator for each case, because the edit below changes the compiled code in place.
    zanEvaluate e;
    Test_Services services;
    e.set_Services(&services);
    ASSERT_TRUE(e.Program("a = 1"));
    auto& code = zanEvaluate_Probe::code_for_edit(e);
    // At the front the record is the first word to run, with no values stacked before it. The
    // insertion moves the later words up by one address, which is harmless here because "a = 1"
    // compiles without jumps.
    code.insert(code.begin(), Code_Record{c.code, c.operand, 1});
    EXPECT_FALSE(e.Execute("")) << c.name;
    EXPECT_EQ(error_of(e).number, c.number) << c.name;
  }
}

// One compiled program is run three times and only the host variable changes. Dividing by 0 gives
// 11, dividing by "a" gives 13 while 11 is still pending, and dividing by 4 succeeds and sets the
// number back to 0.
TEST(FormulaRunErrors, ARunErrorReplacesAPendingErrorAndTheNextRunClearsIt) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("x = 1 / y"));
  e.AddVariable("y", rt::Variant(rt::Long{0}));
  EXPECT_FALSE(e.Execute(""));
  EXPECT_EQ(error_of(e).number, 11);
  // Adding a name that exists already replaces its value, so the second run sees the text and not
  // the 0.
  e.AddVariable("y", rt::Variant("a"));
  EXPECT_FALSE(e.Execute(""));
  EXPECT_EQ(error_of(e).number, 13);
  e.AddVariable("y", rt::Variant(rt::Long{4}));
  EXPECT_TRUE(e.Execute(""));
  EXPECT_EQ(error_of(e).number, 0);
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("x"))), "Double:0.25");
}

// The function stands first, so the run enters it without a call and has no arguments for it. Each
// parameter is asked for with an input box, in the order of the header. The answer "4" is text,
// which is why a * 2 gives a Double. The assignment to r inside the function creates the global
// that is read at the end.
TEST(FormulaExecutor, AProcedureStartedAsTheProgramAsksForItsArguments) {
  zanEvaluate e;
  Test_Services services;
  services.answers = {"4", ""};
  e.set_Services(&services);
  ASSERT_TRUE(e.Execute("Function Twice(a, b)\nr = a * 2\nEnd Function\nr = \"never\""));
  // Fatal on a wrong count, since the next two lines index into the list.
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0], "InputBox Supply Value For Argument a |  | ");
  EXPECT_EQ(services.boxes[1], "InputBox Supply Value For Argument b |  | ");
  // The procedure's end ends the run: the main program's statement after it never runs.
  EXPECT_EQ(shown(e.VariableValue(rt::Variant("r"))), "Double:8");
}

// SourceStatement gives the number of the statement that runs next, counted from 1, and
// SourceStatementBegin gives its first character: "a = 1" and its newline take 6, so statement 2
// begins at 7. After ExecutionTerminate the number is -1, and a further step still succeeds
// without running anything.
TEST(FormulaExecutor, StepsRunOneStatementEach) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("a = 1\nb = 2\n"));
  EXPECT_EQ(e.SourceStatement(), 1);
  EXPECT_TRUE(e.ExecuteStep());
  EXPECT_EQ(shown(e.LocalVariable(rt::Variant("a"))), "Long:1");
  // A variable the run has not reached yet reads as Empty here and raises no error.
  EXPECT_EQ(shown(e.LocalVariable(rt::Variant("b"))), "Empty");
  EXPECT_EQ(e.SourceStatement(), 2);
  EXPECT_EQ(e.SourceStatementBegin(2), 7);
  EXPECT_TRUE(e.ExecuteStep());
  EXPECT_EQ(shown(e.LocalVariable(rt::Variant("b"))), "Long:2");
  // Nothing is left: the step runs nothing and ends well.
  EXPECT_TRUE(e.ExecuteStep());
  EXPECT_TRUE(e.ExecuteStep());
  e.ExecutionTerminate();
  EXPECT_EQ(e.SourceStatement(), -1);
  EXPECT_TRUE(e.ExecuteStep());
}

// While the run stands in a procedure, the local view shows that procedure alone. Index 0 is its
// name and the variables follow from 1, sorted, so the local k comes before the parameter n.
// LocalVariableCount leaves the name out and gives 2.
TEST(FormulaExecutor, StepsIntoAProcedureShowItsFrame) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("g = 1\nx = F(3)\nEnd\nFunction F(ByVal n)\nDim k\nk = n\nF = k\nEnd Function"));
  // Step until the run stands inside F.
  for (int i = 0; i < 10 && e.LocalVariableName(0) != "F"; ++i) ASSERT_TRUE(e.ExecuteStep());
  ASSERT_EQ(e.LocalVariableName(0), "F");
  EXPECT_EQ(e.LocalVariableCount(), 2);
  EXPECT_EQ(e.LocalVariableName(1), "k");
  EXPECT_EQ(e.LocalVariableName(2), "n");
  EXPECT_EQ(shown(e.LocalVariable(rt::Variant(rt::Long{2}))), "Long:3");
  // g is a global and has no place in F's frame, so asking for it throws. With raising off the
  // same request gives Null.
  EXPECT_EQ(thrown_by([&] { e.LocalVariable(rt::Variant("g")); }), Run_Error_Unknown_Variable);
  e.set_RaiseErrors(false);
  EXPECT_EQ(shown(e.LocalVariable(rt::Variant("g"))), "Null");
}

// The short program runs about six code words in each of its 100 passes and stays far below the
// threshold. In the endless one a pass takes five words, so by the 50th pump, near word 10,049, n
// is about 2,000, well above the 1,000 checked.
TEST(FormulaExecutor, ThePumpRunsFromTheTenThousandthCodeWordAndMayEndTheRun) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // A short formula never pumps.
  ASSERT_TRUE(e.Execute("n = 0\nFor i = 1 To 100\nn = n + 1\nNext"));
  EXPECT_EQ(services.pumps, 0);
  // A long one pumps after every code word from the 10,000th on; a host cancels from there.
  services.on_pump = [&](std::int64_t pumps) {
    // The host ends the run from inside the pump callback. That is not an error: Execute still
    // returns true, no further pump follows, and the variables can be read afterwards.
    if (pumps == 50) e.ExecutionTerminate();
  };
  EXPECT_TRUE(e.Execute("n = 0\nDo\nn = n + 1\nLoop"));
  EXPECT_EQ(services.pumps, 50);
  EXPECT_GT(rt::CLng(e.VariableValue(rt::Variant("n"))), 1000);
}

// The pump runs after each word from the threshold up to the budget, both ends included, which is
// where the + 1 comes from: a threshold of 10 and a budget of 15 would give 6 pumps. Unlike a run
// ended by the host, this one returns false and reports an error.
TEST(FormulaExecutor, APlainEndlessLoopEndsAtTheBudget) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  EXPECT_FALSE(e.Execute("Do\nLoop"));
  EXPECT_EQ(error_of(e).number, Run_Error_Limit_Exceeded);
  // Every code word counts once: the budget is the same on every machine.
  EXPECT_EQ(services.pumps, Formula_Run_Budget - Formula_Pump_Threshold + 1);
}

}  // namespace
}  // namespace korvo::executor_test
