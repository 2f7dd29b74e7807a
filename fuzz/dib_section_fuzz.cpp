// Feeds arbitrary bytes to CreateDIBSection as a packed BITMAPINFO and to the clipboard
// reader's check as a packed DIB. Every section made must have the memory its description
// claims (each byte is written, so a short allocation shows under the sanitizers), and a
// clipboard block let through must hold the rows its header describes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/core/clipboard_hook.h"

namespace {

// Larger sections are valid but would only make the fuzzer slow.
constexpr std::size_t kLargestTouched = std::size_t{16} << 20;

void make_section(std::span<const std::uint8_t> info) {
  using namespace platform;
  if (info.size() >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.data(), sizeof header);
    const auto size = dib_image_size(header);
    if (size && *size > kLargestTouched) return;
  }
  void* bits = nullptr;
  const HBITMAP bm = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
  if (!bm) {
    if (bits) __builtin_trap();
    return;
  }
  DIBSECTION ds{};
  if (GetObject(bm, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBits != bits ||
      ds.dsBm.bmWidthBytes % 4 != 0)
    __builtin_trap();
  std::memset(bits, 0xFF, std::size_t(ds.dsBm.bmWidthBytes) * std::size_t(ds.dsBm.bmHeight));
  if (!dib_color_table(bm) || !DeleteObject(bm) || DeleteObject(bm)) __builtin_trap();
}

void read_clipboard(std::span<const std::uint8_t> block) {
  using namespace platform;
  const std::vector<std::uint8_t> bytes(block.begin(), block.end());
  set_clipboard_dib_reader([&bytes] { return std::optional(bytes); });
  const auto got = read_clipboard_dib();
  set_clipboard_dib_reader({});
  if (!got) return;
  BITMAPINFOHEADER header;
  std::memcpy(&header, got->data(), sizeof header);
  const auto size = dib_image_size(header);
  if (!size || got->size() - sizeof header < *size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  make_section(bytes);
  read_clipboard(bytes);
  return 0;
}
