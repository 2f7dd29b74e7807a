// The steps of a block transfer that the per-pixel path (blit.cpp) and the specialised paths
// (blit_fast.cpp) share: where each destination pixel samples the source, how source values
// become destination values, and a transfer prepared for drawing.
//
// The per-pixel path defines every result. A specialised path takes the transfers it knows
// (same-format copies and combinations, monochrome sources) and must write exactly the bytes
// the per-pixel path writes; the blit tests draw through both and compare.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

// Where destination pixel i of a stretch samples: floor((2i + 1) * sw / (2 * dw)), and on
// reduction the run of source pixels it covers.
struct Axis {
  std::int64_t dest_start;  // the corner pixel given
  int dest_dir;             // +1, or -1 for a negative size
  std::int64_t src_start;
  int src_dir;
  std::int64_t dw, sw;      // absolute sizes
  std::int64_t sample(std::int64_t i) const {
    return static_cast<std::int64_t>((__int128(2 * i + 1) * sw) / (2 * __int128(dw)));
  }
  std::int64_t cover_begin(std::int64_t i) const {
    return static_cast<std::int64_t>(__int128(i) * sw / dw);
  }
  std::int64_t cover_end(std::int64_t i) const {
    return std::max(cover_begin(i) + 1, static_cast<std::int64_t>(__int128(i + 1) * sw / dw));
  }
  // Destination pixels span [lo, hi).
  std::int64_t lo() const { return dest_dir > 0 ? dest_start : dest_start - dw + 1; }
  std::int64_t hi() const { return lo() + dw; }
  std::int64_t index(std::int64_t x) const { return dest_dir > 0 ? x - dest_start : dest_start - x; }
  std::int64_t src(std::int64_t k) const { return src_start + src_dir * k; }
};

inline Axis make_axis(std::int64_t d, std::int64_t dsize, std::int64_t s, std::int64_t ssize) {
  // A negative size runs backwards from the corner given: the first pixel is the corner.
  return Axis{d, dsize < 0 ? -1 : 1, s, ssize < 0 ? -1 : 1, dsize < 0 ? -dsize : dsize,
              ssize < 0 ? -ssize : ssize};
}

struct Source {
  const Bitmap* bitmap = nullptr;
  RECT area{};       // the source DC's area in its bitmap
  SIZE size{};       // the source surface
  bool mono_device = false;
  // A copy of the pixels read, when the source is the destination's own bitmap.
  std::vector<std::uint32_t> copy;
  RECT copy_rect{};  // logical
  bool inside(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return false;
    const std::int64_t tx = x + area.left, ty = y + area.top;
    return tx >= 0 && ty >= 0 && tx < bitmap->width() && ty < bitmap->height();
  }
  // The logical columns [begin, end) and rows that lie on the source's pixels.
  std::int64_t col_begin() const { return std::max<std::int64_t>(0, -std::int64_t(area.left)); }
  std::int64_t col_end() const {
    return std::min<std::int64_t>(size.cx, std::int64_t(bitmap->width()) - area.left);
  }
  std::int64_t row_begin() const { return std::max<std::int64_t>(0, -std::int64_t(area.top)); }
  std::int64_t row_end() const {
    return std::min<std::int64_t>(size.cy, std::int64_t(bitmap->height()) - area.top);
  }
  std::uint32_t raw(std::int64_t x, std::int64_t y) const {
    if (!copy.empty())
      return copy[std::size_t(y - copy_rect.top) * std::size_t(copy_rect.right - copy_rect.left) +
                  std::size_t(x - copy_rect.left)];
    return read_raw(*bitmap, static_cast<std::int32_t>(x + area.left),
                    static_cast<std::int32_t>(y + area.top));
  }
};

// How source values become destination values.
struct Converter {
  const Bitmap* src = nullptr;
  const Bitmap* dst = nullptr;
  bool same_format = false;
  bool src_mono_device = false;
  bool dst_mono_device = false;
  std::uint32_t mono0 = 0, mono1 = 0;  // destination values of a mono source's 0 and 1 bits
  COLORREF src_bk = 0;                 // colour -> mono: 1 where the source equals this
  std::vector<std::uint32_t> lut;      // destination values of an indexed source's entries
  // The source colour of a raw value (mono device bits as black and white).
  COLORREF color(std::uint32_t raw) const {
    if (src_mono_device) return raw ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return raw_to_color(*src, raw);
  }
  std::uint32_t from_color(COLORREF c) const {
    if (src_mono_device) return c == RGB(0, 0, 0) ? mono0 : mono1;
    if (dst_mono_device) return c == src_bk ? 1u : 0u;
    return color_to_raw(*dst, c);
  }
  std::uint32_t from_raw(std::uint32_t raw) const {
    if (same_format) return raw;
    if (src_mono_device) return raw ? mono1 : mono0;
    if (!lut.empty()) return raw < lut.size() ? lut[raw] : 0;
    return from_color(raw_to_color(*src, raw));
  }
  void prepare() {
    if (same_format || src_mono_device || src->bits_per_pixel() > 8) return;
    const std::size_t n = src->color_table().size();
    lut.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      lut[i] = from_color(raw_to_color(*src, static_cast<std::uint32_t>(i)));
  }
};

// Combines the source colours a destination pixel covers on reduction: AND (BLACKONWHITE),
// OR (WHITEONBLACK) or the rounded mean of each component (HALFTONE).
struct Combiner {
  int mode;
  COLORREF bits = 0;
  std::uint64_t r = 0, g = 0, b = 0, n = 0;
  explicit Combiner(int m) : mode(m), bits(m == BLACKONWHITE ? 0x00FFFFFFu : 0u) {}
  void add(COLORREF c) {
    if (mode == BLACKONWHITE) bits &= c;
    else if (mode == WHITEONBLACK) bits |= c;
    else {
      r += GetRValue(c);
      g += GetGValue(c);
      b += GetBValue(c);
    }
    ++n;
  }
  COLORREF result() const {
    if (mode != HALFTONE || n == 0) return bits;
    return RGB(static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
               static_cast<std::uint8_t>((b + n / 2) / n));
  }
};

// The pattern value a transfer with a source mixes in at a hatch's gaps: the background
// colour in OPAQUE mode, and in TRANSPARENT mode a pattern of all bits clear (black), as
// Windows-compatible drawing does; 0 for other paints. That reference treats MERGECOPY and
// PATPAINT apart here too, as it does for where their hatch lies (see brush_paint): MERGECOPY
// shows the source at the gaps and PATPAINT writes D | S there, a special case this code
// does not copy.
inline std::uint32_t hatch_gap(const Paint& paint) {
  return paint.kind == Paint::Kind::Hatch && paint.opaque_background ? paint.background : 0;
}

// A transfer with a source, clipped and ready to draw on a bitmap.
struct BlitJob {
  Bitmap* target = nullptr;
  RECT area{};                       // the destination DC's area in its target
  const PixelSet* pixels = nullptr;  // the destination pixels to write (logical), not empty
  std::int64_t x0 = 0, x1 = 0;       // their columns [x0, x1)
  Axis ax{}, ay{};
  std::uint8_t table = 0;            // the raster code's truth table
  int mode = 0;                      // the destination's stretch mode
  bool reduce_x = false, reduce_y = false;  // the stretch mode combines covered pixels
  const Source* source = nullptr;
  const Converter* conv = nullptr;
  const Paint* pattern = nullptr;    // the DC's brush, when the raster code uses it
};

// Draws the transfer by a specialised path and returns true, or returns false having
// written nothing when none applies. The dirty rectangle is the caller's.
bool blit_fast(const BlitJob& job);

// Which paths a transfer may take: every drawing call takes Any; PerPixel keeps to the
// per-pixel definition, which the specialised paths are measured against.
enum class BlitPaths : std::uint8_t { Any, PerPixel };

// The transfer behind PatBlt, BitBlt and StretchBlt: destination (x, y, w, h) from source
// (sx, sy, sw, sh), either size negative to mirror; hsrc is not read when the raster code
// uses no source. False for a dead destination DC or a needed source DC without pixels.
bool blit(HDC hdc, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, HDC hsrc,
          std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh, DWORD rop,
          BlitPaths paths = BlitPaths::Any);

}  // namespace platform::gdi
