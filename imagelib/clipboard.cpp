#include "imagelib/clipboard.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/core/clipboard_hook.h"
#include "platform/core/win_types.h"

namespace pelorix {
namespace {

using platform::BITMAPINFOHEADER;
using platform::DWORD;

// One colour component of a packed pixel: its bits are moved to the top of a byte, so a
// five-bit component of 31 reads 248.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;

  explicit Field(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    width = std::bit_width(m >> shift);
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (width == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(width >= 8 ? v >> (width - 8) : v << (8 - width));
  }
};

std::uint32_t Read_DWORD(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool Known_Bit_Count(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

HBITMAP Convert_Clipboard_DIB(std::span<const std::uint8_t> block) {
  if (block.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, block.data(), sizeof header);
  // Only the plain and the version-4 header; the core (12-byte) and version-5 headers, and
  // run-length or embedded compressed pictures, are refused.
  if (header.biSize != 40 && header.biSize != 108) return nullptr;
  const bool bitfields = header.biCompression == platform::BI_BITFIELDS;
  if (header.biCompression != platform::BI_RGB && !bitfields) return nullptr;
  const int bits = header.biBitCount;
  if (!Known_Bit_Count(bits) || (bitfields && bits != 16 && bits != 32)) return nullptr;
  if (header.biWidth < 1 || header.biHeight == 0) return nullptr;

  const bool top_down = header.biHeight < 0;
  const std::int64_t width = header.biWidth;
  const std::int64_t height = top_down ? -std::int64_t{header.biHeight} : header.biHeight;
  // Bounds width and height before any product below is formed.
  if (!Bitmap_Object::Section_Bytes(width, height, 3, 8)) return nullptr;

  // Layout: header, the three masks after a plain header with bit fields (a version-4
  // header holds them at the same offset), the colour table, then the rows.
  std::uint64_t offset = header.biSize;
  if (bitfields && header.biSize == 40) offset += 3 * sizeof(DWORD);
  std::uint64_t colours = 0;
  if (header.biClrUsed != 0) {
    if (header.biClrUsed > 256) return nullptr;
    colours = header.biClrUsed;
  } else if (bits <= 8) {
    colours = std::uint64_t{1} << bits;
  }
  const std::uint64_t table_offset = offset;
  offset += colours * 4;
  const std::uint64_t source_stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t pixel_bytes = source_stride * static_cast<std::uint64_t>(height);
  if (offset > block.size() || pixel_bytes > block.size() - offset) return nullptr;

  // Entries past the table read as black, so no index reaches outside the block.
  std::array<platform::RGBQUAD, 256> table{};
  std::memcpy(table.data(), block.data() + table_offset, colours * 4);

  Field red(0x7C00), green(0x03E0), blue(0x001F);
  if (bits == 32) {
    red = Field(0xFF0000);
    green = Field(0x00FF00);
    blue = Field(0x0000FF);
  }
  if (bitfields) {
    red = Field(Read_DWORD(block.data() + 40));
    green = Field(Read_DWORD(block.data() + 44));
    blue = Field(Read_DWORD(block.data() + 48));
  }

  Bitmap_Object picture;
  if (!picture.Create(header.biWidth, static_cast<std::int32_t>(height), 3, 8)) return nullptr;

  for (std::int64_t j = 0; j < height; ++j) {
    const std::uint8_t* src = block.data() + offset + static_cast<std::uint64_t>(j) * source_stride;
    // Bottom-up rows come bottom row first; top-down rows top row first.
    std::uint8_t* dest =
        picture.Memory_Row(static_cast<std::int32_t>(top_down ? height - 1 - j : j));
    switch (bits) {
      case 24: std::memcpy(dest, src, static_cast<std::size_t>(width) * 3); break;
      case 32:
        for (std::int64_t x = 0; x < width; ++x, src += 4, dest += 3) {
          if (bitfields) {
            const std::uint32_t px = Read_DWORD(src);
            dest[0] = blue(px);
            dest[1] = green(px);
            dest[2] = red(px);
          } else {
            dest[0] = src[0];
            dest[1] = src[1];
            dest[2] = src[2];
          }
        }
        break;
      case 16:
        for (std::int64_t x = 0; x < width; ++x, src += 2, dest += 3) {
          const std::uint32_t px = static_cast<std::uint32_t>(src[0] | (src[1] << 8));
          dest[0] = blue(px);
          dest[1] = green(px);
          dest[2] = red(px);
        }
        break;
      default: {  // 1, 4 or 8 bits: indices into the colour table, leftmost pixel first
        const int per_byte = 8 / bits;
        const unsigned index_mask = (1u << bits) - 1;
        for (std::int64_t x = 0; x < width; ++x, dest += 3) {
          const std::uint8_t byte = src[x / per_byte];
          const int shift = 8 - bits * static_cast<int>(x % per_byte + 1);
          const platform::RGBQUAD& c = table[(byte >> shift) & index_mask];
          dest[0] = c.rgbBlue;
          dest[1] = c.rgbGreen;
          dest[2] = c.rgbRed;
        }
        break;
      }
    }
  }
  return picture.Section();
}

HBITMAP Read_Clipboard_Picture(platform::HWND window) {
  static_cast<void>(window);
  const auto block = platform::read_clipboard_dib();
  if (!block) return nullptr;
  return Convert_Clipboard_DIB(*block);
}

}  // namespace pelorix
