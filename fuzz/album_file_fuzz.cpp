// Feeds arbitrary bytes to the album reader, decoded as the program decodes a file it opens,
// with pictures located in memory: a path "exists" when its length is odd (its key is then
// the length), and a path holding "stop" is one the person gives up on. The reader may never
// read outside the text or stop moving forward, and what it keeps must hold together: every
// page's slots and cells of one length, every key held above 0 and asked for, turns and
// gammas within their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "print/album_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::text::decode_text(bytes);
  static const korvo::Template_Catalogue catalogue = korvo::Build_Template_Catalogue();
  std::size_t asked = 0;
  const korvo::Picture_Locator locate = [&](const std::string& path, const std::string&,
                                            bool& stop) -> std::int32_t {
    ++asked;
    if (path.find("stop") != std::string::npos) stop = true;
    return path.size() % 2 == 1 ? static_cast<std::int32_t>(path.size()) : 0;
  };
  const korvo::Album_Read read = korvo::Read_Album_Text(text, catalogue, locate);
  if (read.Held_Keys.size() > asked) __builtin_trap();
  for (std::int32_t key : read.Held_Keys) {
    if (key < 1) __builtin_trap();
  }
  for (const korvo::Album_Page& page : read.Pages) {
    if (page.Slots.size() != page.Cells.size()) __builtin_trap();
    if (page.Layout_Order < 1 || page.Layout_Order > 6) __builtin_trap();
    if (page.Optimize_Rotation != 0 && page.Optimize_Rotation != 90 &&
        page.Optimize_Rotation != 270) {
      __builtin_trap();
    }
    for (const korvo::Page_Slot& slot : page.Slots) {
      if (slot.Rotation < 0 || slot.Rotation >= 360 || slot.Rotation % 90 != 0) __builtin_trap();
      if (!(slot.Gamma >= 0.25f && slot.Gamma <= 4.0f)) __builtin_trap();
    }
  }
  return 0;
}
