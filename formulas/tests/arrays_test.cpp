// Arrays at run time: lists, element reads and writes, ReDim with and without Preserve, and
// Erase, with the operands on the value stack as the compiled code leaves them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::arrays_test {
namespace {

namespace rt = platform::rt;
using formula_test::error_of;
using formula_test::operand_text;
using formula_test::run_error_of;
using P = zanEvaluate_Probe;
using rt::Long;
using rt::Variant;

// Checks the array routines by standing in for the executor: a short program supplies the
// variables and the option base, the helpers push operands, and the routine under test is called
// through the probe. Results are compared as text, bounds through bounds_of and elements through
// operand_text, so a mismatch is readable and shows the value's type as well. Starting comes
// before pushing, because it empties the value stack. Faults are caught by run_error_of and
// compared by number.
void start(zanEvaluate& e, const char* program) {
  ASSERT_TRUE(e.Program(program)) << error_of(e).text;
  P::start(e);
}

// The last value ends on top, so indices are given in the order they are written.
void push_longs(zanEvaluate& e, std::initializer_list<Long> values) {
  for (Long v : values) P::push(e, Variant(v));
}

// ReDim operands: per dimension [lower] upper and the count written, then the dimensions.
void redim(zanEvaluate& e, const char* name, std::vector<std::vector<Long>> dimensions,
           bool preserve = false) {
  // For {{1, 2}, {3}} the stack receives 1, 2, 2, then 3, 1, and at last 2 for the dimensions. The
  // counts follow their values because the routine reads from the top down.
  for (const auto& d : dimensions) {
    for (Long bound : d) P::push(e, Variant(bound));
    P::push(e, Variant(static_cast<Long>(d.size())));
  }
  P::push(e, Variant(static_cast<Long>(dimensions.size())));
  P::redim(e, name, preserve);
}

std::string bounds_of(zanEvaluate& e, const char* name) {
  const Variant v = P::variable(e, name);
  // A variable that holds no array gives its plain text, such as "Empty", instead of failing on
  // array().
  if (!v.is_array()) return operand_text(v);
  std::string s;
  for (int d = 1; d <= v.array().dimensions(); ++d) {
    s += (d > 1 ? "," : "") + std::to_string(v.array().LBound(d)) + " To " +
         std::to_string(v.array().UBound(d));
  }
  return s;
}

TEST(FormulaArrays, ListAssignmentFollowsTheOptionBase) {
  for (const char* base : {"0", "1"}) {
    SCOPED_TRACE(base);
    zanEvaluate e;
    start(e, (std::string("Option Base ") + base + "\nDim a").c_str());
    push_longs(e, {5, 6, 7});
    ASSERT_TRUE(P::assign_list(e, "a", 3));
    // Three values run from first to first + 2, so the bounds are 0 To 2 or 1 To 3.
    const Long first = base[0] == '0' ? 0 : 1;
    EXPECT_EQ(bounds_of(e, "a"), std::to_string(first) + " To " + std::to_string(first + 2));
    P::push(e, Variant(first));
    // The & marks a Long, so the check covers the type along with the value.
    EXPECT_EQ(operand_text(P::load_element(e, "a", 1)), "5&");
    P::push(e, Variant(Long{first + 2}));
    EXPECT_EQ(operand_text(P::load_element(e, "a", 1)), "7&");
    // Both the list and the element reads must take their operands off; leftovers would be read as
    // operands of a later instruction.
    EXPECT_TRUE(P::stack(e).empty());
  }
}

TEST(FormulaArrays, ReDimTakesTheOptionBaseOnlyWhereNoLowerBoundIsWritten) {
  zanEvaluate e;
  start(e, "Dim a, b, c");
  redim(e, "a", {{3}});
  EXPECT_EQ(bounds_of(e, "a"), "0 To 3");
  redim(e, "b", {{2, 4}});
  EXPECT_EQ(bounds_of(e, "b"), "2 To 4");
  // Only the middle dimension lacks a lower bound, so it alone takes the option base, 0 here.
  redim(e, "c", {{1, 2}, {3}, {-1, 1}});
  EXPECT_EQ(bounds_of(e, "c"), "1 To 2,0 To 3,-1 To 1");
  EXPECT_TRUE(P::stack(e).empty());
  // The same evaluator compiles a second program, whose Option Base must replace the earlier 0.
  // Starting again gives the main frame the new program's variables.
  ASSERT_TRUE(e.Program("Option Base 1\nDim a"));
  P::start(e);
  redim(e, "a", {{3}});
  EXPECT_EQ(bounds_of(e, "a"), "1 To 3");
}

TEST(FormulaArrays, ElementsAreReadAndWrittenByTheirIndices) {
  zanEvaluate e;
  start(e, "Dim a");
  redim(e, "a", {{2}, {3}});
  push_longs(e, {1, 2});
  EXPECT_EQ(operand_text(P::load_element(e, "a", 2)), "Empty");
  // The indices are pushed anew for each access, as the one before has consumed them.
  push_longs(e, {1, 2});
  P::assign_element(e, "a", 2, Variant("x"));
  push_longs(e, {1, 2});
  EXPECT_EQ(operand_text(P::load_element(e, "a", 2)), "\"x\"");
  // The swapped pair (2, 1) is also within 0 To 2 and 0 To 3. Finding it Empty shows that the
  // order of the indices counts.
  push_longs(e, {2, 1});
  EXPECT_EQ(operand_text(P::load_element(e, "a", 2)), "Empty");
}

TEST(FormulaArrays, PreserveKeepsTheElements) {
  zanEvaluate e;
  start(e, "Dim a, b");
  push_longs(e, {5, 6});
  P::assign_list(e, "a", 2);
  redim(e, "a", {{4}}, true);
  EXPECT_EQ(bounds_of(e, "a"), "0 To 4");
  P::push(e, Variant(Long{1}));
  // The list gave 0 To 1 with 5 and 6; after growing to 0 To 4, index 1 must still hold 6.
  EXPECT_EQ(operand_text(P::load_element(e, "a", 1)), "6&");
  // On a variable that is still Empty, Preserve simply creates the array.
  redim(e, "b", {{5}}, true);
  EXPECT_EQ(bounds_of(e, "b"), "0 To 5");
}

TEST(FormulaArrays, ArrayGivenByAPlainAssignmentIsIndexedByItsDimensions) {
  zanEvaluate e;
  // The assignment alone declares p in the main program, without the array mark that Dim a() or a
  // list would bring.
  start(e, "p = 0");
  rt::Array parts({rt::Bounds{0, 1}});
  // A text with leading zeros shows that the element is not turned into a number.
  parts.at({1}) = Variant("0001");
  P::store(e, "p", Variant(std::move(parts)));
  P::push(e, Variant(Long{1}));
  EXPECT_EQ(operand_text(P::load_element(e, "p", 1)), "\"0001\"");
}

TEST(FormulaArrays, EraseFreesTheElementsAndLeavesEmptyAlone) {
  zanEvaluate e;
  start(e, "Dim a, b");
  redim(e, "a", {{3}});
  ASSERT_TRUE(P::erase(e, "a"));
  // The variable remains an array, only without elements, so array() can still be asked. Reading
  // an element then gives 9, not the 32775 of an array variable that was never sized.
  EXPECT_FALSE(P::variable(e, "a").array().allocated());
  P::push(e, Variant(Long{0}));
  EXPECT_EQ(run_error_of([&] { P::load_element(e, "a", 1); }), 9);
  ASSERT_TRUE(P::erase(e, "b"));
  EXPECT_EQ(operand_text(P::variable(e, "b")), "Empty");
}

struct RunErrorCase {
  const char* name;
  // Receives an evaluator already started with a and b() declared and an empty stack.
  std::function<void(zanEvaluate&)> run;
  std::int32_t number;
};

TEST(FormulaArrays, FaultsEndTheRunWithTheirNumber) {
  const RunErrorCase rows[] = {
      {"list_of_nothing", [](zanEvaluate& e) { P::assign_list(e, "a", 0); }, 32770},
      {"list_longer_than_the_stack",
       [](zanEvaluate& e) {
         push_longs(e, {1});
         P::assign_list(e, "a", 2);
       },
       32769},
      {"list_into_an_unknown_variable",
       [](zanEvaluate& e) {
         // The operand is supplied so that the unknown name is the one thing wrong; without it the
         // row could end in the error for a short stack.
         push_longs(e, {1});
         P::assign_list(e, "nowhere", 1);
       },
       32774},
      {"element_of_a_variable_never_sized",
       [](zanEvaluate& e) {
         push_longs(e, {1});
         P::load_element(e, "b", 1);
       },
       32775},
      {"one_index_into_two_dimensions",
       [](zanEvaluate& e) {
         redim(e, "a", {{2}, {3}});
         push_longs(e, {1});
         P::load_element(e, "a", 1);
       },
       32771},
      {"two_indices_into_one_dimension",
       [](zanEvaluate& e) {
         redim(e, "a", {{2}});
         push_longs(e, {1, 1});
         P::assign_element(e, "a", 2, Variant(Long{1}));
       },
       32771},
      {"index_out_of_bounds",
       [](zanEvaluate& e) {
         redim(e, "a", {{2}});
         push_longs(e, {3});
         P::load_element(e, "a", 1);
       },
       9},
      {"more_indices_than_values",
       [](zanEvaluate& e) {
         // ReDim has used up its own operands, so no index is left for the read.
         redim(e, "a", {{2}});
         P::load_element(e, "a", 1);
       },
       32769},
      {"element_of_an_unknown_variable",
       [](zanEvaluate& e) {
         push_longs(e, {1});
         P::load_element(e, "nowhere", 1);
       },
       32774},
      {"redim_of_an_unknown_variable", [](zanEvaluate& e) { redim(e, "nowhere", {{2}}); }, 32774},
      {"redim_beyond_the_element_limit",
       [](zanEvaluate& e) {
         // With lower bounds of 0 this asks for 1001 * 1001 * 1001 elements, just over a billion.
         redim(e, "a", {{1000}, {1000}, {1000}});
       },
       7},
      {"redim_with_bounds_the_wrong_way",
       [](zanEvaluate& e) {
         // Two bounds mean lower and upper, here 5 To 2.
         redim(e, "a", {{5, 2}});
       },
       9},
      {"preserve_changing_a_first_dimension",
       [](zanEvaluate& e) {
         redim(e, "a", {{2}, {2}});
         // Preserve may change the last dimension alone; this asks for 0 To 3 in the first, which
         // was 0 To 2.
         redim(e, "a", {{3}, {2}}, true);
       },
       9},
      {"redim_without_operands", [](zanEvaluate& e) { P::redim(e, "a", false); }, 32769},
      {"erase_of_an_unknown_variable", [](zanEvaluate& e) { P::erase(e, "nowhere"); }, 32774},
  };
  for (const RunErrorCase& row : rows) {
    SCOPED_TRACE(row.name);
    // A new evaluator for each row, since a fault can leave operands on the stack or a resized.
    zanEvaluate e;
    start(e, "Dim a, b()");
    EXPECT_EQ(run_error_of([&] { row.run(e); }), row.number);
  }
}

TEST(FormulaArrays, UnknownVariablesAreErrorsWhatEverRaiseErrorsSays) {
  zanEvaluate e;
  start(e, "Dim a");
  // Switched off after the start, so it covers just the two calls below, which must still end in a
  // run error.
  e.set_RaiseErrors(false);
  EXPECT_EQ(run_error_of([&] { redim(e, "nowhere", {{2}}); }), 32774);
  EXPECT_EQ(run_error_of([&] { P::erase(e, "nowhere"); }), 32774);
}

}  // namespace
}  // namespace korvo::arrays_test
