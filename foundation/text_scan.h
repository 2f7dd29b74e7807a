// Small text procedures for tokenizers and searches: scanning for characters inside or
// outside a set, finding the first or last part of a text that matches a wildcard pattern,
// reading a quoted value out of a line, doubling quote characters and ampersands, and
// shortening a text to the prefix it shares with another.
//
// Texts are UTF-8. Positions count bytes from 1 (0: none) and are 64-bit, so texts of any
// length work. The scans and searches look at whole characters: a position they answer is
// the first byte of a character (for the end of a match, its last byte), and a start that
// falls inside a character counts from the next whole one. A byte that begins no valid
// UTF-8 sequence is a character of its own.
//
// Wildcard patterns are the runtime's Like patterns: "?" one character, "*" any run of
// characters (also none), "#" one digit 0-9, "[list]" one character of the list and
// "[!list]" one character not in it, where a list holds characters and ranges ("a-z").
// "?", "*", "#" and "[" stand for themselves inside brackets ("[*]"). Pattern searches are
// case-blind; the character-set scans and the quote functions compare exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/rt_like.h"

namespace korvo {

// Position of the first character at or after start that is a member of set (a start below
// 1 counts as 1); 0 when there is none or set is empty.
std::int64_t Find_Char_In_Set(std::string_view text, std::string_view set, std::int64_t start);
// Position of the last character at or before start that is a member of set; a start below 1
// or beyond the end counts as the last position; 0 when there is none or set is empty.
std::int64_t Find_Char_In_Set_Reverse(std::string_view text, std::string_view set,
                                      std::int64_t start);
// As Find_Char_In_Set, for the first character that is not a member (0 for an empty set).
std::int64_t Find_Char_Not_In_Set(std::string_view text, std::string_view set,
                                  std::int64_t start);
// As Find_Char_In_Set_Reverse, for the last character that is not a member.
std::int64_t Find_Char_Not_In_Set_Reverse(std::string_view text, std::string_view set,
                                          std::int64_t start);

// What a pattern search cost: whole-pattern matches run, and characters the matcher
// examined against a pattern state (its unit of work).
struct Like_Search_Stats {
  std::int64_t matches = 0;
  std::int64_t steps = 0;
};

// The part of text that matches pattern and ends first, searched from begin (1 when begin is
// 0 or below); of the matches that end there, the one that starts last. On success begin and
// end hold its first and last position. Without a match the answer is false and begin and end
// stay, except that a pattern that matches an empty text, over an empty rest of the text,
// sets both to 0.
// An invalid pattern (an unclosed "[", a descending range) raises RuntimeError 93.
bool Find_First_Like_Match(std::string_view text, std::string_view pattern, std::int64_t& begin,
                           std::int64_t& end, Like_Search_Stats* stats = nullptr);
// The part of the first end characters' bytes of text (the whole text when end is 0 or below)
// that matches pattern and starts last; of the matches that start there, the one that ends
// first. On success begin and end hold it (an empty pattern over an empty text answers true
// with begin 1 and end 0). Without a match false, begin and end unchanged. Raises as above.
bool Find_Last_Like_Match(std::string_view text, std::string_view pattern, std::int64_t& begin,
                          std::int64_t& end, Like_Search_Stats* stats = nullptr);

// A wildcard pattern compiled once and matched case-blind by keeping the set of pattern
// positions the text so far can reach: no backtracking, so a match costs at most the text's
// length times the pattern's, whatever the number of "*".
class Like_Pattern {
 public:
  // Raises RuntimeError 93 for an unclosed "[" or a descending range.
  explicit Like_Pattern(std::string_view pattern);
  // The whole text matches the pattern.
  bool Matches(std::string_view text, Like_Search_Stats* stats = nullptr) const;
  // The same over case-folded code points.
  bool Matches_Folded(std::u32string_view text, Like_Search_Stats* stats = nullptr) const;

 private:
  std::vector<platform::rt::LikeToken> tokens_;
  bool ends_with_star_ = false;
};

// Reads the next quoted value at or after position (a position below 1 counts as 1): skips to
// the next "'" or double quote and reads up to the matching closing quote, a doubled quote
// standing for one; position ends just after the closing quote. Without an opening quote the
// value is empty; without a closing one the value runs to the end and position ends one past it.
void Read_Next_Quoted_Text(std::string_view text, std::int64_t& position, std::string& value);

// The text with every occurrence of quote's first character doubled (an empty quote stands
// for a blank).
std::string Double_Quote_Char(std::string_view text, std::string_view quote);
// Every "'" doubled: a value between single quotes in the settings text.
std::string Double_Single_Quotes(std::string_view text);
// Every double quote doubled: a value between double quotes in the settings text.
std::string Double_Double_Quotes(std::string_view text);
// Every "&" doubled, for captions that would take "&" as an access-key mark.
std::string Double_Ampersands(std::string_view text);

// Shortens text to its longest leading run of whole characters that other starts with too.
// The comparison is exact: two folders whose names differ only in case are different folders.
void Keep_Common_Prefix(std::string& text, std::string_view other);

}  // namespace korvo
