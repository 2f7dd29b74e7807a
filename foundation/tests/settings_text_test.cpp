/*
 * Checks the functions that scan settings text, where every call shares one position with the
 * calls before and after it. A function starts at the position it is given and leaves it on the
 * first byte it did not use, so calls can be chained from key to value to the next key. Positions
 * count bytes from 1, and a text read to its end leaves the position one past the last byte. The
 * parameterized suites check results and end positions on short rows; the last test chains the
 * calls over one long text.
 */
#include "foundation/settings_text.h"

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// With positions starting at 1, the closing quote of 'abc', is at 5 and the scan ends at 6, on the
// comma. GoogleTest finds PrintTo by argument-dependent lookup, so a failure shows the row's name.
struct Quoted_Case {
  const char* name;
  std::string text;
  Text_Position start;
  std::string value;
  Text_Position end;
  friend void PrintTo(const Quoted_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsTextQuotedString : public ::testing::TestWithParam<Quoted_Case> {};

TEST_P(SettingsTextQuotedString, ReadsTheValueAndStopsAfterTheClosingQuote) {
  const Quoted_Case& c = GetParam();
  // The leftover text shows that the result is cleared even when no string is found: the rows for
  // a letter, past the end and before the start all expect an empty value.
  std::string value = "left over";
  Text_Position position = c.start;
  Read_Quoted_String(c.text, position, value);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(position, c.end);

  // Skipping a string passes exactly what reading it passes.
  Text_Position skipped = c.start;
  Skip_Quoted_String(c.text, skipped);
  EXPECT_EQ(skipped, c.end);
}

// A doubled closing quote gives one character: in 'it''s' bytes 4 and 5 become a single quote and
// the scan ends at 8. Only the closing mark is doubled, so the second < in <a<b> stands for
// itself. A colon and blanks before the quote are passed, but blanks after the string are not,
// which is why " : 'x' ," ends at 7.
INSTANTIATE_TEST_SUITE_P(
    , SettingsTextQuotedString,
    ::testing::Values(
        Quoted_Case{"single_quotes", "'abc',", 1, "abc", 6},
        Quoted_Case{"doubled_single_quote_is_one", "'it''s'", 1, "it's", 8},
        Quoted_Case{"double_quotes_keep_single_quotes", "\"it's\"", 1, "it's", 7},
        Quoted_Case{"doubled_double_quote_is_one", "\"a\"\"b\"", 1, "a\"b", 7},
        Quoted_Case{"angle_brackets", "<a,b>", 1, "a,b", 6},
        Quoted_Case{"doubled_closing_bracket_is_one", "<a>>b>", 1, "a>b", 7},
        Quoted_Case{"opening_bracket_needs_no_doubling", "<a<b>", 1, "a<b", 6},
        Quoted_Case{"other_quotes_need_no_doubling", "'say \"<hi>\"'", 1, "say \"<hi>\"", 13},
        Quoted_Case{"colon_and_blanks_before_the_quote", " : 'x' ,", 1, "x", 7},
        Quoted_Case{"empty_string", "'',", 1, "", 3},
        Quoted_Case{"doubled_quotes_only", "''''", 1, "'", 5},
        Quoted_Case{"line_breaks_and_non_ascii_inside", "'Caf\xC3\xA9\r\n\xE2\x98\x95'", 1,
                    "Caf\xC3\xA9\r\n\xE2\x98\x95", 13},
        Quoted_Case{"unclosed_runs_to_the_end", "'abc", 1, "abc", 5},
        Quoted_Case{"unclosed_ending_in_a_doubled_quote", "'ab''", 1, "ab'", 6},
        Quoted_Case{"letter_is_no_quote_and_is_not_passed", "DIR", 1, "", 1},
        Quoted_Case{"letter_after_a_colon_stays_unread", ":abc", 1, "", 2},
        Quoted_Case{"from_a_later_position", "DIR:'x'", 4, "x", 8},
        Quoted_Case{"past_the_end", "'a'", 10, "", 10},
        Quoted_Case{"before_the_start", "'a'", 0, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Key_Case {
  const char* name;
  std::string text;
  bool commented;
  bool positive;
  std::string key;
  Text_Position end;
  friend void PrintTo(const Key_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsTextKey : public ::testing::TestWithParam<Key_Case> {};

TEST_P(SettingsTextKey, ReadsThePrefixAndUpToThreeKeyCharacters) {
  const Key_Case& c = GetParam();
  // Both flags start as the opposite of what the row expects, so a flag that Read_Key does not set
  // fails the check. The old key must be replaced too, even by an empty one.
  bool commented = !c.commented;
  bool positive = !c.positive;
  std::string key = "old";
  Text_Position position = 1;
  Read_Key(c.text, position, commented, positive, key);
  EXPECT_EQ(commented, c.commented);
  EXPECT_EQ(positive, c.positive);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(position, c.end);
}

// A tilde sets commented, a minus clears positive, and blanks may follow either. An ampersand is
// part of the key itself, so &1x already has its three characters and ends at 4. In -ABCD the scan
// stops at 5 and leaves the D unread.
INSTANTIATE_TEST_SUITE_P(
    , SettingsTextKey,
    ::testing::Values(Key_Case{"tilde_comments_out", "~ DIR:'x'", true, true, "DIR", 6},
                      Key_Case{"plus_sign", "+SDI:2", false, true, "SDI", 5},
                      Key_Case{"minus_sign_and_fourth_letter_left", "-ABCD", false, false, "ABC", 5},
                      Key_Case{"minus_sign_then_blanks", "- dir:", false, false, "dir", 6},
                      Key_Case{"ampersand_and_digits", "&1x:", false, true, "&1x", 4},
                      Key_Case{"short_key", "ab:'x'", false, true, "ab", 3},
                      Key_Case{"no_key_character", "=", false, true, "", 1},
                      Key_Case{"non_ascii_ends_the_key", "D\xC3\xA9", false, true, "D", 2},
                      Key_Case{"empty_text", "", false, true, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Number_Case {
  const char* name;
  std::string text;
  double minimum;
  double maximum;
  double expected;  // the target, which starts at 7
  Text_Position end;
  friend void PrintTo(const Number_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsTextNumber : public ::testing::TestWithParam<Number_Case> {};

TEST_P(SettingsTextNumber, StoresANumberOnlyWithinTheBounds) {
  const Number_Case& c = GetParam();
  // Starting at 7 tells a rejected number from a stored zero: 45 is above the maximum of 30 and
  // leaves 7, while abc reads as 0, which lies within -10 to 10 and is stored.
  double target = 7;
  Text_Position position = 1;
  Read_Number(c.text, position, target, c.minimum, c.maximum);
  EXPECT_EQ(target, c.expected);
  EXPECT_EQ(position, c.end);
}

// The position moves past a number even when the bounds reject it. Malformed runs such as 1-2 are
// passed whole and read as 0, and that 0 must still fit the bounds: a lone colon leaves 7 because
// 0 is below 0.001. The 400 nines are too large for a double and also read as 0.
INSTANTIATE_TEST_SUITE_P(
    , SettingsTextNumber,
    ::testing::Values(Number_Case{"above_the_maximum", "45", 0.001, 30, 7, 3},
                      Number_Case{"lone_colon_reads_zero_below_the_minimum", ":", 0.001, 30, 7, 2},
                      Number_Case{"zero_on_the_minimum", "0", 0, 1, 0, 2},
                      Number_Case{"fraction", "0.5,", 0.001, 30, 0.5, 4},
                      Number_Case{"maximum_is_inclusive", "30", 0.001, 30, 30, 3},
                      Number_Case{"minimum_is_inclusive", "0.001", 0.001, 30, 0.001, 6},
                      Number_Case{"colon_blanks_and_sign", ": -1.25 ,", -5, 5, -1.25, 8},
                      Number_Case{"plus_sign", "+3", 0, 5, 3, 3},
                      Number_Case{"point_first", ".5", 0, 1, 0.5, 3},
                      Number_Case{"sign_after_a_digit_reads_zero", "1-2", -10, 10, 0, 4},
                      Number_Case{"two_points_read_zero", "1.2.3", -10, 10, 0, 6},
                      Number_Case{"letter_is_no_number", "abc", -10, 10, 0, 1},
                      Number_Case{"too_large_reads_zero", std::string(400, '9'), -1, 1, 0, 401}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Skip { Spaces, Colon, Quoted, Number, Value };

struct Skip_Case {
  const char* name;
  Skip operation;
  std::string text;
  Text_Position start;
  Text_Position end;
  friend void PrintTo(const Skip_Case& c, std::ostream* out) { *out << c.name; }
};

class SettingsTextSkip : public ::testing::TestWithParam<Skip_Case> {};

TEST_P(SettingsTextSkip, StopsWhereTheGrammarSays) {
  const Skip_Case& c = GetParam();
  Text_Position position = c.start;
  switch (c.operation) {
    case Skip::Spaces: Skip_Spaces(c.text, position); break;
    case Skip::Colon: Skip_Colon(c.text, position); break;
    case Skip::Quoted: Skip_Quoted_String(c.text, position); break;
    case Skip::Number: Skip_Number(c.text, position); break;
    case Skip::Value: Skip_Value(c.text, position); break;
  }
  EXPECT_EQ(position, c.end);
}

// Skip_Value passes strings, numbers and words up to and including the first separator outside
// quotes. In ab'c,d',Z the comma at 5 lies inside the string, the one at 8 ends the value, and the
// scan stops at 9. Skip_Spaces also passes control character 1, so its first row ends at 6.
INSTANTIATE_TEST_SUITE_P(
    , SettingsTextSkip,
    ::testing::Values(
        Skip_Case{"spaces_tabs_and_line_breaks", Skip::Spaces, " \t\r\n\x01x", 1, 6},
        Skip_Case{"spaces_to_the_end", Skip::Spaces, "   ", 1, 4},
        Skip_Case{"colon_between_blanks", Skip::Colon, " : x", 1, 4},
        Skip_Case{"only_one_colon", Skip::Colon, "::", 1, 2},
        Skip_Case{"number_run_in_any_order", Skip::Number, ":1-.+2x", 1, 7},
        Skip_Case{"quoted_with_a_separator_inside", Skip::Quoted, "'a,b',", 1, 6},
        Skip_Case{"value_with_a_comma_in_its_string", Skip::Value, "'a,b',X", 1, 7},
        Skip_Case{"value_of_numbers_joined_by_colons", Skip::Value, "1:2;Y", 1, 5},
        Skip_Case{"value_of_two_strings", Skip::Value, "'a' 'b',Z", 1, 9},
        Skip_Case{"value_of_a_number_and_a_string", Skip::Value, ": 12 'x' ;Z", 1, 11},
        Skip_Case{"unquoted_word_up_to_the_separator", Skip::Value, "C:\\My Pictures,SDI", 1, 16},
        Skip_Case{"word_then_string_holding_a_comma", Skip::Value, "ab'c,d',Z", 1, 9},
        Skip_Case{"unclosed_string_to_the_end", Skip::Value, "'unclosed,x", 1, 12},
        Skip_Case{"lone_separator", Skip::Value, ";", 1, 2},
        Skip_Case{"value_at_the_end", Skip::Value, "abc", 1, 4},
        Skip_Case{"empty_text", Skip::Value, "", 1, 1},
        Skip_Case{"before_the_start_nothing_moves", Skip::Value, "'a',", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTextLength, TextsLongerThanSixteenBitsScanWhole) {
  // 40000 is beyond a signed 16-bit number and 70000 beyond an unsigned one, so a position or
  // length held in either type would go wrong here.
  const std::string blanks(40000, ' ');
  const std::string long_value(70000, 'x');
  const std::string text = blanks + "KEY:'" + long_value + "',NEXT";

  Text_Position position = 1;
  Skip_Spaces(text, position);
  EXPECT_EQ(position, 40001);
  bool commented = false;
  bool positive = true;
  std::string key;
  // Each call relies on where the last one stopped: Read_Key on the colon, Read_Quoted_String on
  // the comma after the string. Skip_Value then passes only that comma, and the next key starts at
  // NEXT, of which three letters are read.
  Read_Key(text, position, commented, positive, key);
  EXPECT_EQ(key, "KEY");
  std::string value;
  Read_Quoted_String(text, position, value);
  EXPECT_EQ(value, long_value);
  Skip_Value(text, position);
  Read_Key(text, position, commented, positive, key);
  EXPECT_EQ(key, "NEX");
}

}  // namespace
}  // namespace korvo
