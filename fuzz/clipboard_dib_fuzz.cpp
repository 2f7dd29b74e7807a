// Feeds arbitrary bytes to the clipboard picture conversion as the packed DIB another program
// put on the clipboard. A block that is let through must give an RGB bitmap of the size its
// header names, and every byte of that bitmap is read, so a short section shows under the
// sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "imagelib/bitmap.h"
#include "imagelib/clipboard.h"
#include "platform/core/bitmap.h"

namespace {

// Larger pictures are valid but would only make the fuzzer slow.
constexpr std::int64_t kLargestPixels = std::int64_t{4} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelorix;
  const std::span<const std::uint8_t> block(data, size);
  if (size >= sizeof(platform::BITMAPINFOHEADER)) {
    platform::BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    const std::int64_t rows = std::llabs(std::int64_t{header.biHeight});
    if (std::int64_t{header.biWidth} * rows > kLargestPixels) return 0;
  }
  const HBITMAP picture = Convert_Clipboard_DIB(block);
  if (picture == nullptr) return 0;

  platform::BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof header);
  const Bitmap_Object bitmap(picture);
  if (!bitmap.Is_RGB() || bitmap.Width() != header.biWidth ||
      std::int64_t{bitmap.Height()} != std::llabs(std::int64_t{header.biHeight}))
    __builtin_trap();
  unsigned sum = 0;
  for (std::int32_t k = 0; k < bitmap.Height(); ++k) {
    const std::uint8_t* row = bitmap.Memory_Row(k);
    for (std::size_t i = 0; i < bitmap.Stride(); ++i) sum += row[i];
  }
  // The sum only keeps the reads from being optimised away.
  if (sum == 0xFFFFFFFFu) std::abort();
  if (!platform::DeleteObject(picture)) __builtin_trap();
  return 0;
}
