// The operators of formulas as a run evaluates them: precedence, operand types and their
// promotion, Null, comparisons of texts and numbers, Like, and the runtime's errors.
#include <gtest/gtest.h>

#include <string>

#include "formulas/tests/formula_run_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::operators_test {
namespace {

using namespace formula_run_test;

// One row of the value table; the whole formula runs and its result is compared as text with its
// type, so "Long:3" and "Double:3" are different results.
struct Case {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores.
  const char* name;
  const char* formula;
  const char* expected;  // shown(value)
};

// Runs a formula with N = Null, E = Empty (never assigned) and T = the text "12" as host
// variables.
std::string evaluate(const char* formula, Run_Error* error = nullptr) {
  zanEvaluate e;
  Test_Services services;
  e.set_Services(&services);
  // With raising off, a failing run does not throw. Value gives Null and the evaluator keeps
  // number, text and position, which the error tests below read.
  e.set_RaiseErrors(false);
  // Returns a text that no row expects, so a formula that does not compile fails its row with the
  // reason in view. The caller's error is left untouched.
  if (!e.Expression(formula)) return "compile error " + error_of(e).text;
  e.set_Variable(rt::Variant("N"), rt::Variant(rt::Null{}));
  e.set_Variable(rt::Variant("T"), rt::Variant("12"));
  e.AddVariable("E", rt::Variant());
  const rt::Variant v = e.Value("");
  // Has to follow Value, since a run error exists only once the formula has run.
  if (error) *error = error_of(e);
  return shown(v);
}

class FormulaOperators : public testing::TestWithParam<Case> {};

// The error is streamed only after evaluate has filled it, so a row that unexpectedly fails at run
// time shows which error turned its value into Null.
TEST_P(FormulaOperators, GiveTheRuntimesValue) {
  Run_Error error;
  EXPECT_EQ(evaluate(GetParam().formula, &error), GetParam().expected)
      << GetParam().formula << " (error " << error.number << " " << error.text << ")";
}

const Case kOperators[] = {
    // Precedence, from ^ down to Imp; operators of one level bind from the left.
    {"power_before_negation_of_its_result", "-2 ^ 2", "Double:-4"},
    {"power_binds_from_the_left", "2 ^ 3 ^ 2", "Double:64"},
    {"multiplication_before_addition", "1 + 2 * 3", "Long:7"},
    {"division_is_floating", "7 / 2", "Double:3.5"},
    {"integer_division_below_multiplication", "2 * 7 \\ 2", "Long:7"},
    {"integer_division_rounds_operands_to_even", "7.5 \\ 2", "Long:4"},
    {"integer_division_truncates", "7 \\ 2", "Long:3"},
    {"mod_below_integer_division", "7 Mod 3", "Long:1"},
    {"mod_keeps_the_dividends_sign", "-7 Mod 3", "Long:-1"},
    {"mod_before_addition", "1 + 7 Mod 3", "Long:2"},
    {"power_of_whole_numbers_is_a_double", "2 ^ 3", "Double:8"},
    {"subtraction_binds_from_the_left", "10 - 4 - 3", "Long:3"},
    {"addition_before_concatenation", "1 + 2 & 3", "String:33"},
    {"concatenation_before_comparison", "\"a\" & \"b\" = \"ab\"", "Boolean:True"},
    {"comparison_before_not", "Not 1 = 2", "Boolean:True"},
    {"not_before_and", "Not False And False", "Boolean:False"},
    {"and_before_or", "True Or True And False", "Boolean:True"},
    {"or_before_xor", "True Or True Xor True", "Boolean:False"},
    {"eqv_before_imp", "False Imp True Eqv False", "Boolean:True"},
    {"parentheses_first", "(1 + 2) * 3", "Long:9"},
    // Operand types.
    {"text_plus_number_adds", "\"1\" + 2", "Double:3"},
    {"two_texts_plus_concatenate", "\"1\" + \"2\"", "String:12"},
    {"host_text_plus_number_adds", "T + 1", "Double:13"},
    {"empty_plus_text_is_the_text", "E + \"x\"", "String:x"},
    {"empty_in_arithmetic_is_zero", "E + 1", "Long:1"},
    {"long_overflow_widens_to_double", "2147483647 + 1", "Double:2147483648"},
    {"negation_of_the_lowest_long", "-(-2147483647 - 1)", "Double:2147483648"},
    {"date_plus_days_is_a_date", "#3/5/2026# + 1", "Date:3/6/2026"},
    {"date_minus_date_is_days", "#3/5/2026# - #3/1/2026#", "Double:4"},
    {"concatenation_writes_numbers", "1.5 & \"|\" & True", "String:1.5|True"},
    {"and_of_numbers_is_bitwise", "12 And 10", "Long:8"},
    {"or_of_numbers_is_bitwise", "12 Or 3", "Long:15"},
    {"not_of_a_number_is_its_complement", "Not 5", "Long:-6"},
    {"true_is_minus_one", "True + 0", "Long:-1"},
    // Null.
    {"null_plus_number_is_null", "N + 1", "Null"},
    {"null_times_number_is_null", "N * 2", "Null"},
    {"null_concatenated_counts_as_empty_text", "N & \"x\"", "String:x"},
    {"null_compared_is_null", "N = N", "Null"},
    {"null_and_false_is_false", "N And False", "Boolean:False"},
    {"null_and_true_is_null", "N And True", "Null"},
    {"null_or_true_is_true", "N Or True", "Boolean:True"},
    {"false_imp_null_is_true", "False Imp N", "Boolean:True"},
    {"not_null_is_null", "Not N", "Null"},
    // Comparisons: texts by character code, numbers below texts.
    {"texts_compare_by_code", "\"a\" > \"B\"", "Boolean:True"},
    {"texts_compare_case_sensitively", "\"abc\" = \"ABC\"", "Boolean:False"},
    {"numbers_compare_by_value", "10 > 9", "Boolean:True"},
    {"a_number_is_below_a_text", "10 < \"9\"", "Boolean:True"},
    {"dates_compare_as_days", "#3/5/2026# > #3/4/2026#", "Boolean:True"},
    {"not_equal", "1 <> 2", "Boolean:True"},
    {"less_or_equal", "2 <= 2", "Boolean:True"},
    // Like is case-sensitive here.
    {"like_is_binary", "\"abc\" Like \"A*\"", "Boolean:False"},
    {"like_matches_wildcards", "\"IMG_0042.jpg\" Like \"IMG_####.jp?\"", "Boolean:True"},
    {"like_with_a_list", "\"b\" Like \"[a-c]\"", "Boolean:True"},
    {"like_with_an_excluded_list", "\"b\" Like \"[!a-c]\"", "Boolean:False"},
};

// Makes a separate test of each row, named after it, so a single operator case can be run or
// reported by itself.
INSTANTIATE_TEST_SUITE_P(Table, FormulaOperators, testing::ValuesIn(kOperators),
                         [](const auto& info) { return std::string(info.param.name); });

struct Error_Case {
  const char* name;
  const char* formula;
  std::int32_t number;
  const char* text;
  std::int32_t position;  // of the operator that failed
};

// A suite of its own because its rows carry an expected error instead of a value.
class FormulaOperatorErrors : public testing::TestWithParam<Error_Case> {};

TEST_P(FormulaOperatorErrors, EndTheRunWithTheRuntimesError) {
  Run_Error error;
  // Null alone proves little, since a formula such as N + 1 gives it without failing. The number
  // below tells the two apart.
  EXPECT_EQ(evaluate(GetParam().formula, &error), "Null");
  EXPECT_EQ(error.number, GetParam().number);
  EXPECT_EQ(error.text, GetParam().text);
  // In "1 + 4 / 0" this is 7, the place of the division, not 3, where the addition stands.
  EXPECT_EQ(error.position, GetParam().position);
}

const Error_Case kOperatorErrors[] = {
    {"division_by_zero", "1 + 4 / 0", 11, "Division by zero", 7},
    {"zero_divided_by_zero", "0 / 0", 6, "Overflow", 3},
    {"integer_division_by_zero", "4 \\ 0", 11, "Division by zero", 3},
    {"mod_by_zero", "4 Mod 0", 11, "Division by zero", 3},
    {"text_that_is_no_number", "\"abc\" * 2", 13, "Type mismatch", 7},
    {"text_plus_number_that_is_no_number", "\"x\" + 1", 13, "Type mismatch", 5},
    {"integer_division_beyond_a_long", "2147483648.5 \\ 2", 6, "Overflow", 14},
    {"root_of_a_negative_number", "(-8) ^ 0.5", 5, "Invalid procedure call or argument", 6},
    {"bad_like_pattern", "\"a\" Like \"[a\"", 93, "Invalid pattern string", 5},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaOperatorErrors, testing::ValuesIn(kOperatorErrors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvo::operators_test
