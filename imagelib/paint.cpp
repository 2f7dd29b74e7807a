#include "imagelib/paint.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "imagelib/colour_models.h"
#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"
#include "imagelib/vector_clones.h"

namespace pelorix {
namespace {

// The rectangle a brush changes, or an empty one when it cannot paint at all.
Patch_Rectangle Brush_Rectangle(const Bitmap_Object& source, const Bitmap_Object& destination,
                                std::span<const std::uint16_t> effect, std::int32_t cx,
                                std::int32_t cy, std::int32_t w, std::int32_t h) {
  constexpr Patch_Rectangle kEmpty{0, 0, -1, -1};
  const bool grey = source.Is_Grey() && destination.Is_Grey();
  const bool rgb = source.Is_RGB() && destination.Is_RGB();
  if ((!grey && !rgb) || source.Bits() == nullptr || destination.Bits() == nullptr) return kEmpty;
  if (source.Width() != destination.Width() || source.Height() != destination.Height())
    return kEmpty;
  const std::uint64_t pixels = static_cast<std::uint64_t>(destination.Width()) *
                               static_cast<std::uint64_t>(destination.Height());
  if (effect.data() == nullptr || effect.size() < pixels) return kEmpty;
  return destination.Clip_Patch_Rectangle(cx, cy, w, h);
}

std::uint8_t To_Byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// Calls visit(effect element, source pixel, destination pixel) for every pixel of the
// rectangle. Each pixel depends on its own bytes alone, so rows are shared among threads;
// cost_per_pixel is a rough count of byte operations a visit takes.
template <class Visit>
void For_Each_Pixel(const Bitmap_Object& source, Bitmap_Object& destination,
                    std::span<const std::uint16_t> effect, const Patch_Rectangle& r,
                    std::int64_t cost_per_pixel, Visit&& visit) {
  const std::size_t samples = static_cast<std::size_t>(destination.Samples());
  const std::size_t width = static_cast<std::size_t>(destination.Width());
  const std::int64_t columns = std::int64_t{r.right} - r.left + 1;
  Parallel_For(std::int64_t{r.bottom} - r.top + 1, columns * cost_per_pixel,
               [&](std::int64_t row0, std::int64_t row1) {
                 for (std::int64_t row = row0; row < row1; ++row) {
                   const auto y = static_cast<std::int32_t>(r.top + row);
                   const std::uint8_t* s = source.Pixel_Address(r.left, y);
                   std::uint8_t* d = destination.Pixel_Address(r.left, y);
                   const std::uint16_t* e =
                       effect.data() + static_cast<std::size_t>(y) * width + r.left;
                   for (std::int32_t x = r.left; x <= r.right; ++x, ++e, s += samples, d += samples)
                     visit(static_cast<std::int64_t>(*e), s, d);
                 }
               });
}

}  // namespace

void Paint_Into_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                       std::span<const std::uint16_t> effect, std::int32_t cx, std::int32_t cy,
                       std::int32_t w, std::int32_t h, const std::array<Paint_Channel, 3>& channels,
                       bool rgb_mode) {
  const Patch_Rectangle r = Brush_Rectangle(source, destination, effect, cx, cy, w, h);
  if (Is_Empty(r)) return;
  if (!rgb_mode && !destination.Is_RGB()) return;
  std::array<std::int64_t, 3> value{};
  std::array<std::int64_t, 3> weight{};
  for (std::size_t c = 0; c < 3; ++c) {
    value[c] = channels[c].value;
    weight[c] = channels[c].weight & 0xFF;
  }

  if (rgb_mode) {
    // Channel c of a stored pixel: blue, green, red for RGB; the first channel for grey.
    const bool grey = destination.Is_Grey();
    For_Each_Pixel(source, destination, effect, r, 8,
                   [&](std::int64_t e, const std::uint8_t* s, std::uint8_t* d) {
                     if (e < 256) return;
                     const std::int64_t k = e / 256;
                     if (grey) {
                       const std::int64_t a = weight[0] * k;
                       d[0] = To_Byte(((65025 - a) * s[0] + value[0] * a) / 65025);
                       return;
                     }
                     for (std::size_t c = 0; c < 3; ++c) {
                       const std::size_t at = 2 - c;  // red is stored last
                       const std::int64_t a = weight[c] * k;
                       d[at] = To_Byte(((65025 - a) * s[at] + value[c] * a) / 65025);
                     }
                   });
    return;
  }

  // A hue outside the circle is brought onto it, as the HSV conversion does.
  const int target_hue = static_cast<int>(value[0] < 0 ? 359 - (359 - value[0]) % 360 : value[0] % 360);
  For_Each_Pixel(source, destination, effect, r, 32,
                 [&](std::int64_t e, const std::uint8_t* s, std::uint8_t* d) {
                   if (e < 256) return;
                   const std::int64_t k = e / 256;
                   const HSV_Value hsv = RGB_Bytes_To_HSV(s[2], s[1], s[0]);
                   const std::int64_t a1 = weight[0] * k;
                   const std::int64_t a2 = weight[1] * k;
                   const std::int64_t a3 = weight[2] * k;
                   const int hue = Blend_Hues(hsv.hue, static_cast<int>(65025 - a1), target_hue,
                                              static_cast<int>(a1), 65025);
                   const std::int64_t sat = (value[1] * a2 + (65025 - a2) * hsv.saturation) / 65025;
                   const std::int64_t val = (value[2] * a3 + (65025 - a3) * hsv.value) / 65025;
                   const RGB_Value rgb =
                       HSV_To_RGB_Bytes(hue, To_Byte(sat), To_Byte(val));
                   d[0] = static_cast<std::uint8_t>(rgb.blue);
                   d[1] = static_cast<std::uint8_t>(rgb.green);
                   d[2] = static_cast<std::uint8_t>(rgb.red);
                 });
}

int Dodge_Burn_Curve(bool dodge, int curve, int level) {
  const int c = std::clamp(level, 0, 255);
  // Curve 2 runs through these segments: level = base + ((c - start) x slope + divisor / 2)
  // / divisor, each segment from its first input to the next one's.
  struct Segment {
    int first, start, base, slope, divisor;
  };
  static constexpr Segment kDodge[] = {
      {0, 0, 0, 42, 12},       {12, 13, 42, 33, 12},    {25, 25, 75, 21, 12},
      {37, 37, 96, 17, 13},    {50, 50, 113, 25, 25},   {75, 75, 138, 21, 25},
      {100, 100, 159, 19, 25}, {125, 125, 178, 18, 25}, {150, 150, 196, 16, 25},
      {175, 175, 212, 14, 25}, {200, 200, 226, 14, 25}, {225, 225, 240, 12, 25},
      {250, 250, 252, 3, 5},
  };
  static constexpr Segment kBurn[] = {
      {0, 0, 0, 0, 25},        {50, 50, 0, 2, 25},      {75, 75, 2, 4, 25},
      {100, 100, 6, 9, 25},    {125, 125, 15, 15, 25},  {150, 150, 30, 28, 25},
      {175, 175, 58, 41, 25},  {200, 200, 99, 56, 25},  {225, 225, 155, 80, 25},
      {250, 250, 235, 20, 5},
  };
  switch (curve) {
    case 1:
      if (dodge) return 128 + c / 2;
      return c < 128 ? 0 : 2 * c - 255;
    case 2: {
      const std::span<const Segment> segments =
          dodge ? std::span<const Segment>(kDodge) : std::span<const Segment>(kBurn);
      const Segment* s = &segments.front();
      for (const Segment& candidate : segments)
        if (c >= candidate.first) s = &candidate;
      return s->base + ((c - s->start) * s->slope + s->divisor / 2) / s->divisor;
    }
    case 3:
      if (dodge) return c < 128 ? 2 * c : 255;
      return (c + 1) / 2;
    default:
      return 0;
  }
}

std::array<std::uint8_t, 256> Dodge_Burn_Table(bool dodge, int curve, int strength) {
  const int s = strength & 0xFF;
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<std::uint8_t>((Dodge_Burn_Curve(dodge, curve, i) * s + i * (255 - s)) / 255);
  return table;
}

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
PELORIX_WIDE_VECTOR_CLONES
void Split_Run(const std::uint8_t* __restrict source, const std::uint8_t* __restrict destination,
               Dodge_Run& run) {
  for (int i = 0; i < kRun; ++i) {
    run.blue[i] = destination[3 * i];
    run.green[i] = destination[3 * i + 1];
    run.red[i] = destination[3 * i + 2];
  }
  for (int i = 0; i < kRun; ++i)
    run.level[i] = std::max(std::max(source[3 * i], source[3 * i + 1]), source[3 * i + 2]);
}

// Gathers the run's new bytes back into pixels.
PELORIX_WIDE_VECTOR_CLONES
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
PELORIX_WIDE_VECTOR_CLONES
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
    run.level[i] = static_cast<Unsigned_Short>(v + Choose(difference < 0, static_cast<Short>(-q), q));
  }
  for (int i = 0; i < kRun; ++i) {
    const auto r = static_cast<Short>(run.red[i]), g = static_cast<Short>(run.green[i]),
               b = static_cast<Short>(run.blue[i]);
    const Short max = std::max(std::max(r, g), b);
    const Short min = std::min(std::min(r, g), b);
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
    Short hue = static_cast<Short>(run.base[i] + Choose(turn > 0, quotient, static_cast<Short>(-quotient)));
    hue = static_cast<Short>(hue + Choose(hue < 0, 360, 0));
    hue = Choose(hue == 360, 0, hue);

    // The sector of the hue, and whether it is each of the sectors from 1 up.
    const bool from_1 = hue >= 60, from_2 = hue >= 120, from_3 = hue >= 180,
               from_4 = hue >= 240, from_5 = hue >= 300;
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

// Fills the run's tabled plane from its level plane, a table read for every pixel. Loops do
// not vectorise a read from a table of bytes, but the byte permutations of AVX-512 VBMI read 128
// entries at once: where the processor has them, each 32 levels are read in two permutations
// and a blend chosen by the levels' top bit; elsewhere a read per pixel.
#if defined(__x86_64__) && defined(__GNUC__)
#define PELORIX_BYTE_PERMUTATIONS 1
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void Table_Levels_By_Permutations(
    Dodge_Run& run, const std::array<std::uint8_t, 256>& table) {
  const __m512i low_half_0 = _mm512_loadu_si512(table.data());
  const __m512i low_half_1 = _mm512_loadu_si512(table.data() + 64);
  const __m512i high_half_0 = _mm512_loadu_si512(table.data() + 128);
  const __m512i high_half_1 = _mm512_loadu_si512(table.data() + 192);
  // A level's high byte is 0, and reads entry 0; the mask clears it again.
  const __m512i low_bytes = _mm512_set1_epi16(0x00FF);
  for (int i = 0; i < kRun; i += 32) {
    const __m512i level = _mm512_loadu_si512(run.level + i);
    const __m512i low = _mm512_permutex2var_epi8(low_half_0, level, low_half_1);
    const __m512i high = _mm512_permutex2var_epi8(high_half_0, level, high_half_1);
    const __m512i tabled = _mm512_mask_blend_epi8(_mm512_movepi8_mask(level), low, high);
    _mm512_storeu_si512(run.tabled + i, _mm512_and_si512(tabled, low_bytes));
  }
}
#endif

void Table_Levels(Dodge_Run& run, const std::array<std::uint8_t, 256>& table) {
#ifdef PELORIX_BYTE_PERMUTATIONS
  static const bool permutations =
      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
  if (permutations) {
    Table_Levels_By_Permutations(run, table);
    return;
  }
#endif
#pragma GCC unroll 8
  for (int i = 0; i < kRun; ++i) run.tabled[i] = table[run.level[i]];
}

// Dodges or burns a run of pixels of the source and destination with the run's Effect
// elements.
void Dodge_Or_Burn_Run(const std::uint8_t* source, std::uint8_t* destination,
                       const std::uint16_t* effect, const std::array<std::uint8_t, 256>& table,
                       Dodge_Run& run) {
  Split_Run(source, destination, run);
  Table_Levels(run, table);
  Give_Levels(run, effect);
  Join_Run(run, destination);
}

}  // namespace

void Dodge_Or_Burn_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination, std::int32_t cx,
                          std::int32_t cy, std::int32_t w, std::int32_t h,
                          std::span<const std::uint16_t> effect, std::int32_t strength, bool dodge,
                          int curve) {
  const Patch_Rectangle r = Brush_Rectangle(source, destination, effect, cx, cy, w, h);
  if (Is_Empty(r)) return;
  const std::array<std::uint8_t, 256> table = Dodge_Burn_Table(dodge, curve, strength);
  if (destination.Is_Grey()) {
    // V + (T(V) - V) x e / 65535, the division truncating toward zero: T(V) itself at full
    // strength, as inside a whole selection.
    For_Each_Pixel(source, destination, effect, r, 4,
                   [&](std::int64_t e, const std::uint8_t* s, std::uint8_t* d) {
                     if (e == 0) return;
                     const int v = s[0];
                     d[0] = static_cast<std::uint8_t>(
                         e == 65535 ? table[v] : v + (table[v] - v) * static_cast<int>(e) / 65535);
                   });
    return;
  }
  const std::size_t width = static_cast<std::size_t>(destination.Width());
  const std::int64_t columns = std::int64_t{r.right} - r.left + 1;
  const std::int64_t rows = std::int64_t{r.bottom} - r.top + 1;
  // Each thread takes a few rows at a time from one counter until none are left, rather than
  // the few large chunks Parallel_For hands out: a thread whose core is busy with other work
  // then holds the call up by a few rows at most, not by a chunk of a quarter of its share.
  // A take is at most 65536 pixels and at most a sixteenth of a thread's share. Every pixel
  // depends on its own bytes alone, so which thread works a row changes no byte.
  const std::int64_t workers = Worker_Threads();
  const std::int64_t take = std::max<std::int64_t>(
      1, std::min((std::int64_t{1} << 16) / columns, (rows + 16 * workers - 1) / (16 * workers)));
  const std::int64_t threads = std::min(workers, (rows + take - 1) / take);
  std::atomic<std::int64_t> next_row{0};
  Parallel_For(threads, rows * columns * 32 / threads, [&](std::int64_t, std::int64_t) {
    Dodge_Run run;
    // A run cut short by the rectangle's edge is worked in these, its last pixels
    // black and their Effect elements 0, and only its own pixels copied back.
    alignas(32) std::uint8_t source_run[3 * kRun], destination_run[3 * kRun];
    alignas(32) std::uint16_t effect_run[kRun];
    for (;;) {
      const std::int64_t row0 = next_row.fetch_add(take);
      if (row0 >= rows) return;
      const std::int64_t row1 = std::min(row0 + take, rows);
      for (std::int64_t row = row0; row < row1; ++row) {
        const auto y = static_cast<std::int32_t>(r.top + row);
        const std::uint16_t* e_row = effect.data() + static_cast<std::size_t>(y) * width + r.left;
        for (std::int64_t x0 = 0; x0 < columns; x0 += kRun) {
          const auto n = static_cast<std::size_t>(std::min<std::int64_t>(kRun, columns - x0));
          const std::int32_t x = r.left + static_cast<std::int32_t>(x0);
          const std::uint8_t* s = source.Pixel_Address(x, y);
          std::uint8_t* d = destination.Pixel_Address(x, y);
          const std::uint16_t* e = e_row + x0;
          if (n == kRun) {
            Dodge_Or_Burn_Run(s, d, e, table, run);
            continue;
          }
          std::fill(std::copy(s, s + 3 * n, source_run), std::end(source_run), 0);
          std::fill(std::copy(d, d + 3 * n, destination_run), std::end(destination_run), 0);
          std::fill(std::copy(e, e + n, effect_run), std::end(effect_run), 0);
          Dodge_Or_Burn_Run(source_run, destination_run, effect_run, table, run);
          std::copy(destination_run, destination_run + 3 * n, d);
        }
      }
    }
  });
}

}  // namespace pelorix
