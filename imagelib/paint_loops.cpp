// Compiled once for each level of vector instructions, into that level's namespace
// (vector_copies.h, imagelib/CMakeLists.txt).
#include "imagelib/paint_loops.h"

#include <cstdlib>
#include <cstring>

#ifdef __AVX512VBMI__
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

// n / 255 for n from 0 to 65152, and n / 60 for n from 0 to 15075 (every n was tried), by
// shifts, additions and multiplications that 16-bit vector lanes have.
inline Short By_255(Unsigned_Short n) {
  return static_cast<Short>(static_cast<Unsigned_Short>(n + 1 + (n >> 8)) >> 8);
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

    // The sector of the hue, and whether it is each of the sectors from 1 up.
    const bool from_1 = hue >= 60, from_2 = hue >= 120, from_3 = hue >= 180, from_4 = hue >= 240,
               from_5 = hue >= 300;
    const Short sector = static_cast<Short>(from_1 + from_2 + from_3 + from_4 + from_5);
    const bool in_1 = from_1 & !from_2, in_2 = from_2 & !from_3, in_3 = from_3 & !from_4,
               in_4 = from_4 & !from_5;
    const Unsigned_Short v = run.level[i];
    const Short f = By_60(static_cast<Unsigned_Short>(s * (hue - 60 * sector) + 30));
    const Short p = Scaled(s, v);
    const Short q = Scaled(f, v);
    const Short t = Scaled(static_cast<Short>(s - f), v);
    const Short value = static_cast<Short>(v);
    // Sectors 0 to 5 give (V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q).
    const Short red = Choose(!from_1 | from_5, value, Choose(in_1, q, Choose(in_4, t, p)));
    const Short green = Choose(in_1 | in_2, value, Choose(!from_1, t, Choose(in_3, q, p)));
    const Short blue = Choose(in_3 | in_4, value, Choose(in_2, t, Choose(from_5, q, p)));
    const bool keep = effect[i] == 0;
    run.red[i] = static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.red[i]), red));
    run.green[i] =
        static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.green[i]), green));
    run.blue[i] = static_cast<Unsigned_Short>(Choose(keep, static_cast<Short>(run.blue[i]), blue));
  }
}

// Fills the run's tabled plane from its level plane. Loops do not vectorise a read from a table
// of bytes, but the byte permutations of AVX-512 VBMI read 128 entries at once: in the copy
// that has them, each 32 levels are read in two permutations and a blend chosen by the levels'
// top bit; in the others, a read per pixel.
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
