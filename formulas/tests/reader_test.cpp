// The source reader and the literal scanners, driven token by token.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formulas/tests/formula_test_support.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_date.h"

namespace korvo::reader_test {
namespace {

namespace tc = token_code;
using formula_test::code_name;
using formula_test::operand_text;
using P = zanEvaluate_Probe;

// Reads the text with an evaluator of its own and renders each token as its code name, followed by
// its value when it has one. A failed read adds "<no token>" behind the tokens read so far, so a
// row checks the failure and what came before it in one comparison: "a ! b" gives Identifier "a"
// and then "<no token>".
std::vector<std::string> token_texts(std::string_view text) {
  zanEvaluate e;
  bool ok = false;
  std::vector<std::string> out;
  for (const P::Token& t : P::tokens(e, text, ok)) {
    std::string s = code_name(t.code);
    if (!t.value.is_null()) s += " " + operand_text(t.value);
    out.push_back(s);
  }
  if (!ok) out.push_back("<no token>");
  return out;
}

// tokens holds the complete stream with its closing End_Of_Program, so a missing token and a
// surplus one both fail the row.
struct TokenCase {
  const char* name;
  const char* text;
  std::vector<std::string> tokens;
};

TEST(FormulaReader, TokenStreams) {
  // A run of CR and LF in any mix is one End_Of_Statement, but a blank between two breaks splits
  // the run, so "a\n \nb" has two. A comment adds no End_Of_Statement of its own; the break behind
  // it supplies the single one. In the accented row the literal is cut before "e" because a C++
  // hex escape takes every hex digit that follows it, and \x9Fe would be one oversized escape.
  const TokenCase rows[] = {
      {"comment_ends_its_line_once",
       "a = 1 ' note\r\nb = 2",
       {"Identifier \"a\"", "=", "Number_Literal 1&", "End_Of_Statement", "Identifier \"b\"", "=",
        "Number_Literal 2&", "End_Of_Program"}},
      {"comment_at_the_end_is_the_end", "a ' last words", {"Identifier \"a\"", "End_Of_Program"}},
      {"continuation_joins_lines",
       "x = 1 + _\r\n2",
       {"Identifier \"x\"", "=", "Number_Literal 1&", "+", "Number_Literal 2&", "End_Of_Program"}},
      {"text_after_continuation_is_ignored",
       "x = 1 + _ anything\n2",
       {"Identifier \"x\"", "=", "Number_Literal 1&", "+", "Number_Literal 2&", "End_Of_Program"}},
      {"continuation_at_the_end", "x _", {"Identifier \"x\"", "End_Of_Program"}},
      {"underscore_inside_a_name",
       "x = a_b",
       {"Identifier \"x\"", "=", "Identifier \"a_b\"", "End_Of_Program"}},
      {"run_of_line_breaks_is_one_end",
       "a\r\n\r\n\rb",
       {"Identifier \"a\"", "End_Of_Statement", "Identifier \"b\"", "End_Of_Program"}},
      {"blanks_between_line_breaks_make_two",
       "a\n \nb",
       {"Identifier \"a\"", "End_Of_Statement", "End_Of_Statement", "Identifier \"b\"",
        "End_Of_Program"}},
      {"tabs_and_control_characters_are_blanks",
       "\ta\x01+\x1f b",
       {"Identifier \"a\"", "+", "Identifier \"b\"", "End_Of_Program"}},
      {"colon_is_a_token", "L: x", {"Identifier \"L\"", ":", "Identifier \"x\"", "End_Of_Program"}},
      {"two_character_operators",
       "a<>b<=c>=d",
       {"Identifier \"a\"", "<>", "Identifier \"b\"", "<=", "Identifier \"c\"",
        ">=", "Identifier \"d\"", "End_Of_Program"}},
      {"no_blanks_inside_operators",
       "a< >b",
       {"Identifier \"a\"", "<", ">", "Identifier \"b\"", "End_Of_Program"}},
      {"ampersand_alone_concatenates",
       "a & Hello",
       {"Identifier \"a\"", "&", "Identifier \"Hello\"", "End_Of_Program"}},
      {"ampersand_at_the_end", "a &", {"Identifier \"a\"", "&", "End_Of_Program"}},
      {"keywords_in_any_case",
       "tImEr Timer TIMERS",
       {"TIMER \"tImEr\"", "TIMER \"Timer\"", "Identifier \"TIMERS\"", "End_Of_Program"}},
      {"every_punctuation",
       "+-*/\\^=:(,).",
       {"+", "-", "*", "/", "\\", "^", "=", ":", "(", ",", ")", ".", "End_Of_Program"}},
      {"empty_text", "", {"End_Of_Program"}},
      {"name_stops_before_an_accented_letter",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       {"Identifier \"Gr\"", "<no token>"}},
      {"character_that_starts_no_token", "a ! b", {"Identifier \"a\"", "<no token>"}},
  };
  for (const TokenCase& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(token_texts(row.text), row.tokens);
  }
}

TEST(FormulaReader, CharacterThatStartsNoTokenIsUnexpectedEndAtItsPosition) {
  // The refused character stands behind a name, at the very start or behind an equal sign; the
  // last text shows that a letter outside ASCII is refused in the same way.
  for (const char* text : {"a ! b", "a $", "a ; b", "a ? b", "[a]", "a % 2", "x = \xC3\xA9"}) {
    SCOPED_TRACE(text);
    zanEvaluate e;
    EXPECT_FALSE(e.Expression(text));
    const auto error = formula_test::error_of(e);
    EXPECT_EQ(error.number, 1);
    EXPECT_EQ(error.text, "Unexpected end of program");
  }
  zanEvaluate e;
  // Positions count from 1: a, +, b and ! stand at 1, 3, 5 and 7, so the error points at the
  // character itself, not at the blank before it or the end of the text.
  e.Expression("a + b ! c");
  EXPECT_EQ(formula_test::error_of(e).position, 7);
}

TEST(FormulaReader, PeekingGivesTheSameTokenAndKeepsTheTokenStart) {
  zanEvaluate e;
  P::begin(e, "alpha + beta");
  std::uint32_t token = 0;
  platform::rt::Variant value;
  // alpha fills positions 1 to 5. The token start stays on its first character while the read
  // position moves on to 6, the blank behind it.
  ASSERT_TRUE(P::next(e, token, value));
  EXPECT_EQ(token, tc::Identifier);
  EXPECT_EQ(P::token_start(e), 1);
  // Two peeks in a row: had the first one consumed the +, the second would report beta, and the
  // read after the loop would not find the + at 7.
  for (int i = 0; i < 2; ++i) {
    std::uint32_t peeked = 0;
    platform::rt::Variant peeked_value;
    ASSERT_TRUE(P::peek(e, peeked, peeked_value));
    EXPECT_EQ(peeked, tc::Op_Add);
    EXPECT_EQ(P::token_start(e), 1);
    EXPECT_EQ(P::position(e), 6);
  }
  ASSERT_TRUE(P::next(e, token, value));
  EXPECT_EQ(token, tc::Op_Add);
  EXPECT_EQ(P::token_start(e), 7);
}

TEST(FormulaReader, AtTheEndEveryReadIsEndOfProgram) {
  zanEvaluate e;
  bool ok = false;
  // Reads the text to its end, so the loop starts with End_Of_Program already delivered once. From
  // then on next and peek must keep returning true with that same token, however they alternate.
  P::tokens(e, "x", ok);
  std::uint32_t token = 0;
  platform::rt::Variant value;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(P::next(e, token, value));
    EXPECT_EQ(token, tc::End_Of_Program);
    EXPECT_TRUE(P::peek(e, token, value));
    EXPECT_EQ(token, tc::End_Of_Program);
  }
}

// The suffix in the expected text carries the type, & for a Long and # for a Double, so a literal
// with the right value but the wrong type still fails.
struct LiteralCase {
  const char* name;
  const char* text;
  std::vector<std::string> tokens;
};

TEST(FormulaLiterals, NumbersStringsAndDates) {
  // Both date spellings must give this one serial number; 12/24/2003 is read month first.
  const double christmas = platform::rt::DateSerial(2003, 12, 24);
  // Built with the runtime's own number_text, so the rows do not depend on how a serial number is
  // written out.
  const std::string christmas_text = "Date_Literal #" + platform::rt::number_text(christmas) + "#";
  // The period decides the type, not the exponent: 1E3 is the Long 1000, 1.5E3 the Double 1500.
  // Without a period the scaled value is rounded to a whole number with halves going to the even
  // side, so 2E-1 (0.2) gives 0 and 25E-1 (2.5) gives 2. A digit that does not fit the base ends
  // the literal and starts the next one: &O19 is octal 1 followed by decimal 9.
  const LiteralCase rows[] = {
      {"whole_number_is_long", "12", {"Number_Literal 12&", "End_Of_Program"}},
      {"fraction_is_double", "12.5", {"Number_Literal 12.5#", "End_Of_Program"}},
      {"exponent_stays_long", "1E3", {"Number_Literal 1000&", "End_Of_Program"}},
      {"fraction_with_exponent", "1.5E3", {"Number_Literal 1500#", "End_Of_Program"}},
      {"small_exponent_rounds_to_zero", "2E-1", {"Number_Literal 0&", "End_Of_Program"}},
      {"half_goes_to_the_even_neighbour", "25E-1", {"Number_Literal 2&", "End_Of_Program"}},
      {"d_is_an_exponent_letter_too", "2D3", {"Number_Literal 2000&", "End_Of_Program"}},
      {"leading_period_is_no_number", ".5", {".", "Number_Literal 5&", "End_Of_Program"}},
      {"number_then_name", "12abc", {"Number_Literal 12&", "Identifier \"abc\"", "End_Of_Program"}},
      {"number_then_period", "5.", {"Number_Literal 5#", "End_Of_Program"}},
      {"hexadecimal", "&H1F", {"Number_Literal 31&", "End_Of_Program"}},
      {"hexadecimal_lower_case", "&h1f", {"Number_Literal 31&", "End_Of_Program"}},
      {"octal", "&O17", {"Number_Literal 15&", "End_Of_Program"}},
      {"octal_lower_case", "&o17", {"Number_Literal 15&", "End_Of_Program"}},
      {"octal_stops_at_eight_or_nine",
       "&O19",
       {"Number_Literal 1&", "Number_Literal 9&", "End_Of_Program"}},
      {"empty_string", "\"\"", {"String_Literal \"\"", "End_Of_Program"}},
      {"doubled_quote_is_one", "\"\"\"\"", {"String_Literal \"\"\"", "End_Of_Program"}},
      {"doubled_quotes_inside",
       "\"say \"\"hi\"\"!\"",
       {"String_Literal \"say \"hi\"!\"", "End_Of_Program"}},
      {"string_spans_lines", "\"a\r\nb\"", {"String_Literal \"a\\r\\nb\"", "End_Of_Program"}},
      {"string_keeps_utf8",
       "\"Gr\xC3\xB6\xC3\x9F"
       "e\"",
       {"String_Literal \"Gr\xC3\xB6\xC3\x9F"
        "e\"",
        "End_Of_Program"}},
      {"iso_date", "#2003-12-24#", {christmas_text, "End_Of_Program"}},
      {"us_date", "#12/24/2003#", {christmas_text, "End_Of_Program"}},
  };
  for (const LiteralCase& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(token_texts(row.text), row.tokens);
    // token_texts keeps its evaluator to itself, so the text is read again here to see that a good
    // literal leaves no error number behind.
    zanEvaluate e;
    bool ok = false;
    P::tokens(e, row.text, ok);
    EXPECT_FALSE(formula_test::error_of(e).number) << formula_test::error_of(e).text;
  }
}

// position is where the literal starts, counted from 1, not where its scan gave up: in "x & &HG1"
// the second & is character 5.
struct BadLiteralCase {
  const char* name;
  const char* text;
  const char* message;
  std::int32_t position;
};

TEST(FormulaLiterals, LiteralsThatDoNotReadAreCompileErrorsNeverExceptions) {
  // An & directly before H opens a hexadecimal number, so "a &Hello" fails here while "a & Hello"
  // with its blank concatenates. The size rows each pass a limit: 3000000000 is above the largest
  // Long, 2147483647, &H100000000 needs 33 bits, and 1.5E999 has no finite Double.
  const BadLiteralCase rows[] = {
      {"letters_beyond_f", "x & &HG1", "Invalid number", 5},
      {"ampersand_h_before_a_name", "a &Hello", "Invalid number", 3},
      {"hex_without_digits", "&H", "Invalid number", 1},
      {"exponent_without_digits", "1E + 2", "Invalid number", 1},
      {"d_exponent_without_digits", "2d", "Invalid number", 1},
      {"beyond_a_long", "3000000000", "Number too large", 1},
      {"beyond_a_long_by_exponent", "1E10", "Number too large", 1},
      {"hex_beyond_32_bits", "&H100000000", "Number too large", 1},
      {"beyond_a_double", "1.5E999", "Number too large", 1},
      {"date_that_is_no_date", "1 + #hello#", "Invalid date", 5},
      {"empty_date", "##", "Invalid date", 1},
      {"date_without_closing_mark", "x + #2003-12-24", ": missing date delimiter", 5},
      {"string_without_closing_quote", "x & \"abc", ": missing string delimiter", 5},
  };
  for (const BadLiteralCase& row : rows) {
    SCOPED_TRACE(row.name);
    zanEvaluate e;
    // Starts as true so that a call that throws before it assigns also fails the EXPECT_FALSE
    // below.
    bool compiled = true;
    EXPECT_NO_THROW(compiled = e.Expression(row.text));
    EXPECT_FALSE(compiled);
    const auto error = formula_test::error_of(e);
    EXPECT_EQ(error.number, 1);
    EXPECT_EQ(error.text, row.message);
    EXPECT_EQ(error.position, row.position);
    zanEvaluate program;
    // The same literal as the right side of an assignment must give the same message. Its position
    // is not compared, since "y = " moves it four characters to the right.
    EXPECT_NO_THROW(compiled = program.Program(std::string("y = ") + row.text));
    EXPECT_FALSE(compiled);
    EXPECT_EQ(formula_test::error_of(program).text, row.message);
  }
}

TEST(FormulaLiterals, PositionsCountCharactersNotBytes) {
  zanEvaluate e;
  // The quote is character 1, the two letters are 2 and 3, the closing quote 4, the & 6 and the !
  // 8. Each of the letters takes two bytes in UTF-8.
  e.Expression("\"\xC3\xA4\xC3\xB6\" & ! x");
  EXPECT_EQ(formula_test::error_of(e).position, 8);  // the bytes would say 10
}

}  // namespace
}  // namespace korvo::reader_test
