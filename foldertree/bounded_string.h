// Bounded_String: the tree engine's text buffer of fixed capacity. Every operation keeps the
// text within the capacity (1 to 65530 bytes) and says whether all it was given fitted.
// Texts are UTF-8; a cut backs off to the start of a character, so none is ever split.
//
// The engine keeps folder names, paths and display texts in std::string, which is never cut;
// bounded buffers serve where a fixed width is part of the behaviour (a setup-string keyword
// of 4 characters, a number of up to 20 digits).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferngate {

class Bounded_String {
 public:
  static constexpr int kMin_Capacity = 1;
  static constexpr int kMax_Capacity = 65530;

  // Make_Bounded: an empty buffer; the capacity is brought into 1 to 65530.
  explicit Bounded_String(int capacity);

  int Capacity() const { return capacity_; }
  int Length() const { return static_cast<int>(text_.size()); }
  int Free_Space() const { return capacity_ - Length(); }
  const std::string& Text() const { return text_; }
  std::string_view View() const { return text_; }

  // Sets the length, clamped to 0 to the capacity. Growing fills with NULs, which Recount
  // then finds: the length becomes the position of the first NUL.
  void Set_Length(int n);
  void Recount();
  void Clear() { text_.clear(); }

  // Copy_Text replaces, Append_Text appends; both keep what fits and answer whether all did.
  bool Copy_Text(std::string_view text);
  bool Append_Text(std::string_view text);
  // A NUL is ignored and counts as success; false when the buffer is full.
  bool Append_Char(char c);
  // Appends source from position until the delimiter or the end and moves the position
  // there; with skip it also steps over the delimiter. False when the text was cut.
  bool Append_Until(std::string_view source, std::size_t& position, char delimiter, bool skip);
  // Appends value right-aligned in width characters (at least 1, at most 20 and the free
  // space), filled with pad on the left; the first fill character of 0 is the digit "0".
  // A negative value takes one place of the width for its "-", which stands right before
  // its digits. A value wider than the width keeps all its digits as far as they fit.
  bool Append_Number(long long value, int width, char pad);

  // Equal lengths and equal bytes; case-blind folds only the letters a to z.
  bool Equals_Text(std::string_view other, bool case_sensitive) const;
  // Whether the buffer's text equals the leading part of text; an empty buffer never does.
  bool Starts_Equal(std::string_view text, bool case_sensitive) const;

  // Appends text between two quote characters with every quote inside doubled. When the
  // quoted text does not fit, only the two quotes go in (false); a capacity below 2 takes
  // nothing (false).
  bool Append_Quoted(std::string_view text, char quote, bool clear);
  // Reads a text quoted with an apostrophe or a double quote from the start of source: a
  // doubled quote stands for one, an unterminated text runs to the end. consumed counts the
  // characters read, quotes included; 0 when source does not start with a quote (true).
  bool Read_Quoted(std::string_view source, std::size_t& consumed, bool clear);
  // The length of text once quoted: its length, 2, and one more per quote in it.
  static int Quoted_Length(std::string_view text, char quote);

 private:
  int capacity_;
  std::string text_;
};

}  // namespace ferngate
