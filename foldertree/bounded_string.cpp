/*
 * Keeps a text within a fixed number of bytes and reports whether each addition fitted. Text of
 * more than one character goes in through Append_Text, which cuts at a UTF-8 character boundary,
 * or, in Append_Quoted, after a check of the whole length. The readers Append_Until and
 * Read_Quoted also tell the caller how far they got in the source, even when the buffer could not
 * take everything.
 */
#include "foldertree/bounded_string.h"

#include <algorithm>

namespace ferngate {
namespace {

// Folds ASCII letters only, so the bytes of other UTF-8 characters compare exactly.
char upper_az(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same(char a, char b, bool case_sensitive) {
  return case_sensitive ? a == b : upper_az(a) == upper_az(b);
}

// The longest leading part of text that fits in room bytes without splitting a UTF-8
// character.
std::size_t fitting_length(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  // text[n] is the first byte left out. If it is a continuation byte, the cut would split a
  // character, so n moves back: a two-byte character with room for 1 gives 0.
  std::size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

Bounded_String::Bounded_String(int capacity)
    : capacity_(std::clamp(capacity, kMin_Capacity, kMax_Capacity)) {}

void Bounded_String::Set_Length(int n) { text_.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity_)), '\0'); }

void Bounded_String::Recount() {
  const std::size_t nul = text_.find('\0');
  if (nul != std::string::npos) text_.resize(nul);
}

bool Bounded_String::Copy_Text(std::string_view text) {
  text_.clear();
  return Append_Text(text);
}

bool Bounded_String::Append_Text(std::string_view text) {
  const std::size_t n = fitting_length(text, static_cast<std::size_t>(Free_Space()));
  text_.append(text.substr(0, n));
  return n == text.size();
}

bool Bounded_String::Append_Char(char c) {
  if (c == '\0') return true;
  if (Free_Space() <= 0) return false;
  text_.push_back(c);
  return true;
}

bool Bounded_String::Append_Until(std::string_view source, std::size_t& position, char delimiter,
                                  bool skip) {
  if (position > source.size()) position = source.size();
  std::size_t end = source.find(delimiter, position);
  if (end == std::string_view::npos) end = source.size();
  const bool fitted = Append_Text(source.substr(position, end - position));
  // The position moves past the whole piece even when only part of it fitted, so a caller's loop
  // still advances. Reading "a;b" from 0 up to ';' with skip appends "a" and leaves the position
  // at 2.
  position = end;
  if (skip && position < source.size()) ++position;
  return fitted;
}

// Collects the digits from the lowest up, reverses them and puts the fill in front. For -42 in
// width 5 with a space as pad, the sign takes one place, 4 remain for 2 digits, and 2 spaces, "-"
// and "42" result.
bool Bounded_String::Append_Number(long long value, int width, char pad) {
  width = std::min(std::max(width, 1), Free_Space());
  const bool negative = value < 0;
  // Counted in unsigned so that the most negative value has a magnitude.
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  if (negative) --width;
  width = std::min(width, 20);
  std::string digits;
  while (static_cast<int>(digits.size()) < width || magnitude > 0) {
    // The test for empty digits makes a value of 0 yield one "0"; after that only fill is missing
    // and the loop ends.
    if (magnitude > 0 || digits.empty()) {
      digits.push_back(static_cast<char>('0' + magnitude % 10));
      magnitude /= 10;
    } else {
      break;
    }
  }
  std::reverse(digits.begin(), digits.end());
  const int fill = std::max(0, width - static_cast<int>(digits.size()));
  std::string out(static_cast<std::size_t>(fill), pad);
  if (negative) out.push_back('-');
  out += digits;
  return Append_Text(out);
}

bool Bounded_String::Equals_Text(std::string_view other, bool case_sensitive) const {
  if (other.size() != text_.size()) return false;
  for (std::size_t i = 0; i < other.size(); ++i) {
    if (!same(text_[i], other[i], case_sensitive)) return false;
  }
  return true;
}

// The buffer is the prefix here, not the argument: a buffer of "ab" matches the text "abc", but
// "abc" does not match "ab".
bool Bounded_String::Starts_Equal(std::string_view text, bool case_sensitive) const {
  if (text_.empty() || text_.size() > text.size()) return false;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (!same(text_[i], text[i], case_sensitive)) return false;
  }
  return true;
}

int Bounded_String::Quoted_Length(std::string_view text, char quote) {
  return static_cast<int>(text.size()) + 2 + static_cast<int>(std::count(text.begin(), text.end(), quote));
}

bool Bounded_String::Append_Quoted(std::string_view text, char quote, bool clear) {
  if (clear) text_.clear();
  if (capacity_ < 2) return false;
  // Counts both quotes and the doubled ones before anything is written, so the unchecked push_back
  // calls below stay within the capacity and leave room for the closing quote.
  const bool text_fits = Length() + Quoted_Length(text, quote) <= capacity_;
  Append_Char(quote);
  if (text_fits) {
    for (char c : text) {
      text_.push_back(c);
      if (c == quote) text_.push_back(c);
    }
  }
  return Append_Char(quote) && text_fits;
}

// For 'it''s' the doubled apostrophe becomes one, so "it's" is appended and consumed is 7. Quotes
// of the other kind inside are plain characters.
bool Bounded_String::Read_Quoted(std::string_view source, std::size_t& consumed, bool clear) {
  if (clear) text_.clear();
  consumed = 0;
  if (source.empty() || (source[0] != '\'' && source[0] != '"')) return true;
  const char quote = source[0];
  consumed = 1;
  std::string read;
  while (consumed < source.size()) {
    const char c = source[consumed];
    if (c == quote) {
      if (consumed + 1 < source.size() && source[consumed + 1] == quote) {
        read.push_back(quote);
        consumed += 2;
        continue;
      }
      ++consumed;  // the closing quote
      break;
    }
    read.push_back(c);
    ++consumed;
  }
  // consumed covers the whole quoted text even if the buffer cuts it, so the caller can go on
  // behind it.
  return Append_Text(read);
}

}  // namespace ferngate
