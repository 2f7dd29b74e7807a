// Text built-ins: lengths, parts, case, trimming, searching, replacing, splitting and
// joining, character codes, and the program's own set scans and quoting. Texts are UTF-8
// inside Variants; positions and lengths count code points, the B functions two bytes per
// UTF-16 unit (a byte count that ends inside a unit takes the whole units before it).
// Searches run in linear time whatever the texts, so no formula can make one slow.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "formulas/builtins_eval.h"
#include "formulas/text_positions.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "foundation/numbers.h"
#include "foundation/text_scan.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_compare.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::builtins {

namespace rt = platform::rt;
namespace tc = token_code;
namespace text = platform::text;
using rt::Variant;

namespace {

// A code point takes at least one byte, so the first check can refuse a text before it is
// converted. The second counts the real bytes: 10 letters of two bytes each pass the first check
// as 10 and the second as 20.
std::string utf8(std::u32string_view s) {
  Check_Text_Size(s.size());
  std::string out = text::from_u32(s);
  Check_Text_Size(out.size());
  return out;
}

// The code point of a UTF-16 unit taken alone: surrogates cannot stand alone in UTF-8.
char32_t unit_character(std::uint32_t unit) {
  // ChrW(-10240) gives the unit D800 and so comes out as the replacement character.
  return (unit >= 0xD800 && unit <= 0xDFFF) ? U'\uFFFD' : static_cast<char32_t>(unit);
}

// Folds a text for a case-blind search; simple folding keeps one code point per code point.
std::u32string folded(const std::u32string& s) {
  std::u32string out = text::to_u32(text::case_fold(text::from_u32(s)));
  // Callers use positions found in the folded text to cut the original, so both must have the same
  // length. If folding changed the length, the unfolded text is used and the search then respects
  // case.
  return out.size() == s.size() ? out : s;
}

// Positions (0-based) where `find` occurs in `s`, non-overlapping, left to right, from
// `from`, at most `limit` of them (negative: all). Knuth-Morris-Pratt: linear time.
std::vector<std::size_t> occurrences(const std::u32string& s, const std::u32string& find,
                                     std::size_t from, std::int64_t limit) {
  std::vector<std::size_t> found;
  // An empty find gives no matches here; callers that want another answer for it must give it
  // before the call.
  if (find.empty() || limit == 0) return found;
  // border[i] is the length of the longest start of find that also ends at i without being the
  // whole piece. For "abab" the table is 0, 0, 1, 2.
  std::vector<std::size_t> border(find.size(), 0);
  for (std::size_t i = 1, k = 0; i < find.size(); ++i) {
    while (k > 0 && find[i] != find[k]) k = border[k - 1];
    if (find[i] == find[k]) ++k;
    border[i] = k;
  }
  // k counts how many characters of find match just before i. On a mismatch k falls back through
  // the table while i only moves forward, so no character of s is compared from the start again.
  std::size_t k = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    while (k > 0 && s[i] != find[k]) k = border[k - 1];
    if (s[i] == find[k]) ++k;
    if (k == find.size()) {
      // i stands on the last character of the match: "ab" in "xab" is complete at i = 2 and starts
      // at 2 + 1 - 2 = 1.
      found.push_back(i + 1 - find.size());
      if (limit > 0 && static_cast<std::int64_t>(found.size()) >= limit) break;
      k = 0;  // matches do not overlap
    }
  }
  return found;
}

// The last occurrence of find that lies wholly within the first `end` code points.
std::int64_t last_occurrence(const std::u32string& s, const std::u32string& find,
                             std::size_t end) {
  // Reversing both texts turns the last match into the first, so occurrences can stop after one
  // hit. For "ab" in "abcab" with end 5, "ba" is found in "bacba" at 0, and 5 - 0 - 2 + 1 gives
  // position 4. The result counts from 1, and 0 means not found.
  const std::u32string head = s.substr(0, end);
  std::u32string reversed_head(head.rbegin(), head.rend());
  const std::u32string reversed_find(find.rbegin(), find.rend());
  const std::vector<std::size_t> hit = occurrences(reversed_head, reversed_find, 0, 1);
  if (hit.empty()) return 0;
  return static_cast<std::int64_t>(head.size() - hit[0] - find.size()) + 1;
}

// Both texts of a search in the form in which they are compared. Folding keeps the length, so
// positions in text are also positions in the caller's original.
struct Searched {
  std::u32string text;
  std::u32string find;
};

Searched prepare_search(const Variant& s, const Variant& f, int compare) {
  Searched out{text::to_u32(Text_Argument(s)), text::to_u32(Text_Argument(f))};
  if (compare == rt::vbTextCompare) {
    out.text = folded(out.text);
    out.find = folded(out.find);
  }
  return out;
}

// Positions and lengths are computed in 64 bits and become a Long here; what does not fit raises
// an overflow.
Variant position(std::int64_t p) {
  if (p > 2147483647) Raise(6);
  return Variant(static_cast<rt::Long>(p));
}

// InStr: the character position of find in text at or after start.
std::int64_t instr(const Searched& s, std::int64_t start) {
  // The order of these tests decides the edge cases. An empty text gives 0 even for an empty find,
  // and an empty find gives back start even when start lies beyond the end, because that is tested
  // last. Start counts from 1, and the caller has already refused smaller values.
  if (s.text.empty()) return 0;
  if (s.find.empty()) return start;
  if (start > static_cast<std::int64_t>(s.text.size())) return 0;
  const auto hit = occurrences(s.text, s.find, static_cast<std::size_t>(start - 1), 1);
  return hit.empty() ? 0 : static_cast<std::int64_t>(hit[0]) + 1;
}

// Looks at the type and not the content, so the text "5" is not numeric here.
bool numeric_type(const Variant& v) { return Is_Numeric_Var_Type(rt::VarType(v)); }

// t is the index of the searched text and t + 1 that of the find text; with t = 1 the first
// argument is the start. Two arguments leave t at 0 and start at 1.
Variant in_string(Args args, bool bytes) {
  // The runtime decides a three-argument call by the argument types.
  std::size_t t = 0;
  std::int64_t start = 1;
  int compare = rt::vbBinaryCompare;
  if (args.size() == 3) {
    // A number before two texts is a start: InStr(3, "abcabc", "b") searches from 3 and gives 5.
    if (numeric_type(args[0]) && args[1].is_string() && args[2].is_string()) {
      t = 1;
    } else if (numeric_type(args[2]) && args[0].is_string() && args[1].is_string()) {
      // Two texts before a number leave the start at 1, and the number is the compare mode.
      compare = Compare_Argument(args[2]);
    } else {
      // All other mixtures are read as start, text, find, so a start given as the text "2" still
      // works through CLng.
      t = 1;
    }
  } else if (args.size() == 4) {
    t = 1;
    compare = Compare_Argument(args[3]);
  }
  if (t == 1) start = rt::CLng(args[0]);
  // The start is checked before the Null test, so a start of 0 raises 5 even when one of the texts
  // is Null.
  if (start < 1) Raise(5);
  if (args[t].is_null() || args[t + 1].is_null()) return null_value();
  if (!bytes) return position(instr(prepare_search(args[t], args[t + 1], compare), start));
  // Byte positions over UTF-16 units: a match starts on a unit, two bytes each.
  const std::u16string s16 = text::to_u16(Text_Argument(args[t]));
  const std::u16string f16 = text::to_u16(Text_Argument(args[t + 1]));
  Searched s;
  // Each UTF-16 unit is stored in a 32-bit character of its own, which lets instr search by units.
  // These strings are not valid code points where a surrogate pair occurs and must not be
  // converted back to UTF-8.
  s.text.assign(s16.begin(), s16.end());
  s.find.assign(f16.begin(), f16.end());
  if (s.text.empty()) return position(0);
  // Answered before the start is turned into a unit, because the way back would lose even bytes: a
  // start of 4 must come back as 4, not as 3.
  if (s.find.empty()) return position(start);
  const std::int64_t unit = (start + 1) / 2;
  const std::int64_t hit = instr(s, unit);
  // Unit 1 begins at byte 1, unit 2 at byte 3 and unit 3 at byte 5, hence 2 * hit - 1. A miss
  // stays 0 and must not go through that formula.
  return position(hit == 0 ? 0 : 2 * hit - 1);
}

Variant in_string_reverse(Args args) {
  const std::int64_t start = args.size() > 2 ? rt::CLng(args[2]) : -1;
  const int compare = args.size() > 3 ? Compare_Argument(args[3]) : rt::vbBinaryCompare;
  // -1 stands for the end of the text; 0 and all lower numbers raise 5.
  if (start == 0 || start < -1) Raise(5);
  if (args[0].is_null() || args[1].is_null()) return null_value();
  const Searched s = prepare_search(args[0], args[1], compare);
  const auto length = static_cast<std::int64_t>(s.text.size());
  const std::int64_t end = start == -1 ? length : start;
  if (s.text.empty()) return position(0);
  // An empty find gives back the start position, even one beyond the end, since the length is
  // tested only on the next line.
  if (s.find.empty()) return position(end);
  if (end > length) return position(0);
  // A match has to end at or before end, not just begin there. For "bc" in "abcabc" with a start
  // of 5, only "abcab" is searched and the answer is 2.
  return position(last_occurrence(s.text, s.find, static_cast<std::size_t>(end)));
}

Variant replace(Args args) {
  // Replace has no Null answer: each of its three texts raises 94 when it is Null.
  const std::u32string expr = text::to_u32(Text_Argument(args[0]));
  const std::u32string find = text::to_u32(Text_Argument(args[1]));
  const std::u32string replacement = text::to_u32(Text_Argument(args[2]));
  const std::int64_t start = args.size() > 3 ? rt::CLng(args[3]) : 1;
  const std::int64_t count = args.size() > 4 ? rt::CLng(args[4]) : -1;
  const int compare = args.size() > 5 ? Compare_Argument(args[5]) : rt::vbBinaryCompare;
  if (start < 1 || count < -1) Raise(5);
  // The result begins at start, as the runtime's Replace gives it.
  if (start > static_cast<std::int64_t>(expr.size())) return Variant(std::string());
  // The characters before start are dropped and not copied to the result: replacing "b" by "x" in
  // "abcabc" from 3 gives "caxc".
  const std::u32string rest = expr.substr(static_cast<std::size_t>(start - 1));
  if (find.empty() || count == 0) return Variant(utf8(rest));
  // The matches are sought in folded copies, but the pieces are cut from rest, so text that is
  // kept retains its own case.
  const std::u32string search = compare == rt::vbTextCompare ? folded(rest) : rest;
  const std::u32string sought = compare == rt::vbTextCompare ? folded(find) : find;
  const std::vector<std::size_t> hits = occurrences(search, sought, 0, count);
  // Sized before it is built.
  const std::uint64_t size = rest.size() - hits.size() * find.size() +
                             std::uint64_t{hits.size()} * replacement.size();
  // This counts code points, the least number of bytes the result can need; utf8 tests the exact
  // size at the end. With 10 characters, 3 matches of 2 and a replacement of 5, it is 10 - 6 + 15
  // = 19.
  Check_Text_Size(size);
  std::u32string out;
  out.reserve(size);
  std::size_t from = 0;
  for (const std::size_t hit : hits) {
    // Copies the stretch between the previous match and this one. It relies on the hits being in
    // ascending order and not overlapping, as occurrences delivers them; otherwise hit - from
    // would wrap below zero.
    out.append(rest, from, hit - from);
    out += replacement;
    from = hit + find.size();
  }
  out.append(rest, from, std::u32string::npos);
  return Variant(utf8(out));
}

// Builds an array that starts at 0 whatever the count is. An empty list gives the bounds 0 to -1,
// an array without elements. The texts are moved out of items, which is why it is taken by value.
Variant string_array(std::vector<std::string> items) {
  if (static_cast<std::int64_t>(items.size()) > Formula_Max_Array_Elements) Raise(7);
  const auto n = static_cast<std::int32_t>(items.size());
  rt::Array a({rt::Bounds{0, n - 1}});
  for (std::int32_t i = 0; i < n; ++i) a.at({i}) = Variant(std::move(items[static_cast<std::size_t>(i)]));
  return Variant(std::move(a));
}

Variant split(Args args) {
  const std::u32string expr = text::to_u32(Text_Argument(args[0]));
  const std::u32string delimiter =
      args.size() > 1 ? text::to_u32(Text_Argument(args[1])) : std::u32string(U" ");
  const std::int64_t limit = args.size() > 2 ? rt::CLng(args[2]) : -1;
  const int compare = args.size() > 3 ? Compare_Argument(args[3]) : rt::vbBinaryCompare;
  if (limit < -1) Raise(5);
  std::vector<std::string> items;
  // An empty text splits into no elements at all, not into one empty element.
  if (expr.empty() || limit == 0) return string_array(std::move(items));
  // With nothing to split at, or room for just one part, the whole text is the single element.
  if (delimiter.empty() || limit == 1) {
    items.push_back(text::from_u32(expr));
    return string_array(std::move(items));
  }
  const std::u32string search = compare == rt::vbTextCompare ? folded(expr) : expr;
  const std::u32string sought = compare == rt::vbTextCompare ? folded(delimiter) : delimiter;
  // A limit counts parts, and that many parts need one delimiter fewer. Splitting "a,b,c" at ","
  // with limit 2 looks for one match and gives "a" and "b,c".
  const std::vector<std::size_t> hits = occurrences(search, sought, 0, limit > 0 ? limit - 1 : -1);
  // One more part than matches will be made, so reaching the limit with the matches alone is
  // already too many. The test comes before the parts are built.
  if (static_cast<std::int64_t>(hits.size()) >= Formula_Max_Array_Elements) Raise(7);
  std::size_t from = 0;
  for (const std::size_t hit : hits) {
    items.push_back(text::from_u32(std::u32string_view(expr).substr(from, hit - from)));
    from = hit + delimiter.size();
  }
  // The rest after the last delimiter is added even when it is empty, so "a," gives "a" and an
  // empty text.
  items.push_back(text::from_u32(std::u32string_view(expr).substr(from)));
  return string_array(std::move(items));
}

// The tests run from left to right, so array() is reached only for an array and its dimensions
// only once it is allocated. The result refers into v and must not outlive it.
const rt::Array& one_dimensional(const Variant& v) {
  if (!v.is_array() || !v.array().allocated() || v.array().dimensions() != 1) Raise(13);
  return v.array();
}

Variant join(Args args) {
  const rt::Array& a = one_dimensional(args[0]);
  const std::string delimiter = args.size() > 1 ? Text_Argument(args[1]) : std::string(" ");
  std::string out;
  bool first = true;
  for (const Variant& element : a.elements()) {
    const std::string item = Text_Argument(element);
    // Tested before the item is added, so the joined text does not grow past the limit first. A
    // Null element has already raised 94 by this point.
    Check_Text_Size(std::uint64_t{out.size()} + delimiter.size() + item.size());
    // The flag is needed because out can still be empty after the first element: an empty text and
    // "a" joined with "," must give ",a".
    if (!first) out += delimiter;
    out += item;
    first = false;
  }
  return Variant(std::move(out));
}

Variant filter(Args args) {
  const rt::Array& a = one_dimensional(args[0]);
  const std::u32string match = text::to_u32(Text_Argument(args[1]));
  const bool include = args.size() > 2 ? rt::CBool(args[2]) : true;
  const int compare = args.size() > 3 ? Compare_Argument(args[3]) : rt::vbBinaryCompare;
  const std::u32string sought = compare == rt::vbTextCompare ? folded(match) : match;
  std::vector<std::string> kept;
  for (const Variant& element : a.elements()) {
    std::string item = Text_Argument(element);
    std::u32string s = text::to_u32(item);
    if (compare == rt::vbTextCompare) s = folded(s);
    // An empty match counts as found in every element, so all are kept when include is true and
    // none when it is false.
    const bool found = sought.empty() || !occurrences(s, sought, 0, 1).empty();
    // The item is kept in its original case; only its copy s was folded for the comparison.
    if (found == include) kept.push_back(std::move(item));
  }
  return string_array(std::move(kept));
}

// Mid over code points (bytes: over UTF-16 units, positions and lengths in bytes).
Variant middle(Args args, bool bytes) {
  const std::int64_t start = rt::CLng(args[1]);
  // -1 marks a length that was left out. The next line looks at the argument count too, so that a
  // -1 passed by the formula is refused and not taken for that mark.
  const std::int64_t length = args.size() > 2 ? rt::CLng(args[2]) : -1;
  if (start < 1 || (args.size() > 2 && length < 0)) Raise(5);
  if (args[0].is_null()) return null_value();
  if (bytes) {
    const std::u16string s = text::to_u16(Text_Argument(args[0]));
    // Byte positions become unit positions: start 3 with length 4 skips one unit and takes two.
    const auto first = static_cast<std::size_t>((start - 1) / 2);
    // Besides giving the empty answer, this keeps substr from throwing for a position beyond the
    // end.
    if (first >= s.size()) return Variant(std::string());
    const std::size_t n = length < 0 ? std::u16string::npos : static_cast<std::size_t>(length / 2);
    return Variant(text::from_u16(std::u16string_view(s).substr(first, n)));
  }
  const std::u32string s = text::to_u32(Text_Argument(args[0]));
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= s.size()) return Variant(std::string());
  // npos takes everything up to the end, and substr also cuts a length that reaches too far.
  const std::size_t n = length < 0 ? std::u32string::npos : static_cast<std::size_t>(length);
  return Variant(text::from_u32(std::u32string_view(s).substr(first, n)));
}

Variant left_or_right(Args args, bool right, bool bytes) {
  const std::int64_t n = rt::CLng(args[1]);
  if (n < 0) Raise(5);
  if (args[0].is_null()) return null_value();
  if (bytes) {
    const std::u16string s = text::to_u16(Text_Argument(args[0]));
    // An odd count rounds down to whole units: 5 bytes take 2 units.
    const std::size_t k = std::min<std::size_t>(s.size(), static_cast<std::size_t>(n / 2));
    return Variant(text::from_u16(right ? std::u16string_view(s).substr(s.size() - k)
                                        : std::u16string_view(s).substr(0, k)));
  }
  const std::u32string s = text::to_u32(Text_Argument(args[0]));
  // Limiting k to the size gives the whole text for a larger count and keeps s.size() - k on the
  // next line from wrapping below zero.
  const std::size_t k = std::min<std::size_t>(s.size(), static_cast<std::size_t>(n));
  return Variant(text::from_u32(right ? std::u32string_view(s).substr(s.size() - k)
                                      : std::u32string_view(s).substr(0, k)));
}

// Only the ordinary space is trimmed; tabs, line breaks and no-break spaces stay.
bool is_blank(char32_t c) { return c == U' '; }

Variant trimmed(const Variant& v, bool front, bool back) {
  if (v.is_null()) return v;
  const std::u32string s = text::to_u32(Text_Argument(v));
  // The text left over is the range from b up to but not including e. For a text of spaces alone
  // the front loop brings b up to e, the back loop stops at once, and the result is empty.
  std::size_t b = 0;
  std::size_t e = s.size();
  if (front) {
    while (b < e && is_blank(s[b])) ++b;
  }
  if (back) {
    while (e > b && is_blank(s[e - 1])) --e;
  }
  return Variant(text::from_u32(std::u32string_view(s).substr(b, e - b)));
}

enum class Case { Upper, Lower, Proper };

// Changes each code point by itself, so the number of characters stays the same; a letter whose
// capital form takes two characters, such as the German sharp s, is left as it is.
std::string with_case(const std::string& s, Case c) {
  std::u32string u = text::to_u32(s);
  bool word_start = true;
  for (char32_t& ch : u) {
    const bool upper = c == Case::Upper || (c == Case::Proper && word_start);
    ch = static_cast<char32_t>(upper ? u_toupper(static_cast<UChar32>(ch))
                                     : u_tolower(static_cast<UChar32>(ch)));
    // Only the listed blanks and a zero character begin a new word, while hyphens and apostrophes
    // do not: "o'neil smith-jones" becomes "O'neil Smith-jones".
    word_start = ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\r' || ch == U'\f' ||
                 ch == U'\v' || ch == U'\0';
  }
  return text::from_u32(u);
}

Variant string_conversion(Args args) {
  const std::string s = Text_Argument(args[0]);
  const std::int64_t conversion = rt::CLng(args[1]);
  // The text is Unicode already: vbUnicode and vbFromUnicode change nothing. The wide,
  // narrow and kana conversions belong to East Asian locales, which the runtime refuses
  // elsewhere.
  switch (conversion & ~std::int64_t{64 | 128}) {
    // The two Unicode bits were masked off, so 64 alone lands here and 65 counts as upper case.
    case 0: return Variant(s);
    case 1: return Variant(with_case(s, Case::Upper));
    case 2: return Variant(with_case(s, Case::Lower));
    case 3: return Variant(with_case(s, Case::Proper));
    default: Raise(5);
  }
}

Variant repeated(Args args) {
  const std::int64_t n = rt::CLng(args[0]);
  if (n < 0) Raise(5);
  if (args[1].is_null()) return null_value();
  char32_t c = 0;
  if (const auto* s = args[1].get_if<std::string>()) {
    const std::u32string u = text::to_u32(*s);
    if (u.empty()) Raise(5);
    // Only the first character of the text is repeated.
    c = u[0];
  } else {
    const std::int64_t code = rt::CLng(args[1]);
    // A code is taken modulo 256 with a result that is not negative: 321 gives 65, the letter A,
    // and -1 gives 255. The second addition is needed because % keeps the sign of a negative
    // number.
    c = text::cp1252_code_point(static_cast<unsigned char>(((code % 256) + 256) % 256));
  }
  std::string one;
  text::append_utf8(one, c);
  // One character may take several bytes, so the product is what counts. It is tested in 64 bits
  // before any memory is reserved.
  Check_Text_Size(static_cast<std::uint64_t>(n) * one.size());
  std::string out;
  out.reserve(static_cast<std::size_t>(n) * one.size());
  for (std::int64_t i = 0; i < n; ++i) out += one;
  return Variant(std::move(out));
}

Variant character_code(std::uint32_t code, const Variant& v) {
  const std::string s = Text_Argument(v);
  if (s.empty()) Raise(5);
  const std::u16string u = text::to_u16(s);
  // An Integer is signed, so units from 8000 hex upward come out negative: U+FFFD is 65533 and
  // gives -3. Of a character beyond 16 bits this sees just the first half of the pair.
  if (code == tc::Kw_ASCW) return Variant(static_cast<rt::Integer>(static_cast<std::int16_t>(u[0])));
  // The low byte of the first UTF-16 unit, whatever character set the letter belongs to.
  if (code == tc::Kw_ASCB) return Variant(static_cast<rt::Integer>(u[0] & 0xFF));
  const char32_t first = text::to_u32(s)[0];
  const auto byte = text::cp1252_byte(first);
  // A character that has no place in code page 1252 is answered with the code of the question
  // mark, 63.
  return Variant(static_cast<rt::Integer>(byte ? *byte : '?'));
}

Variant character(std::uint32_t code, const Variant& v) {
  const std::int64_t n = rt::CLng(v);
  std::string out;
  if (code == tc::Kw_CHRW) {
    if (n < -32768 || n > 65535) Raise(5);
    // Negative numbers are the upper half of the 16-bit range, the counterpart of what AscW
    // returns: -3 becomes 65533.
    text::append_utf8(out, unit_character(static_cast<std::uint32_t>(n < 0 ? n + 65536 : n)));
  } else {
    if (n < 0 || n > 255) Raise(5);
    const auto byte = static_cast<unsigned char>(n);
    // ChrB uses the number as a code point, while Chr goes through code page 1252: 128 gives
    // U+0080 in the first case and the euro sign in the second.
    text::append_utf8(out, code == tc::Kw_CHRB ? static_cast<char32_t>(byte)
                                               : text::cp1252_code_point(byte));
  }
  return Variant(std::move(out));
}

// Hex and Oct of a whole number in two's complement of its width.
Variant digits_of(const Variant& v, int base) {
  if (v.is_null()) return v;
  std::uint64_t value = 0;
  if (v.is_empty()) {
    value = 0;
  } else if (const bool* b = v.get_if<bool>()) {
    // True is -1, which in the 16 bits of an Integer is FFFF.
    value = *b ? 0xFFFFu : 0;
  } else if (const rt::Integer* i = v.get_if<rt::Integer>()) {
    // The unsigned cast has to have the width of the type, or the sign would spread into the 64
    // bits: an Integer of -1 gives FFFF, while a Long of -1 gives FFFFFFFF by the last branch.
    value = static_cast<std::uint16_t>(*i);
  } else if (const rt::Byte* b = v.get_if<rt::Byte>()) {
    value = *b;
  } else {
    // All other types, texts included, are made a Long first, so a fraction is rounded and a
    // number beyond a Long fails in CLng.
    value = static_cast<std::uint32_t>(rt::CLng(v));
  }
  const char* digits = "0123456789ABCDEF";
  std::string out;
  // The body runs at least once, so that zero gives "0" and not an empty text. Digits come out
  // lowest first and are put in front: 8 in base 8 gives 0, then 1, and reads "10".
  do {
    out.insert(out.begin(), digits[value % static_cast<unsigned>(base)]);
    value /= static_cast<unsigned>(base);
  } while (value != 0);
  return Variant(std::move(out));
}

// The set scans over character positions (the foundation counts bytes).
Variant set_scan(std::uint32_t code, Args args) {
  const std::string s = Text_Argument(args[0]);
  const std::string set = Text_Argument(args[1]);
  // A start left out is 0, which both directions treat as having no start: the forward scans begin
  // at the first byte, and the reverse scans are passed 0.
  const std::int64_t start = args.size() > 2 ? rt::CLng(args[2]) : 0;
  const std::int64_t length = static_cast<std::int64_t>(text::length(s));
  std::int64_t found = 0;
  if (code == tc::Kw_SCAN || code == tc::Kw_SPAN) {
    const std::int64_t from = start < 1 ? 1 : First_Byte_Of_Character(s, start);
    found = code == tc::Kw_SCAN ? Find_Char_In_Set(s, set, from) : Find_Char_Not_In_Set(s, set, from);
  } else {
    // A start beyond the last character is passed as 0 like a missing one, so
    // First_Byte_Of_Character is asked only for a character that exists.
    const std::int64_t from = (start < 1 || start > length) ? 0 : First_Byte_Of_Character(s, start);
    found = code == tc::Kw_SCANREV ? Find_Char_In_Set_Reverse(s, set, from)
                                   : Find_Char_Not_In_Set_Reverse(s, set, from);
  }
  // The scans answer with a byte position, which is turned back into a character: a comma after
  // one letter of two bytes is found at byte 3 and reported as 2. Anything below 1 means no match
  // and gives 0.
  return position(found < 1 ? 0 : Character_Of_Byte(s, found));
}

}  // namespace

std::optional<Variant> Text_Function(std::uint32_t code, Args args) {
  switch (code) {
    case tc::Kw_LEN:
    case tc::Kw_LENB: {
      const Variant& v = args[0];
      if (v.is_null()) return null_value();
      // Every value but Null and Empty is measured as the text it converts to, so the length of a
      // number is the length of its written form.
      const std::string s = v.is_empty() ? std::string() : Text_Argument(v);
      // A character beyond 16 bits takes two units, so it counts 4 here but 1 in Len.
      if (code == tc::Kw_LENB) return position(2 * static_cast<std::int64_t>(text::to_u16(s).size()));
      return position(static_cast<std::int64_t>(text::length(s)));
    }
    case tc::Kw_ASC:
    case tc::Kw_ASCB:
    case tc::Kw_ASCW: return character_code(code, args[0]);
    case tc::Kw_CHR:
    case tc::Kw_CHRB:
    case tc::Kw_CHRW: return character(code, args[0]);
    case tc::Kw_LCASE:
    case tc::Kw_UCASE:
      if (args[0].is_null()) return null_value();
      return Variant(with_case(Text_Argument(args[0]), code == tc::Kw_UCASE ? Case::Upper : Case::Lower));
    case tc::Kw_LTRIM: return trimmed(args[0], true, false);
    case tc::Kw_RTRIM: return trimmed(args[0], false, true);
    case tc::Kw_TRIM: return trimmed(args[0], true, true);
    case tc::Kw_SPACE: {
      const std::int64_t n = rt::CLng(args[0]);
      if (n < 0) Raise(5);
      // A space is one byte, so the count is itself the size, tested before the text is built.
      Check_Text_Size(static_cast<std::uint64_t>(n));
      return Variant(std::string(static_cast<std::size_t>(n), ' '));
    }
    case tc::Kw_STRREVERSE: {
      // Reversed by code points so that no character of several bytes is torn apart; a combining
      // mark, however, ends up in front of the letter it followed.
      std::u32string u = text::to_u32(Text_Argument(args[0]));
      std::reverse(u.begin(), u.end());
      return Variant(text::from_u32(u));
    }
    case tc::Kw_LEFT: return left_or_right(args, false, false);
    case tc::Kw_LEFTB: return left_or_right(args, false, true);
    case tc::Kw_RIGHT: return left_or_right(args, true, false);
    case tc::Kw_RIGHTB: return left_or_right(args, true, true);
    case tc::Kw_MID: return middle(args, false);
    case tc::Kw_MIDB: return middle(args, true);
    case tc::Kw_STRING: return repeated(args);
    case tc::Kw_QUOTED: {
      const std::string s = Text_Argument(args[0]);
      const std::string quote = Text_Argument(args[1]);
      // Allows for every byte of the text being doubled, and is tested before Double_Quote_Char
      // builds the result.
      Check_Text_Size(2 * std::uint64_t{s.size()});
      return Variant(Double_Quote_Char(s, quote));
    }
    case tc::Kw_INSTR: return in_string(args, false);
    case tc::Kw_INSTRB: return in_string(args, true);
    case tc::Kw_INSTRREV: return in_string_reverse(args);
    case tc::Kw_REPLACE: return replace(args);
    case tc::Kw_SPLIT: return split(args);
    case tc::Kw_JOIN: return join(args);
    case tc::Kw_FILTER: return filter(args);
    case tc::Kw_STRCOMP: {
      // The compare mode is read before the Null test, so a wrong mode raises 5 even when one of
      // the texts is Null.
      const int compare = args.size() > 2 ? Compare_Argument(args[2]) : rt::vbBinaryCompare;
      if (args[0].is_null() || args[1].is_null()) return null_value();
      return Variant(static_cast<rt::Integer>(
          rt::compare_text(Text_Argument(args[0]), Text_Argument(args[1]), compare)));
    }
    case tc::Kw_STRCONV: return string_conversion(args);
    case tc::Kw_HEX: return digits_of(args[0], 16);
    case tc::Kw_OCT: return digits_of(args[0], 8);
    case tc::Kw_SCAN:
    case tc::Kw_SCANREV:
    case tc::Kw_SPAN:
    case tc::Kw_SPANREV: return set_scan(code, args);
    default: return std::nullopt;
  }
}

}  // namespace korvo::builtins
