// Expressions compile to postfix code words; each malformed one to its compile error.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"

namespace korvo::expression_compiler_test {
namespace {

using formula_test::error_of;
using formula_test::expect_compile_error;
using formula_test::listing;

// One row pairs an expression with the full instruction list it must compile to. The comparison is
// exact, so an extra, absent or reordered instruction fails the row, and so does an operand of
// another numeric type.
struct PostfixCase {
  // Goes into the failure trace only; the compiler never sees it.
  const char* name;
  const char* source;
  // Lines in the form record_text gives: the instruction name, a space, then the operand with its
  // type mark. Operators and built-in functions carry the number of values they take, so "* 2&"
  // takes two, "Negate 1&" one and "MAX 3&" three.
  std::vector<std::string> code;
};

// Operands come out in source order and an operator follows once both its sides are complete. For
// "a + b * 2" that is a, b, 2, then * on the top two values, then + on a and the product. Grouping
// from the left shows in "a - b - c", where the first "- 2&" stands before c is loaded.
TEST(FormulaExpressions, CompileToPostfixCode) {
  // Similar rows differ in ways that matter. A number written in the source is Number_Literal,
  // while a named numeric constant such as vbTextCompare is Push_Number. Functions that need an
  // array or a name, such as UBound and IsArray, get Name_Argument instead of Load_Variable. A
  // user function gets its argument count pushed last: "a(1, 2)" gives 1, 2, Push_Number 2&, then
  // Call_Unit "a".
  const PostfixCase rows[] = {
      {"multiplication_binds_tighter",
       "a + b * 2",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "Number_Literal 2&", "* 2&", "+ 2&"}},
      {"function_waits_for_the_next_operator",
       "Left(FileName, 3) & \"x\"",
       {"Load_Variable \"FileName\"", "Number_Literal 3&", "LEFT 2&", "String_Literal \"x\"",
        "& 2&"}},
      {"negation_of_a_power",
       "-2 ^ 2",
       {"Number_Literal 2&", "Number_Literal 2&", "^ 2&", "Negate 1&"}},
      {"negative_exponent",
       "2 ^ -1",
       {"Number_Literal 2&", "Number_Literal 1&", "Negate 1&", "^ 2&"}},
      {"minus_minus",
       "a - -b",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "Negate 1&", "- 2&"}},
      {"plus_prefix_is_dropped", "+a", {"Load_Variable \"a\""}},
      {"not_of_a_comparison",
       "NOT a = b",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "= 2&", "NOT 1&"}},
      {"comparison_with_not",
       "a = NOT b",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "NOT 1&", "= 2&"}},
      {"equal_precedence_groups_from_the_left",
       "a - b - c",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "- 2&", "Load_Variable \"c\"", "- 2&"}},
      {"powers_group_from_the_left",
       "2 ^ 3 ^ 2",
       {"Number_Literal 2&", "Number_Literal 3&", "^ 2&", "Number_Literal 2&", "^ 2&"}},
      {"parentheses_first",
       "(1 + 2) * 3",
       {"Number_Literal 1&", "Number_Literal 2&", "+ 2&", "Number_Literal 3&", "* 2&"}},
      {"mod_binds_looser_than_multiply",
       "10 Mod 3 * 2",
       {"Number_Literal 10&", "Number_Literal 3&", "Number_Literal 2&", "* 2&", "MOD 2&"}},
      {"concatenation_below_addition",
       "1 & 2 + 3",
       {"Number_Literal 1&", "Number_Literal 2&", "Number_Literal 3&", "+ 2&", "& 2&"}},
      {"and_of_comparisons",
       "a = b And c <> d",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "= 2&", "Load_Variable \"c\"",
        "Load_Variable \"d\"", "<> 2&", "AND 2&"}},
      {"logical_ladder",
       "a Or b Xor c Eqv d Imp e",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "OR 2&", "Load_Variable \"c\"", "XOR 2&",
        "Load_Variable \"d\"", "EQV 2&", "Load_Variable \"e\"", "IMP 2&"}},
      {"like_between_concatenation_and_comparison",
       "a & b Like c = d",
       {"Load_Variable \"a\"", "Load_Variable \"b\"", "& 2&", "Load_Variable \"c\"", "LIKE 2&",
        "Load_Variable \"d\"", "= 2&"}},
      {"mid_with_two_arguments",
       "Mid(FileName, 2)",
       {"Load_Variable \"FileName\"", "Number_Literal 2&", "MID 2&"}},
      {"default_dimension_of_ubound",
       "UBound(Names)",
       {"Name_Argument \"Names\"", "Push_Constant 1&", "UBOUND 2&"}},
      {"trailing_comma_ends_the_arguments",
       "Mid(s, 1, )",
       {"Load_Variable \"s\"", "Number_Literal 1&", "MID 2&"}},
      {"lbound_with_dimension",
       "LBound(a, 2)",
       {"Name_Argument \"a\"", "Number_Literal 2&", "LBOUND 2&"}},
      {"max_of_one", "Max(3)", {"Number_Literal 3&", "MAX 1&"}},
      {"max_of_three",
       "Max(1, 5, 2)",
       {"Number_Literal 1&", "Number_Literal 5&", "Number_Literal 2&", "MAX 3&"}},
      {"rnd_without_parentheses", "Rnd * 10", {"RND 0&", "Number_Literal 10&", "* 2&"}},
      {"rnd_with_empty_parentheses", "Rnd()", {"RND 0&"}},
      {"curdir_with_argument", "CurDir(\"C\")", {"String_Literal \"C\"", "CURDIR 1&"}},
      {"isarray_takes_a_name", "IsArray(x)", {"Name_Argument \"x\"", "ISARRAY 1&"}},
      {"match_takes_the_array_by_name",
       "Match(5, a)",
       {"Number_Literal 5&", "Name_Argument \"a\"", "MATCH 2&"}},
      {"asort_with_options",
       "ASort(a, True, 2)",
       {"Name_Argument \"a\"", "Push_Boolean True", "Number_Literal 2&", "ASORT 3&"}},
      {"arguments_nest",
       "Left(Mid(s, 2), Len(t) - 1)",
       {"Load_Variable \"s\"", "Number_Literal 2&", "MID 2&", "Load_Variable \"t\"", "LEN 1&",
        "Number_Literal 1&", "- 2&", "LEFT 2&"}},
      {"call_of_a_user_function",
       "a(1, 2)",
       {"Number_Literal 1&", "Number_Literal 2&", "Push_Number 2&", "Call_Unit \"a\""}},
      {"user_function_inside_an_expression",
       "2 * F(3)",
       {"Number_Literal 2&", "Number_Literal 3&", "Push_Number 1&", "Call_Unit \"F\"", "* 2&"}},
      {"named_constants",
       "vbCrLf & True & Pi & vbTextCompare",
       {"String_Literal \"\\r\\n\"", "Push_Boolean True", "& 2&", "Push_Double 3.14159265358979#",
        "& 2&", "Push_Number 1&", "& 2&"}},
      {"vb_numbers",
       "vbArray + vbMsgBoxRtlReading + vbFromUnicode + vbUseSystem + vbNullChar",
       {"Push_Number 8192&", "Push_Number 1048576&", "+ 2&", "Push_Number 128&", "+ 2&",
        "Push_Number 0&", "+ 2&", "String_Literal \"\\0\"", "+ 2&"}},
      {"clock_words_keep_their_word", "Now - Date", {"NOW \"Now\"", "DATE \"Date\"", "- 2&"}},
      {"date_part_functions",
       "Year(FileDate) & Weekday(FileDate, 2)",
       {"Load_Variable \"FileDate\"", "YEAR 1&", "Load_Variable \"FileDate\"", "Number_Literal 2&",
        "WEEKDAY 2&", "& 2&"}},
      {"quandel_lists_ends_at_lists",
       "QUANDEL.LISTS + 1",
       {"Lists_Member 1&", "Number_Literal 1&", "+ 2&"}},
      {"quandel_list_count",
       "QUANDEL.LIST(1).COUNT",
       {"Number_Literal 1&", "List_Count_Member 1&"}},
      {"quandel_list_items",
       "Quandel.List(1).Items",
       {"Number_Literal 1&", "List_Items_Member 1&"}},
      {"quandel_list_item",
       "QUANDEL.LIST(1).ITEM(2)",
       {"Number_Literal 1&", "Number_Literal 2&", "List_Item_Member 1&"}},
      {"brasko_method", "BRASKO.ABSOLUTEEXE(\"x\")", {"String_Literal \"x\"", "ABSOLUTEEXE 1&"}},
      {"brasko_method_as_a_function",
       "AbsoluteFilePath(\"x\") & 1",
       {"String_Literal \"x\"", "ABSOLUTEFILEPATH 1&", "Number_Literal 1&", "& 2&"}},
      {"trailing_line_end_and_comment", "a ' the name\r\n", {"Load_Variable \"a\""}},
  };
  for (const PostfixCase& row : rows) {
    SCOPED_TRACE(row.name);
    // A new evaluator for each row keeps code and errors of an earlier row out of the listing.
    zanEvaluate e;
    // The compile error is streamed only on failure, and since this is not an ASSERT the listing
    // below is still compared, which shows how far the output differs.
    EXPECT_TRUE(e.Expression(row.source)) << error_of(e).text;
    EXPECT_EQ(listing(e), row.code);
  }
}

// One row gives a malformed expression and the exact error it must report. The text alone would
// not do, because several rows share a text and differ only in where the error lies.
struct ErrorCase {
  const char* name;
  // Owns its characters, since max_call builds one source at run time; a plain pointer into that
  // temporary string would dangle once the table is built.
  std::string source;
  std::int32_t number;
  const char* text;
  // Counted from 1 and naming the token at which the compiler gave up. When the source ends too
  // early it is one past the last character: "(1 + 2" has six characters and reports 7.
  std::int32_t position;
};

// Builds a Max call with the given number of arguments, at least one: max_call(3) is "Max(1,1,1)".
std::string max_call(int arguments) {
  std::string s = "Max(1";
  // Starts at 1 because the opening text already holds the first argument.
  for (int i = 1; i < arguments; ++i) s += ",1";
  return s + ")";
}

TEST(FormulaExpressions, MalformedExpressionsGiveTheirCompileError) {
  // The Max row sits one above the limit of 127 arguments. Its source is 5 characters for "Max(1",
  // 127 times 2 for ",1" and the closing parenthesis, so the error position 260 is that
  // parenthesis. The parenthesis is also where too few arguments are noticed, as in
  // "Mid(FileName)" at 13.
  const ErrorCase rows[] = {
      {"mid_needs_a_start", "Mid(FileName)", 1, "Too few parameters", 13},
      {"left_needs_a_length", "Left(FileName)", 1, "Too few parameters", 14},
      {"left_takes_two", "Left(a, 1, 2)", 1, "Too many parameters", 13},
      {"max_takes_127", max_call(128), 1, "Too many parameters", 260},
      // The member words of QUANDEL are reserved, so none of them names a variable.
      {"member_word_is_no_variable_name", "UBound(List)", 1, "Error in function arguments", 8},
      {"by_name_argument_must_be_a_name", "IsArray(1)", 1, "Error in function arguments", 9},
      {"by_name_argument_is_only_a_name", "IsArray(x + 1)", 1,
       "Expecting comma and argument or right paren", 11},
      {"unclosed_parenthesis", "(1 + 2", 1, "Expecting right paren", 7},
      {"two_operands_in_a_row", "1 2", 1, "Error in expression syntax or in compiler", 3},
      {"array_with_elements", "Array(1, 2)", 1, "Expecting right paren", 7},
      {"array_with_nothing", "Array()", 1, "Too few parameters", 7},
      {"array_without_parentheses", "Array", 1, "Expecting left paren and parameter(s)", 1},
      {"function_without_parentheses", "Left & 1", 1, "Expecting left paren and parameter(s)", 1},
      {"unclosed_argument_list", "Left(a, 1", 1, "Expecting comma and argument or right paren", 10},
      {"unclosed_user_call", "f(1", 1, "Expecting comma and argument or right paren", 4},
      {"two_prefixes", "- -1", 1, "Error in expression syntax or in compiler", 3},
      {"not_between_operands", "a Not b", 1, "Error in expression syntax or in compiler", 3},
      {"statement_word_as_operand", "1 + Then", 1, "Error in expression syntax or in compiler", 5},
      {"colon_after_operand", "1 : 2", 1, "Error in expression syntax or in compiler", 3},
      {"quandel_needs_a_period", "QUANDEL", 1, "Expecting .Lists or .List", 8},
      {"quandel_unknown_member", "QUANDEL.X", 1, "Expecting Lists or List", 9},
      {"quandel_list_needs_an_id", "QUANDEL.LIST.COUNT", 1, "Expecting left paren and List_ID", 13},
      {"quandel_list_unclosed", "QUANDEL.LIST(1", 1,
       "Expecting right paren and .Count, .Item, or .Items", 15},
      {"quandel_list_needs_a_member", "QUANDEL.LIST(1)", 1, "Expecting .Count, .Item, or .Items",
       16},
      {"quandel_list_unknown_member", "QUANDEL.LIST(1).FOO", 1, "Expecting Count, Item, or Items",
       17},
      {"quandel_item_needs_an_index", "QUANDEL.LIST(1).ITEM", 1,
       "Expecting left paren and item index", 21},
      {"quandel_item_unclosed", "QUANDEL.LIST(1).ITEM(2", 1, "Expecting right paren", 23},
      {"brasko_needs_a_period", "BRASKO", 1, "Expecting .AbsoluteEXE or .AbsoluteFilePath", 7},
      {"brasko_unknown_method", "BRASKO.Lists", 1, "Expecting AbsoluteEXE or AbsoluteFilePath", 8},
      {"brasko_method_needs_its_argument", "BRASKO.ABSOLUTEEXE", 1,
       "Expecting left paren and parameter(s)", 8},
      {"brasko_method_takes_one", "BRASKO.AbsoluteExe(1, 2)", 1, "Too many parameters", 24},
      {"object_member_word_alone", "Count + 1", 1, "Error in expression syntax or in compiler", 1},
      // A required word that is there, followed by a character that starts no token: the
      // error is at that character, not the word reported missing.
      {"unreadable_after_a_period", "QUANDEL.!", 1, "Unexpected end of program", 9},
      {"unreadable_after_a_left_paren", "QUANDEL.LIST(!", 1, "Unexpected end of program", 14},
      {"unreadable_after_a_right_paren", "QUANDEL.LIST(1)!", 1, "Unexpected end of program", 16},
      {"unreadable_after_a_comma", "Left(a, !", 1, "Unexpected end of program", 9},
  };
  for (const ErrorCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The last argument selects Expression; without it the helper would compile the row as a whole
    // program.
    expect_compile_error(row.source, row.number, row.text, row.position, true);
  }
}

// Blank text, a lone comment and an operator without its operand all end in the same error. A line
// end ahead of the operand is refused as well ("\r\n1"), whereas one behind a complete operand is
// accepted in the postfix table.
TEST(FormulaExpressions, AnExpressionThatYieldsNoCodeIsACompileError) {
  // A later Value would otherwise find no value to return.
  const char* rows[] = {"",    "   ", "\t\r\n", "' only a comment", "1 +",      ")", "\r\n1", "-",
                        "Not", "(",   "()",     "Left(, 1)",        "2 * (3 +)"};
  for (const char* source : rows) {
    SCOPED_TRACE(source);
    zanEvaluate e;
    EXPECT_FALSE(e.Expression(source));
    // Copied once so that number and text come from the same failed compile; positions differ from
    // row to row and are not compared here.
    const auto error = error_of(e);
    EXPECT_EQ(error.number, 1);
    EXPECT_EQ(error.text, "Error in expression syntax");
  }
  zanEvaluate e;
  e.Expression("1 +");
  EXPECT_EQ(error_of(e).text, "Error in expression syntax");
  // "1 +" has three characters, so the error lies at 4, just past the end, where the right operand
  // was due.
  EXPECT_EQ(error_of(e).position, 4);
}

// A valid expression followed by more text must not compile as its valid part alone. In "1)" the 1
// is complete and the parenthesis is left over; in "a ' note\r\nb" the comment stops at the line
// end, which leaves b behind the expression.
TEST(FormulaExpressions, TextBehindTheExpressionIsAnError) {
  const char* rows[] = {"Left(FileName, 3)) junk", "1)", "a\r\nb", "a ' note\r\nb"};
  for (const char* source : rows) {
    SCOPED_TRACE(source);
    zanEvaluate e;
    EXPECT_FALSE(e.Expression(source));
    EXPECT_EQ(error_of(e).text, "Unexpected text after expression");
  }
}

// Parentheses and function calls are both held to 256 levels, and exceeding that is reported as an
// ordinary compile error instead of ending the process.
TEST(FormulaExpressions, NestingIsBoundedWithACompileError) {
  struct Row {
    const char* name;
    std::string source;
    // False means that Expression must return false; which error it leaves depends on the length
    // of the source as well.
    bool compiles;
  };
  // Repeats the opening text, adds the inner text once and closes as often as it opened: nested(2,
  // "Abs(", "1", ")") is "Abs(Abs(1))".
  auto nested = [](int depth, const char* open, const char* inner, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  // 200 levels lie below the limit of 256 and 300 above it. The last row is never closed, so it
  // also shows that an extreme run of open parentheses comes back as a plain failure.
  const Row rows[] = {
      {"parentheses_within_the_limit", nested(200, "(", "1", ")"), true},
      {"parentheses_beyond_the_limit", nested(300, "(", "1", ")"), false},
      {"calls_beyond_the_limit", nested(300, "Abs(", "1", ")"), false},
      {"hundred_thousand_open_parentheses", std::string(100000, '('), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    EXPECT_EQ(e.Expression(row.source), row.compiles) << error_of(e).text;
    // The row of 100000 parentheses is longer than the 65536 characters a source may have, so its
    // error is about length, not nesting. The 300 nested Abs calls make only 1501 characters and
    // do reach the nesting check.
    if (!row.compiles && row.source.size() < 70000) {
      EXPECT_EQ(error_of(e).text, "Nesting too deep (maximum of 256 levels)");
    }
  }
}

// One evaluator is used throughout on purpose: the refused source follows a successful compile, so
// the test also sees what becomes of the earlier code.
TEST(FormulaExpressions, SourceLengthIsBounded) {
  // Grows by two characters from one, so its length stays odd and ends at 65535, the longest such
  // sum within the limit. One more "+1" gives 65537 and is refused.
  std::string longest = "1";
  while (longest.size() + 2 <= 65536) longest += "+1";
  zanEvaluate e;
  EXPECT_TRUE(e.Expression(longest)) << error_of(e).text;
  EXPECT_FALSE(e.Expression(longest + "+1"));
  EXPECT_EQ(error_of(e).text, "Formula too long (maximum of 65536 characters)");
  // An overlong source is reported at its first character, not at the place where the limit is
  // passed.
  EXPECT_EQ(error_of(e).position, 1);
  // The code of the earlier successful compile must be gone, or a later run would evaluate a
  // formula the host has since replaced.
  EXPECT_TRUE(formula_test::listing(e).empty());
  // Program keeps the same length limit as Expression, here with ten million characters.
  EXPECT_FALSE(e.Program(std::string(10'000'000, 'x')));
  EXPECT_EQ(error_of(e).text, "Formula too long (maximum of 65536 characters)");
}

// A host may reuse one evaluator, so a successful compile has to clear the error that a failed one
// left behind.
TEST(FormulaExpressions, AFreshCompileForgetsTheLastError) {
  zanEvaluate e;
  EXPECT_FALSE(e.Expression("1 +"));
  EXPECT_TRUE(e.Expression("1 + 2"));
  // Filled with values no error would produce here, to show that Error returns false and leaves
  // number and text as they were. The error_of helpers lean on this: without an error they return
  // their defaults.
  formula_test::Compile_Error untouched{7, "unchanged", 9};
  EXPECT_FALSE(e.Error(untouched.number, untouched.text, untouched.position));
  EXPECT_EQ(untouched.number, 7);
  EXPECT_EQ(untouched.text, "unchanged");
}

// The first error is the one nearest the cause, so what the compiler meets after it must not
// replace it.
TEST(FormulaExpressions, OnlyTheFirstErrorIsKept) {
  zanEvaluate e;
  // The "!" at position 6 starts no token. The operand of + and the closing of the parenthesis
  // fail as a consequence, and neither may overwrite the first report.
  EXPECT_FALSE(e.Expression("(1 + ! )"));
  EXPECT_EQ(error_of(e).text, "Unexpected end of program");
  EXPECT_EQ(error_of(e).position, 6);
}

}  // namespace
}  // namespace korvo::expression_compiler_test
