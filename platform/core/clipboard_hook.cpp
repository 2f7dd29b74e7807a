#include "platform/core/clipboard_hook.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/bitmap.h"
#include "platform/core/win_types.h"

namespace platform {
namespace {

struct Hook {
  std::mutex mutex;
  ClipboardDibReader reader;
};

Hook& hook() {
  static Hook* const h = new Hook();  // never destroyed: the forms layer may reset it at exit
  return *h;
}

// The reader promises one simple form; checking it here keeps every other form, and every
// size the block cannot back, away from the library.
bool is_simple_packed_dib(const std::vector<std::uint8_t>& block) {
  if (block.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB ||
      (header.biBitCount != 24 && header.biBitCount != 32) || header.biClrUsed != 0)
    return false;
  const std::optional<std::size_t> pixels = dib_image_size(header);
  return pixels && block.size() - sizeof header >= *pixels;
}

}  // namespace

void set_clipboard_dib_reader(ClipboardDibReader reader) {
  Hook& h = hook();
  ClipboardDibReader old;  // released outside the lock
  std::lock_guard lock(h.mutex);
  old = std::exchange(h.reader, std::move(reader));
}

std::optional<std::vector<std::uint8_t>> read_clipboard_dib() {
  ClipboardDibReader reader;
  {
    Hook& h = hook();
    std::lock_guard lock(h.mutex);
    reader = h.reader;
  }
  if (!reader) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> block = reader();
  if (!block || !is_simple_packed_dib(*block)) return std::nullopt;
  return block;
}

}  // namespace platform
