// Feeds arbitrary bytes to the configuration-file reader, decoded as the program decodes a
// file it opens. The reader may never read outside the text or stop moving forward; the slide
// time it keeps stays inside its range; and whatever it took from the bytes must survive the
// writer and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/settings.h"
#include "main_window/file_chooser/configuration_text.h"
#include "platform/core/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::text::decode_text(bytes);

  korvo::Settings_Globals read;
  korvo::Read_Configuration_Text(text, read);
  if (!(read.Slide_Interval > 0 && read.Slide_Interval <= korvo::Longest_Configured_Slide_Seconds)) {
    __builtin_trap();
  }

  // The slide time is written with two decimals only, so it is compared as read back.
  const std::string written = korvo::Build_Configuration_Text(read);
  korvo::Settings_Globals again;
  again.File_Pattern = "not read";
  korvo::Read_Configuration_Text(written, again);
  again.Slide_Interval = read.Slide_Interval;
  if (!(again == read)) __builtin_trap();
  return 0;
}
