// The folder tree's bounded texts read quoted strings and delimited items out of setup text
// that comes from the settings: whatever the text, nothing is read or written outside the
// buffers, and a quoted text that fits reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foldertree/bounded_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int capacity = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  ferngate::Bounded_String read(capacity);
  std::size_t consumed = 0;
  read.Read_Quoted(text, consumed, true);
  if (consumed > text.size() || read.Length() > read.Capacity()) __builtin_trap();

  ferngate::Bounded_String item(capacity);
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t before = position;
    item.Clear();
    item.Append_Until(text, position, ';', true);
    if (position <= before || position > text.size()) __builtin_trap();
  }

  ferngate::Bounded_String quoted(capacity);
  if (quoted.Append_Quoted(text, '\'', true)) {
    ferngate::Bounded_String back(capacity);
    back.Read_Quoted(quoted.Text(), consumed, true);
    if (back.Text() != text || consumed != quoted.Text().size()) __builtin_trap();
  }
  ferngate::Bounded_String number(capacity);
  long long value = 0;
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) value = (value << 8) | static_cast<unsigned char>(text[i]);
  number.Append_Number(value, static_cast<int>(data[0] % 24), text.empty() ? ' ' : text[0]);
  if (number.Length() > number.Capacity()) __builtin_trap();
  return 0;
}
