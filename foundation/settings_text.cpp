#include "foundation/settings_text.h"

#include <optional>

#include "platform/runtime/rt_convert.h"

namespace korvo {
namespace {

constexpr int kEnd = -1;  // what a read past the end gives: no class holds it

int Char_At(std::string_view text, Text_Position position) {
  if (position < 1 || static_cast<std::uint64_t>(position) > text.size()) return kEnd;
  return static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
}

bool Is_Blank(int c) { return c != kEnd && c <= 32; }

bool Is_Key_Char(int c) {
  return c == '&' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool Is_Number_Char(int c) { return c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'); }

bool Is_Opening_Quote(int c) { return c == '\'' || c == '"' || c == '<'; }

bool Is_Separator(int c) { return c == ',' || c == ';'; }

// Passes one quoted string that starts at the position, appending its characters to value
// when there is one to fill.
void Scan_Quoted_String(std::string_view text, Text_Position& position, std::string* value) {
  const int opening = Char_At(text, position);
  if (!Is_Opening_Quote(opening)) return;
  const int closing = opening == '<' ? '>' : opening;
  ++position;
  while (true) {
    const int c = Char_At(text, position);
    if (c == kEnd) return;  // unclosed: the string runs to the end of the text
    ++position;
    if (c == closing) {
      if (Char_At(text, position) != closing) return;
      ++position;  // a doubled closing quote stands for one
    }
    if (value) value->push_back(static_cast<char>(c));
  }
}

// The run of number characters at the position, which the position then passes.
std::string_view Scan_Number(std::string_view text, Text_Position& position) {
  const Text_Position start = position;
  while (Is_Number_Char(Char_At(text, position))) ++position;
  if (position == start) return {};
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
}

}  // namespace

void Skip_Spaces(std::string_view text, Text_Position& position) {
  while (Is_Blank(Char_At(text, position))) ++position;
}

void Skip_Colon(std::string_view text, Text_Position& position) {
  Skip_Spaces(text, position);
  if (Char_At(text, position) == ':') ++position;
  Skip_Spaces(text, position);
}

void Read_Key(std::string_view text, Text_Position& position, bool& commented, bool& positive,
              std::string& key) {
  commented = false;
  positive = true;
  key.clear();
  const int prefix = Char_At(text, position);
  if (prefix == '~') {
    commented = true;
    ++position;
    Skip_Spaces(text, position);
  } else if (prefix == '-' || prefix == '+') {
    positive = prefix == '+';
    ++position;
    Skip_Spaces(text, position);
  }
  for (int i = 0; i < 3; ++i) {
    const int c = Char_At(text, position);
    if (!Is_Key_Char(c)) break;
    key.push_back(static_cast<char>(c));
    ++position;
  }
}

void Read_Quoted_String(std::string_view text, Text_Position& position, std::string& value) {
  Skip_Colon(text, position);
  value.clear();
  Scan_Quoted_String(text, position, &value);
}

void Skip_Quoted_String(std::string_view text, Text_Position& position) {
  Skip_Colon(text, position);
  Scan_Quoted_String(text, position, nullptr);
}

void Read_Number(std::string_view text, Text_Position& position, double& target, double minimum,
                 double maximum) {
  Skip_Colon(text, position);
  const std::string_view run = Scan_Number(text, position);
  // A run such as "1-2", "." or "--" is no number and reads as 0, which the bounds then judge.
  const double value = platform::rt::parse_decimal(run).value_or(0.0);
  if (minimum <= value && value <= maximum) target = value;
}

void Skip_Number(std::string_view text, Text_Position& position) {
  Skip_Colon(text, position);
  Scan_Number(text, position);
}

void Skip_Value(std::string_view text, Text_Position& position) {
  Skip_Colon(text, position);
  while (true) {
    const int c = Char_At(text, position);
    if (c == kEnd || Is_Separator(c)) break;
    if (Is_Opening_Quote(c)) {
      Skip_Quoted_String(text, position);
    } else if (Is_Number_Char(c)) {
      Skip_Number(text, position);
    } else {
      ++position;  // outside the grammar (an unquoted word): pass it a character at a time
    }
    Skip_Colon(text, position);
  }
  if (Is_Separator(Char_At(text, position))) ++position;
}

}  // namespace korvo
