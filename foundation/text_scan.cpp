#include "foundation/text_scan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include <unicode/uchar.h>

#include "platform/core/text.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence that starts at i (no overlongs, no surrogates, nothing
// above U+10FFFF), or 0 when none does.
std::size_t sequence_length(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = at(i);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n - i < len) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if (!is_continuation(at(i + k))) return 0;
  }
  return len;
}

// Bytes of the character at i: a valid sequence, or one byte that begins none.
std::size_t char_length(std::string_view text, std::size_t i) {
  const std::size_t len = sequence_length(text, i);
  return len == 0 ? 1 : len;
}

// The code point of the character at i; a stray byte reads as Windows-1252.
char32_t code_point(std::string_view text, std::size_t i, std::size_t len) {
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  if (len == 1) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    return c < 0x80 ? c : platform::text::cp1252_code_point(c);
  }
  if (len == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (len == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// Where the character holding byte i starts. Every byte that is not a continuation byte starts
// a character, so looking back at most three bytes decides it.
std::size_t char_start_holding(std::string_view text, std::size_t i) {
  if (!is_continuation(static_cast<unsigned char>(text[i]))) return i;
  for (std::size_t back = 1; back <= 3 && back <= i; ++back) {
    const std::size_t j = i - back;
    if (is_continuation(static_cast<unsigned char>(text[j]))) continue;
    const std::size_t len = sequence_length(text, j);
    return len > back ? j : i;
  }
  return i;
}

// The first character start at or after byte i.
std::size_t char_start_from(std::string_view text, std::size_t i) {
  const std::size_t j = char_start_holding(text, i);
  return j == i ? i : j + char_length(text, j);
}

// Where the character that ends just before the character start j begins (j > 0).
std::size_t previous_char_start(std::string_view text, std::size_t j) {
  for (std::size_t back = 1; back <= 4 && back <= j; ++back) {
    const std::size_t k = j - back;
    if (is_continuation(static_cast<unsigned char>(text[k]))) continue;
    return sequence_length(text, k) == back ? k : j - 1;
  }
  return j - 1;
}

// The members of a character set, each a whole character.
class Char_Set {
 public:
  explicit Char_Set(std::string_view set) {
    for (std::size_t i = 0; i < set.size();) {
      const std::size_t len = char_length(set, i);
      if (len == 1) {
        single_[static_cast<unsigned char>(set[i])] = true;
      } else {
        multi_.push_back(set.substr(i, len));
      }
      i += len;
    }
  }
  bool contains(std::string_view text, std::size_t i, std::size_t len) const {
    if (len == 1) return single_[static_cast<unsigned char>(text[i])];
    const std::string_view c = text.substr(i, len);
    return std::find(multi_.begin(), multi_.end(), c) != multi_.end();
  }

 private:
  std::array<bool, 256> single_{};
  std::vector<std::string_view> multi_;
};

std::int64_t scan_forward(std::string_view text, std::string_view set, std::int64_t start,
                          bool want_member) {
  if (set.empty()) return 0;
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t first = start < 1 ? 0 : start - 1;
  if (first >= size) return 0;
  const Char_Set members(set);
  for (std::size_t i = char_start_from(text, static_cast<std::size_t>(first)); i < text.size();) {
    const std::size_t len = char_length(text, i);
    if (members.contains(text, i, len) == want_member) return static_cast<std::int64_t>(i) + 1;
    i += len;
  }
  return 0;
}

std::int64_t scan_backward(std::string_view text, std::string_view set, std::int64_t start,
                           bool want_member) {
  if (set.empty() || text.empty()) return 0;
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t last = (start < 1 || start > size) ? size - 1 : start - 1;
  const Char_Set members(set);
  std::size_t j = char_start_holding(text, static_cast<std::size_t>(last));
  for (;;) {
    if (members.contains(text, j, char_length(text, j)) == want_member)
      return static_cast<std::int64_t>(j) + 1;
    if (j == 0) return 0;
    j = previous_char_start(text, j);
  }
}

char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// The characters of a stretch of text, case-folded, with the byte offset where each starts;
// offsets holds one more entry, the offset just past the last character.
struct Folded_Text {
  std::u32string chars;
  std::vector<std::size_t> offsets;
};

// Decodes text from byte `from` on, up to the last character that ends at or before `limit`.
Folded_Text fold_text(std::string_view text, std::size_t from, std::size_t limit) {
  Folded_Text out;
  std::size_t i = from;
  while (i < limit) {
    const std::size_t len = char_length(text, i);
    if (i + len > limit) break;
    out.offsets.push_back(i);
    out.chars.push_back(fold(code_point(text, i, len)));
    i += len;
  }
  out.offsets.push_back(i);
  return out;
}

// The smallest length m in 1 .. n for which the first m characters contain a match, found
// by bisection: containing a match only grows as a text is extended. The caller knows that
// the whole stretch contains one. An empty stretch gives 0.
std::int64_t shortest_matching_prefix(const Like_Pattern& p, std::u32string_view t,
                                      Like_Search_Stats* stats) {
  const std::int64_t n = static_cast<std::int64_t>(t.size());
  std::int64_t lo = 1, hi = n;
  const auto prefix_matches = [&](std::int64_t m) {
    return p.Matches_Folded(t.substr(0, static_cast<std::size_t>(m)), stats);
  };
  while (hi - lo > 1) {
    const std::int64_t mid = (lo + hi) / 2;
    if (prefix_matches(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  if ((lo == 1 || hi == n) && n > 1 && prefix_matches(hi - 1)) --hi;
  return hi;
}

// The largest position k in 1 .. n from which the rest still contains a match (mirrored
// bisection). An empty stretch gives 1.
std::int64_t latest_matching_start(const Like_Pattern& p, std::u32string_view t,
                                   Like_Search_Stats* stats) {
  const std::int64_t n = static_cast<std::int64_t>(t.size());
  std::int64_t lo = 1, hi = n;
  const auto rest_matches = [&](std::int64_t k) {
    return p.Matches_Folded(t.substr(static_cast<std::size_t>(k - 1)), stats);
  };
  while (hi - lo > 1) {
    const std::int64_t mid = (lo + hi) / 2;
    if (rest_matches(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  if ((lo == 1 || hi == n) && n > 1 && rest_matches(lo + 1)) ++lo;
  return lo;
}

Like_Pattern containing(std::string_view pattern) {
  std::string p;
  p.reserve(pattern.size() + 2);
  p += '*';
  p += pattern;
  p += '*';
  return Like_Pattern(p);
}

std::string double_char(std::string_view text, std::string_view c) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, from)) {
    out.append(text, from, at + c.size() - from);
    out.append(c);
    from = at + c.size();
  }
  out.append(text, from);
  return out;
}

}  // namespace

std::int64_t Find_Char_In_Set(std::string_view text, std::string_view set, std::int64_t start) {
  return scan_forward(text, set, start, true);
}

std::int64_t Find_Char_In_Set_Reverse(std::string_view text, std::string_view set,
                                      std::int64_t start) {
  return scan_backward(text, set, start, true);
}

std::int64_t Find_Char_Not_In_Set(std::string_view text, std::string_view set,
                                  std::int64_t start) {
  return scan_forward(text, set, start, false);
}

std::int64_t Find_Char_Not_In_Set_Reverse(std::string_view text, std::string_view set,
                                          std::int64_t start) {
  return scan_backward(text, set, start, false);
}

Like_Pattern::Like_Pattern(std::string_view pattern) {
  std::u32string p;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t len = char_length(pattern, i);
    p.push_back(code_point(pattern, i, len));
    i += len;
  }
  // Compiled for text compare: characters folded, lists holding their folded ranges too, so
  // [A-Z] takes a folded "q" as the list [a-z] does.
  tokens_ = platform::rt::compile_like_pattern(p, true);
  ends_with_star_ = !tokens_.empty() && tokens_.back().kind == platform::rt::LikeToken::kStar;
}

bool Like_Pattern::Matches(std::string_view text, Like_Search_Stats* stats) const {
  const Folded_Text t = fold_text(text, 0, text.size());
  return Matches_Folded(t.chars, stats);
}

bool Like_Pattern::Matches_Folded(std::u32string_view text, Like_Search_Stats* stats) const {
  // The states are the numbers of tokens consumed, 0 .. final. A star state also reaches the
  // state after it without consuming anything; runs of stars were merged when compiling, so
  // one look ahead closes the set.
  const std::size_t final_state = tokens_.size();
  std::vector<std::size_t> current, next;
  std::vector<std::size_t> stamp(final_state + 1, 0);
  std::size_t generation = 1;
  const auto add = [&](std::vector<std::size_t>& set, std::size_t s) {
    if (stamp[s] == generation) return;
    stamp[s] = generation;
    set.push_back(s);
    if (s < final_state && tokens_[s].kind == platform::rt::LikeToken::kStar && stamp[s + 1] != generation) {
      stamp[s + 1] = generation;
      set.push_back(s + 1);
    }
  };
  if (stats) ++stats->matches;
  add(current, 0);
  std::int64_t steps = 0;
  bool answer = false;
  std::size_t i = 0;
  for (;; ++i) {
    if (current.empty()) break;
    // Past a trailing star the final state can never be lost again.
    if (ends_with_star_ && stamp[final_state] == generation) {
      answer = true;
      break;
    }
    if (i == text.size()) {
      answer = stamp[final_state] == generation;
      break;
    }
    const char32_t c = text[i];
    ++generation;
    next.clear();
    for (const std::size_t s : current) {
      ++steps;
      if (s == final_state) continue;
      const platform::rt::LikeToken& t = tokens_[s];
      if (t.kind == platform::rt::LikeToken::kStar) {
        add(next, s);
      } else if (platform::rt::like_token_accepts(t, c)) {
        add(next, s + 1);
      }
    }
    std::swap(current, next);
  }
  if (stats) stats->steps += steps;
  return answer;
}

bool Find_First_Like_Match(std::string_view text, std::string_view pattern, std::int64_t& begin,
                           std::int64_t& end, Like_Search_Stats* stats) {
  const Like_Pattern p = containing(pattern);
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t first = begin > 0 ? begin - 1 : 0;
  const std::size_t from =
      first >= size ? text.size() : char_start_from(text, static_cast<std::size_t>(first));
  const Folded_Text t = fold_text(text, from, text.size());
  if (!p.Matches_Folded(t.chars, stats)) return false;
  begin = 0;
  end = 0;
  const std::int64_t m = shortest_matching_prefix(p, t.chars, stats);
  if (m <= 0) return false;
  const std::u32string_view u = std::u32string_view(t.chars).substr(0, static_cast<std::size_t>(m));
  const std::int64_t k = latest_matching_start(p, u, stats);
  begin = static_cast<std::int64_t>(t.offsets[static_cast<std::size_t>(k - 1)]) + 1;
  end = static_cast<std::int64_t>(t.offsets[static_cast<std::size_t>(m)]);
  return true;
}

bool Find_Last_Like_Match(std::string_view text, std::string_view pattern, std::int64_t& begin,
                          std::int64_t& end, Like_Search_Stats* stats) {
  const Like_Pattern p = containing(pattern);
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::size_t limit = static_cast<std::size_t>(end > 0 ? std::min(end, size) : size);
  const Folded_Text t = fold_text(text, 0, limit);
  if (!p.Matches_Folded(t.chars, stats)) return false;
  begin = 0;
  end = 0;
  const std::int64_t k = latest_matching_start(p, t.chars, stats);
  const std::u32string_view u = std::u32string_view(t.chars).substr(
      std::min(static_cast<std::size_t>(k - 1), t.chars.size()));
  const std::int64_t m = shortest_matching_prefix(p, u, stats);
  begin = static_cast<std::int64_t>(t.offsets[static_cast<std::size_t>(k - 1)]) + 1;
  end = static_cast<std::int64_t>(t.offsets[static_cast<std::size_t>(k - 1 + m)]);
  return true;
}

void Read_Next_Quoted_Text(std::string_view text, std::int64_t& position, std::string& value) {
  value.clear();
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  std::int64_t p = position < 1 ? 1 : position;
  const auto at = [&](std::int64_t k) { return text[static_cast<std::size_t>(k - 1)]; };
  while (p <= n && at(p) != '\'' && at(p) != '"') ++p;
  if (p > n) {
    position = p;
    return;
  }
  const char quote = at(p);
  ++p;
  while (p <= n) {
    if (at(p) == quote) {
      ++p;
      if (p > n || at(p) != quote) break;  // the closing quote
    }
    value += at(p);
    ++p;
  }
  position = p;
}

std::string Double_Quote_Char(std::string_view text, std::string_view quote) {
  if (quote.empty()) return double_char(text, " ");
  return double_char(text, quote.substr(0, char_length(quote, 0)));
}

std::string Double_Single_Quotes(std::string_view text) { return double_char(text, "'"); }

std::string Double_Double_Quotes(std::string_view text) { return double_char(text, "\""); }

std::string Double_Ampersands(std::string_view text) { return double_char(text, "&"); }

void Keep_Common_Prefix(std::string& text, std::string_view other) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = char_length(text, i);
    if (i + len > other.size() || std::string_view(text).substr(i, len) != other.substr(i, len))
      break;
    i += len;
  }
  text.resize(i);
}

}  // namespace korvo
