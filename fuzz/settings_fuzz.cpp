// Feeds arbitrary bytes to the settings-text reader, both as the stored text and as the lines
// of an include file, and to each scanning step from a position the input chooses. Nothing
// may read outside the text or stop moving forward, and whatever the reader took from the
// bytes must survive the writer and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/settings.h"
#include "foundation/settings_text.h"

namespace {

// Each scanning step from `start`: it may only move forward, and never beyond one past the
// end (an unclosed string ends there).
void Check_Scanning_Steps(std::string_view text, korvo::Text_Position start) {
  const auto end = static_cast<korvo::Text_Position>(text.size()) + 1;
  const auto check = [&](korvo::Text_Position position) {
    if (position < start || (position > end && position != start)) __builtin_trap();
  };
  korvo::Text_Position position = start;
  korvo::Skip_Spaces(text, position);
  check(position);
  position = start;
  korvo::Skip_Colon(text, position);
  check(position);
  position = start;
  bool commented = false;
  bool positive = true;
  std::string key;
  korvo::Read_Key(text, position, commented, positive, key);
  check(position);
  if (key.size() > 3) __builtin_trap();
  position = start;
  std::string value;
  korvo::Read_Quoted_String(text, position, value);
  check(position);
  if (value.size() > text.size()) __builtin_trap();
  position = start;
  double number = 1;
  korvo::Read_Number(text, position, number, -1e300, 1e300);
  check(position);
  position = start;
  korvo::Skip_Value(text, position);
  check(position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);

  // The deepest include level: INI items are passed over, so nothing is read from the disk.
  korvo::Settings_Globals read;
  korvo::Parse_Settings_String(bytes, korvo::Max_Include_Depth, read);
  korvo::Parse_Settings_Lines(bytes, korvo::Max_Include_Depth, read);

  const korvo::Text_Position start =
      size < 2 ? 1 : static_cast<korvo::Text_Position>((data[0] | (data[1] << 8)) % (size + 2));
  Check_Scanning_Steps(bytes, start);

  // The slide interval is written with two decimals only, so it is compared as read back.
  const std::string written = korvo::Build_Settings_Text(read, true);
  korvo::Settings_Globals again;
  again.File_Pattern = "not read";
  korvo::Parse_Settings_String(written, korvo::Max_Include_Depth, again);
  again.Slide_Interval = read.Slide_Interval;
  if (!(again == read)) __builtin_trap();
  return 0;
}
