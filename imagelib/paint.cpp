#include "imagelib/paint.h"

#include <algorithm>
#include <cstdlib>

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

// The pixels a dodge or burn works together: their bytes are spread into planes of whole
// numbers, worked plane by plane, and gathered back.
constexpr int kRun = 256;

// n / d truncated, for n from 0 to 65535 and d from 1 to 255, d = 0 counting as 1 (where the
// callers divide by 0 they divide 0): in single precision the quotient lies within 2^-9 of
// n / d, while a quotient that is not whole lies at least 1 / 255 from the next whole number,
// so truncating it gives the whole-number quotient. A division of floats, unlike a table of
// multipliers, runs on vector registers.
inline int Byte_Quotient(int n, int d) {
  return static_cast<int>(static_cast<float>(n) / static_cast<float>(std::max(d, 1)));
}

// n / 255 for n from 0 to 65152 and n / 60 for n from 0 to 15075 (every n was tried), by
// shifts, additions and a multiplication that vector registers have.
inline int By_255(int n) { return (n + 1 + (n >> 8)) >> 8; }
inline int By_60(int n) {
  return static_cast<int>((static_cast<std::uint32_t>(n) * 17477u) >> 20);
}

// a when c holds, else b: a mask rather than a choice, which the compiler could make a branch.
inline int Choose(bool c, int a, int b) { return b ^ ((a ^ b) & -static_cast<int>(c)); }

// The new pixels of a run of kRun: red, green and blue hold the destination's bytes and level
// the new HSV value of each; red, green and blue get the pixel with the destination's hue and
// saturation at that value. The same arithmetic as Byte_HSV and HSV_In_Range_To_RGB, written
// with masks instead of tables and branches, over a run of fixed length in planes that do not
// overlap, so that the compiler works a vector of pixels at once at any optimisation level
// that vectorises.
PELORIX_VECTOR_CLONES
void Give_Levels(std::int32_t* __restrict red, std::int32_t* __restrict green,
                 std::int32_t* __restrict blue, const std::int32_t* __restrict level) {
  for (int i = 0; i < kRun; ++i) {
    const int r = red[i], g = green[i], b = blue[i];
    const int max = std::max(std::max(r, g), b);
    const int min = std::min(std::min(r, g), b);
    const int diff = max - min;
    const int half = diff / 2;
    const int s = Byte_Quotient(diff * 255 + half, max);
    // Every choice below is between two values: a choice among more stays a branch.
    const bool red_max = r == max;
    const bool green_max = !red_max & (g == max);
    int turn = r - g;
    turn = green_max ? b - r : turn;
    turn = red_max ? g - b : turn;
    turn *= 60;
    int base = green_max ? 120 : 240;
    base = red_max ? 0 : base;
    // (a - b) x 60 moved away from the sector's centre line by the half difference: half - n
    // for n up to 0 is half + |n|.
    const int quotient = Byte_Quotient(half + std::abs(turn), diff);
    int hue = base + (turn > 0 ? quotient : -quotient);
    hue += hue < 0 ? 360 : 0;
    hue = hue == 360 ? 0 : hue;

    // The sector of the hue, and whether it is each of the sectors from 1 up.
    const bool from_1 = hue >= 60, from_2 = hue >= 120, from_3 = hue >= 180,
               from_4 = hue >= 240, from_5 = hue >= 300;
    const int sector = from_1 + from_2 + from_3 + from_4 + from_5;
    const bool in_1 = from_1 & !from_2, in_2 = from_2 & !from_3, in_3 = from_3 & !from_4,
               in_4 = from_4 & !from_5;
    const int v = level[i];
    const int f = By_60(s * (hue - 60 * sector) + 30);
    const int p = By_255((255 - s) * v + 127);
    const int q = By_255((255 - f) * v + 127);
    const int t = By_255((f - s + 255) * v + 127);
    // Sectors 0 to 5 give (V, t, p), (q, V, p), (p, V, t), (p, q, V), (t, p, V), (V, p, q).
    red[i] = Choose(!from_1 | from_5, v, Choose(in_1, q, Choose(in_4, t, p)));
    green[i] = Choose(in_1 | in_2, v, Choose(!from_1, t, Choose(in_3, q, p)));
    blue[i] = Choose(in_3 | in_4, v, Choose(in_2, t, Choose(from_5, q, p)));
  }
}

}  // namespace

void Dodge_Or_Burn_Bitmap(const Bitmap_Object& source, Bitmap_Object& destination,
                          std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                          std::span<const std::uint16_t> effect, std::int32_t strength, bool dodge,
                          int curve) {
  const Patch_Rectangle r = Brush_Rectangle(source, destination, effect, cx, cy, w, h);
  if (Is_Empty(r)) return;
  const std::array<std::uint8_t, 256> table = Dodge_Burn_Table(dodge, curve, strength);
  // V + (T(V) - V) x e / 65535, the division truncating toward zero: T(V) itself at full
  // strength, as inside a whole selection.
  const auto shifted = [&](int v, std::int32_t e) {
    if (e == 65535) return static_cast<int>(table[v]);
    return v + (table[v] - v) * e / 65535;
  };
  if (destination.Is_Grey()) {
    For_Each_Pixel(source, destination, effect, r, 4,
                   [&](std::int64_t e, const std::uint8_t* s, std::uint8_t* d) {
                     if (e != 0)
                       d[0] = static_cast<std::uint8_t>(shifted(s[0], static_cast<std::int32_t>(e)));
                   });
    return;
  }
  const std::size_t width = static_cast<std::size_t>(destination.Width());
  const std::int64_t columns = std::int64_t{r.right} - r.left + 1;
  Parallel_For(std::int64_t{r.bottom} - r.top + 1, columns * 32,
               [&](std::int64_t row0, std::int64_t row1) {
                 alignas(32) std::int32_t red[kRun], green[kRun], blue[kRun], level[kRun];
                 for (std::int64_t row = row0; row < row1; ++row) {
                   const auto y = static_cast<std::int32_t>(r.top + row);
                   const std::uint16_t* e_row =
                       effect.data() + static_cast<std::size_t>(y) * width + r.left;
                   for (std::int64_t x0 = 0; x0 < columns; x0 += kRun) {
                     const int n = static_cast<int>(std::min<std::int64_t>(kRun, columns - x0));
                     const std::int32_t x = r.left + static_cast<std::int32_t>(x0);
                     const std::uint8_t* s = source.Pixel_Address(x, y);
                     std::uint8_t* d = destination.Pixel_Address(x, y);
                     const std::uint16_t* e = e_row + x0;
                     for (int i = 0; i < n; ++i) {
                       blue[i] = d[3 * i];
                       green[i] = d[3 * i + 1];
                       red[i] = d[3 * i + 2];
                       const int v = std::max({s[3 * i], s[3 * i + 1], s[3 * i + 2]});
                       level[i] = shifted(v, e[i]);
                     }
                     // A short run's last pixels are black, worked but not written.
                     for (int i = n; i < kRun; ++i) blue[i] = green[i] = red[i] = level[i] = 0;
                     Give_Levels(red, green, blue, level);
                     for (int i = 0; i < n; ++i) {
                       if (e[i] == 0) continue;
                       d[3 * i] = static_cast<std::uint8_t>(blue[i]);
                       d[3 * i + 1] = static_cast<std::uint8_t>(green[i]);
                       d[3 * i + 2] = static_cast<std::uint8_t>(red[i]);
                     }
                   }
                 }
               });
}

}  // namespace pelorix
