/*
 * Moves pixel values between a bitmap's rows and 32-bit integers, and translates those integers to
 * and from COLORREF. Reading and writing depend on the depth alone. Translation takes one of three
 * ways: plain byte moves above 16 bits with 8-8-8 masks, the colour table at 8 bits and below, and
 * the channel masks for the rest. To draw a colour, a caller gets its raw value from color_to_raw
 * and stores that with write_raw.
 */
#include "platform/gdi/pixels.h"

#include <bit>
#include <cstring>
#include <limits>

namespace platform::gdi {
namespace {

// Widens a channel by repeating its bits until 8 are filled, so zero stays 0 and a full channel
// becomes 255. With 5 bits, 16 (10000) becomes 1000010000, and dropping the 2 surplus bits leaves
// 132. v must have no bits above its width, or the copies overlap.
std::uint8_t expand(std::uint32_t v, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
  std::uint32_t r = 0;
  int filled = 0;
  while (filled < 8) {
    r = (r << bits) | v;
    filled += bits;
  }
  return static_cast<std::uint8_t>(r >> (filled - 8));
}

std::uint32_t pack(std::uint8_t c, DWORD mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // Keeps the channel's top bits: 200 in a 5-bit field is stored as 25, and unpack returns 206, so
  // narrow channels do not round-trip exactly.
  const std::uint32_t v = bits >= 8 ? std::uint32_t(c) << (bits - 8) : std::uint32_t(c) >> (8 - bits);
  return (v << shift) & mask;
}

std::uint8_t unpack(std::uint32_t raw, DWORD mask) {
  if (mask == 0) return 0;
  return expand((raw & mask) >> std::countr_zero(mask), std::popcount(mask));
}

bool rgb888(const Bitmap& bitmap) {
  const auto& m = bitmap.masks();
  return m[0] == 0xFF0000u && m[1] == 0x00FF00u && m[2] == 0x0000FFu;
}

}  // namespace

std::uint32_t read_raw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) {
  const std::uint8_t* row = bitmap.row(y);
  switch (bitmap.bits_per_pixel()) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    case 8: return row[x];
    case 16: return std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
    case 24:
      return std::uint32_t(row[3 * x]) | (std::uint32_t(row[3 * x + 1]) << 8) |
             (std::uint32_t(row[3 * x + 2]) << 16);
    default: {
      std::uint32_t v;
      // memcpy needs no aligned row and takes the word in the machine's byte order.
      std::memcpy(&v, row + 4 * std::size_t(x), 4);
      return v;
    }
  }
}

void write_raw(Bitmap& bitmap, std::int32_t x, std::int32_t y, std::uint32_t raw) {
  std::uint8_t* row = bitmap.row(y);
  switch (bitmap.bits_per_pixel()) {
    case 1: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
      row[x >> 3] = (raw & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      // Two pixels share this byte, so the other half is kept; even x is the high half.
      std::uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (raw & 0xF))
                  : static_cast<std::uint8_t>((b & 0x0F) | ((raw & 0xF) << 4));
      break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(raw); break;
    case 16:
      row[2 * x] = static_cast<std::uint8_t>(raw);
      row[2 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<std::uint8_t>(raw);
      row[3 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(raw >> 16);
      break;
    default: std::memcpy(row + 4 * std::size_t(x), &raw, 4); break;
  }
}

std::uint32_t raw_mask(const Bitmap& bitmap) {
  const int bpp = bitmap.bits_per_pixel();
  // Shifting a 32-bit value by 32 is undefined, so the full mask is a separate case.
  return bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
}

COLORREF raw_to_color(const Bitmap& bitmap, std::uint32_t raw) {
  if (bitmap.bits_per_pixel() > 16 && rgb888(bitmap))
    return RGB(static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8),
               static_cast<std::uint8_t>(raw));
  if (bitmap.bits_per_pixel() <= 8) {
    const auto table = bitmap.color_table();
    // An index past the end of the table shows as black.
    if (raw >= table.size()) return 0;
    const RGBQUAD& q = table[raw];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  const auto& m = bitmap.masks();
  return RGB(unpack(raw, m[0]), unpack(raw, m[1]), unpack(raw, m[2]));
}

std::uint32_t color_to_raw(const Bitmap& bitmap, COLORREF color) {
  const std::uint8_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (bitmap.bits_per_pixel() > 16 && rgb888(bitmap))
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
  if (bitmap.bits_per_pixel() <= 8) {
    const auto table = bitmap.color_table();
    // Searches by squared RGB distance. For RGB(100,0,0), black scores 10000 and (128,0,0) scores
    // 784, so the latter wins. An empty table yields index 0.
    std::uint32_t best = 0;
    std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::int64_t dr = std::int64_t(table[i].rgbRed) - r;
      const std::int64_t dg = std::int64_t(table[i].rgbGreen) - g;
      const std::int64_t db = std::int64_t(table[i].rgbBlue) - b;
      const std::int64_t d = dr * dr + dg * dg + db * db;
      if (d < best_d) {
        best_d = d;
        best = static_cast<std::uint32_t>(i);
        if (d == 0) break;
      }
    }
    return best;
  }
  const auto& m = bitmap.masks();
  // Bits outside the three masks stay 0.
  return pack(r, m[0]) | pack(g, m[1]) | pack(b, m[2]);
}

}  // namespace platform::gdi
