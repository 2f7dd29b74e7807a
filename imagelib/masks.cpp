/*
 * Views over caller memory, or zeroed blocks allocated here, carry the mask edits. A size passes
 * Mask_Elements before a pointer is accepted, so later loops can rely on Size() elements being
 * there, and a refused size leaves an empty view. Recording the history and changing bit 0 are
 * separate steps: Push_History has to come before Apply_Span, or undo cannot bring back the
 * selection as it stood. Quarter turns are built in a second buffer and copied back.
 */
#include "imagelib/masks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "imagelib/bitmap.h"
#include "platform/core/bitmap.h"

namespace pelorix {

std::optional<std::size_t> Mask_Elements(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) return std::nullopt;
  // Checked before multiplying: two sides of 2^33 would give 2^66, which wraps to 0 in 64 bits and
  // would pass the limit below.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  // Both factors are below 2^31, so the product cannot wrap.
  const std::uint64_t elements = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (elements > platform::kMaxSectionBytes) return std::nullopt;
  return static_cast<std::size_t>(elements);
}

// The first field is the keep argument for Push_History. For a selected byte 0x01, code 1 pushes
// to 0x02 and sets chosen pixels to 0x03, so pixels not chosen end up deselected; code 2 pushes to
// 0x03 everywhere and deselects nothing.
Flag_Operation Decode_Flag_Mask_Operation(std::int32_t code) {
  switch (code) {
    case 1: return {false, false, Mask_Action::set};
    case 2: return {true, false, Mask_Action::set};
    case 3: return {true, false, Mask_Action::clear};
    case 4: return {true, true, Mask_Action::clear};
    case 5: return {true, false, Mask_Action::toggle};
    default: return {true, false, Mask_Action::none};
  }
}

// ---- Mask_Buffer -----------------------------------------------------------------------

bool Mask_Buffer::Attach(std::span<std::uint8_t> memory, std::int32_t width, std::int32_t height) {
  // Runs before the checks, so a failed attach leaves the buffer empty. The new memory must not be
  // a block this buffer owns, as that is freed here.
  Release();
  const auto elements = Mask_Elements(width, height);
  if (!elements || memory.size() < *elements) return false;
  if (*elements > 0 && memory.data() == nullptr) return false;
  data_ = memory.data();
  width_ = width;
  height_ = height;
  return true;
}

bool Mask_Buffer::Allocate(std::int32_t width, std::int32_t height) {
  Release();
  const auto elements = Mask_Elements(width, height);
  if (!elements) return false;
  // calloc hands large blocks over as untouched zero pages, so a fill that visits a small
  // region of a large picture pays only for the pages it reaches.
  void* memory = std::calloc(std::max<std::size_t>(*elements, 1), 1);
  // At least one byte is requested because calloc may return null for zero bytes, which would make
  // an empty mask look like a failed allocation.
  if (memory == nullptr) return false;
  data_ = static_cast<std::uint8_t*>(memory);
  owns_ = true;
  width_ = width;
  height_ = height;
  return true;
}

void Mask_Buffer::Release() {
  if (owns_) std::free(data_);
  data_ = nullptr;
  owns_ = false;
  width_ = 0;
  height_ = 0;
}

// Bit 0 is both shifted into bit 1 and, with keep, put back: 0x81 becomes 0x03, or 0x02 without
// keep.
void Mask_Buffer::Push_History(bool keep) {
  const std::uint8_t current = keep ? 1 : 0;
  for (std::uint8_t& b : Bytes()) {
    b = static_cast<std::uint8_t>((b << 1) | (b & current));
  }
}

// No bit is lost, so one step each way cancels out: undo turns 0x02 into 0x01 and redo turns it
// back. Eight steps in one direction also restore the byte.
void Mask_Buffer::Cycle_History(bool backward) {
  if (backward) {
    for (std::uint8_t& b : Bytes()) b = static_cast<std::uint8_t>((b >> 1) | (b << 7));
  } else {
    for (std::uint8_t& b : Bytes()) b = static_cast<std::uint8_t>((b << 1) | (b >> 7));
  }
}

void Mask_Buffer::Flag_To_Value(std::uint8_t value) {
  for (std::uint8_t& b : Bytes()) b = (b & 1) != 0 ? value : 0;
}

// Columns -5 to 3 are cut to 0 to 3, and a span wholly outside leaves x1 above x2, so nothing
// runs. No history is pushed here, and toggling a pixel in two overlapping spans puts it back as
// it was.
void Mask_Buffer::Apply_Span(std::int32_t x1, std::int32_t x2, std::int32_t y,
                             Mask_Action action) {
  if (y < 0 || y >= height_ || action == Mask_Action::none) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  std::uint8_t* row = Row(y);
  for (std::int32_t x = x1; x <= x2; ++x) row[x] = Apply_Action(row[x], action);
}

// ---- Effect_Mask -----------------------------------------------------------------------

bool Effect_Mask::Attach(std::span<std::uint16_t> memory, std::int32_t width,
                         std::int32_t height) {
  data_ = nullptr;
  width_ = 0;
  height_ = 0;
  const auto elements = Mask_Elements(width, height);
  // The span's size counts 16-bit elements, not bytes, so it compares directly with the element
  // count.
  if (!elements || memory.size() < *elements) return false;
  if (*elements > 0 && memory.data() == nullptr) return false;
  data_ = memory.data();
  width_ = width;
  height_ = height;
  return true;
}

// ---- Operations ------------------------------------------------------------------------

void Clear_Mask(Mask_Buffer& mask) {
  if (mask.Size() > 0) std::memset(mask.Data(), 0, mask.Size());
}

void Clear_Effect_Mask(const Effect_Mask& mask) {
  if (mask.Size() > 0) std::memset(mask.Data(), 0, mask.Size() * sizeof(std::uint16_t));
}

void Invert_Mask(Mask_Buffer& mask) {
  // Push and toggle in one step: 0x05 becomes 0x0A, its old bit 0 now in bit 1 and the new one
  // clear.
  for (std::uint8_t& b : mask.Bytes()) b = static_cast<std::uint8_t>(((b << 1) | (b & 1)) ^ 1);
}

void Copy_Mask(const Mask_Buffer& source, Mask_Buffer& destination) {
  // Bytes are matched by position in the array, not by row, so masks of different widths do not
  // line up.
  const std::size_t bytes = std::min(source.Size(), destination.Size());
  if (bytes > 0) std::memmove(destination.Data(), source.Data(), bytes);
}

void Cycle_Flag_Mask_State(Mask_Buffer& mask, std::int32_t direction) {
  if (direction == -1) mask.Cycle_History(true);
  if (direction == 1) mask.Cycle_History(false);
}

std::optional<std::uint8_t> Get_Mask_Point_Value(const Mask_Buffer& mask, std::int32_t x,
                                                 std::int32_t y) {
  if (!mask.Contains(x, y)) return std::nullopt;
  return mask.At(x, y);
}

namespace {

// Quarter turns go through a work mask in square tiles, so that neither the reads nor the
// writes stride a whole picture row per byte.
constexpr std::int32_t kTile = 64;

// Element (x, y) of the w x h source goes to (y, w - 1 - x) of the h x w result (90), or
// to (h - 1 - y, x) (270).
void Quarter_Turn(const std::uint8_t* source, std::uint8_t* result, std::int32_t w,
                  std::int32_t h, bool counter_clockwise) {
  const auto W = static_cast<std::size_t>(w);
  const auto H = static_cast<std::size_t>(h);
  for (std::int32_t y0 = 0; y0 < h; y0 += kTile) {
    const std::int32_t y1 = std::min(h, y0 + kTile);
    for (std::int32_t x0 = 0; x0 < w; x0 += kTile) {
      const std::int32_t x1 = std::min(w, x0 + kTile);
      for (std::int32_t y = y0; y < y1; ++y) {
        const std::uint8_t* row = source + static_cast<std::size_t>(y) * W;
        for (std::int32_t x = x0; x < x1; ++x) {
          // The result's rows are H long. With w = 3 and h = 2, the top right element (2, 0) goes
          // to index 0 counter-clockwise and to index 5, the last, clockwise.
          const std::size_t to =
              counter_clockwise
                  ? (W - 1 - static_cast<std::size_t>(x)) * H + static_cast<std::size_t>(y)
                  : static_cast<std::size_t>(x) * H + (H - 1 - static_cast<std::size_t>(y));
          result[to] = row[x];
        }
      }
    }
  }
}

}  // namespace

bool Rectilinearly_Rotate_Mask(Mask_Buffer& mask, std::int32_t angle) {
  const std::size_t n = mask.Size();
  if (angle == 180) {
    // Reversing the whole array sends (x, y) to (w - 1 - x, h - 1 - y), which is the half turn, so
    // no work memory is needed.
    std::reverse(mask.Data(), mask.Data() + n);
    return true;
  }
  if (angle != 90 && angle != 270) return true;
  if (n == 0) return true;
  Mask_Buffer work;
  if (!work.Allocate(mask.Height(), mask.Width())) return false;
  Quarter_Turn(mask.Data(), work.Data(), mask.Width(), mask.Height(), angle == 90);
  // Only the bytes change: this object keeps its old width and height, so Row and At still step by
  // the old width.
  std::memcpy(mask.Data(), work.Data(), n);
  return true;
}

platform::HBITMAP Create_Monochrome_Bitmap_From_Flag_Mask(const Mask_Buffer& mask) {
  Bitmap_Object bitmap;
  if (mask.Size() == 0 || !bitmap.Create(mask.Width(), mask.Height(), 1, 1)) return nullptr;
  const std::int32_t w = mask.Width();
  for (std::int32_t y = 0; y < mask.Height(); ++y) {
    // The section is bottom-up: mask row y is memory row height - 1 - y.
    std::uint8_t* out = bitmap.Memory_Row(mask.Height() - 1 - y);
    const std::uint8_t* in = mask.Row(y);
    for (std::int32_t x = 0; x < w; x += 8) {
      std::uint8_t packed = 0;
      // The leftmost pixel goes into bit 7. At width 10 the second byte takes n = 2 pixels in bits
      // 7 and 6, and its other bits stay 0.
      const std::int32_t n = std::min(8, w - x);
      for (std::int32_t i = 0; i < n; ++i) {
        packed = static_cast<std::uint8_t>(packed | ((in[x + i] & 1) << (7 - i)));
      }
      out[x / 8] = packed;
    }
  }
  return bitmap.Section();
}

}  // namespace pelorix
