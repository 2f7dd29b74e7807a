// The run-time steps of statements, driven the way the executor drives them: the value
// stack, For loops, block records, procedure entry and return, results and Static values.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"
#include "platform/core/testing/scripted_prompts_gtest.h"
#include "platform/runtime/rt_convert.h"

namespace korvo::statement_runtime_test {
namespace {

namespace tc = token_code;
namespace rt = platform::rt;
using formula_test::error_of;
using formula_test::operand_text;
using formula_test::run_error_of;
using P = zanEvaluate_Probe;
using rt::Variant;

// A compiled program, started: its main program's variables are in frame 0.
void start(zanEvaluate& e, const char* program) {
  // A failed ASSERT_TRUE returns from this helper alone: P::start is skipped, but the calling test
  // goes on.
  ASSERT_TRUE(e.Program(program)) << error_of(e).text;
  P::start(e);
}

// The For steps of one loop (exit address 90) with the body at address 50: the counter
// values the body sees, then the counter after the loop.
std::vector<std::string> run_for(zanEvaluate& e, const Variant& from, const Variant& to,
                                 const Variant& step) {
  std::vector<std::string> seen;
  P::set_instruction_pointer(e, 10);
  // for_start takes four values in this order: the counter's name, the start, the end and the
  // step. The counter travels as a name and is looked up when for_next runs.
  P::push(e, Variant("i"));
  P::push(e, from);
  P::push(e, to);
  P::push(e, step);
  P::for_start(e, 90);
  // The first for_next after for_start tests the start value without stepping, which is why a loop
  // from 1 to 0 ends with its counter still at 1. Later calls add the step first and then test.
  P::for_next(e, 90);
  // The guard turns a loop that never says False into a failed comparison instead of a hang; the
  // longest row needs ten passes.
  for (int guard = 0; guard < 100; ++guard) {
    const Variant go = P::pop(e);
    // for_next leaves its answer on the stack as a Boolean. Anything but a true Boolean ends the
    // passes.
    if (!(go.get_if<bool>() && *go.get_if<bool>())) break;
    seen.push_back(operand_text(P::variable(e, "i")));
    // 80 lies behind the body at 50 and before the exit at 90, where the loop's Next would run.
    P::set_instruction_pointer(e, 80);
    P::for_next(e, 90);
  }
  P::for_finish(e, 90);
  seen.push_back("after " + operand_text(P::variable(e, "i")));
  return seen;
}

// seen lists the counter in each pass and closes with the "after" entry, the value left when the
// loop has ended.
struct ForCase {
  const char* name;
  Variant from, to, step;
  std::vector<std::string> seen;
};

TEST(FormulaRuntimeFor, LoopsSeeTheirCounterValues) {
  using rt::Integer;
  using rt::Long;
  // The counter ends one step past the last pass: from 0.5 to 1 by 0.25 the body sees 0.5, 0.75
  // and 1, and 1.25 stops the loop. These fractions are exact in binary, so the rows need no
  // tolerance. A Long start with an Integer step stays a Long, while texts become Doubles, as the
  // # suffix shows.
  const ForCase rows[] = {
      {"up_by_one", Long{1}, Long{3}, Integer{1}, {"1&", "2&", "3&", "after 4&"}},
      {"down_by_one", Long{3}, Long{1}, Long{-1}, {"3&", "2&", "1&", "after 0&"}},
      {"through_zero", Long{-2}, Long{2}, Integer{1}, {"-2&", "-1&", "0&", "1&", "2&", "after 3&"}},
      {"start_beyond_the_end", Long{1}, Long{0}, Integer{1}, {"after 1&"}},
      {"step_zero_runs_no_pass", Long{1}, Long{3}, Long{0}, {"after 1&"}},
      {"ten_down_to_one",
       Long{10},
       Long{1},
       Long{-1},
       {"10&", "9&", "8&", "7&", "6&", "5&", "4&", "3&", "2&", "1&", "after 0&"}},
      {"fractional_step", 0.5, Long{1}, 0.25, {"0.5#", "0.75#", "1#", "after 1.25#"}},
      {"texts_count_as_numbers", Variant("1"), Variant("2"), Integer{1}, {"1#", "2#", "after 3#"}},
  };
  for (const ForCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    start(e, "Dim i");
    EXPECT_EQ(run_for(e, row.from, row.to, row.step), row.seen);
    // The loop must leave nothing behind: for_finish has taken its record off, and the four inputs
    // and every Boolean answer have been popped.
    EXPECT_TRUE(P::frames(e)[0].Fors.empty());
    EXPECT_TRUE(P::stack(e).empty());
  }
}

TEST(FormulaRuntimeFor, CounterThatIsNoVariableStopsTheRun) {
  zanEvaluate e;
  // The program declares x but no i. for_start still accepts the name; the error comes when
  // for_next looks the counter up.
  start(e, "x = 1");
  P::push(e, Variant("i"));
  P::push(e, Variant(rt::Long{1}));
  P::push(e, Variant(rt::Long{3}));
  P::push(e, Variant(rt::Integer{1}));
  P::for_start(e, 90);
  EXPECT_EQ(run_error_of([&] { P::for_next(e, 90); }), Run_Error_Unknown_Variable);
  // With RaiseErrors off the missing counter still stops the run, but under the general engine
  // error instead of its own number.
  e.set_RaiseErrors(false);
  EXPECT_EQ(run_error_of([&] { P::for_next(e, 90); }), Run_Error_Execution_Engine);
}

TEST(FormulaRuntimeFor, StartNeedsFourValues) {
  zanEvaluate e;
  start(e, "Dim i");
  P::push(e, Variant("i"));
  P::push(e, Variant(rt::Long{1}));
  // The step is left out, so for_start finds three values and must fail itself instead of leaving
  // a half-filled record to for_next.
  P::push(e, Variant(rt::Long{3}));
  EXPECT_EQ(run_error_of([&] { P::for_start(e, 90); }), Run_Error_Stack_Underflow);
}

// Two nested For loops as the compiler lays them out: the outer loop from address 1 to its
// exit 100, the inner one from 20 to its exit 50.
void enter_loop(zanEvaluate& e, std::int32_t enter, std::int32_t exit, const char* counter) {
  // The pointer is set before push_block because the block record reaches from the current address
  // to the exit. The later steps use it to tell which loops still surround them.
  P::set_instruction_pointer(e, enter);
  P::push_block(e, tc::Kw_FOR, exit);
  P::set_instruction_pointer(e, enter + 5);
  P::push(e, Variant(counter));
  P::push(e, Variant(rt::Long{1}));
  // An end of 1000 lies far beyond the passes the tests make, so a loop opened here does not run
  // out by itself.
  P::push(e, Variant(rt::Long{1000}));
  P::push(e, Variant(rt::Integer{1}));
  P::for_start(e, exit);
  P::set_instruction_pointer(e, enter + 6);
  P::for_next(e, exit);
  // Drops the go-ahead of the first pass, so the caller finds the value stack as it was before.
  P::pop(e);
}

TEST(FormulaRuntimeFor, GoToOutOfAnInnerLoopStepsTheOuterCounter) {
  zanEvaluate e;
  start(e, "Dim i, j");
  enter_loop(e, 1, 100, "i");
  for (int pass = 1; pass <= 200; ++pass) {
    enter_loop(e, 20, 50, "j");
    // GoTo from the inner body (40) to the outer body behind the inner loop (70), then the
    // outer loop's Next at 98.
    P::set_instruction_pointer(e, 98);
    // 98 lies outside the inner loop's range of 20 to 50 and inside the outer one's, so this step
    // must drop the inner records and advance i. The check below asks just for a Boolean answer.
    P::for_next(e, 100);
    EXPECT_EQ(P::pop(e).get_if<bool>() != nullptr, true);
  }
  // i starts at 1 and is stepped 200 times, giving 201; j is set to 1 by each new entry and never
  // stepped.
  EXPECT_EQ(operand_text(P::variable(e, "i")), "201&");
  EXPECT_EQ(operand_text(P::variable(e, "j")), "1&");
  // Nothing piles up: the outer loop alone is open.
  EXPECT_EQ(P::frames(e)[0].Blocks.size(), 1u);
  EXPECT_EQ(P::frames(e)[0].Fors.size(), 1u);
}

TEST(FormulaRuntimeFor, ReenteringALoopByGoToReplacesItsRecords) {
  zanEvaluate e;
  start(e, "Dim i");
  // Each entry uses the same addresses and none is left properly. If a new entry did not replace
  // the old records, 100 of each would pile up.
  for (int pass = 0; pass < 100; ++pass) enter_loop(e, 20, 50, "i");
  EXPECT_EQ(P::frames(e)[0].Blocks.size(), 1u);
  EXPECT_EQ(P::frames(e)[0].Fors.size(), 1u);
}

TEST(FormulaRuntimeFor, GoToIntoALoopBodyEndsTheLoopAtItsNext) {
  zanEvaluate e;
  start(e, "Dim i");
  // The pointer stands inside the body, but no for_start has run for the exit 50. for_next must
  // answer False without an error, which leads out of the loop.
  P::set_instruction_pointer(e, 40);
  P::for_next(e, 50);
  EXPECT_EQ(operand_text(P::pop(e)), "False");
  EXPECT_TRUE(P::stack(e).empty());
}

TEST(FormulaRuntimeBlocks, ExitForLeavesOnlyTheInnerLoop) {
  zanEvaluate e;
  start(e, "Dim i, j");
  enter_loop(e, 1, 100, "i");
  enter_loop(e, 20, 50, "j");
  // At 30 both loops surround the pointer, and the inner one wins with its exit at 50.
  P::set_instruction_pointer(e, 30);
  EXPECT_EQ(P::exit_block(e, tc::Kw_FOR), 50);
  // At the exit the loop's own Block_Leave and For_Finish take its records off.
  P::set_instruction_pointer(e, 50);
  P::pop_block(e, tc::Kw_FOR);
  P::set_instruction_pointer(e, 51);
  P::for_finish(e, 50);
  ASSERT_EQ(P::frames(e)[0].Fors.size(), 1u);
  EXPECT_EQ(P::frames(e)[0].Fors[0].Counter_Name, "i");
  P::set_instruction_pointer(e, 98);
  P::for_next(e, 100);
  EXPECT_EQ(operand_text(P::variable(e, "i")), "2&");
  // 60 is behind the inner loop but still within 1 to 100, so the same Exit For now leads to the
  // outer exit.
  P::set_instruction_pointer(e, 60);
  EXPECT_EQ(P::exit_block(e, tc::Kw_FOR), 100);
}

TEST(FormulaRuntimeBlocks, ExitDoEndsTheForLoopsOnTheWay) {
  zanEvaluate e;
  start(e, "Dim i");
  P::set_instruction_pointer(e, 1);
  P::push_block(e, tc::Kw_DO, 100);
  enter_loop(e, 20, 50, "i");
  // Exit Do at 30 has to look past the For block, which is nearer but of the wrong kind. It takes
  // the For's records off on the way and leaves the Do's own block for the pop_block at 100.
  P::set_instruction_pointer(e, 30);
  EXPECT_EQ(P::exit_block(e, tc::Kw_DO), 100);
  EXPECT_TRUE(P::frames(e)[0].Fors.empty());
  ASSERT_EQ(P::frames(e)[0].Blocks.size(), 1u);
  P::set_instruction_pointer(e, 100);
  P::pop_block(e, tc::Kw_DO);
  EXPECT_TRUE(P::frames(e)[0].Blocks.empty());
}

TEST(FormulaRuntimeBlocks, ExitDoAfterAGoToOutOfAnInnerDoLeavesTheOuterLoop) {
  zanEvaluate e;
  start(e, "x = 1");
  P::set_instruction_pointer(e, 1);
  P::push_block(e, tc::Kw_DO, 100);
  P::set_instruction_pointer(e, 20);
  P::push_block(e, tc::Kw_DO, 50);
  // GoTo from inside the inner loop to 70, then Exit Do.
  P::set_instruction_pointer(e, 70);
  // The inner Do was never left properly, so its record may still exist. Since 70 is not between
  // 20 and 50 it must not be chosen.
  EXPECT_EQ(P::exit_block(e, tc::Kw_DO), 100);
}

TEST(FormulaRuntimeBlocks, ExitWithoutALoopLeavesTheProcedureOrHasNoTarget) {
  zanEvaluate e;
  start(e, "Sub S()\nExit Do\nEnd Sub");
  // The code is Unit_Enter at 1, Block_Exit at 2, Unit_Return at 3 and two Program_End words at 4
  // and 5, so 5 belongs to the main program. An answer of 0 means that there is no target.
  P::set_instruction_pointer(e, 5);
  EXPECT_EQ(P::exit_block(e, tc::Kw_DO), 0);  // the main program has no exit record
  P::push(e, Variant(rt::Long{0}));
  P::push(e, Variant(rt::Long{77}));
  ASSERT_TRUE(P::unit_enter(e, "S"));
  P::set_instruction_pointer(e, 2);
  EXPECT_EQ(P::exit_block(e, tc::Kw_DO), 3);  // S's Unit_Return
  EXPECT_EQ(P::exit_block(e, tc::Kw_SUB), 3);
}

TEST(FormulaRuntimeUnits, ByReferenceParameterWritesBackToTheCaller) {
  zanEvaluate e;
  start(e, "Sub S(a, ByVal b)\nEnd Sub\nx = 1\ny = 2");
  // start runs no statement, so x would still be Empty here without this store.
  ASSERT_TRUE(P::store(e, "x", Variant(rt::Long{10})));
  // A call stacks its arguments from left to right, then their count, then the return address. The
  // by-reference argument is a reference to x in frame 0 instead of its value.
  P::push(e, Make_Variable_Reference(0, "x"));
  P::push(e, Variant(rt::Long{20}));
  P::push(e, Variant(rt::Long{2}));
  P::push(e, Variant(rt::Long{99}));
  ASSERT_TRUE(P::unit_enter(e, "S"));
  EXPECT_EQ(P::current_frame(e), 1);
  EXPECT_EQ(operand_text(P::variable(e, "a")), "10&");
  EXPECT_EQ(operand_text(P::variable(e, "b")), "20&");
  EXPECT_TRUE(P::stack(e).empty());
  P::store(e, "a", Variant(rt::Long{5}));
  // Changing the ByVal parameter must do no harm: its argument was a plain value, so there is no
  // variable to write to. After the return x holds 5, the last value of a.
  P::store(e, "b", Variant(rt::Long{6}));
  EXPECT_EQ(P::unit_return(e), 99);
  EXPECT_EQ(P::current_frame(e), 0);
  EXPECT_EQ(operand_text(P::pop(e)), "Empty");  // a Sub's result
  EXPECT_EQ(operand_text(P::variable(e, "x")), "5&");
}

TEST(FormulaRuntimeUnits, RecursionWritesEachReferenceBackToItsOwnCaller) {
  zanEvaluate e;
  start(e, "Sub S(a)\nEnd Sub\nx = 1");
  // Main calls S(x); that S calls S(a) with its own a.
  P::push(e, Make_Variable_Reference(0, "x"));
  P::push(e, Variant(rt::Long{1}));
  P::push(e, Variant(rt::Long{90}));
  ASSERT_TRUE(P::unit_enter(e, "S"));
  P::store(e, "a", Variant(rt::Long{100}));
  // Both frames have a variable named a, so the frame number 1 in the reference is what separates
  // the caller's a from the new one. The values travel outward: the inner a sets 7 into the outer
  // a, which becomes 8 and then sets x to 8.
  P::push(e, Make_Variable_Reference(1, "a"));
  P::push(e, Variant(rt::Long{1}));
  P::push(e, Variant(rt::Long{91}));
  ASSERT_TRUE(P::unit_enter(e, "S"));
  EXPECT_EQ(operand_text(P::variable(e, "a")), "100&");
  P::store(e, "a", Variant(rt::Long{7}));
  EXPECT_EQ(P::unit_return(e), 91);
  P::pop(e);
  EXPECT_EQ(operand_text(P::variable(e, "a")), "7&");  // the outer a
  P::store(e, "a", Variant(rt::Long{8}));
  EXPECT_EQ(P::unit_return(e), 90);
  P::pop(e);
  EXPECT_EQ(operand_text(P::variable(e, "x")), "8&");
}

TEST(FormulaRuntimeUnits, LeftOffArgumentsTakeTheirDefaults) {
  zanEvaluate e;
  start(e, "Function F(ByVal a, Optional ByVal b = 9, Optional ByVal c)\nEnd Function");
  P::push(e, Variant("first"));
  // One argument is counted for three parameters. b takes its written default 9, and c, which is
  // optional without a default, reads as 1.
  P::push(e, Variant(rt::Long{1}));
  P::push(e, Variant(rt::Long{50}));
  ASSERT_TRUE(P::unit_enter(e, "F"));
  EXPECT_EQ(operand_text(P::variable(e, "a")), "\"first\"");
  EXPECT_EQ(operand_text(P::variable(e, "b")), "9&");
  EXPECT_EQ(operand_text(P::variable(e, "c")), "1&");
}

TEST(FormulaRuntimeUnits, FunctionResultIsPushedOnReturn) {
  zanEvaluate e;
  start(e, "Function F()\nEnd Function");
  // The empty stack is noticed first; with a value present the call fails because the main program
  // has no function whose result could be set.
  EXPECT_EQ(run_error_of([&] { P::assign_result(e); }), Run_Error_Stack_Underflow);
  P::push(e, Variant(rt::Long{3}));
  EXPECT_EQ(run_error_of([&] { P::assign_result(e); }), Run_Error_Execution_Engine);
  // Clears what the two failed calls may have left, so the count and the return address are the
  // only values on the stack at unit_enter.
  P::stack(e).clear();
  P::push(e, Variant(rt::Long{0}));
  P::push(e, Variant(rt::Long{12}));
  ASSERT_TRUE(P::unit_enter(e, "F"));
  P::push(e, Variant("done"));
  P::assign_result(e);
  EXPECT_EQ(P::unit_return(e), 12);
  EXPECT_EQ(operand_text(P::pop(e)), "\"done\"");
}

TEST(FormulaRuntimeUnits, EnteredWithoutACallItAsksForEachArgument) {
  platform::test::ScopedScriptedPrompts prompts;
  prompts.expect_inputbox("Supply Value For Argument a", "10")
      .expect_inputbox("Supply Value For Argument b", "");
  zanEvaluate e;
  start(e, "Function F(a, b)\nEnd Function");
  // Nothing has been pushed, which marks an entry without a call. An answer stays text, so 10
  // arrives as "10", while an empty answer gives the same 1 as a left-off optional argument.
  ASSERT_TRUE(P::unit_enter(e, "F"));
  EXPECT_EQ(operand_text(P::variable(e, "a")), "\"10\"");
  EXPECT_EQ(operand_text(P::variable(e, "b")), "1&");
  ASSERT_EQ(prompts.prompts().size(), 2u);
  EXPECT_EQ(prompts.prompts()[0].text, "Supply Value For Argument a");
  EXPECT_EQ(prompts.prompts()[1].text, "Supply Value For Argument b");
  // Leaving returns to the program's final code word.
  EXPECT_EQ(P::unit_return(e), static_cast<std::int32_t>(P::code(e).size()));
}

TEST(FormulaRuntimeUnits, UnknownProcedureIsACompilerError) {
  zanEvaluate e;
  start(e, "x = 1");
  P::push(e, Variant(rt::Long{0}));
  P::push(e, Variant(rt::Long{1}));
  // An unknown name is reported through the false return and the error record, with no run error
  // raised.
  EXPECT_FALSE(P::unit_enter(e, "Nowhere"));
  EXPECT_EQ(error_of(e).number, 2);
  EXPECT_EQ(error_of(e).text, "Compiler error");
}

TEST(FormulaRuntimeUnits, MoreArgumentsCountedThanStackedIsAnUnderflow) {
  zanEvaluate e;
  start(e, "Sub S(ByVal a)\nEnd Sub");
  // Claims five arguments with just the return address above the count and nothing below it.
  P::push(e, Variant(rt::Long{5}));
  P::push(e, Variant(rt::Long{1}));
  EXPECT_EQ(run_error_of([&] { P::unit_enter(e, "S"); }), Run_Error_Stack_Underflow);
}

TEST(FormulaRuntimeUnits, StaticValuesLastForARunInProceduresAndAcrossRunsInMain) {
  zanEvaluate e;
  start(e, "Static kept\nSub S()\nStatic n\nEnd Sub");
  // n starts Empty and then shows what the call before stored: the second call reads 1 and the
  // third reads 2. The result is popped each time so that the stack is clean for the next call.
  for (int call = 1; call <= 3; ++call) {
    P::push(e, Variant(rt::Long{0}));
    P::push(e, Variant(rt::Long{1}));
    ASSERT_TRUE(P::unit_enter(e, "S"));
    const Variant n = P::variable(e, "n");
    EXPECT_EQ(operand_text(n), call == 1 ? "Empty" : std::to_string(call - 1) + "&");
    P::store(e, "n", Variant(rt::Long{call}));
    P::unit_return(e);
    P::pop(e);
  }
  P::store(e, "kept", Variant("main"));
  // A new run begins here. The main program's kept survives it, while n in S is Empty again.
  P::finish(e);
  P::start(e);
  EXPECT_EQ(operand_text(P::variable(e, "kept")), "\"main\"");
  P::push(e, Variant(rt::Long{0}));
  P::push(e, Variant(rt::Long{1}));
  ASSERT_TRUE(P::unit_enter(e, "S"));
  EXPECT_EQ(operand_text(P::variable(e, "n")), "Empty");
}

TEST(FormulaRuntimeState, StartAppliesHostValuesAndCompilingPreparesFrameZero) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("x = FileName"));
  // Compiling already creates frame 0 but leaves the pointer at -1; P::start moves it to 1, the
  // first code address. A host value added in between reaches its variable at the start, and its
  // name is found in any case.
  EXPECT_EQ(P::instruction_pointer(e), -1);
  ASSERT_EQ(P::frames(e).size(), 1u);
  P::add_host_value(e, "FileName", Variant("IMG_0001.jpg"));
  P::start(e);
  EXPECT_EQ(P::instruction_pointer(e), 1);
  EXPECT_EQ(operand_text(P::variable(e, "filename")), "\"IMG_0001.jpg\"");
  EXPECT_EQ(operand_text(P::variable(e, "x")), "Empty");
}

TEST(FormulaRuntimeState, StackAndCallDepthAreBounded) {
  zanEvaluate e;
  start(e, "Sub S()\nEnd Sub");
  EXPECT_EQ(run_error_of([&] { P::pop(e); }), Run_Error_Execution_Engine);
  std::int32_t error = 0;
  // The bound is <= so that one push beyond the limit is tried. It must raise 28 and must not be
  // stored, which keeps the size at the limit.
  for (std::size_t i = 0; i <= Formula_Max_Value_Stack && error == 0; ++i) {
    error = run_error_of([&] { P::push(e, Variant(rt::Long{1})); });
  }
  EXPECT_EQ(error, 28);
  EXPECT_EQ(P::stack(e).size(), Formula_Max_Value_Stack);
  P::stack(e).clear();
  error = 0;
  for (int depth = 0; depth <= Formula_Max_Call_Depth && error == 0; ++depth) {
    P::push(e, Variant(rt::Long{0}));
    P::push(e, Variant(rt::Long{1}));
    error = run_error_of([&] { P::unit_enter(e, "S"); });
  }
  EXPECT_EQ(error, 28);
  // The main program's frame 0 counts toward the depth, so the last frame that fits has the number
  // Formula_Max_Call_Depth - 1.
  EXPECT_EQ(P::current_frame(e), Formula_Max_Call_Depth - 1);
}

}  // namespace
}  // namespace korvo::statement_runtime_test
