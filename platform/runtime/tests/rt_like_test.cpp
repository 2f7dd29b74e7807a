/*
 * Runs Like over a table of texts and patterns, then over malformed patterns and over patterns
 * that invite heavy backtracking. The table covers *, ?, # and bracket lists, with the compare
 * mode deciding whether case counts. Errors are observed through test::raised, which turns a
 * RuntimeError into its number, so a pattern that fails to raise shows up as 0.
 */
#include "platform/runtime/rt_like.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

// A pattern has to account for the text from its first to its last character: "ab" does not match
// "abc", while "*c**" does because the trailing stars may take nothing. Characters are counted as
// whole UTF-8 sequences, so one ? consumes both bytes of an accented letter.
TEST(RtLike, MatchesTheWholeText) {
  const struct {
    const char* name;
    const char* text;
    const char* pattern;
    int mode;
    bool match;
  } cases[] = {
      {"exact", "abc", "abc", vbBinaryCompare, true},
      {"a prefix is not enough", "abc", "ab", vbBinaryCompare, false},
      {"empty matches empty", "", "", vbBinaryCompare, true},
      {"star matches empty", "", "*", vbBinaryCompare, true},
      {"question mark needs a character", "", "?", vbBinaryCompare, false},
      {"star in the middle", "abbbc", "a*c", vbBinaryCompare, true},
      {"star backs up", "abcabd", "*abd", vbBinaryCompare, true},
      {"two stars", "aXbXc", "*b*c", vbBinaryCompare, true},
      {"trailing stars", "abc", "*c**", vbBinaryCompare, true},
      {"star cannot supply a missing letter", "abc", "a*b*c*d", vbBinaryCompare, false},
      {"question mark", "abc", "a?c", vbBinaryCompare, true},
      {"question mark is one character", "ac", "a?c", vbBinaryCompare, false},
      {"question mark takes a whole UTF-8 character", "\xC3\xA9t\xC3\xA9", "?t?", vbBinaryCompare, true},
      {"hash is a digit", "a1", "a#", vbBinaryCompare, true},
      {"hash is not a letter", "ab", "a#", vbBinaryCompare, false},
      {"list", "b", "[abc]", vbBinaryCompare, true},
      {"not in list", "d", "[abc]", vbBinaryCompare, false},
      {"negated list", "d", "[!abc]", vbBinaryCompare, true},
      {"negated list excludes", "b", "[!abc]", vbBinaryCompare, false},
      {"range", "m", "[a-z]", vbBinaryCompare, true},
      {"range is case-sensitive in binary", "M", "[a-z]", vbBinaryCompare, false},
      {"range is case-blind in text", "M", "[a-z]", vbTextCompare, true},
      {"upper range in text", "m", "[A-Z]", vbTextCompare, true},
      {"negated range", "5", "[!a-z]", vbBinaryCompare, true},
      {"several ranges", "G", "[0-9A-F]", vbBinaryCompare, false},
      {"hyphen last is literal", "-", "[a-]", vbBinaryCompare, true},
      {"hyphen first is literal", "-", "[-a]", vbBinaryCompare, true},
      {"open bracket literal", "[", "[[]", vbBinaryCompare, true},
      {"star literal", "*", "[*]", vbBinaryCompare, true},
      {"bracketed star matches only a star", "x", "[*]", vbBinaryCompare, false},
      {"question mark literal", "?", "[?]", vbBinaryCompare, true},
      {"hash literal", "#", "[#]", vbBinaryCompare, true},
      {"closing bracket alone is literal", "a]", "a]", vbBinaryCompare, true},
      {"empty list matches nothing", "ab", "a[]b", vbBinaryCompare, true},
      {"negated empty list is any character", "x", "[!]", vbBinaryCompare, true},
      {"binary is case-sensitive", "ABC", "abc", vbBinaryCompare, false},
      {"text is case-blind", "ABC", "abc", vbTextCompare, true},
      {"text folds accented letters", "\xC3\x89T\xC3\x89", "\xC3\xa9t*", vbTextCompare, true},
      {"file name search", "IMG_0042.JPG", "img_####.jpg", vbTextCompare, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Like(c.text, c.pattern, c.mode), c.match) << c.name;
}

// A bad pattern is an error whatever the text holds. With "zzz" and "x[!", the x already differs
// from the first z, yet the unclosed list behind it must still raise 93, so a plain false at the
// first mismatch is not enough.
TEST(RtLike, BadPatternsRaise93EvenWhenTheTextDiffersEarlier) {
  const char* const patterns[] = {"[abc", "a[", "x[!", "[z-a]", "*[b-a]*"};
  for (const char* p : patterns) {
    EXPECT_EQ(test::raised([&] { Like("zzz", p); }), 93) << p;
    // The empty text leaves no character for a list to test, and the pattern must still be checked
    // to its end.
    EXPECT_EQ(test::raised([&] { Like("", p, vbTextCompare); }), 93) << p;
  }
}

TEST(RtLike, ManyStarsDoNotTakeExponentialTime) {
  const std::string text(5000, 'a');
  const auto start = std::chrono::steady_clock::now();
  // The text has no b, so no way of sharing out the letters among the stars succeeds; retrying
  // every combination would grow exponentially with the number of stars.
  EXPECT_FALSE(Like(text, "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(Like(text + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
  // Each ? must take one character and the final list needs one that is not an a, so this fails
  // only at the very end of the pattern.
  EXPECT_FALSE(Like(text, "*?*?*?*?*?*?*?*?*[!a]"));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // One bound covers all three calls together.
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
}  // namespace platform::rt
