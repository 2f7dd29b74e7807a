// Reads arbitrary bytes as a date text. IsDate must agree with CDate, every date read must be
// valid, and its General Date text must read back as the same serial.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/rt_date.h"
#include "platform/runtime/rt_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::rt;
  const std::string_view text =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  double serial = 0;
  bool read = true;
  try {
    serial = CDate(text);
  } catch (const RuntimeError& e) {
    if (e.Number != 13) __builtin_trap();
    read = false;
  }
  if (read != IsDate(text)) __builtin_trap();
  if (!read) return 0;
  if (!Is_Valid_Date_Serial(serial)) __builtin_trap();
  if (CDate(General_Date_Text(serial)) != serial) __builtin_trap();
  return 0;
}
