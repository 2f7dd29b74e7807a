// Character positions (code points, from 1) of UTF-8 texts against the byte positions
// (from 1) that the foundation's scans and pattern searches use.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvo {

// The byte position of the first byte of character c; one past the end beyond the text.
inline std::int64_t First_Byte_Of_Character(std::string_view text, std::int64_t c) {
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++seen == c)
      return static_cast<std::int64_t>(i) + 1;
  }
  return static_cast<std::int64_t>(text.size()) + 1;
}

// The byte position of the last byte of character c; the end beyond the text.
inline std::int64_t Last_Byte_Of_Character(std::string_view text, std::int64_t c) {
  return First_Byte_Of_Character(text, c + 1) - 1;
}

// The character position of the character that holds byte b.
inline std::int32_t Character_Of_Byte(std::string_view text, std::int64_t b) {
  std::int32_t count = 0;
  for (std::int64_t i = 0; i < b && i < static_cast<std::int64_t>(text.size()); ++i) {
    if ((static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace korvo
