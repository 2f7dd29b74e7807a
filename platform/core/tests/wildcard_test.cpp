/*
 * Checks wildcard_match on names held as bytes and as code points. A pattern has to cover the
 * whole name, and what a question mark takes depends on the view passed in: one byte in the first
 * test, one code point in the second.
 */
#include "platform/core/wildcard.h"

#include <string_view>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Wildcards, StarTakesAnyRunQuestionMarkOneCharacterTheRestThemselves) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view pattern;
    bool matches;
  };
  // In the backtracking row the star first takes nothing, bc matches and then d meets b; the star
  // has to grow to bc before bcd fits the rest.
  const Case cases[] = {
      {"literal", "Suite.Case", "Suite.Case", true},
      {"literal differs", "Suite.Case", "Suite.Cast", false},
      {"compared exactly, capitals too", "Suite.Case", "suite.case", false},
      {"star may be empty", "Suite.", "Suite.*", true},
      {"star takes a run", "Suite.Case", "Suite.*", true},
      {"star in the middle", "Suite.Long_Case", "S*_Case", true},
      {"star backtracks to a later match", "abcbcd", "a*bcd", true},
      {"stars alone match everything", "anything", "**", true},
      {"star at the end, nothing left to match", "ab", "ab*c", false},
      {"question mark takes one", "Case1", "Case?", true},
      {"question mark takes not none", "Case", "Case?", false},
      {"question mark takes not two", "Case12", "Case?", false},
      {"over bytes a question mark is a byte, not a letter", "\xC3\xA9", "?", false},
      {"empty pattern, empty name", "", "", true},
      {"empty pattern, a name", "a", "", false},
      {"star on an empty name", "", "*", true},
      {"question mark on an empty name", "", "?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildcard_match(c.text, c.pattern), c.matches) << c.name;
  }
}

TEST(Wildcards, OverCodePointsAQuestionMarkIsOneLetter) {
  // The name is seven code points but nine bytes in UTF-8, so the first pattern fits only when
  // letters are counted.
  const std::u32string_view name = U"\u00E9t\u00E9.jpg";
  EXPECT_TRUE(wildcard_match(name, std::u32string_view(U"?t?.jpg")));
  EXPECT_FALSE(wildcard_match(name, std::u32string_view(U"?.jpg")));
}

}  // namespace
}  // namespace platform
