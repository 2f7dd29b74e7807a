#include "platform/core/rt_like.h"

#include <string>
#include <utility>
#include <vector>

#include <unicode/uchar.h>

#include "platform/core/rt_error.h"
#include "platform/core/text.h"

namespace platform::rt {

namespace {

char32_t fold(char32_t c) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

struct Range {
  char32_t low;
  char32_t high;
  bool contains(char32_t c) const { return low <= c && c <= high; }
};

// Every token but the star stands for exactly one character of the text, which is what
// lets the matcher below back up to the last star only.
struct Token {
  enum Kind { kChar, kAnyChar, kDigit, kStar, kList } kind = kChar;
  char32_t ch = 0;
  bool negated = false;
  std::vector<Range> ranges;
  std::vector<Range> folded_ranges;
};

std::vector<Token> compile(const std::u32string& pattern, bool text_compare) {
  std::vector<Token> tokens;
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = pattern[i];
    Token t;
    if (c == U'*') {
      if (!tokens.empty() && tokens.back().kind == Token::kStar) continue;
      t.kind = Token::kStar;
    } else if (c == U'?') {
      t.kind = Token::kAnyChar;
    } else if (c == U'#') {
      t.kind = Token::kDigit;
    } else if (c == U'[') {
      std::size_t close = i + 1;
      while (close < n && pattern[close] != U']') ++close;
      if (close >= n) throw RuntimeError(93);
      std::size_t j = i + 1;
      i = close;
      t.kind = Token::kList;
      if (j < close && pattern[j] == U'!') {
        t.negated = true;
        ++j;
      } else if (j == close) {
        continue;  // "[]" stands for no character at all
      }
      while (j < close) {
        const char32_t low = pattern[j];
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
        for (const Range& r : t.ranges) {
          const Range f{fold(r.low), fold(r.high)};
          if (f.low <= f.high) t.folded_ranges.push_back(f);
        }
      }
    } else {
      t.kind = Token::kChar;
      t.ch = text_compare ? fold(c) : c;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// `c` is already folded in text compare.
bool matches(const Token& t, char32_t c) {
  switch (t.kind) {
    case Token::kChar:
      return t.ch == c;
    case Token::kAnyChar:
      return true;
    case Token::kDigit:
      return c >= U'0' && c <= U'9';
    case Token::kList: {
      bool in = false;
      for (const Range& r : t.ranges) in = in || r.contains(c);
      for (const Range& r : t.folded_ranges) in = in || r.contains(c);
      return in != t.negated;
    }
    case Token::kStar:
      break;
  }
  return false;
}

}  // namespace

bool Like(std::string_view text, std::string_view pattern, int compare) {
  const bool text_compare = compare == vbTextCompare;
  const std::vector<Token> tokens = compile(text::to_u32(pattern), text_compare);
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
    if (ti < tokens.size() && tokens[ti].kind == Token::kStar) {
      star = ti++;
      star_text = si;
    } else if (ti < tokens.size() && matches(tokens[ti], s[si])) {
      ++ti;
      ++si;
    } else if (star < tokens.size()) {
      ti = star + 1;
      si = ++star_text;
    } else {
      return false;
    }
  }
  while (ti < tokens.size() && tokens[ti].kind == Token::kStar) ++ti;
  return ti == tokens.size();
}

}  // namespace platform::rt
