// Feeds arbitrary bytes to the slide-show reader (both forms), decoded as the program decodes
// a file it opens, with the names resolved in memory instead of on disk: a name "exists" when
// its length is odd, and a name holding "stop" is one the user gives up on. The reader may
// never read outside the text or stop moving forward, and whatever it keeps must be in range:
// slide times within (0, 3600] seconds or 0, rotations a right angle below 360.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main_window/file_chooser/configuration_text.h"
#include "main_window/slides/slide_show_text.h"
#include "platform/core/text.h"

namespace {

bool In_Range(float seconds) {
  return seconds > 0 && seconds <= korvo::Longest_Configured_Slide_Seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::text::decode_text(bytes);
  std::size_t calls = 0;
  const korvo::Slide_Name_Resolver resolve = [&](const std::string& name, const std::string&,
                                                 bool& give_up) {
    ++calls;
    if (name.find("stop") != std::string::npos) give_up = true;
    return name.size() % 2 == 1 ? "/found/" + name : std::string();
  };
  const korvo::Slide_Show_Reading reading = korvo::Read_Slide_Show_Text(text, resolve);
  if (reading.Default_Interval && !In_Range(*reading.Default_Interval)) __builtin_trap();
  if (reading.Entries.size() + reading.Sound_Files.size() > calls) __builtin_trap();
  for (const korvo::Pick_Entry& entry : reading.Entries) {
    if (entry.Pick_Interval_In_Seconds != 0 && !In_Range(entry.Pick_Interval_In_Seconds)) {
      __builtin_trap();
    }
    if (entry.Pick_Rotate < 0 || entry.Pick_Rotate >= 360 || entry.Pick_Rotate % 90 != 0) {
      __builtin_trap();
    }
  }
  return 0;
}
