/*
 * Checks a text buffer with a fixed capacity in bytes: how it pads numbers, cuts what does not
 * fit, reads up to a delimiter, compares, and writes and reads quoted text. Calls that add text
 * report by their result whether it fitted, so the tests check both the result and the text left
 * behind. Tables of cases build a fresh buffer for each row and print the row's name on failure.
 */
#include "foldertree/bounded_string.h"

#include <gtest/gtest.h>

namespace ferngate {
namespace {

TEST(BoundedString, NumbersAreRightAlignedInTheirWidth) {
  struct Case {
    const char* name;
    long long value;
    int width;
    char pad;
    const char* expected;
  } cases[] = {
      {"zero is one digit", 0, 1, ' ', "0"},
      {"blanks fill the width", 7, 3, ' ', "  7"},
      {"zero fill", 5, 2, '0', "05"},
      {"a wider value keeps all its digits", 12345, 2, ' ', "12345"},
      {"zero fill of zero", 0, 3, '0', "000"},
      {"a width below 1 counts as 1", 4, -3, ' ', "4"},
      {"the sign takes a place of the width", -5, 3, ' ', " -5"},
      {"the sign stands before the digits", -120, 6, ' ', "  -120"},
      {"a negative value wider than the width", -4096, 2, ' ', "-4096"},
      {"the most negative value", -9223372036854775807LL - 1, 1, ' ', "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    // Twenty bytes are just enough for the longest result, the most negative value with its sign
    // and 19 digits.
    Bounded_String s(20);
    EXPECT_TRUE(s.Append_Number(c.value, c.width, c.pad)) << c.name;
    EXPECT_EQ(s.Text(), c.expected) << c.name;
  }
}

// Digits that do not fit count as a loss, padding does not. With "ab" in 4 bytes, 12345 leaves
// "12" and reports false; a width of 9 in an empty buffer of 4 shrinks to 4 and gives "0007" with
// true.
TEST(BoundedString, NumbersThatDoNotFitAreCutAndReportedSo) {
  Bounded_String s(4);
  ASSERT_TRUE(s.Copy_Text("ab"));
  EXPECT_FALSE(s.Append_Number(12345, 1, ' '));
  EXPECT_EQ(s.Text(), "ab12");
  Bounded_String padded(4);
  EXPECT_TRUE(padded.Append_Number(7, 9, '0')) << "the width is lowered to the free space";
  EXPECT_EQ(padded.Text(), "0007");
}

TEST(BoundedString, CapacityLengthAndCuts) {
  EXPECT_EQ(Bounded_String(0).Capacity(), 1);
  EXPECT_EQ(Bounded_String(70000).Capacity(), 65530);
  Bounded_String s(5);
  EXPECT_FALSE(s.Copy_Text("abcdefg"));
  EXPECT_EQ(s.Text(), "abcde");
  EXPECT_FALSE(s.Append_Char('x'));
  EXPECT_TRUE(s.Append_Char('\0')) << "a NUL is ignored";
  s.Set_Length(2);
  EXPECT_EQ(s.Text(), "ab");
  // Raising the length does not bring back the cut letters: the NUL at index 2 stays, and Recount
  // stops there.
  s.Set_Length(4);
  s.Recount();
  EXPECT_EQ(s.Length(), 2) << "the length is where the first NUL stands";
  // "ab" and two letters of two bytes each need 6 bytes; 4 hold one of those letters, while the 3
  // bytes of the next buffer hold none and leave one byte free.
  Bounded_String utf8(4);
  EXPECT_FALSE(utf8.Copy_Text("ab\xC3\xA9\xC3\xA9"));
  EXPECT_EQ(utf8.Text(), "ab\xC3\xA9") << "a cut never splits a character";
  Bounded_String split(3);
  EXPECT_FALSE(split.Copy_Text("ab\xC3\xA9"));
  EXPECT_EQ(split.Text(), "ab");
}

// The position carries over between calls: skipping the delimiter leaves it at 4, where "asd"
// begins. Text without a delimiter is read to its end and still counts as success.
TEST(BoundedString, AppendUntilStopsAtTheDelimiter) {
  Bounded_String s(20);
  std::size_t pos = 0;
  EXPECT_TRUE(s.Append_Until("smr;asd;", pos, ';', true));
  EXPECT_EQ(s.Text(), "smr");
  EXPECT_EQ(pos, 4u);
  s.Clear();
  EXPECT_TRUE(s.Append_Until("smr;asd;", pos, ';', false));
  EXPECT_EQ(s.Text(), "asd");
  EXPECT_EQ(pos, 7u) << "without skip the position stays on the delimiter";
  s.Clear();
  pos = 0;
  EXPECT_TRUE(s.Append_Until("tail", pos, ';', true));
  EXPECT_EQ(pos, 4u);
}

// Starts_Equal asks whether the buffer is the beginning of the text, not the reverse, so "as" fits
// "ASU" but "asuX" does not fit "asu". The accented pair differs in its second byte by 0x20, the
// same distance as between a and A, so folding every byte would wrongly make them equal.
TEST(BoundedString, ComparisonsFoldOnlyPlainLetters) {
  struct Case {
    const char* name;
    const char* buffer;
    const char* text;
    bool case_sensitive;
    bool equals;
    bool starts;
  } cases[] = {
      {"first letters of a keyword", "as", "ASU", false, false, true},
      {"case matters when asked", "as", "ASU", true, false, false},
      {"same text any case", "Smr", "sMR", false, true, true},
      {"empty buffer", "", "asu", false, false, false},
      {"longer than the text", "asuX", "asu", false, false, false},
      {"accented letters are not folded", "\xC3\xA9", "\xC3\x89", false, false, false},
  };
  for (const Case& c : cases) {
    Bounded_String s(10);
    s.Copy_Text(c.buffer);
    EXPECT_EQ(s.Equals_Text(c.text, c.case_sensitive), c.equals) << c.name;
    EXPECT_EQ(s.Starts_Equal(c.text, c.case_sensitive), c.starts) << c.name;
  }
}

// Quoted text goes in whole or not at all: a'b needs 6 bytes once doubled and quoted, so a
// capacity of 5 gets the empty pair of quotes.
TEST(BoundedString, QuotedTextsDoubleTheirQuotes) {
  struct Case {
    const char* name;
    int capacity;
    const char* text;
    char quote;
    bool fitted;
    const char* expected;
  } cases[] = {
      {"plain", 20, "Pics", '"', true, "\"Pics\""},
      {"quote inside is doubled", 20, "a\"b", '"', true, "\"a\"\"b\""},
      {"too long: only the quotes", 6, "Pictures", '\'', false, "''"},
      {"doubling makes it too long", 5, "a'b", '\'', false, "''"},
      {"capacity below 2 takes nothing", 1, "x", '\'', false, ""},
  };
  for (const Case& c : cases) {
    Bounded_String s(c.capacity);
    EXPECT_EQ(s.Append_Quoted(c.text, c.quote, true), c.fitted) << c.name;
    EXPECT_EQ(s.Text(), c.expected) << c.name;
  }
  // Four bytes with two quotes doubled make 6, and the surrounding pair makes 8.
  EXPECT_EQ(Bounded_String::Quoted_Length("a\"b\"", '"'), 8);
}

TEST(BoundedString, QuotedTextsReadBack) {
  struct Case {
    const char* name;
    const char* source;
    const char* expected;
    std::size_t consumed;
  } cases[] = {
      {"doubled apostrophe inside", "'it''s';rest", "it's", 7},
      {"double quotes", "\"C:\\Photos\";x", "C:\\Photos", 11},
      {"not quoted reads nothing", "smr;", "", 0},
      {"unterminated runs to the end", "'open text", "open text", 10},
      {"empty quoted text", "'';", "", 2},
      {"a quote of the other kind is text", "'say \"hi\"'", "say \"hi\"", 10},
  };
  for (const Case& c : cases) {
    Bounded_String s(40);
    // The old text and the odd start value of consumed show that both are replaced, even when
    // nothing quoted is found.
    s.Copy_Text("old");
    std::size_t consumed = 99;
    EXPECT_TRUE(s.Read_Quoted(c.source, consumed, true)) << c.name;
    EXPECT_EQ(s.Text(), c.expected) << c.name;
    EXPECT_EQ(consumed, c.consumed) << c.name;
  }
  // Writing and reading back must agree: three inner quotes doubled and the outer pair make 11
  // bytes, and all of them are consumed.
  Bounded_String round(40);
  round.Append_Quoted("a'b''c", '\'', true);
  Bounded_String back(40);
  std::size_t consumed = 0;
  back.Read_Quoted(round.Text(), consumed, true);
  EXPECT_EQ(back.Text(), "a'b''c");
  EXPECT_EQ(consumed, round.Text().size());
}

}  // namespace
}  // namespace ferngate
