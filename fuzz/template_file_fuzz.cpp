// Feeds arbitrary bytes to the template-file reader, decoded as the program decodes a file it
// opens. The reader may never read outside the text or stop moving forward; the twenty
// built-in templates stay first and unchanged, every template read after them has an id no
// other entry has (compared without regard to case), or none and kind 0, and its cells are
// numbered by their position under every layout order.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "print/album_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::text::decode_text(bytes);
  static const korvo::Template_Catalogue built_ins = korvo::Build_Template_Catalogue();
  korvo::Template_Catalogue catalogue = built_ins;
  korvo::Read_Template_Text(text, catalogue, {});
  if (catalogue.size() < built_ins.size()) __builtin_trap();
  std::set<std::string> ids;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const korvo::Page_Template& entry = catalogue[i];
    if (i < built_ins.size() && (entry.ID != built_ins[i].ID ||
                                 entry.Cells.size() != built_ins[i].Cells.size())) {
      __builtin_trap();
    }
    if (entry.ID.empty()) {
      if (entry.Kind != korvo::Template_Built_In) __builtin_trap();
    } else if (!ids.insert(platform::text::case_fold(entry.ID)).second) {
      __builtin_trap();
    }
    if (i < built_ins.size()) continue;
    for (std::size_t k = 0; k < entry.Cells.size(); ++k) {
      for (std::int32_t number : entry.Cells[k].Sequence) {
        if (number != static_cast<std::int32_t>(k + 1)) __builtin_trap();
      }
    }
  }
  return 0;
}
