// The program's own built-ins at run time: sorting and matching named arrays, the largest
// and smallest value, bounds, the tests of a variable passed by name, and the Like searches.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::builtins_runtime_test {
namespace {

namespace tc = token_code;
namespace rt = platform::rt;
using formula_test::error_of;
using formula_test::operand_text;
using formula_test::run_error_of;
using P = zanEvaluate_Probe;
using rt::Long;
using rt::Variant;

// A started evaluator whose main program has the variable a holding the given elements
// from lower bound lb.
void with_array(zanEvaluate& e, std::vector<Variant> elements, Long lb = 0) {
  // A fatal assertion leaves only this helper, not the test that called it. The program declares
  // a, s and n so that the tests can name an array, a plain variable and one without a value.
  ASSERT_TRUE(e.Program("Dim a(), s, n\ns = 1")) << error_of(e).text;
  P::start(e);
  // Bounds are inclusive: three elements from lower bound 2 give 2 to 4.
  rt::Array a({rt::Bounds{lb, lb + static_cast<Long>(elements.size()) - 1}});
  for (std::size_t i = 0; i < elements.size(); ++i) a.at({lb + static_cast<Long>(i)}) = elements[i];
  P::set(e, "a", Variant(std::move(a)));
}

std::vector<std::string> elements_of(zanEvaluate& e) {
  std::vector<std::string> out;
  // The local variable keeps the array alive while the loop walks through its elements.
  const Variant a = P::variable(e, "a");
  for (const Variant& v : a.array().elements()) out.push_back(operand_text(v));
  return out;
}

std::vector<Variant> longs(std::initializer_list<Long> values) {
  return std::vector<Variant>(values.begin(), values.end());
}

// Sorting and matching take a reference to a variable by name, not the array itself; that is how a
// sort can change the evaluator's own variable.
const Variant kA = Make_Variable_Reference(0, "a");

// The start is a position counted from 1 whatever lb is, and a count of -1 means up to the end.
// The sorted texts show the type too: "1&" is a Long, and texts keep their quotes.
struct SortCase {
  const char* name;
  std::vector<Variant> elements;
  Long lb;
  bool by_length, descending;
  std::int32_t start, count;
  std::vector<std::string> sorted;
};

// Elements outside the range must stay where they are: 9, 3, 2, 1 with start 2 and count 2 becomes
// 9, 2, 3, 1. A count of 1 is a special case that sorts to the end just as -1 does, so 3, 1, 2
// comes out fully sorted.
TEST(FormulaBuiltins, SortArrangesTheChosenRangeInPlace) {
  const SortCase rows[] = {
      {"ascending", longs({3, 1, 2}), 0, false, false, 1, -1, {"1&", "2&", "3&"}},
      {"descending", longs({3, 1, 2}), 0, false, true, 1, -1, {"3&", "2&", "1&"}},
      {"from_the_second_on", longs({3, 2, 1}), 0, false, false, 2, -1, {"3&", "1&", "2&"}},
      {"second_and_third_only",
       longs({9, 3, 2, 1}),
       0,
       false,
       false,
       2,
       2,
       {"9&", "2&", "3&", "1&"}},
      {"count_of_one_sorts_to_the_end",
       longs({3, 1, 2}),
       0,
       false,
       false,
       1,
       1,
       {"1&", "2&", "3&"}},
      {"five_elements",
       longs({5, 3, 9, 1, 7}),
       0,
       false,
       false,
       1,
       -1,
       {"1&", "3&", "5&", "7&", "9&"}},
      {"inner_range_of_one_based",
       longs({5, 4, 3, 2, 1}),
       1,
       false,
       false,
       2,
       3,
       {"5&", "2&", "3&", "4&", "1&"}},
      {"by_length_then_by_value",
       {Variant("ccc"), Variant("a"), Variant("bb"), Variant("b")},
       0,
       true,
       false,
       1,
       -1,
       {"\"a\"", "\"b\"", "\"bb\"", "\"ccc\""}},
      {"long_list_with_a_wide_gap",
       longs({20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}),
       0,
       false,
       false,
       1,
       -1,
       {"1&",  "2&",  "3&",  "4&",  "5&",  "6&",  "7&",  "8&",  "9&",  "10&",
        "11&", "12&", "13&", "14&", "15&", "16&", "17&", "18&", "19&", "20&"}},
  };
  for (const SortCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    with_array(e, row.elements, row.lb);
    EXPECT_TRUE(P::sort_array(e, row.by_length, kA, row.descending, row.start, row.count));
    EXPECT_EQ(elements_of(e), row.sorted);
  }
}

TEST(FormulaBuiltins, SortRefusesWhatIsNoOneDimensionalRange) {
  zanEvaluate e;
  with_array(e, longs({1, 2, 3}));
  EXPECT_EQ(run_error_of([&] { P::sort_array(e, false, kA, false, 4, -1); }), 32771);
  // Start 2 is inside the list, but five elements from there would reach position 6 of 3. The
  // range is refused, not cut short.
  EXPECT_EQ(run_error_of([&] { P::sort_array(e, false, kA, false, 2, 5); }), 32771);
  EXPECT_EQ(
      run_error_of([&] { P::sort_array(e, false, Make_Variable_Reference(0, "s"), false, 1, -1); }),
      32771);
  EXPECT_EQ(run_error_of(
                [&] { P::sort_array(e, false, Make_Variable_Reference(0, "x9"), false, 1, -1); }),
            32774);
  // From here on a has two dimensions, so even the default range is refused.
  P::set(e, "a", Variant(rt::Array({rt::Bounds{0, 1}, rt::Bounds{0, 1}})));
  EXPECT_EQ(run_error_of([&] { P::sort_array(e, false, kA, false, 1, -1); }), 32771);
}

// The index is a real index of the array, so it depends on lb. Type 1 looks for the largest
// element not above the value, -1 for the smallest not below it, and 0 for an equal one.
struct MatchCase {
  const char* name;
  std::vector<Variant> elements;
  Long lb;
  Variant value;
  std::int32_t type;
  std::int32_t index;
};

// The whole array is looked at, sorted or not: for 5 in 1, 7, 3 the answer is the 3 at index 2,
// behind the larger 7. When nothing fits, the result is -1, or one below the lower bound if that
// is negative, so that it can never be a valid index: base -5 gives -6, while bases 0 and 1 both
// give -1.
TEST(FormulaBuiltins, MatchFindsAPositionInTheArray) {
  const MatchCase rows[] = {
      {"exact_value_in_ascending", longs({1, 3, 5, 7}), 0, Long{5}, 1, 2},
      {"largest_not_above", longs({1, 3, 5, 7}), 0, Long{6}, 1, 2},
      {"smallest_not_below", longs({1, 3, 5, 7}), 0, Long{6}, -1, 3},
      {"smallest_not_below_a_gap", longs({1, 3, 5, 7}), 0, Long{4}, -1, 2},
      {"exact_match_missing", longs({1, 3, 5, 7}), 0, Long{6}, 0, -1},
      {"exact_match_first_of_equal", longs({2, 4, 4}), 0, Long{4}, 0, 1},
      {"unsorted_largest_not_above", longs({1, 7, 3}), 0, Long{5}, 1, 2},
      {"nothing_not_above", longs({5, 7}), 0, Long{1}, 1, -1},
      {"not_found_below_a_negative_base", longs({5, 7}), -5, Long{1}, 1, -6},
      {"not_found_with_base_one", longs({5, 7}), 1, Long{9}, -1, -1},
      {"texts", {Variant("b"), Variant("d")}, 0, Variant("c"), 1, 0},
  };
  for (const MatchCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    with_array(e, row.elements, row.lb);
    EXPECT_EQ(P::match(e, row.value, kA, row.type), row.index);
  }
}

TEST(FormulaBuiltins, MaxAndMinReplaceTheirValuesByOne) {
  zanEvaluate e;
  with_array(e, longs({1}));
  P::push(e, Variant("b"));
  P::push(e, Variant("a"));
  // The count says how many values to take from the top of the stack; the single result takes
  // their place.
  P::max_of(e, 2);
  EXPECT_EQ(operand_text(P::pop(e)), "\"b\"");
  for (Long v : {3, 1, 2}) P::push(e, Variant(v));
  P::min_of(e, 3);
  EXPECT_EQ(operand_text(P::pop(e)), "1&");
  // The first of equal extremes wins.
  P::push(e, Variant("under"));
  P::push(e, Variant(Long{3}));
  P::push(e, Variant(Long{7}));
  // The Double 7 equals the Long 7 pushed before it. The type mark in "7&" shows which of the two
  // was kept.
  P::push(e, Variant(7.0));
  P::push(e, Variant(Long{1}));
  P::max_of(e, 4);
  EXPECT_EQ(operand_text(P::pop(e)), "7&");
  // The value below the four operands must survive, which shows that exactly the given count was
  // removed.
  EXPECT_EQ(operand_text(P::pop(e)), "\"under\"");
  // The stack is empty by now, so asking for one operand is an error and not an empty result.
  EXPECT_EQ(run_error_of([&] { P::max_of(e, 1); }), 32769);
}

// Dimensions count from 1, so both 0 and 2 are refused for a list with one dimension.
TEST(FormulaBuiltins, BoundsOfANamedArray) {
  zanEvaluate e;
  with_array(e, longs({1, 2, 3}), 2);
  EXPECT_EQ(P::bound(e, tc::Kw_LBOUND, kA, 1), 2);
  EXPECT_EQ(P::bound(e, tc::Kw_UBOUND, kA, 1), 4);
  EXPECT_EQ(run_error_of([&] { P::bound(e, tc::Kw_UBOUND, kA, 2); }), 32771);
  EXPECT_EQ(run_error_of([&] { P::bound(e, tc::Kw_UBOUND, kA, 0); }), 32771);
  EXPECT_EQ(run_error_of([&] { P::bound(e, tc::Kw_UBOUND, Make_Variable_Reference(0, "zz"), 1); }),
            32774);
}

TEST(FormulaBuiltins, QuandelMembersAreEmpty) {
  zanEvaluate e;
  for (std::uint32_t member : {tc::Lists_Member, tc::List_Count_Member, tc::List_Item_Member}) {
    EXPECT_EQ(operand_text(P::quandel(e, member)), "Empty");
  }
}

TEST(FormulaBuiltins, IsArrayAndIsEmptyLookAtTheNamedVariable) {
  zanEvaluate e;
  ASSERT_TRUE(e.Program("Dim a(), s, n\ns = 1"));
  P::start(e);
  // The test stores s itself and so does not rely on the program's own assignment having run. The
  // variable n is left without a value, which is what makes it Empty.
  P::store(e, "s", Variant(Long{1}));
  EXPECT_TRUE(e.c_IsArray(Make_Variable_Reference(0, "a")));
  EXPECT_FALSE(e.c_IsArray(Make_Variable_Reference(0, "s")));
  EXPECT_TRUE(e.c_IsEmpty(Make_Variable_Reference(0, "n")));
  EXPECT_FALSE(e.c_IsEmpty(Make_Variable_Reference(0, "s")));
  EXPECT_EQ(run_error_of([&] { e.c_IsEmpty(Make_Variable_Reference(0, "zz")); }), 32774);
  // A plain text "a" is not a reference to the variable a; it is refused like an unknown name.
  EXPECT_EQ(run_error_of([&] { e.c_IsArray(Variant("a")); }), 32774);
  // With raising switched off, the call that failed above answers False and throws nothing.
  e.set_RaiseErrors(false);
  EXPECT_FALSE(e.c_IsEmpty(Make_Variable_Reference(0, "zz")));
}

// Positions count characters from 1, and 0 means no match. A start of 0 sets no limit.
struct LikeCase {
  const char* name;
  const char* text;
  const char* pattern;
  std::int32_t start;
  std::int32_t first_begin, first_end, last_begin, last_end;
};

// The start works in both directions: for digits in "a1b2c3" with start 3, the first search goes
// forward to 4 and the last search goes back to 2. A star takes as little as it can, so "a*" in
// "xAbc" begins and ends at 2. In the accented row the digits are characters 4 and 5, although the
// first of them is the sixth byte.
TEST(FormulaBuiltins, LikeSearchesGiveCharacterPositions) {
  const LikeCase rows[] = {
      {"case_blind_letter", "xAbc", "a*", 0, 2, 2, 2, 2},
      {"digits", "a1b22c", "##", 0, 4, 5, 4, 5},
      {"single_digit_first_and_last", "a1b2c3", "#", 0, 2, 2, 6, 6},
      {"start_limits_the_search", "a1b2c3", "#", 3, 4, 4, 2, 2},
      {"nothing_matches", "abc", "#", 0, 0, 0, 0, 0},
      {"accented_letters_count_once", "\xC3\xA4\xC3\xB6_12", "##", 0, 4, 5, 4, 5},
  };
  for (const LikeCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    EXPECT_EQ(e.c_FirstLikeBegin(row.text, row.pattern, row.start), row.first_begin);
    EXPECT_EQ(e.c_FirstLikeEnd(row.text, row.pattern, row.start), row.first_end);
    EXPECT_EQ(e.c_LastLikeBegin(row.text, row.pattern, row.start), row.last_begin);
    EXPECT_EQ(e.c_LastLikeEnd(row.text, row.pattern, row.start), row.last_end);
  }
}

}  // namespace
}  // namespace korvo::builtins_runtime_test
