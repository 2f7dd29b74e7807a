// Feeds arbitrary bytes to the text scans: the bytes before the first NUL are a wildcard
// pattern (a rename pattern a user typed), the rest a text (a line of a slide-show file, a
// file name). Every position answered must lie inside the text on a character boundary, a
// match found must match the pattern, and reading quoted values must always move on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text_scan.h"
#include "platform/runtime/rt_error.h"

namespace {

bool at_boundary(std::string_view text, std::int64_t position) {
  // A 1-based position of a character's first byte: no continuation byte there, unless the
  // byte stands alone (a stray byte is a character of its own).
  if (position < 1 || position > static_cast<std::int64_t>(text.size())) return false;
  const unsigned char b = static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
  if ((b & 0xC0) != 0x80) return true;
  return korvo::Find_Char_In_Set(text, std::string(1, static_cast<char>(b)), position) == position;
}

void check_scan(std::string_view text, std::int64_t found) {
  if (found != 0 && !at_boundary(text, found)) __builtin_trap();
}

void check_match(std::string_view text, std::string_view pattern, bool found, std::int64_t begin,
                 std::int64_t end) {
  if (!found) return;
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  if (begin < 1 || end > size || begin > end + 1) __builtin_trap();
  if (begin <= size && !at_boundary(text, begin)) __builtin_trap();
  if (end >= begin && end < size && !at_boundary(text, end + 1)) __builtin_trap();
  const korvo::Like_Pattern p{pattern};
  // A pattern that matches nothing at all answers a single character, not a match.
  if (p.Matches("")) return;
  const std::string_view part = text.substr(static_cast<std::size_t>(begin - 1),
                                            static_cast<std::size_t>(end - begin + 1));
  if (!p.Matches(part)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  std::string_view pattern = nul == std::string_view::npos ? std::string_view() : bytes.substr(0, nul);
  std::string_view text = nul == std::string_view::npos ? bytes : bytes.substr(nul + 1);
  // The searches cost the text's length times the pattern's, times a logarithm: keep each run short.
  if (pattern.size() > 64) pattern = pattern.substr(0, 64);
  if (text.size() > 4096) text = text.substr(0, 4096);

  for (const std::int64_t start : {std::int64_t{-1}, std::int64_t{1}, std::int64_t{3},
                                   static_cast<std::int64_t>(text.size())}) {
    check_scan(text, korvo::Find_Char_In_Set(text, pattern, start));
    check_scan(text, korvo::Find_Char_Not_In_Set(text, pattern, start));
    check_scan(text, korvo::Find_Char_In_Set_Reverse(text, pattern, start));
    check_scan(text, korvo::Find_Char_Not_In_Set_Reverse(text, pattern, start));
  }

  try {
    std::int64_t begin = 2, end = 0;
    const bool first = korvo::Find_First_Like_Match(text, pattern, begin, end);
    check_match(text, pattern, first, begin, end);
    begin = 0;
    end = static_cast<std::int64_t>(text.size()) - 1;
    const bool last = korvo::Find_Last_Like_Match(text, pattern, begin, end);
    check_match(text, pattern, last, begin, end);
  } catch (const platform::rt::RuntimeError& e) {
    if (e.Number != 93) __builtin_trap();
  }

  std::int64_t position = 1;
  std::string value;
  while (position <= static_cast<std::int64_t>(text.size())) {
    const std::int64_t before = position;
    korvo::Read_Next_Quoted_Text(text, position, value);
    if (position <= before || value.size() > text.size()) __builtin_trap();
  }

  std::string prefix(text);
  korvo::Keep_Common_Prefix(prefix, pattern);
  if (text.substr(0, prefix.size()) != prefix || pattern.substr(0, prefix.size()) != prefix)
    __builtin_trap();
  return 0;
}
