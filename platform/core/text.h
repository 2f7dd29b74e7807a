// Text encoding: every text inside the program is UTF-8. Files written by the Windows
// program are Windows-1252, so readers decode invalid UTF-8 byte by byte as Windows-1252.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Keeps valid UTF-8 sequences and reads every other byte as Windows-1252 (the five
// undefined bytes become the C1 code points of the same value). A leading BOM is dropped.
std::string decode_text(std::string_view bytes);

// True when the bytes are valid UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The Windows-1252 byte of a code point, if it has one.
std::optional<unsigned char> cp1252_byte(char32_t cp);
// The code point of a Windows-1252 byte.
char32_t cp1252_code_point(unsigned char byte);
// UTF-8 to Windows-1252; characters without a byte become `replacement`.
std::string to_cp1252(std::string_view utf8, char replacement = '?');

// Code points of (decoded) UTF-8 text, and back.
std::u32string to_u32(std::string_view utf8);
std::string from_u32(std::u32string_view text);
void append_utf8(std::string& out, char32_t cp);

// UTF-16 for the functions that count in 16-bit units.
std::u16string to_u16(std::string_view utf8);
std::string from_u16(std::u16string_view text);

// Number of code points.
std::size_t length(std::string_view utf8);

// The longest prefix of at most max_bytes bytes that does not split a character.
std::string_view cut_bytes(std::string_view utf8, std::size_t max_bytes);

// Folds A-Z to a-z only: the comparisons that the program makes "on a-z".
std::string fold_az(std::string_view text);
// Case-blind equality on A-Z / a-z only.
bool equal_az(std::string_view a, std::string_view b);

// Unicode simple case folding (the same on every machine) for case-blind comparisons.
std::string case_fold(std::string_view utf8);
// Case-blind three-way comparison of folded code points: <0, 0, >0.
int compare_case_blind(std::string_view a, std::string_view b);

}  // namespace platform::text
