#include "imagelib/paint.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "imagelib/colour_models.h"
#include "imagelib/paint_loops.h"
#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"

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
  const Paint_Loops& loops = Running_Paint_Loops();
  Parallel_For(threads, rows * columns * 32 / threads, [&](std::int64_t, std::int64_t) {
    for (;;) {
      const std::int64_t row0 = next_row.fetch_add(take);
      if (row0 >= rows) return;
      const std::int64_t row1 = std::min(row0 + take, rows);
      for (std::int64_t row = row0; row < row1; ++row) {
        const auto y = static_cast<std::int32_t>(r.top + row);
        loops.dodge_or_burn_row(
            source.Pixel_Address(r.left, y), destination.Pixel_Address(r.left, y),
            effect.data() + static_cast<std::size_t>(y) * width + r.left, columns, table.data());
      }
    }
  });
}

}  // namespace pelorix
