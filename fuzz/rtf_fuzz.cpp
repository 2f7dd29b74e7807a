// Feeds arbitrary bytes to the RTF reader, as rich text pasted from any program would come,
// in both text modes; then writes what was read and reads that again, so the writer meets
// whatever styles and texts the reader can produce.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rich_text/rtf_reader.h"
#include "rich_text/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  korvo::Text_Style style;
  style.Font_Name = "Arial";
  style.Size = 0.02f;
  style.Weight = 400;
  style.Outline_Color = -1;

  std::vector<korvo::Text_Run> plain;
  if (korvo::Parse_Text_Runs(bytes, korvo::Text_Mode_Plain, plain, style, 1.0f) != 1) {
    __builtin_trap();
  }

  std::vector<korvo::Text_Run> runs;
  const std::int32_t count = korvo::Parse_Text_Runs(bytes, korvo::Text_Mode_RTF, runs, style, 600.0f);
  if (count < 0 || static_cast<std::size_t>(count) != (count == 0 ? 0 : runs.size())) {
    __builtin_trap();
  }
  const std::string written = korvo::Write_RTF(runs, 600.0f);
  if ((count == 0) != written.empty()) __builtin_trap();
  std::vector<korvo::Text_Run> again;
  korvo::Parse_Text_Runs(written, korvo::Text_Mode_RTF, again, style, 600.0f);
  return 0;
}
