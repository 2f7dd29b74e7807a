// Feeds arbitrary bytes to the EXIF parser, as they stand and behind the "Exif" identifier
// (so most inputs reach the directory walk). A parse must end, read nothing outside the block,
// and succeed exactly when the record comes back valid; the camera text of a record must be
// whole lines, with no control characters from the block inside them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture_ops/camera_info.h"
#include "picture_ops/exif.h"

namespace {

void check(std::span<const std::uint8_t> block) {
  korvo::EXIF_Record record;
  const bool parsed = korvo::Parse_EXIF_Block(block, record);
  if (parsed != record.Valid) __builtin_trap();
  const std::string text = korvo::Format_Camera_Information(record);
  if (!parsed && !text.empty()) __builtin_trap();
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') __builtin_trap();
      ++line_ends;
      ++i;
    } else if (static_cast<unsigned char>(c) < 32) {
      __builtin_trap();
    }
  }
  if (!text.empty() && (text.size() < 2 || text.substr(text.size() - 2) != "\r\n"))
    __builtin_trap();
  if (line_ends > 20) __builtin_trap();

  korvo::EXIF_Record again;
  if (korvo::Parse_EXIF_Block(block, again) != parsed || !(again == record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A JPEG marker carries at most 65,533 bytes; a little more shows that size is no limit.
  if (size > 70000) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  check(bytes);
  std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), bytes.begin(), bytes.end());
  check(block);
  return 0;
}
