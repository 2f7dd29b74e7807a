/*
 * Matches text against wildcard patterns in two stages. The pattern is first compiled into a list
 * of tokens, and a malformed one raises 93 there, before the text is looked at. A single loop then
 * walks text and tokens together, remembering only the latest star to fall back on. Under text
 * compare both sides must be folded by the same function, so the compiler folds the pattern and
 * Like folds the text.
 */
#include "platform/runtime/rt_like.h"

#include <string>
#include <utility>
#include <vector>

#include <unicode/uchar.h>

#include "platform/core/text.h"
#include "platform/runtime/rt_error.h"

namespace platform::rt {

namespace {

char32_t fold(char32_t c) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace

std::vector<LikeToken> compile_like_pattern(std::u32string_view pattern, bool text_compare) {
  std::vector<LikeToken> tokens;
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = pattern[i];
    LikeToken t;
    if (c == U'*') {
      if (!tokens.empty() && tokens.back().kind == LikeToken::kStar) continue;
      t.kind = LikeToken::kStar;
    } else if (c == U'?') {
      t.kind = LikeToken::kAnyChar;
    } else if (c == U'#') {
      t.kind = LikeToken::kDigit;
    } else if (c == U'[') {
      // The search starts right after "[", so the first "]" closes the list and can never be a
      // member of it.
      std::size_t close = i + 1;
      while (close < n && pattern[close] != U']') ++close;
      if (close >= n) throw RuntimeError(93);
      std::size_t j = i + 1;
      i = close;
      t.kind = LikeToken::kList;
      if (j < close && pattern[j] == U'!') {
        t.negated = true;
        ++j;
      } else if (j == close) {
        continue;  // "[]" stands for no character at all
      }
      while (j < close) {
        const char32_t low = pattern[j];
        // A hyphen makes a range only with a character on both sides inside the brackets. In
        // "[a-]" the test j + 2 < close fails, so "a" and "-" are stored as two single characters.
        if (j + 2 < close && pattern[j + 1] == U'-') {
          const char32_t high = pattern[j + 2];
          if (high < low) throw RuntimeError(93);
          t.ranges.push_back({low, high});
          j += 3;
        } else {
          t.ranges.push_back({low, low});
          ++j;
        }
      }
      if (text_compare) {
        for (const LikeRange& r : t.ranges) {
          const LikeRange f{fold(r.low), fold(r.high)};
          // Folding the ends can reverse a range: "Z-a" (90 to 97) folds to 122 to 97 and is left
          // out, while the unfolded range stays in the list.
          if (f.low <= f.high) t.folded_ranges.push_back(f);
        }
      }
    } else {
      t.kind = LikeToken::kChar;
      t.ch = text_compare ? fold(c) : c;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

bool like_token_accepts(const LikeToken& t, char32_t c) {
  switch (t.kind) {
    case LikeToken::kChar:
      return t.ch == c;
    case LikeToken::kAnyChar:
      return true;
    case LikeToken::kDigit:
      return c >= U'0' && c <= U'9';
    case LikeToken::kList: {
      bool in = false;
      for (const LikeRange& r : t.ranges) in = in || r.contains(c);
      for (const LikeRange& r : t.folded_ranges) in = in || r.contains(c);
      // Negation comes after both sets of ranges are joined, so "[!A]" under text compare refuses
      // a folded "a".
      return in != t.negated;
    }
    case LikeToken::kStar:
      break;
  }
  return false;
}

bool Like(std::string_view text, std::string_view pattern, int compare) {
  const bool text_compare = compare == vbTextCompare;
  const std::vector<LikeToken> tokens = compile_like_pattern(text::to_u32(pattern), text_compare);
  std::u32string s = text::to_u32(text);
  if (text_compare) {
    for (char32_t& c : s) c = fold(c);
  }

  // Greedy matching that, on a mismatch, lets the most recent star take one more
  // character: no recursion, and at most |s| restarts of the tokens after that star.
  std::size_t si = 0, ti = 0;
  std::size_t star = tokens.size();  // none yet
  std::size_t star_text = 0;
  while (si < s.size()) {
    if (ti < tokens.size() && tokens[ti].kind == LikeToken::kStar) {
      star = ti++;
      star_text = si;
    } else if (ti < tokens.size() && like_token_accepts(tokens[ti], s[si])) {
      ++ti;
      ++si;
    } else if (star < tokens.size()) {
      // Retries the tokens after the star one character further on. For "*ab" on "aab" the first
      // try fails at the second "a"; star_text becomes 1 and "ab" matches from there.
      ti = star + 1;
      si = ++star_text;
    } else {
      return false;
    }
  }
  while (ti < tokens.size() && tokens[ti].kind == LikeToken::kStar) ++ti;
  // With the text used up only stars may be left over, so "a*" matches "a" but "a?" does not.
  return ti == tokens.size();
}

}  // namespace platform::rt
