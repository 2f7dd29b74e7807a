// JPEG headers from anywhere, read block by block without libjpeg: the parse, a splice of a
// new description and script (taken from the input's last bytes) into a complete header,
// which must parse again with the same blocks but the texts, and the foreign application
// blocks a save of new pixels would carry over.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "imagelib/jpeg_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelorix;
  const std::span<const std::uint8_t> bytes(data, size);
  Jpeg_Header header;
  if (Parse_Jpeg_Header(bytes, header) != Header_Parse::Complete) return 0;
  Foreign_Application_Blocks(bytes, header);

  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  const std::string_view comment = tail.substr(size - std::min<std::size_t>(size, 7));
  const std::string_view script = tail.substr(size - std::min<std::size_t>(size, 3));
  std::vector<std::uint8_t> spliced;
  if (!Splice_Jpeg_Texts(bytes, header, comment, script, spliced)) std::abort();
  // The spliced header followed by the scan must read as a header again.
  spliced.insert(spliced.end(), data + header.scan_start, data + size);
  Jpeg_Header again;
  if (Parse_Jpeg_Header(spliced, again) != Header_Parse::Complete) std::abort();
  // Exactly the texts were replaced: one COM block and one script block at most, and every
  // other block still there.
  const auto others = [](std::span<const std::uint8_t> from, const Jpeg_Header& h) {
    std::size_t count = 0;
    for (const Jpeg_Block& block : h.blocks) {
      const bool text = block.marker == kJpeg_COM ||
                        (block.marker == kJpeg_Script &&
                         !Is_Colour_Transform_Block(Block_Data(from, block)));
      if (!text) ++count;
    }
    return count;
  };
  if (others(bytes, header) != others(spliced, again) ||
      again.blocks.size() != others(bytes, header) + (comment.empty() ? 0 : 1) +
                                 (script.empty() ? 0 : 1)) {
    std::abort();
  }
  return 0;
}
