// Specialised transfers for the picture view's heavy calls: whole runs of pixels moved with
// byte operations where the per-pixel path converts and combines one pixel at a time.
//
// - Same-format, same-size transfers (any depth, mirrored or not) copy or combine the
//   source's bytes straight into the destination's, shifting bits where 1- and 4-bit pixels
//   do not line up; 24- and 32-bit pixels of the same masks are repacked on the way.
// - Monochrome sources (any stretch, BLACKONWHITE and WHITEONBLACK reductions included) reduce
//   each destination pixel to which source bits it covers: none, only 0, only 1 or both, and
//   write the destination value of that case, worked out once.
// - BLACKNESS, WHITENESS and DSTINVERT fill or flip whole runs of bytes.
//
// The source paths take SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY and DSxn (not source
// exclusive-or destination); monochrome sources also DSPDxax (the pattern where the source is
// set, the destination elsewhere), with the pattern's row laid out like the source's. On
// packed pixels these act bit by bit, so applying them to whole bytes gives what the
// per-pixel path gives pixel by pixel.
#include <bit>
#include <cstring>
#include <limits>

#include "platform/gdi/blit_internal.h"

namespace platform::gdi {
namespace {

enum class Op : std::uint8_t { Copy, And, Or, Xor, NotCopy, NotXor };

bool op_of(std::uint8_t table, Op& op) {
  switch (table) {
    case 0xCC: op = Op::Copy; return true;
    case 0x88: op = Op::And; return true;
    case 0xEE: op = Op::Or; return true;
    case 0x66: op = Op::Xor; return true;
    case 0x33: op = Op::NotCopy; return true;
    case 0x99: op = Op::NotXor; return true;
    default: return false;
  }
}

std::uint8_t apply(Op op, std::uint8_t s, std::uint8_t d) {
  switch (op) {
    case Op::Copy: return s;
    case Op::And: return s & d;
    case Op::Or: return s | d;
    case Op::Xor: return s ^ d;
    case Op::NotXor: return static_cast<std::uint8_t>(~(s ^ d));
    case Op::NotCopy: break;
  }
  return static_cast<std::uint8_t>(~s);
}

// d[i] = op(s[i], d[i]) over n bytes that do not overlap.
void apply_bytes(Op op, std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                 std::size_t n) {
  switch (op) {
    case Op::Copy: if (n) std::memcpy(d, s, n); return;
    case Op::And: for (std::size_t i = 0; i < n; ++i) d[i] &= s[i]; return;
    case Op::Or: for (std::size_t i = 0; i < n; ++i) d[i] |= s[i]; return;
    case Op::Xor: for (std::size_t i = 0; i < n; ++i) d[i] ^= s[i]; return;
    case Op::NotCopy:
      for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(~s[i]);
      return;
    case Op::NotXor:
      for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(~(s[i] ^ d[i]));
      return;
  }
}

// Writes bits [first, first + count) of a row (its first pixel in the top bits of byte 0) as
// op(source, destination). `s` holds the source bits in the same places, its byte 0 standing
// for the row's byte first / 8; bits outside the range are left as they are.
void apply_bits(Op op, std::uint8_t* row, std::size_t first, std::size_t count,
                const std::uint8_t* s) {
  std::uint8_t* d = row + first / 8;
  const std::size_t end = first + count;
  const std::size_t bytes = (end + 7) / 8 - first / 8;
  const auto lead = static_cast<std::uint8_t>(0xFFu >> (first % 8));
  const auto tail = static_cast<std::uint8_t>(0xFFu << ((8 - end % 8) % 8));
  auto masked = [&](std::size_t i, std::uint8_t m) {
    d[i] = static_cast<std::uint8_t>((d[i] & ~m) | (apply(op, s[i], d[i]) & m));
  };
  if (bytes == 1) {
    masked(0, lead & tail);
    return;
  }
  std::size_t b = 0, e = bytes;
  if (lead != 0xFF) masked(0, lead), b = 1;
  if (tail != 0xFF) masked(bytes - 1, tail), e = bytes - 1;
  apply_bytes(op, d + b, s + b, e - b);
}

// Writes bits [first, first + count) of a row as DSPDxax: the pattern's bits where the
// source's are set, the destination's elsewhere. `s` and `p` hold the source and pattern bits
// laid out as apply_bits takes them.
void apply_bits_through_pattern(std::uint8_t* row, std::size_t first, std::size_t count,
                                const std::uint8_t* s, const std::uint8_t* p) {
  std::uint8_t* d = row + first / 8;
  const std::size_t end = first + count;
  const std::size_t bytes = (end + 7) / 8 - first / 8;
  const auto lead = static_cast<std::uint8_t>(0xFFu >> (first % 8));
  const auto tail = static_cast<std::uint8_t>(0xFFu << ((8 - end % 8) % 8));
  for (std::size_t i = 0; i < bytes; ++i) {
    std::uint8_t m = 0xFF;
    if (i == 0) m &= lead;
    if (i + 1 == bytes) m &= tail;
    const std::uint8_t v = static_cast<std::uint8_t>(((d[i] ^ p[i]) & s[i]) ^ d[i]);
    d[i] = static_cast<std::uint8_t>((d[i] & ~m) | (v & m));
  }
}

// Eight bytes as one number, the first byte in the top bits (the order of pixels in a row).
std::uint64_t load_be64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}
void store_be64(std::uint8_t* p, std::uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// Source bits [sbit, sbit + count) of a row of `row_bytes` bytes, placed as destination bits
// from `first` (byte 0 standing for the destination's byte first / 8): the row itself when
// the bits already line up, else shifted into `buf`.
const std::uint8_t* line_up(const std::uint8_t* row, std::size_t row_bytes, std::size_t sbit,
                            std::size_t first, std::size_t count, std::vector<std::uint8_t>& buf) {
  if (sbit % 8 == first % 8) return row + sbit / 8;
  const std::size_t bytes = (first + count + 7) / 8 - first / 8;
  buf.resize(bytes);
  // Byte k holds the source bits from base + 8k on: byte q + k shifted left by r, topped up
  // from byte q + k + 1. base may be up to 7 bits before the row.
  const std::int64_t base = std::int64_t(sbit) - std::int64_t(first % 8);
  const std::int64_t q = base >= 0 ? base / 8 : -1;
  const unsigned r = static_cast<unsigned>(base - 8 * q);
  const auto n = static_cast<std::int64_t>(row_bytes);
  auto at = [&](std::int64_t i) -> unsigned { return i >= 0 && i < n ? row[i] : 0u; };
  auto edge = [&](std::int64_t k) {
    buf[std::size_t(k)] = static_cast<std::uint8_t>((at(q + k) << r) | (at(q + k + 1) >> (8 - r)));
  };
  const auto total = static_cast<std::int64_t>(bytes);
  std::int64_t k = 0;
  if (q < 0) edge(k++);
  // Eight bytes at a time while the nine source bytes lie in the row, then one at a time
  // while both do.
  const std::int64_t safe8 = std::min(total, n - 8 - q);
  for (; k + 8 <= safe8; k += 8) {
    const std::uint8_t* p = row + (q + k);
    store_be64(buf.data() + k, (load_be64(p) << r) | (p[8] >> (8 - r)));
  }
  const std::int64_t safe = std::min(total, n - 1 - q);
  for (; k < safe; ++k) {
    const std::uint8_t* p = row + (q + k);
    buf[std::size_t(k)] =
        static_cast<std::uint8_t>((unsigned(p[0]) << r) | (unsigned(p[1]) >> (8 - r)));
  }
  for (; k < total; ++k) edge(k);
  return buf.data();
}

// Source pixels last, last - 1, ... (n of them) of a row written to `out` as pixels from
// bit `offset` of out[0] on: a row mirrored left to right. 1- and 4-bit pixels are ORed in,
// so there `out` starts out zero.
void reverse_into(const std::uint8_t* row, int bpp, std::size_t last, std::size_t offset,
                  std::size_t n, std::uint8_t* out) {
  switch (bpp) {
    case 32:
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * (last - i), 4);
        std::memcpy(out + 4 * i, &v, 4);
      }
      return;
    case 24: {
      // Four pixels at a time: source pixels q..q+3 as three words a, b, c (byte k of a pixel
      // p written pk) give p3 p2 p1 p0 as three words.
      std::size_t i = 0;
      for (; i + 4 <= n; i += 4) {
        const std::size_t at = 3 * (last - i - 3);
        const std::uint8_t* p = row + at;
        // Reading down through memory: fetch ahead, as the hardware does for rising reads.
        __builtin_prefetch(row + (at >= 512 ? at - 512 : 0));
        std::uint32_t a, b, c;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + 4, 4);
        std::memcpy(&c, p + 8, 4);
        const std::uint32_t o0 = (c >> 8) | (((b >> 16) & 0xFFu) << 24);
        const std::uint32_t o1 =
            (b >> 24) | ((c & 0xFFu) << 8) | ((a >> 24) << 16) | ((b & 0xFFu) << 24);
        const std::uint32_t o2 = ((b >> 8) & 0xFFu) | (a << 8);
        std::memcpy(out + 3 * i, &o0, 4);
        std::memcpy(out + 3 * i + 4, &o1, 4);
        std::memcpy(out + 3 * i + 8, &o2, 4);
      }
      for (; i < n; ++i) std::memcpy(out + 3 * i, row + 3 * (last - i), 3);
      return;
    }
    case 16:
      for (std::size_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, row + 2 * (last - i), 2);
      return;
    case 8:
      for (std::size_t i = 0; i < n; ++i) out[i] = row[last - i];
      return;
    default: {
      const unsigned b = static_cast<unsigned>(bpp), mask = (1u << b) - 1;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t sp = (last - i) * b, dp = offset + i * b;
        const unsigned v = (row[sp / 8] >> (8 - b - sp % 8)) & mask;
        out[dp / 8] = static_cast<std::uint8_t>(out[dp / 8] | (v << (8 - b - dp % 8)));
      }
      return;
    }
  }
}

// Source pixels from, from + dir, ... (n of them) of a 24-bit row as 32-bit pixels (widen),
// or of a 32-bit row as 24-bit pixels, in `buf`.
const std::uint8_t* repack(const std::uint8_t* row, bool widen, std::size_t from, int dir,
                           std::size_t n, std::vector<std::uint8_t>& buf) {
  buf.resize(n * (widen ? 4 : 3));
  std::uint8_t* out = buf.data();
  if (!widen) {
    for (std::size_t i = 0; i < n; ++i)
      std::memcpy(out + 3 * i, row + 4 * (dir > 0 ? from + i : from - i), 3);
    return out;
  }
  // Four bytes read and the top one dropped, but three at the row's highest pixel, which may
  // end the bitmap.
  auto wide = [&](std::size_t i, std::size_t p) {
    std::uint32_t v;
    std::memcpy(&v, row + 3 * p, 4);
    v &= 0x00FFFFFFu;
    std::memcpy(out + 4 * i, &v, 4);
  };
  auto exact = [&](std::size_t i, std::size_t p) {
    const std::uint32_t v = std::uint32_t(row[3 * p]) | (std::uint32_t(row[3 * p + 1]) << 8) |
                            (std::uint32_t(row[3 * p + 2]) << 16);
    std::memcpy(out + 4 * i, &v, 4);
  };
  if (dir > 0) {
    for (std::size_t i = 0; i + 1 < n; ++i) wide(i, from + i);
    exact(n - 1, from + n - 1);
  } else {
    exact(0, from);
    for (std::size_t i = 1; i < n; ++i) wide(i, from - i);
  }
  return out;
}

// Where row y (counted from the top, and on the bitmap) starts: Bitmap::row without its
// range check, for the loops that call it once a row.
std::uint8_t* row_of(std::uint8_t* bits, const Bitmap& b, std::int64_t y) {
  const std::size_t memory_row = b.top_down() ? std::size_t(y) : std::size_t(b.height() - 1 - y);
  return bits + memory_row * b.stride();
}
const std::uint8_t* row_of(const Bitmap& b, std::int64_t y) {
  return row_of(const_cast<std::uint8_t*>(b.bits()), b, y);
}

// The source's rows as the transfer reads them: the bitmap's own or, when the source is the
// destination's bitmap, a copy taken before anything is written.
class SourceRows {
 public:
  // rows [top, bottom) of the bitmap are the ones read.
  SourceRows(const Bitmap& bitmap, bool own, std::int64_t top, std::int64_t bottom)
      : bitmap_(bitmap), first_(static_cast<std::int32_t>(top)) {
    if (!own || top >= bottom) return;
    copy_.resize(bitmap.stride() * std::size_t(bottom - top));
    for (std::int64_t y = top; y < bottom; ++y)
      std::memcpy(copy_.data() + std::size_t(y - top) * bitmap.stride(),
                  bitmap.row(static_cast<std::int32_t>(y)), bitmap.stride());
  }
  const std::uint8_t* row(std::int32_t y) const {
    if (copy_.empty()) return row_of(bitmap_, y);
    return copy_.data() + std::size_t(y - first_) * bitmap_.stride();
  }

 private:
  const Bitmap& bitmap_;
  std::int32_t first_;
  std::vector<std::uint8_t> copy_;
};

// Calls f(band, y) for every row of the set in the order the bitmap keeps its rows, so that
// reading and writing run forwards through memory.
template <class F>
void for_each_row(const PixelSet& set, bool bottom_up, F f) {
  const auto& bands = set.bands();
  if (!bottom_up) {
    for (const PixelSet::Band& band : bands)
      for (std::int32_t y = band.top; y < band.bottom; ++y) f(band, y);
    return;
  }
  for (auto band = bands.rbegin(); band != bands.rend(); ++band)
    for (std::int32_t y = band->bottom; y-- > band->top;) f(*band, y);
}

// A same-size transfer between bitmaps of one format: the source's raw values need no
// conversion, so rows are copied or combined as bytes.
bool same_format_rows(const BlitJob& job, Op op) {
  const Source& src = *job.source;
  const Bitmap& sb = *src.bitmap;
  Bitmap& db = *job.target;
  const int bpp = db.bits_per_pixel(), sbpp = sb.bits_per_pixel();
  // 24- and 32-bit pixels with the same masks hold the same raw values: a 24-bit value is a
  // 32-bit one with a zero top byte, and a 32-bit value loses its top byte in 24 bits.
  const bool widen = sbpp == 24 && bpp == 32, narrow = sbpp == 32 && bpp == 24;
  if (!job.conv->same_format || (sbpp != bpp && !widen && !narrow)) return false;
  if (job.ax.sw != job.ax.dw || job.ay.sw != job.ay.dw) return false;
  // At the same size destination pixel i samples source pixel i, so source column
  // cx0 + mx * x serves destination column x, and likewise for rows.
  const int mx = job.ax.src_dir * job.ax.dest_dir, my = job.ay.src_dir * job.ay.dest_dir;
  const std::int64_t cx0 = job.ax.src_start - mx * job.ax.dest_start;
  const std::int64_t cy0 = job.ay.src_start - my * job.ay.dest_start;
  const std::int64_t cb = src.col_begin(), ce = src.col_end();
  const std::int64_t rb = src.row_begin(), re = src.row_end();
  if (cb >= ce || rb >= re) return true;
  // Destination columns [xa, xb) whose source column lies on the source.
  const std::int64_t xa = mx > 0 ? cb - cx0 : cx0 - ce + 1;
  const std::int64_t xb = mx > 0 ? ce - cx0 : cx0 - cb + 1;

  const RECT bounds = job.pixels->bounds();
  const std::int64_t sy_a = cy0 + my * std::int64_t(bounds.top);
  const std::int64_t sy_b = cy0 + my * (std::int64_t(bounds.bottom) - 1);
  const SourceRows rows(sb, &sb == &db, std::max(std::min(sy_a, sy_b), rb) + src.area.top,
                        std::min(std::max(sy_a, sy_b) + 1, re) + src.area.top);
  const std::size_t b = static_cast<std::size_t>(bpp);
  std::vector<std::uint8_t> buf;
  for_each_row(*job.pixels, !db.top_down(), [&](const PixelSet::Band& band, std::int32_t py) {
    const std::int64_t sy = cy0 + my * std::int64_t(py);
    if (sy < rb || sy >= re) return;
    const std::uint8_t* srow = rows.row(static_cast<std::int32_t>(sy + src.area.top));
    std::uint8_t* drow = row_of(db.bits(), db, py + job.area.top);
    for (std::size_t s = 0; s < band.xs.size(); s += 2) {
      const std::int64_t a = std::max<std::int64_t>(band.xs[s], xa);
      const std::int64_t e = std::min<std::int64_t>(band.xs[s + 1], xb);
      if (a >= e) continue;
      const std::size_t n = std::size_t(e - a);
      const std::size_t first = std::size_t(a + job.area.left) * b;
      const std::size_t from = std::size_t(cx0 + mx * a + src.area.left);
      if (sbpp != bpp) {
        apply_bits(op, drow, first, n * b, repack(srow, widen, from, mx, n, buf));
      } else if (mx > 0) {
        apply_bits(op, drow, first, n * b, line_up(srow, sb.stride(), from * b, first, n * b, buf));
      } else if (op == Op::Copy && bpp >= 8) {
        reverse_into(srow, bpp, from, 0, n, drow + first / 8);  // whole bytes: straight in
      } else {
        buf.assign((first % 8 + n * b + 7) / 8, 0);
        reverse_into(srow, bpp, from, first % 8, n, buf.data());
        apply_bits(op, drow, first, n * b, buf.data());
      }
    }
  });
  return true;
}

// Whether any bit of [lo, hi) in a row of bits (the first in the top bit of byte 0) is set,
// or with kClear, clear.
template <bool kClear>
bool any_bit(const std::uint8_t* bits, std::size_t lo, std::size_t hi) {
  auto get = [bits](std::size_t i) {
    return static_cast<std::uint8_t>(kClear ? ~bits[i] : bits[i]);
  };
  const std::size_t b0 = lo / 8, b1 = (hi - 1) / 8;
  const auto lead = static_cast<std::uint8_t>(0xFFu >> (lo % 8));
  const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - (hi - 1) % 8));
  if (b0 == b1) return (get(b0) & lead & tail) != 0;
  if (get(b0) & lead) return true;
  for (std::size_t i = b0 + 1; i < b1; ++i)
    if (get(i)) return true;
  return (get(b1) & tail) != 0;
}

// Adds a row to the OR and the AND of the rows before it.
void accumulate(std::uint8_t* __restrict any1, std::uint8_t* __restrict all1,
                const std::uint8_t* __restrict row, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    any1[j] |= row[j];
    all1[j] &= row[j];
  }
}

// The source bits [lo, hi) of a row that a destination pixel covers and, where they fit in
// one 64-bit word, that word's first byte and the mask of the bits within it.
struct Cover {
  std::size_t lo = 0, hi = 0;
  std::size_t byte = 0;
  std::uint64_t mask = 0;  // 0: more than one word, or nothing covered when lo == hi
  void set(std::size_t l, std::size_t h) {
    lo = l;
    hi = h;
    const std::size_t off = l % 8, len = h - l;
    if (l < h && off + len <= 64) {
      byte = l / 8;
      mask = (~std::uint64_t{0} >> off) & (~std::uint64_t{0} << (64 - off - len));
    }
  }
};

// Which of its bits a pixel covers: bit 0 of the result set when a 0 is among them (`all1`,
// the AND of the rows, has a clear bit there), bit 1 when a 1 is (`any1`, their OR, has a
// set bit). Both rows run on 8 bytes past the last bit read.
int covered(const std::uint8_t* any1, const std::uint8_t* all1, const Cover& c) {
  if (c.mask)
    return ((~load_be64(all1 + c.byte) & c.mask) ? 1 : 0) |
           ((load_be64(any1 + c.byte) & c.mask) ? 2 : 0);
  if (c.lo >= c.hi) return 0;
  return (any_bit<true>(all1, c.lo, c.hi) ? 1 : 0) | (any_bit<false>(any1, c.lo, c.hi) ? 2 : 0);
}

// Packs value_of(i) (raw destination values of bpp bits) for i below n as pixels of a row
// whose first pixel starts `offset` bits into out[0]; `out` starts out zero.
template <class Value_Of>
void pack_values(std::uint8_t* out, int bpp, std::size_t offset, std::size_t n,
                 const Value_Of& value_of) {
  switch (bpp) {
    case 32:
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = value_of(i);
        std::memcpy(out + 4 * i, &v, 4);
      }
      return;
    case 24:
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = value_of(i);
        out[3 * i] = static_cast<std::uint8_t>(v);
        out[3 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(v >> 16);
      }
      return;
    case 16:
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = value_of(i);
        out[2 * i] = static_cast<std::uint8_t>(v);
        out[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
      }
      return;
    case 8:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(value_of(i));
      return;
    default: {
      const unsigned b = static_cast<unsigned>(bpp), mask = (1u << b) - 1;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = offset + i * b;
        const unsigned v = (value_of(i) & mask) << (8 - b - p % 8);
        out[p / 8] = static_cast<std::uint8_t>(out[p / 8] | v);
      }
      return;
    }
  }
}

// Packs value[state[i]] for each of n pixels.
void pack(std::uint8_t* out, int bpp, std::size_t offset, const std::uint8_t* state,
          std::size_t n, const std::uint32_t (&value)[4]) {
  pack_values(out, bpp, offset, n, [&](std::size_t i) { return value[state[i]]; });
}

// Packs n values from a table of `period` values that repeats along the row.
void pack_repeating(std::uint8_t* out, int bpp, std::size_t offset, const std::uint32_t* table,
                    std::size_t period, std::size_t n) {
  pack_values(out, bpp, offset, n, [&](std::size_t i) { return table[i % period]; });
}

// The pattern's raw values along a row, one period of at most 256: what DSPDxax paints where
// the source is set. The per-pixel path paints hatch_gap where a hatch's paint leaves the
// pixel, and 0 where there is no paint.
struct Pattern_Row {
  std::vector<std::uint32_t> values;
  std::int64_t start = 0;  // the logical column of values[0]
  bool make(const Paint& paint, std::int32_t y, std::int64_t x0) {
    const std::int64_t period = paint.kind == Paint::Kind::Pattern ? paint.width
                                : paint.kind == Paint::Kind::Hatch ? 8
                                                                   : 1;
    if (period < 1 || period > 256) return false;
    const std::uint32_t gap = hatch_gap(paint);
    values.resize(std::size_t(period));
    start = x0;
    for (std::int64_t i = 0; i < period; ++i)
      if (!paint.at(static_cast<std::int32_t>(x0 + i), y, values[std::size_t(i)]))
        values[std::size_t(i)] = gap;
    return true;
  }
};

// A monochrome source at any size into any destination. What a destination pixel shows
// depends only on which source bits it covers (none of them on the source, only 0s, only 1s,
// or both), so each row of the destination needs the OR and the AND of the source rows it
// covers and, per pixel, a look at the range of columns it covers.
bool from_monochrome(const BlitJob& job, Op op, const Paint* pattern) {
  const Source& src = *job.source;
  const Bitmap& sb = *src.bitmap;
  Bitmap& db = *job.target;
  if (sb.bits_per_pixel() != 1 || &sb == &db) return false;
  const bool reduce = job.reduce_x || job.reduce_y;
  if (reduce && job.mode != BLACKONWHITE && job.mode != WHITEONBLACK) return false;
  const Converter& conv = *job.conv;
  // The destination value for each case: bit 0 set when a 0 is covered, bit 1 for a 1.
  std::uint32_t value[4] = {0, conv.from_raw(0), conv.from_raw(1), 0};
  if (reduce) {
    for (int state = 0; state < 4; ++state) {
      Combiner combined(job.mode);
      if (state & 1) combined.add(conv.color(0));
      if (state & 2) combined.add(conv.color(1));
      value[state] = conv.from_color(combined.result());
    }
  }
  const Axis &ax = job.ax, &ay = job.ay;
  const std::int64_t cb = src.col_begin(), ce = src.col_end();
  const std::int64_t rb = src.row_begin(), re = src.row_end();
  if (cb >= ce || rb >= re) return true;

  // Per destination column: the source columns covered, as bitmap columns [lo, hi) (empty
  // when the covered run lies off the source), and the columns [ua, ub) whose sampled source
  // column lies on the source (the others are not written).
  const std::size_t width = std::size_t(job.x1 - job.x0);
  std::vector<std::int64_t> lo(width), hi(width);
  std::int64_t ua = job.x1, ub = job.x0;
  std::int64_t left = std::numeric_limits<std::int64_t>::max(), right = 0;
  for (std::int64_t x = job.x0; x < job.x1; ++x) {
    const std::int64_t i = ax.index(x), k = ax.sample(i), c = ax.src(k);
    if (c < cb || c >= ce) continue;
    ua = std::min(ua, x);
    ub = std::max(ub, x + 1);
    const std::int64_t jb = job.reduce_x ? ax.cover_begin(i) : k;
    const std::int64_t je = job.reduce_x ? ax.cover_end(i) : k + 1;
    const std::int64_t l = std::max(std::min(ax.src(jb), ax.src(je - 1)), cb);
    const std::int64_t h = std::min(std::max(ax.src(jb), ax.src(je - 1)) + 1, ce);
    lo[std::size_t(x - job.x0)] = l + src.area.left;
    hi[std::size_t(x - job.x0)] = h + src.area.left;
    if (l < h) {
      left = std::min(left, l + src.area.left);
      right = std::max(right, h + src.area.left);
    }
  }
  if (ua >= ub) return true;
  if (left > right) left = right = 0;
  // The bytes of a source row that any covered column touches, and the covered columns as
  // bit positions within them.
  const std::size_t byte0 = std::size_t(left) / 8;
  const std::size_t bytes = (std::size_t(right) + 7) / 8 - byte0;
  std::vector<Cover> cover(width);
  for (std::size_t c = std::size_t(ua - job.x0); c < std::size_t(ub - job.x0); ++c)
    if (lo[c] < hi[c]) cover[c].set(std::size_t(lo[c]) - byte0 * 8, std::size_t(hi[c]) - byte0 * 8);

  std::vector<std::uint8_t> any1(bytes + 8), all1(bytes + 8), buf, state, pattern_buf;
  Pattern_Row pattern_row;
  std::int64_t cached0 = -1, cached1 = -1;
  const int bpp = db.bits_per_pixel();
  const std::size_t b = static_cast<std::size_t>(bpp);
  for_each_row(*job.pixels, !db.top_down(), [&](const PixelSet::Band& band, std::int32_t py) {
    const std::int64_t i = ay.index(py), k = ay.sample(i);
    const std::int64_t sy = ay.src(k);
    if (sy < rb || sy >= re) return;
    const std::int64_t kb = job.reduce_y ? ay.cover_begin(i) : k;
    const std::int64_t ke = job.reduce_y ? ay.cover_end(i) : k + 1;
    const std::int64_t r0 = std::max(std::min(ay.src(kb), ay.src(ke - 1)), rb);
    const std::int64_t r1 = std::min(std::max(ay.src(kb), ay.src(ke - 1)) + 1, re);
    // The sampled pixel need not lie in the run a pixel covers, so that run may lie wholly
    // off the source: the pixel then covers nothing.
    const bool covers = r0 < r1;
    if (covers && bytes > 0 && (r0 != cached0 || r1 != cached1)) {
      std::memcpy(any1.data(), sb.row(static_cast<std::int32_t>(r0 + src.area.top)) + byte0, bytes);
      std::memcpy(all1.data(), any1.data(), bytes);
      for (std::int64_t r = r0 + 1; r < r1; ++r) {
        accumulate(any1.data(), all1.data(),
                   sb.row(static_cast<std::int32_t>(r + src.area.top)) + byte0, bytes);
      }
      cached0 = r0;
      cached1 = r1;
    }
    std::uint8_t* drow = row_of(db.bits(), db, py + job.area.top);
    for (std::size_t s = 0; s < band.xs.size(); s += 2) {
      const std::int64_t a = std::max<std::int64_t>(band.xs[s], ua);
      const std::int64_t e = std::min<std::int64_t>(band.xs[s + 1], ub);
      if (a >= e) continue;
      const std::size_t n = std::size_t(e - a);
      state.assign(n, 0);
      if (covers) {
        const std::size_t c0 = std::size_t(a - job.x0);
        for (std::size_t p = 0; p < n; ++p)
          state[p] = static_cast<std::uint8_t>(covered(any1.data(), all1.data(), cover[c0 + p]));
      }
      const std::size_t first = std::size_t(a + job.area.left) * b;
      if (pattern && !pattern_row.make(*pattern, py, a)) return;
      if (pattern && bpp == 32) {
        // Whole pixels: straight from the cases to the row, without packing.
        const std::size_t period = pattern_row.values.size();
        std::uint8_t* d = drow + first / 8;
        for (std::size_t i = 0, k = 0; i < n; ++i) {
          std::uint32_t v;
          std::memcpy(&v, d + 4 * i, 4);
          const std::uint32_t p = pattern_row.values[k];
          v = ((v ^ p) & value[state[i]]) ^ v;
          std::memcpy(d + 4 * i, &v, 4);
          if (++k == period) k = 0;
        }
        continue;
      }
      buf.assign((first % 8 + n * b + 7) / 8, 0);
      pack(buf.data(), bpp, first % 8, state.data(), n, value);
      if (!pattern) {
        apply_bits(op, drow, first, n * b, buf.data());
        continue;
      }
      pattern_buf.assign(buf.size(), 0);
      pack_repeating(pattern_buf.data(), bpp, first % 8, pattern_row.values.data(),
                     pattern_row.values.size(), n);
      apply_bits_through_pattern(drow, first, n * b, buf.data(), pattern_buf.data());
    }
  });
  return true;
}

// BLACKNESS, WHITENESS and DSTINVERT: every bit of every pixel cleared, set or flipped, so
// whole runs of bytes at once.
bool fill_rows(const BlitJob& job) {
  Op op;
  std::uint8_t fill = 0;
  switch (job.table) {
    case 0x00: op = Op::Copy; break;
    case 0xFF: op = Op::Copy; fill = 0xFF; break;
    case 0x55: op = Op::NotXor; break;  // not (0 xor d)
    default: return false;
  }
  Bitmap& db = *job.target;
  const std::size_t b = static_cast<std::size_t>(db.bits_per_pixel());
  std::vector<std::uint8_t> bytes;
  for_each_row(*job.pixels, !db.top_down(), [&](const PixelSet::Band& band, std::int32_t py) {
    std::uint8_t* drow = row_of(db.bits(), db, py + job.area.top);
    for (std::size_t s = 0; s < band.xs.size(); s += 2) {
      const std::size_t n = std::size_t(band.xs[s + 1] - band.xs[s]);
      const std::size_t first = std::size_t(band.xs[s] + job.area.left) * b;
      bytes.assign((first % 8 + n * b + 7) / 8, fill);
      apply_bits(op, drow, first, n * b, bytes.data());
    }
  });
  return true;
}

}  // namespace

bool blit_fast(const BlitJob& job) {
  if (!job.source) return fill_rows(job);
  // DSPDxax through a pattern of at most 256 columns: the brush's row is worked out once per
  // run of pixels.
  if (job.table == 0xE2 && job.pattern && job.pattern->kind != Paint::Kind::None &&
      (job.pattern->kind != Paint::Kind::Pattern ||
       (job.pattern->width >= 1 && job.pattern->width <= 256)))
    return from_monochrome(job, Op::Copy, job.pattern);
  Op op;
  if (!op_of(job.table, op)) return false;
  return same_format_rows(job, op) || from_monochrome(job, op, nullptr);
}

}  // namespace platform::gdi
