// The runtime's Like operator: whole-text wildcard matching.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/rt_compare.h"

namespace platform::rt {

// True when the whole text matches the pattern: "*" any run of characters, "?" one
// character, "#" one digit 0-9, "[list]" one character in the list and "[!list]" one not
// in it, where a list holds characters and ranges "a-z" ("-" first or last is itself).
// Brackets make special characters literal: "[[]", "[*]", "[?]", "[#]"; "]" outside a
// list is itself. vbTextCompare matches case-blind. Raises 93 for an unclosed "[" or a
// descending range. Time is at most text length x pattern length.
bool Like(std::string_view text, std::string_view pattern, int compare = vbBinaryCompare);

// A compiled pattern, for matchers of their own (the foundation's searches). Every token but
// the star stands for exactly one character of the text.
struct LikeRange {
  char32_t low;
  char32_t high;
  bool contains(char32_t c) const { return low <= c && c <= high; }
};
struct LikeToken {
  enum Kind { kChar, kAnyChar, kDigit, kStar, kList } kind = kChar;
  char32_t ch = 0;
  bool negated = false;
  std::vector<LikeRange> ranges;
  std::vector<LikeRange> folded_ranges;
};

// The tokens of a pattern, runs of stars made one star. For text compare, characters are
// case-folded and lists also hold their folded ranges, so the text must be folded too.
// Raises 93 as Like does.
std::vector<LikeToken> compile_like_pattern(std::u32string_view pattern, bool text_compare);
// Whether a one-character token takes the character (folded for a text-compare pattern).
bool like_token_accepts(const LikeToken& token, char32_t c);

}  // namespace platform::rt
