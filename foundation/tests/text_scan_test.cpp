/*
 * Exercises byte-position text helpers: character-set scans, wildcard searches, quoted-value
 * reading, character doubling and common prefixes. Most tests walk a table of rows in one loop,
 * with a trace naming the row, so one failing row does not hide the later ones. The wildcard
 * searches are checked in three ways: against hand-worked positions, against a slow reference
 * matcher applied to every substring, and by comparing step counts for two text lengths. Positions
 * start at 1 and count bytes, while multibyte characters are matched as whole units. The searches
 * use their position arguments for both input and output, so each call needs them set afresh.
 */
#include "foundation/text_scan.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_like.h"

namespace korvo {
namespace {

// Picks which of the four scan functions a row goes through, so forward and reverse rows can share
// one table and one loop.
enum class Scan { In, InReverse, NotIn, NotInReverse };

struct ScanCase {
  const char* name;
  Scan scan;
  const char* text;
  const char* set;
  // Byte position counted from 1. A forward scan treats values below 1 as 1, while a reverse scan
  // treats values below 1, or past the end, as the end of the text.
  std::int64_t start;
  // Byte position of the first byte of the character found, or 0 when the scan finds nothing.
  std::int64_t expected;
};

std::int64_t run_scan(const ScanCase& c) {
  switch (c.scan) {
    case Scan::In:
      return Find_Char_In_Set(c.text, c.set, c.start);
    case Scan::InReverse:
      return Find_Char_In_Set_Reverse(c.text, c.set, c.start);
    case Scan::NotIn:
      return Find_Char_Not_In_Set(c.text, c.set, c.start);
    case Scan::NotInReverse:
      return Find_Char_Not_In_Set_Reverse(c.text, c.set, c.start);
  }
  // Reached only if the enum holds a value outside its four names. No row expects -1, so such a
  // call would show up as a failure.
  return -1;
}

// The start position is itself part of the search: in "a,b;c" a start of 4 finds the semicolon at
// 4. An empty set gives 0 even when looking for non-members, although no character of "abc"
// belongs to it.
TEST(TextScanCharacterSets, ScansFindTheFirstOrLastCharacterInsideOrOutsideTheSet) {
  // The multibyte rows fix how a start inside a character behaves: forward it moves on to the next
  // character, so start 2 in two two-byte characters gives 3, and in reverse it takes the
  // character it falls in, so start 3 gives 2. Bytes that form no valid character count as
  // characters of their own. Some literals are split in two because a hex escape would otherwise
  // swallow a following letter such as b as another hex digit.
  const ScanCase rows[] = {
      {"first_member", Scan::In, "a,b;c", ",;", 1, 2},
      {"member_at_or_after_start", Scan::In, "a,b;c", ",;", 3, 4},
      {"member_at_the_start_itself", Scan::In, "a,b;c", ",;", 4, 4},
      {"start_zero_counts_as_one", Scan::In, ",b", ",", 0, 1},
      {"negative_start_counts_as_one", Scan::In, ",b", ",", -7, 1},
      {"empty_set_has_no_members", Scan::In, "abc", "", 2, 0},
      {"start_beyond_the_end", Scan::In, "abc", "c", 4, 0},
      {"no_member_present", Scan::In, "abc", "xyz", 1, 0},
      {"members_compare_exactly", Scan::In, "ABC", "b", 1, 0},
      {"empty_text", Scan::In, "", "a", 1, 0},
      {"first_non_member", Scan::NotIn, "   x ", " ", 1, 4},
      {"only_members_gives_zero", Scan::NotIn, "aaa", "a", 1, 0},
      {"non_member_with_empty_set_is_zero", Scan::NotIn, "abc", "", 1, 0},
      {"non_member_from_start", Scan::NotIn, "x  y", " ", 2, 4},
      {"reverse_start_zero_searches_from_the_end", Scan::InReverse, "a/b/c", "/", 0, 4},
      {"reverse_start_beyond_the_end", Scan::InReverse, "a/b/c", "/", 99, 4},
      {"reverse_negative_start", Scan::InReverse, "a/b/c", "/", -1, 4},
      {"reverse_from_start", Scan::InReverse, "a/b/c", "/", 3, 2},
      {"reverse_member_at_start_itself", Scan::InReverse, "a/b/c", "/", 2, 2},
      {"reverse_none_before_start", Scan::InReverse, "a/b/c", "/", 1, 0},
      {"reverse_empty_set", Scan::InReverse, "a/b", "", 3, 0},
      {"reverse_non_member_trims_blanks", Scan::NotInReverse, "ab  ", " ", 0, 2},
      {"reverse_only_members", Scan::NotInReverse, "   ", " ", 0, 0},
      {"reverse_empty_text", Scan::NotInReverse, "", " ", 0, 0},
      // Positions count bytes; characters are looked at whole.
      {"position_after_a_two_byte_character", Scan::In, "caf\xC3\xA9;x", ";", 1, 6},
      {"multibyte_member", Scan::In, "na\xC3\xAFve", "\xC3\xAF", 1, 3},
      {"shared_lead_byte_is_no_member", Scan::In, "na\xC3\xAEve", "\xC3\xAF", 1, 0},
      {"multibyte_non_members_skipped_whole", Scan::NotIn, "\xC3\xA9\xC3\xA9x", "\xC3\xA9", 1, 5},
      {"start_inside_a_character_moves_to_the_next", Scan::NotIn, "\xC3\xA9\xC3\xA9", "x", 2, 3},
      {"reverse_start_inside_a_character_takes_it", Scan::InReverse, "a\xC3\xA9", "\xC3\xA9", 3, 2},
      {"reverse_steps_over_multibyte_characters", Scan::InReverse, "\xC3\xA9" "a\xC3\xA9", "a", 0, 3},
      {"reverse_non_member_before_multibyte_members", Scan::NotInReverse, "a\xC3\xA9\xC3\xA9", "\xC3\xA9", 0, 1},
      {"stray_byte_is_a_character", Scan::In, "a\xE9" "b", "\xE9", 1, 2},
      {"stray_continuation_byte_is_a_character", Scan::InReverse, "a\x80" "b", "\x80", 0, 2},
  };
  for (const ScanCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_scan(c), c.expected);
  }
}

// Shared by both search directions. The in values are loaded into the two reference arguments
// before the call, and the out values are what those must hold afterwards, including when nothing
// matches.
struct LikeCase {
  const char* name;
  const char* text;
  const char* pattern;
  // For the first match this is where the search begins, and 0 counts as 1.
  std::int64_t begin_in;
  // For the last match this limits the search to that many leading bytes, and 0 or a value past
  // the end means the whole text.
  std::int64_t end_in;
  bool found;
  std::int64_t begin_out;
  // Position of the last byte of the match, inclusive, so a two-byte character starting at 4 ends
  // at 5.
  std::int64_t end_out;
};

// The earliest end is settled first, then the latest start for that end. In "xaab" the pattern a*b
// can only end at 4, and both 2 and 3 would do as a start, so the result is 3 to 4.
TEST(TextScanFirstLikeMatch, FindsTheMatchThatEndsFirstAndOfThoseTheShortest) {
  // A failed search leaves both positions as they came in, except for an empty pattern over an
  // empty text, which fails and sets both to 0. Over a text with characters, an empty pattern or a
  // lone star reports the single character at the start position rather than an empty range.
  const LikeCase rows[] = {
      {"first_occurrence", "abcabc", "bc", 0, 0, true, 2, 3},
      {"searched_from_the_start_position", "abcabc", "bc", 3, 0, true, 5, 6},
      {"no_match_from_the_start_leaves_positions", "abcabc", "b?a", 3, 9, false, 3, 9},
      {"question_mark_match", "abcabc", "b?a", 1, 0, true, 2, 4},
      {"star_match_ends_first_then_starts_last", "abcabc", "a*c", 0, 0, true, 1, 3},
      {"latest_start_among_matches_ending_first", "xaab", "a*b", 1, 0, true, 3, 4},
      {"case_blind", "abcabc", "BC", 0, 0, true, 2, 3},
      {"digits", "IMG_0042.jpg", "##", 1, 0, true, 5, 6},
      {"list_range", "x7b", "[a-c]", 1, 0, true, 3, 3},
      {"list_range_is_case_blind", "1Q", "[a-z]", 1, 0, true, 2, 2},
      {"negated_list", "aab", "[!a]", 1, 0, true, 3, 3},
      {"bracketed_star_is_literal", "a*b", "[*]", 1, 0, true, 2, 2},
      {"lone_star_takes_the_first_character", "abc", "*", 2, 0, true, 2, 2},
      {"empty_pattern_matches_at_the_start", "abcdef", "", 4, 0, true, 4, 4},
      {"empty_pattern_over_empty_text", "", "", 5, 5, false, 0, 0},
      {"start_beyond_the_end", "abc", "a", 9, 2, false, 9, 2},
      {"multibyte_positions_count_bytes", "\xC3\x9Cn\xC3\xAF" "code", "\xC3\xAF", 1, 0, true, 4, 5},
      {"case_blind_beyond_ascii", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", 1, 0, true, 1, 5},
      {"question_mark_takes_a_whole_character", "a\xC3\xA9" "b", "a?b", 1, 0, true, 1, 4},
      {"start_inside_a_character", "\xC3\xA9" "ab", "a", 2, 0, true, 3, 3},
  };
  for (const LikeCase& c : rows) {
    SCOPED_TRACE(c.name);
    // Fresh copies for each row, because the search writes its result over its own input.
    std::int64_t begin = c.begin_in, end = c.end_in;
    EXPECT_EQ(Find_First_Like_Match(c.text, c.pattern, begin, end), c.found);
    EXPECT_EQ(begin, c.begin_out);
    EXPECT_EQ(end, c.end_out);
  }
}

// Here the start decides first: a*c in "abcabc" gives 4 to 6, where the first-match search gives 1
// to 3.
TEST(TextScanLastLikeMatch, FindsTheMatchThatStartsLastAndOfThoseTheShortest) {
  // An empty pattern over an empty text succeeds here with 1 and 0, an empty range whose end lies
  // before its start, unlike the first-match search. A limit that cuts through a character
  // excludes that character: limit 2 in a three-byte text ending in a two-byte character finds
  // nothing.
  const LikeCase rows[] = {
      {"last_occurrence", "abcabc", "bc", 0, 0, true, 5, 6},
      {"limited_to_the_first_end_characters", "abcabc", "bc", 0, 4, true, 2, 3},
      {"star_match_starts_last", "abcabc", "a*c", 0, 0, true, 4, 6},
      {"case_blind", "abcabc", "BC", 0, 0, true, 5, 6},
      {"no_match_leaves_positions", "abcabc", "x", 3, 4, false, 3, 4},
      {"end_beyond_the_text_means_the_whole_text", "abab", "ab", 0, 40, true, 3, 4},
      {"empty_pattern_matches_at_the_last_position", "abc", "", 0, 0, true, 3, 3},
      {"empty_pattern_within_the_limit", "abc", "", 0, 2, true, 2, 2},
      {"empty_pattern_over_empty_text", "", "", 7, 7, true, 1, 0},
      {"multibyte_positions_count_bytes", "\xC3\xAF" "a\xC3\xAF", "\xC3\xAF", 0, 0, true, 4, 5},
      {"limit_inside_a_character_leaves_it_out", "a\xC3\xAF", "\xC3\xAF", 0, 2, false, 0, 2},
  };
  for (const LikeCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::int64_t begin = c.begin_in, end = c.end_in;
    EXPECT_EQ(Find_Last_Like_Match(c.text, c.pattern, begin, end), c.found);
    EXPECT_EQ(begin, c.begin_out);
    EXPECT_EQ(end, c.end_out);
  }
}

TEST(TextScanLikeMatch, InvalidPatternsRaiseTheRuntimesPatternError) {
  // Two patterns leave a bracket open and the third has a range running backwards.
  for (const char* pattern : {"[abc", "a[", "[z-a]"}) {
    SCOPED_TRACE(pattern);
    std::int64_t begin = 0, end = 0;
    // Each search has its own try block, so the error expected from the first does not skip the
    // second. The failure line is reached only if the search returns normally.
    try {
      Find_First_Like_Match("abc", pattern, begin, end);
      ADD_FAILURE() << "no error from the first match";
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 93);
    }
    try {
      Find_Last_Like_Match("abc", pattern, begin, end);
      ADD_FAILURE() << "no error from the last match";
    } catch (const platform::rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 93);
    }
  }
}

// A plain dynamic-programming matcher for ASCII texts, written from the pattern rules alone:
// reachable[i][j] says whether the first i characters of the text match the first j
// pattern items.
bool reference_like(const std::string& text, const std::string& pattern) {
  // The field ch matters only for kind 'c', and negated and list only for kind '['. The other
  // kinds need nothing beyond the kind itself.
  struct Item {
    char kind;  // 'c' character, '?' any, '#' digit, '*' run, '[' list
    char ch;
    bool negated;
    std::string list;
  };
  std::vector<Item> items;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '[') {
      // Relies on every opening bracket having a closing one, which holds for all patterns in the
      // agreement test. The invalid patterns are kept to their own test and do not come through
      // here.
      const std::size_t close = pattern.find(']', i + 1);
      Item it{'[', 0, false, pattern.substr(i + 1, close - i - 1)};
      // Leaves i on the closing bracket, and the loop's own increment then steps past it.
      i = close;
      // Adding no item makes "a[]b" the same as "ab". The check also has to come before list[0] is
      // read.
      if (it.list.empty()) continue;  // "[]" takes nothing
      // For "[!ab]b" the list is first "!ab", then becomes "ab" with negated set. Only a leading
      // exclamation mark has this meaning.
      if (it.list[0] == '!') {
        it.negated = true;
        it.list.erase(0, 1);
      }
      items.push_back(it);
    } else if (c == '*' || c == '?' || c == '#') {
      items.push_back({c, 0, false, {}});
    } else {
      items.push_back({'c', c, false, {}});
    }
  }
  // Folds A to Z only, which is enough because the compared texts are plain ASCII.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  const auto in_list = [&](const Item& it, char c) {
    bool in = false;
    for (std::size_t k = 0; k < it.list.size(); ++k) {
      // A hyphen makes a range only with a character on both sides, so one at the start or end of
      // the list stands for itself. For "a-c", k is 0 and 0 + 2 < 3 holds, so the three characters
      // are read as one range.
      if (k + 2 < it.list.size() && it.list[k + 1] == '-') {
        in = in || (lower(c) >= lower(it.list[k]) && lower(c) <= lower(it.list[k + 2]));
        // Together with the loop's increment this passes all three characters of the range.
        k += 2;
      } else {
        in = in || lower(c) == lower(it.list[k]);
      }
    }
    // Flips the answer for a negated list: with "[!ab]" the letter c is not in the list, so it is
    // taken.
    return in != it.negated;
  };
  const std::size_t n = text.size(), m = items.size();
  std::vector<std::vector<bool>> reachable(n + 1, std::vector<bool>(m + 1, false));
  // An empty text matches an empty pattern. The rest of column 0 stays false, because a text with
  // characters cannot match no items.
  reachable[0][0] = true;
  // Starts at 0 so that stars can match an empty text. Rows go in rising order because each cell
  // reads only the row above or the cell to its left.
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const Item& it = items[j - 1];
      if (it.kind == '*') {
        // A star either takes nothing, which keeps the answer for the items before it, or takes
        // one more character after already matching up to i - 1. For "a*b" over "ab", the star is
        // reachable after the a by taking nothing, and the b then completes the match.
        reachable[i][j] = reachable[i][j - 1] || (i > 0 && reachable[i - 1][j]);
        continue;
      }
      // The other kinds each need one character, so they stay unreachable for an empty text. This
      // also keeps text[i - 1] within bounds.
      if (i == 0) continue;
      const char c = text[i - 1];
      bool takes = false;
      switch (it.kind) {
        case 'c': takes = lower(c) == lower(it.ch); break;
        case '?': takes = true; break;
        case '#': takes = c >= '0' && c <= '9'; break;
        case '[': takes = in_list(it, c); break;
      }
      reachable[i][j] = takes && reachable[i - 1][j - 1];
    }
  }
  return reachable[n][m];
}

// The search results by their definition, through the reference matcher on every part.
bool reference_first(const std::string& text, const std::string& pattern, std::int64_t& begin,
                     std::int64_t& end) {
  // The loop order is the definition: ends rise on the outside and starts fall on the inside, so
  // the first hit has the earliest end and then the latest start. For a*b over "aaaaaaab" that is
  // 7 to 8. Without a hit, begin and end are left alone.
  for (std::size_t e = 1; e <= text.size(); ++e) {
    for (std::size_t b = e; b >= 1; --b) {
      if (reference_like(text.substr(b - 1, e - b + 1), pattern)) {
        begin = static_cast<std::int64_t>(b);
        end = static_cast<std::int64_t>(e);
        return true;
      }
    }
  }
  return false;
}

bool reference_last(const std::string& text, const std::string& pattern, std::int64_t& begin,
                    std::int64_t& end) {
  // The mirror order: starts fall on the outside and ends rise on the inside. For a*b over "b ab
  // a" the first hit is 3 to 4. An empty text skips the loop, so b does not drop below zero and
  // wrap.
  for (std::size_t b = text.size(); b >= 1; --b) {
    for (std::size_t e = b; e <= text.size(); ++e) {
      if (reference_like(text.substr(b - 1, e - b + 1), pattern)) {
        begin = static_cast<std::int64_t>(b);
        end = static_cast<std::int64_t>(e);
        return true;
      }
    }
  }
  return false;
}

struct NamedText {
  const char* name;
  const char* text;
};

// Runs all 150 pairs of pattern and text. Each whole-text match is compared with both the
// reference and the runtime's own Like, so a misreading of the rules in one of them would show as
// a disagreement.
TEST(TextScanLikeMatch, MatcherAndSearchesAgreeWithAPlainReference) {
  const NamedText patterns[] = {
      {"literal", "ab"},
      {"star_between", "a*b"},
      {"stars_everywhere", "*a*b*c*d*"},
      {"many_stars_with_a_tail", "*a*a*a*ab"},
      {"question_marks", "a??b"},
      {"star_and_question", "?*?"},
      {"digits", "#*#"},
      {"list_and_range", "[a-c]*[x-z]"},
      {"negated_list", "[!ab]b"},
      {"empty_list_takes_nothing", "a[]b"},
      {"bracketed_wildcards", "[*][?]"},
      {"case_blind", "AB*Y"},
      {"trailing_star", "ba*"},
      {"only_a_star", "*"},
      {"empty", ""},
  };
  const NamedText texts[] = {
      {"empty", ""},
      {"single", "a"},
      {"plain", "ab"},
      {"mixed_case", "xAbCdY"},
      {"repeats", "aaaaaaab"},
      {"scattered", "zaxbxcxdz"},
      {"digits", "a12b3"},
      {"wildcards", "a*?b"},
      {"reversed", "dcbadcba"},
      {"spaced", "b ab a"},
  };
  for (const NamedText& p : patterns) {
    // Compiled once and reused for every text in the inner loop.
    const Like_Pattern compiled(p.text);
    for (const NamedText& t : texts) {
      SCOPED_TRACE(std::string(p.name) + " over " + t.name);
      EXPECT_EQ(compiled.Matches(t.text), reference_like(t.text, p.text));
      EXPECT_EQ(compiled.Matches(t.text),
                platform::rt::Like(t.text, p.text, platform::rt::vbTextCompare));

      std::int64_t begin = 0, end = 0, want_begin = 0, want_end = 0;
      const bool want_first = reference_first(t.text, p.text, want_begin, want_end);
      // The reference searches try only parts of at least one character, so they cannot express
      // the special results for an empty text or an empty pattern. The two tables of fixed rows
      // cover those.
      if (*t.text != '\0' && *p.text != '\0') {
        EXPECT_EQ(Find_First_Like_Match(t.text, p.text, begin, end), want_first);
        if (want_first) {
          EXPECT_EQ(begin, want_begin);
          EXPECT_EQ(end, want_end);
        }
        // The first search may have left its match end here, which the last search would take as a
        // limit. Zero makes it look at the whole text again.
        begin = end = 0;
        const bool want_last = reference_last(t.text, p.text, want_begin, want_end);
        EXPECT_EQ(Find_Last_Like_Match(t.text, p.text, begin, end), want_last);
        if (want_last) {
          EXPECT_EQ(begin, want_begin);
          EXPECT_EQ(end, want_end);
        }
      }
    }
  }
}

struct ScanGrowthCase {
  const char* name;
  const char* pattern;
  // Builds a text of exactly n characters, so one row can supply both lengths being compared.
  std::string (*make)(std::size_t n);
};

std::string all_x(std::size_t n) { return std::string(n, 'x'); }
// Needs n of at least 4, since the subtraction is unsigned.
std::string letters_at_the_end(std::size_t n) { return std::string(n - 4, 'x') + "abcd"; }
// Puts the four letters at fifths of the length, for n = 2000 at indexes 400, 800, 1200 and 1600,
// so each star has a long run to cross.
std::string letters_spread(std::size_t n) {
  std::string s(n, 'x');
  s[n / 5] = 'a';
  s[2 * n / 5] = 'b';
  s[3 * n / 5] = 'c';
  s[4 * n / 5] = 'd';
  return s;
}
// With no b in the text, the many-star pattern fails only after every way of placing its stars is
// ruled out, which is the costly case for a backtracking matcher.
std::string all_a(std::size_t n) { return std::string(n, 'a'); }
std::string all_a_then_b(std::size_t n) { return std::string(n - 1, 'a') + "b"; }

// The work of both searches, counted in the matcher's steps, for a name of n and of 2n
// characters: n log n growth allows a factor of 2 (log 2n / log n); a matcher that backtracks
// over its stars grows by 4 or more.
TEST(TextScanLikeMatch, SearchWorkGrowsNoFasterThanNLogN) {
  const ScanGrowthCase rows[] = {
      {"no_match", "*a*b*c*d*", all_x},
      {"match_at_the_end", "*a*b*c*d*", letters_at_the_end},
      {"match_spread_over_the_name", "*a*b*c*d*", letters_spread},
      {"many_stars_over_a_run_without_the_tail", "*a*a*a*a*a*b", all_a},
      {"many_stars_over_a_run_with_the_tail", "*a*a*a*a*a*b", all_a_then_b},
  };
  constexpr std::size_t n = 2000;
  // For n = 2000 this is 2 * 11.97 / 10.97, about 2.18. The 5 percent margin below raises the
  // limit to about 2.29, still well under the factor of 4 that quadratic work would show.
  const double allowed = 2.0 * std::log2(2.0 * n) / std::log2(static_cast<double>(n));
  for (const ScanGrowthCase& c : rows) {
    SCOPED_TRACE(c.name);
    for (bool last : {false, true}) {
      SCOPED_TRACE(last ? "last match" : "first match");
      Like_Search_Stats small, large;
      std::int64_t b1 = 0, e1 = 0, b2 = 0, e2 = 0;
      const std::string name_n = c.make(n), name_2n = c.make(2 * n);
      if (last) {
        Find_Last_Like_Match(name_n, c.pattern, b1, e1, &small);
        Find_Last_Like_Match(name_2n, c.pattern, b2, e2, &large);
      } else {
        Find_First_Like_Match(name_n, c.pattern, b1, e1, &small);
        Find_First_Like_Match(name_2n, c.pattern, b2, e2, &large);
      }
      // Stops the test before a division by zero, and catches a search that did not fill in its
      // counters.
      ASSERT_GT(small.steps, 0);
      const double growth = static_cast<double>(large.steps) / static_cast<double>(small.steps);
      EXPECT_LE(growth, allowed * 1.05) << small.steps << " then " << large.steps;
      // A whole-name match per bisection step, and a few more: logarithmic in the length.
      EXPECT_LE(small.matches, 2 * static_cast<std::int64_t>(std::log2(n)) + 4);
    }
  }
}

// The position is both where reading starts and, afterwards, where the next call can carry on, so
// repeated calls walk through the values of a text.
struct QuotedCase {
  const char* name;
  const char* text;
  std::int64_t position_in;
  const char* value;
  std::int64_t position_out;
};

// In the first row the opening quote is at 5, the doubled quote at 8 and 9 is read as one, and the
// closing quote is at 15, so the position becomes 16. With no quote or an unclosed one, the
// position ends one past the last byte: "VER,3" gives 6. A position already beyond the end is left
// unchanged.
TEST(TextScanQuotedText, ReadsTheNextQuotedValueAndStopsAfterItsClosingQuote) {
  const QuotedCase rows[] = {
      {"doubled_quote_is_one", "PIC,'it''s.jpg',ROT:90;", 1, "it's.jpg", 16},
      {"double_quotes_with_a_single_inside", "DIR,\"Bob's\",x", 1, "Bob's", 12},
      {"second_value_from_the_last_position", "DIR,'a',TIM,'b'", 8, "b", 16},
      {"no_quote_reads_nothing", "VER,3", 1, "", 6},
      {"unclosed_value_runs_to_the_end", "x,'abc''d", 1, "abc'd", 10},
      {"empty_value", "''", 1, "", 3},
      {"lone_quote_at_the_end", "'", 1, "", 2},
      {"position_below_one_counts_as_one", "'a'", -3, "a", 4},
      {"position_past_the_end", "'a'", 9, "", 9},
      {"multibyte_value", "PIC,'Caf\xC3\xA9.jpg';", 1, "Caf\xC3\xA9.jpg", 16},
  };
  for (const QuotedCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::int64_t position = c.position_in;
    // Filled beforehand so that rows expecting an empty value prove the old content is cleared.
    std::string value = "left over";
    Read_Next_Quoted_Text(c.text, position, value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(position, c.position_out);
  }
}

enum class Doubling { Single, Double, Ampersand, Char };

struct DoublingCase {
  const char* name;
  Doubling kind;
  const char* text;
  const char* quote;  // Char only
  const char* expected;
};

// With a free choice of quote, only its first character is doubled, so "|x" doubles the bar alone,
// and an empty quote means a blank. A multibyte quote is repeated as a whole, not byte by byte.
TEST(TextScanDoubling, EveryOccurrenceIsWrittenTwice) {
  const DoublingCase rows[] = {
      {"single_quote", Doubling::Single, "it's", "", "it''s"},
      {"single_quotes_side_by_side", Doubling::Single, "''", "", "''''"},
      {"no_single_quote_unchanged", Doubling::Single, "plain", "", "plain"},
      {"double_quotes", Doubling::Double, "say \"hi\"", "", "say \"\"hi\"\""},
      {"ampersand", Doubling::Ampersand, "Save & Close", "", "Save && Close"},
      {"ampersand_at_both_ends", Doubling::Ampersand, "&a&", "", "&&a&&"},
      {"first_character_of_quote", Doubling::Char, "a|b|", "|x", "a||b||"},
      {"empty_quote_is_a_blank", Doubling::Char, "a b", "", "a  b"},
      {"multibyte_quote", Doubling::Char, "a\xC2\xAB" "b", "\xC2\xAB", "a\xC2\xAB\xC2\xAB" "b"},
      {"empty_text", Doubling::Char, "", "'", ""},
  };
  for (const DoublingCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::string out;
    // The row's quote is passed on only in the Char case, so the other rows leave it empty.
    switch (c.kind) {
      case Doubling::Single: out = Double_Single_Quotes(c.text); break;
      case Doubling::Double: out = Double_Double_Quotes(c.text); break;
      case Doubling::Ampersand: out = Double_Ampersands(c.text); break;
      case Doubling::Char: out = Double_Quote_Char(c.text, c.quote); break;
    }
    EXPECT_EQ(out, c.expected);
  }
}

struct PrefixCase {
  const char* name;
  const char* text;
  const char* other;
  const char* expected;
};

// The comparison is exact in case and works by character, not by folder: the result may stop
// inside a folder name, as in ".../200". Two characters that share only their lead byte are both
// dropped, since keeping that byte would leave half a character.
TEST(TextScanCommonPrefix, KeepsTheLeadingPartBothShareExactly) {
  const PrefixCase rows[] = {
      {"sibling_folders", "/home/bob/Photos/2004/", "/home/bob/Photos/2005/", "/home/bob/Photos/200"},
      {"case_differs_so_folders_differ", "/home/bob/Photos/", "/home/bob/photos/", "/home/bob/"},
      {"other_is_a_shorter_leading_part", "/a/b/c", "/a/b", "/a/b"},
      {"other_is_longer", "/a", "/a/b", "/a"},
      {"identical", "/a/b", "/a/b", "/a/b"},
      {"empty_other", "/a", "", ""},
      {"nothing_shared", "abc", "xbc", ""},
      {"multibyte_character_shared", "/Fotos/\xC3\x84rger", "/Fotos/\xC3\x84pfel", "/Fotos/\xC3\x84"},
      {"lead_byte_alone_is_not_kept", "/x/\xC3\xA9", "/x/\xC3\xA8", "/x/"},
  };
  for (const PrefixCase& c : rows) {
    SCOPED_TRACE(c.name);
    // The function shortens its first argument in place, so it needs a string of its own.
    std::string text = c.text;
    Keep_Common_Prefix(text, c.other);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace korvo
