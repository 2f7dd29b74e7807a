/*
 * Converts text between UTF-8, UTF-16, UTF-32 and Windows-1252, and folds or compares it without
 * regard to case. One strict UTF-8 decoder serves the functions that read UTF-8. Where decode_text
 * and to_u32 meet a byte that begins no valid sequence, they read that single byte as Windows-1252
 * and go on, so decoding has no failure result; is_valid_utf8 is the one that reports bad input.
 * The other conversions from UTF-8 pass through to_u32 and share this fallback. Functions with az
 * in their name change only ASCII letters.
 */
#include "platform/core/text.h"

#include <algorithm>

#include <unicode/uchar.h>

namespace platform::text {
namespace {

// Windows-1252 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view s, std::size_t i, char32_t* cp) {
  // The caller must pass an i below s.size(). The code point is written only when the result is
  // not 0.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  std::size_t n;
  char32_t v;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this many bytes; it lets the last check refuse
    // overlong forms, such as C0 80, which would decode to 0.
    n = 2, v = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, v = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, v = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    v = (v << 6) | (b & 0x3F);
  }
  // Surrogates and values above 0x10FFFF are not characters in UTF-8, even when the bit pattern is
  // well formed.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

}  // namespace

char32_t cp1252_code_point(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

// Inverse of cp1252_code_point. U+20AC gives 0x80, while U+0080 gives nothing, because no table
// entry holds it.
std::optional<unsigned char> cp1252_byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == cp) return static_cast<unsigned char>(0x80 + k);
  }
  return std::nullopt;
}

// Does not check cp: a surrogate would come out as three invalid bytes, so callers replace those
// first. U+00E9 becomes C3 A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Drops a leading byte order mark, then copies valid sequences unchanged. In a text ending in a
// lone E9, that byte announces three bytes that are not there, so it is taken as U+00E9 and
// written as C3 A9.
std::string decode_text(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    if (const std::size_t n = sequence_length(bytes, i, &cp)) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      append_utf8(out, cp1252_code_point(static_cast<unsigned char>(bytes[i])));
      ++i;
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  char32_t cp;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_length(bytes, i, &cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Unlike decode_text, this keeps a leading byte order mark, as U+FEFF.
std::u32string to_u32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    if (const std::size_t n = sequence_length(utf8, i, &cp)) {
      out += cp;
      i += n;
    } else {
      out += cp1252_code_point(static_cast<unsigned char>(utf8[i]));
      ++i;
    }
  }
  return out;
}

std::string from_u32(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    // Replaced here because append_utf8 would encode these values into invalid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    append_utf8(out, cp);
  }
  return out;
}

std::string to_cp1252(std::string_view utf8, char replacement) {
  std::string out;
  for (char32_t cp : to_u32(utf8)) {
    const auto b = cp1252_byte(cp);
    out += b ? static_cast<char>(*b) : replacement;
  }
  return out;
}

std::u16string to_u16(std::string_view utf8) {
  std::u16string out;
  for (char32_t cp : to_u32(utf8)) {
    if (cp >= 0x10000) {
      // The 20 bits left after the subtraction are split in two halves: U+1F600 leaves 0xF600 and
      // gives D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string from_u16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // The bound on i + 1 comes before the look at the next unit, so a high surrogate at the very
    // end falls through to the replacement.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    append_utf8(out, cp);
  }
  return out;
}

// Counts code points, so a letter followed by a combining accent counts as two.
std::size_t length(std::string_view utf8) { return to_u32(utf8).size(); }

// Cuts only between whole sequences, so the result may be shorter than the limit: a followed by
// U+00E9, cut to 2 bytes, leaves just the a. The view points into the caller's text and must not
// outlive it.
std::string_view cut_bytes(std::string_view utf8, std::size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  std::size_t end = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    std::size_t n = sequence_length(utf8, i, &cp);
    // An invalid byte counts as one unit, which also keeps the loop moving.
    if (n == 0) n = 1;
    if (i + n > max_bytes) break;
    i += n;
    end = i;
  }
  return utf8.substr(0, end);
}

// Bytes from 0x80 up stay as they are, so UTF-8 sequences survive intact.
std::string fold_az(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool equal_az(std::string_view a, std::string_view b) {
  // Folding A-Z never changes the length, so texts of different sizes cannot be equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string case_fold(std::string_view utf8) {
  std::u32string cps = to_u32(utf8);
  // Maps each code point to exactly one other, so U+00DF is not expanded to ss.
  for (char32_t& cp : cps) cp = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
  return from_u32(cps);
}

// Returns -1, 0 or 1 by the folded code points; when one text is a prefix of the other, the
// shorter comes first.
int compare_case_blind(std::string_view a, std::string_view b) {
  // Names compared here (fonts, resources, file types) are nearly always ASCII, whose case
  // folding is A-Z to a-z: compared in place, without decoding either into a copy.
  const auto ascii = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // One byte outside ASCII in either text sends both down the decoding path, since their positions
  // must be counted in code points.
  if (ascii(a) && ascii(b)) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int{c}; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const int fx = fold(a[i]), fy = fold(b[i]);
      if (fx != fy) return fx < fy ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  const std::u32string x = to_u32(a), y = to_u32(b);
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto fx = u_foldCase(static_cast<UChar32>(x[i]), U_FOLD_CASE_DEFAULT);
    const auto fy = u_foldCase(static_cast<UChar32>(y[i]), U_FOLD_CASE_DEFAULT);
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

}  // namespace platform::text
