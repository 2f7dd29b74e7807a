// Compiled once for each level of vector instructions, into that level's namespace
// (vector_copies.h, imagelib/CMakeLists.txt).
#include "imagelib/paint_loops.h"

#include <cstdlib>
#include <cstring>

#ifdef __AVX2__
#include <immintrin.h>
#endif

namespace pelorix::PELORIX_COPY {
namespace {

// The pixels a dodge or burn of an RGB picture works together: the destination's bytes and the
// source's levels are spread into planes, the new bytes worked plane by plane, and the planes
// gathered back into pixels. Every step is a loop of fixed length over planes that do not
// overlap, so that the compiler works a vector of pixels at once at any optimisation level that
// vectorises; the work is on 16-bit whole numbers, so a vector holds twice as many pixels as
// on 32-bit ones.
constexpr int kRun = 256;

using Short = std::int16_t;
using Unsigned_Short = std::uint16_t;

struct Dodge_Run {
  // The destination's bytes, and in the end the new ones.
  alignas(32) Unsigned_Short red[kRun], green[kRun], blue[kRun];
  // The source's level (its largest byte), then the table's level for it.
  alignas(32) Unsigned_Short level[kRun], tabled[kRun];
  // The two divisions of the HSV conversion, numerators and divisors (the divisors at least 1).
  alignas(32) Unsigned_Short saturation_n[kRun], saturation_d[kRun], hue_n[kRun], hue_d[kRun];
  // (a - b) x 60 and the hue of the sector's centre line: 0, 120 or 240.
  alignas(32) Short turn[kRun], base[kRun];
  alignas(32) Short saturation[kRun], hue_quotient[kRun];
  // The hue's sector, 0 to 5, and how far the hue is into it, as a part of the saturation.
  alignas(32) Short sector[kRun], into_sector[kRun];
};

// The larger and the smaller of two values, as the loops below compare them.
template <class T>
T Larger(T a, T b) {
  return a < b ? b : a;
}
template <class T>
T Smaller(T a, T b) {
  return b < a ? b : a;
}

// n / d truncated, for n from 0 to 65535 and d from 1 to 255: in single precision the quotient
// lies within 2^-9 of n / d, while a quotient that is not whole lies at least 1 / 255 from the
// next whole number, so truncating it gives the whole-number quotient. A division of floats,
// unlike a table of multipliers, runs on vector registers.
inline Short Byte_Quotient(Unsigned_Short n, Unsigned_Short d) {
  return static_cast<Short>(static_cast<int>(static_cast<float>(n) / static_cast<float>(d)));
}

// n / 255 for n from 0 to 65534, and n / 60 for n from 0 to 15075 (every n was tried), by
// shifts, additions and multiplications keeping the high half, which 16-bit vector lanes have:
// n / 255 is (n + 1) x 257 / 65536.
inline Short By_255(Unsigned_Short n) {
  return static_cast<Short>(
      (static_cast<std::uint32_t>(static_cast<Unsigned_Short>(n + 1)) * 257u) >> 16);
}
inline Short By_60(Unsigned_Short n) {
  // (n / 4) / 15, the division by 15 as a multiplication keeping the high half.
  return static_cast<Short>(
      (static_cast<std::uint32_t>(static_cast<Unsigned_Short>(n >> 2)) * 4370u) >> 16);
}
// ((255 - k) x v + 127) / 255 for k and v from 0 to 255.
inline Short Scaled(Short k, Unsigned_Short v) {
  return By_255(static_cast<Unsigned_Short>(static_cast<Unsigned_Short>((255 - k) * v) + 127));
}

// a when c holds, else b: a mask rather than a choice, which the compiler could make a branch.
inline Short Choose(bool c, Short a, Short b) {
  return static_cast<Short>(b ^ ((a ^ b) & -static_cast<Short>(c)));
}

// Spreads a run of kRun pixels into the run's planes: the destination's bytes, and the
// source's level.
void Split_Run(const std::uint8_t* __restrict source, const std::uint8_t* __restrict destination,
               Dodge_Run& run) {
  for (int i = 0; i < kRun; ++i) {
    run.blue[i] = destination[3 * i];
    run.green[i] = destination[3 * i + 1];
    run.red[i] = destination[3 * i + 2];
  }
  for (int i = 0; i < kRun; ++i)
    run.level[i] = Larger(Larger(source[3 * i], source[3 * i + 1]), source[3 * i + 2]);
}

// Gathers the run's new bytes back into pixels.
void Join_Run(const Dodge_Run& run, std::uint8_t* __restrict destination) {
  for (int i = 0; i < kRun; ++i) {
    destination[3 * i] = static_cast<std::uint8_t>(run.blue[i]);
    destination[3 * i + 1] = static_cast<std::uint8_t>(run.green[i]);
    destination[3 * i + 2] = static_cast<std::uint8_t>(run.red[i]);
  }
}

// The new bytes of a run whose level and tabled planes are filled: where the Effect element e
// is not 0, with V the level and T the tabled level, the pixel with the destination's hue and
// saturation at the value V + (T - V) x e / 65535; elsewhere the destination's bytes. The same
// arithmetic as Byte_HSV and HSV_In_Range_To_RGB, written with masks instead of tables and
// branches.
void Give_Levels(Dodge_Run& run, const std::uint16_t* __restrict effect) {
  for (int i = 0; i < kRun; ++i) {
    // The division truncates toward zero: T itself at full strength, as inside a whole
    // selection. For a = |T - V| x e, a / 65535 is (a + 1 + h) / 65536 with h = a / 65536 (every
    // a up to 255 x 65535 was tried): h plus the carry out of the low half, l + 1 + h.
    const auto v = static_cast<Short>(run.level[i]);
    const Short difference = static_cast<Short>(run.tabled[i] - v);
    const Unsigned_Short distance = static_cast<Unsigned_Short>(std::abs(difference));
    const Unsigned_Short e = effect[i];
    const auto high = static_cast<Unsigned_Short>((std::uint32_t{distance} * e) >> 16);
    const auto low = static_cast<Unsigned_Short>(distance * e);
    const auto q = static_cast<Short>(high + (low > static_cast<Unsigned_Short>(65534 - high)));
    run.level[i] =
        static_cast<Unsigned_Short>(v + Choose(difference < 0, static_cast<Short>(-q), q));
  }
  for (int i = 0; i < kRun; ++i) {
    const auto r = static_cast<Short>(run.red[i]), g = static_cast<Short>(run.green[i]),
               b = static_cast<Short>(run.blue[i]);
    const Short max = Larger(Larger(r, g), b);
    const Short min = Smaller(Smaller(r, g), b);
    const Short diff = static_cast<Short>(max - min);
    const Short half = static_cast<Short>(diff >> 1);
    run.saturation_n[i] = static_cast<Unsigned_Short>(diff * 255 + half);
    run.saturation_d[i] = static_cast<Unsigned_Short>(max + (max == 0));
    // Every choice below is between two values: a choice among more stays a branch.
    const bool red_max = r == max;
    const bool green_max = !red_max & (g == max);
    Short turn = static_cast<Short>(r - g);
    turn = Choose(green_max, static_cast<Short>(b - r), turn);
    turn = Choose(red_max, static_cast<Short>(g - b), turn);
    turn = static_cast<Short>(turn * 60);
    run.turn[i] = turn;
    run.base[i] = Choose(red_max, 0, Choose(green_max, 120, 240));
    // (a - b) x 60 moved away from the sector's centre line by the half difference: half - n
    // for n up to 0 is half + |n|.
    run.hue_n[i] = static_cast<Unsigned_Short>(half + std::abs(turn));
    run.hue_d[i] = static_cast<Unsigned_Short>(diff + (diff == 0));
  }
  // The divisions on their own, so that no branch the compiler draws from the rest can split
  // them (a division is not moved past a branch).
  for (int i = 0; i < kRun; ++i) {
    run.saturation[i] = Byte_Quotient(run.saturation_n[i], run.saturation_d[i]);
    run.hue_quotient[i] = Byte_Quotient(run.hue_n[i], run.hue_d[i]);
  }
  for (int i = 0; i < kRun; ++i) {
    const Short s = run.saturation[i], quotient = run.hue_quotient[i], turn = run.turn[i];
    Short hue =
        static_cast<Short>(run.base[i] + Choose(turn > 0, quotient, static_cast<Short>(-quotient)));
    hue = static_cast<Short>(hue + Choose(hue < 0, 360, 0));
    hue = Choose(hue == 360, 0, hue);
    const Short sector = By_60(static_cast<Unsigned_Short>(hue));
    run.sector[i] = sector;
    run.into_sector[i] = By_60(static_cast<Unsigned_Short>(s * (hue - 60 * sector) + 30));
  }
  // Apart from the loop above, which has constants enough of its own to fill the registers.
  for (int i = 0; i < kRun; ++i) {
    const Short s = run.saturation[i], sector = run.sector[i], f = run.into_sector[i];
    const bool in_0 = sector == 0, in_1 = sector == 1, in_2 = sector == 2, in_3 = sector == 3,
               in_4 = sector == 4, in_5 = sector == 5;
    const Unsigned_Short v = run.level[i];
    const Short p = Scaled(s, v);
    // Sectors 0 to 5 give (V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q),
    // with q = Scaled(f, v) and t = Scaled(s - f, v): a sector holds q when it is odd and t
    // when it is even, never both, so one of them is worked, as m.
    const bool odd = (sector & 1) != 0;
    const Short m = Scaled(Choose(odd, f, static_cast<Short>(s - f)), v);
    const Short value = static_cast<Short>(v);
    const Short red = Choose(in_0 | in_5, value, Choose(in_1 | in_4, m, p));
    const Short green = Choose(in_1 | in_2, value, Choose(in_0 | in_3, m, p));
    const Short blue = Choose(in_3 | in_4, value, Choose(in_2 | in_5, m, p));
    const bool keep = effect[i] == 0;
    run.red[i] = static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.red[i]), red));
    run.green[i] =
        static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.green[i]), green));
    run.blue[i] = static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.blue[i]), blue));
  }
}

// Fills the run's tabled plane from its level plane. Loops do not vectorise a read from a table
// of bytes, but byte shuffles read small tables a vector at a time: in the copy with AVX-512
// VBMI, each 32 levels are read in two permutations of 128 entries and a blend chosen by the
// levels' top bit; with AVX2 alone, by shuffles of 16 entries (Table_Levels_By_Rows); in the
// plain copy, a read per pixel.
#if defined(__AVX2__) && !defined(__AVX512VBMI__)
// A shuffle of 16 bytes gives the entry of each index's low 4 bits, or 0 where the index's top
// bit is set. The table's half of levels below 128 is eight rows of 16 entries, and the
// shuffles read it by the level less 16 k for k from 0 to 7: that is below 128 for k up to the
// level's row and has its top bit set (wrapping below 0) beyond it, so row 0 and then each row
// XORed with the one before, each read so, XOR to the level's own row. The upper half is read
// the same way by the level less 128, and the level's top bit chooses between them.
void Table_Levels_By_Rows(Dodge_Run& run, const std::uint8_t* table) {
  __m256i rows[16];
  for (int k = 0; k < 16; ++k) {
    rows[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
  }
  for (int k = 15; k > 0; --k) {
    if (k != 8) rows[k] = _mm256_xor_si256(rows[k], rows[k - 1]);
  }
  const __m256i row_step = _mm256_set1_epi8(16);
  const __m256i upper = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i zero = _mm256_setzero_si256();
  for (int i = 0; i < kRun; i += 32) {
    // The 32 levels as bytes: each 128-bit lane holds 8 of the first 16 and 8 of the second;
    // unpacking the entries with zeros puts them back in the same order.
    const __m256i first = _mm256_load_si256(reinterpret_cast<const __m256i*>(run.level + i));
    const __m256i second =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(run.level + i + 16));
    const __m256i levels = _mm256_packus_epi16(first, second);
    __m256i lower_index = levels;
    __m256i upper_index = _mm256_xor_si256(levels, upper);
    __m256i lower = _mm256_shuffle_epi8(rows[0], lower_index);
    __m256i higher = _mm256_shuffle_epi8(rows[8], upper_index);
    for (int k = 1; k < 8; ++k) {
      lower_index = _mm256_sub_epi8(lower_index, row_step);
      upper_index = _mm256_sub_epi8(upper_index, row_step);
      lower = _mm256_xor_si256(lower, _mm256_shuffle_epi8(rows[k], lower_index));
      higher = _mm256_xor_si256(higher, _mm256_shuffle_epi8(rows[8 + k], upper_index));
    }
    const __m256i tabled = _mm256_blendv_epi8(lower, higher, levels);
    _mm256_store_si256(reinterpret_cast<__m256i*>(run.tabled + i),
                       _mm256_unpacklo_epi8(tabled, zero));
    _mm256_store_si256(reinterpret_cast<__m256i*>(run.tabled + i + 16),
                       _mm256_unpackhi_epi8(tabled, zero));
  }
}
#endif

void Table_Levels(Dodge_Run& run, const std::uint8_t* table) {
#ifdef __AVX512VBMI__
  const __m512i low_half_0 = _mm512_loadu_si512(table);
  const __m512i low_half_1 = _mm512_loadu_si512(table + 64);
  const __m512i high_half_0 = _mm512_loadu_si512(table + 128);
  const __m512i high_half_1 = _mm512_loadu_si512(table + 192);
  // A level's high byte is 0, and reads entry 0; the mask clears it again.
  const __m512i low_bytes = _mm512_set1_epi16(0x00FF);
  for (int i = 0; i < kRun; i += 32) {
    const __m512i level = _mm512_loadu_si512(run.level + i);
    const __m512i low = _mm512_permutex2var_epi8(low_half_0, level, low_half_1);
    const __m512i high = _mm512_permutex2var_epi8(high_half_0, level, high_half_1);
    const __m512i tabled = _mm512_mask_blend_epi8(_mm512_movepi8_mask(level), low, high);
    _mm512_storeu_si512(run.tabled + i, _mm512_and_si512(tabled, low_bytes));
  }
#elif defined(__AVX2__)
  Table_Levels_By_Rows(run, table);
#else
#pragma GCC unroll 8
  for (int i = 0; i < kRun; ++i) run.tabled[i] = table[run.level[i]];
#endif
}

// Dodges or burns a run of kRun pixels of the source and destination with the run's Effect
// elements.
void Dodge_Or_Burn_Run(const std::uint8_t* source, std::uint8_t* destination,
                       const std::uint16_t* effect, const std::uint8_t* table, Dodge_Run& run) {
  Split_Run(source, destination, run);
  Table_Levels(run, table);
  Give_Levels(run, effect);
  Join_Run(run, destination);
}

// Asks for a run's pixels to be brought into the cache while the run before it is worked: the
// processor's own fetching ahead fell behind the four streams of a row (its source, its
// destination read and written, and its Effect elements), and the work waited on it.
void Prefetch_Run(const std::uint8_t* source, const std::uint8_t* destination,
                  const std::uint16_t* effect) {
  constexpr int kLine = 64;
  for (int k = 0; k < 3 * kRun; k += kLine) {
    __builtin_prefetch(source + k);
    __builtin_prefetch(destination + k, 1);
  }
  const auto* effect_bytes = reinterpret_cast<const std::uint8_t*>(effect);
  for (int k = 0; k < 2 * kRun; k += kLine) __builtin_prefetch(effect_bytes + k);
}

void Dodge_Or_Burn_Row(const std::uint8_t* source, std::uint8_t* destination,
                       const std::uint16_t* effect, std::int64_t count, const std::uint8_t* table) {
  Dodge_Run run;
  // A run cut short by the row's end is worked in these, its last pixels black and their
  // Effect elements 0, and only its own pixels copied back.
  alignas(32) std::uint8_t source_run[3 * kRun], destination_run[3 * kRun];
  alignas(32) std::uint16_t effect_run[kRun];
  for (std::int64_t x0 = 0; x0 < count; x0 += kRun) {
    const std::uint8_t* s = source + 3 * x0;
    std::uint8_t* d = destination + 3 * x0;
    const std::uint16_t* e = effect + x0;
    if (count - x0 >= 2 * kRun) Prefetch_Run(s + 3 * kRun, d + 3 * kRun, e + kRun);
    if (count - x0 >= kRun) {
      Dodge_Or_Burn_Run(s, d, e, table, run);
      continue;
    }
    const auto n = static_cast<std::size_t>(count - x0);
    std::memset(source_run, 0, sizeof source_run);
    std::memset(destination_run, 0, sizeof destination_run);
    std::memset(effect_run, 0, sizeof effect_run);
    std::memcpy(source_run, s, 3 * n);
    std::memcpy(destination_run, d, 3 * n);
    std::memcpy(effect_run, e, n * sizeof *e);
    Dodge_Or_Burn_Run(source_run, destination_run, effect_run, table, run);
    std::memcpy(d, destination_run, 3 * n);
  }
}

}  // namespace

const Paint_Loops kPaint_Loops = {Dodge_Or_Burn_Row};

}  // namespace pelorix::PELORIX_COPY
