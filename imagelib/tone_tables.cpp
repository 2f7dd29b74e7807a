#include "imagelib/tone_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imagelib/colour_models.h"
#include "imagelib/parallel_rows.h"
#include "imagelib/patches.h"

namespace pelorix {
namespace {

bool Maps(const Bitmap_Object& bitmap) {
  return bitmap.Bits() != nullptr && (bitmap.Is_Grey() || bitmap.Is_RGB());
}

// The caller's table as bytes, or nothing when it has fewer than 256 entries.
bool To_Tone_Table(std::span<const std::int32_t> entries, Tone_Table& table) {
  if (entries.data() == nullptr || entries.size() < table.size()) return false;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(entries[i]);
  return true;
}

// A copy of the source with visit(row start, pixels in the row) run over each of its rows;
// rows are independent, so they may go to several threads. Each row is mapped as soon as it
// is copied, while it is still in the cache: one pass over the picture, not a copy and then a
// second pass. Null when no copy can be made.
template <class Visit>
HBITMAP Map_Copy(const Bitmap_Object& source, std::int64_t cost_per_pixel, Visit&& visit) {
  Bitmap_Object copy;
  if (!copy.Create(source.Width(), source.Height(), source.Samples(), source.Sample_Bits()))
    return nullptr;
  const std::int32_t width = copy.Width();
  const std::size_t stride = source.Stride();
  Parallel_For(copy.Height(),
               std::int64_t{width} * cost_per_pixel + static_cast<std::int64_t>(stride),
               [&](std::int64_t k0, std::int64_t k1) {
                 for (std::int64_t k = k0; k < k1; ++k) {
                   const auto row = static_cast<std::int32_t>(k);
                   std::memcpy(copy.Memory_Row(row), source.Memory_Row(row), stride);
                   visit(copy.Memory_Row(row), width);
                 }
               });
  return copy.Section();
}

// The fraction's share of the pixels, truncated; the whole picture at most.
std::uint64_t Clip_Count(std::uint64_t pixel_count, float fraction) {
  const double share = static_cast<double>(pixel_count) * static_cast<double>(fraction);
  if (!(share < static_cast<double>(pixel_count))) return pixel_count;
  return static_cast<std::uint64_t>(share);
}

}  // namespace

Stretch_Ends Contrast_Stretch_Ends(const Histogram& luminance, std::uint64_t pixel_count,
                                   float low_fraction, float high_fraction) {
  Stretch_Ends ends;
  // NaN takes the branch of a negative fraction: the picture keeps that end.
  if (low_fraction >= 0) {
    const std::uint64_t limit = Clip_Count(pixel_count, low_fraction);
    std::uint64_t below = 0;
    ends.d = 0;
    for (int i = 0; i < 256; ++i) {
      below += luminance[static_cast<std::size_t>(i)];
      if (below > limit) break;
      ends.d = i;
    }
    ends.g = 0;
  } else {
    const auto first = std::find_if(luminance.begin(), luminance.end(),
                                    [](std::uint64_t count) { return count > 0; });
    ends.d = first == luminance.end() ? 0 : static_cast<int>(first - luminance.begin());
    ends.g = ends.d;
  }
  if (high_fraction >= 0) {
    const std::uint64_t limit = Clip_Count(pixel_count, high_fraction);
    std::uint64_t above = 0;
    ends.f = 255;
    for (int j = 255; j >= 0; --j) {
      above += luminance[static_cast<std::size_t>(j)];
      if (above > limit) break;
      ends.f = j;
    }
    ends.n = 255;
  } else {
    const auto last = std::find_if(luminance.rbegin(), luminance.rend(),
                                   [](std::uint64_t count) { return count > 0; });
    ends.f = last == luminance.rend() ? 255 : static_cast<int>(luminance.rend() - last) - 1;
    ends.n = ends.f;
  }
  return ends;
}

Tone_Table Stretch_Table(const Stretch_Ends& e) {
  Tone_Table table;
  const int span = e.f - e.d;
  for (int i = 0; i < 256; ++i) {
    const int level = span <= 0 ? i : ((i - e.d) * (e.n - e.g) + span / 2) / span + e.g;
    table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
  }
  return table;
}

HBITMAP Create_Contrast_Optimized_Bitmap(const Bitmap_Object& source, float low_fraction,
                                         float high_fraction) {
  if (!Maps(source)) return nullptr;
  Histogram histogram{};
  std::uint64_t pixels = 0;
  if (!Component_Histogram(source, 8, histogram, pixels)) return nullptr;
  const Tone_Table table =
      Stretch_Table(Contrast_Stretch_Ends(histogram, pixels, low_fraction, high_fraction));
  const std::int32_t samples = source.Samples();
  return Map_Copy(source, samples, [&](std::uint8_t* row, std::int32_t width) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(samples);
    for (std::size_t i = 0; i < bytes; ++i) row[i] = table[row[i]];
  });
}

HBITMAP Create_RGB_Luminance_Table_Mapped_Bitmap(const Bitmap_Object& source, std::int32_t mode,
                                                 std::span<const std::int32_t> red,
                                                 std::span<const std::int32_t> green,
                                                 std::span<const std::int32_t> blue,
                                                 std::span<const std::int32_t> luminance) {
  if (!Maps(source)) return nullptr;
  Tone_Table lum{};
  if (source.Is_Grey()) {
    if (!To_Tone_Table(luminance, lum)) return nullptr;
    return Map_Copy(source, 1, [&](std::uint8_t* row, std::int32_t width) {
      for (std::int32_t x = 0; x < width; ++x) row[x] = lum[row[x]];
    });
  }

  // The identity stands in for a channel the mode leaves alone.
  Tone_Table identity;
  for (int i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  Tone_Table r = identity;
  Tone_Table g = identity;
  Tone_Table b = identity;
  if ((mode & kMap_Red) != 0 && !To_Tone_Table(red, r)) return nullptr;
  if ((mode & kMap_Green) != 0 && !To_Tone_Table(green, g)) return nullptr;
  if ((mode & kMap_Blue) != 0 && !To_Tone_Table(blue, b)) return nullptr;
  const bool correct = (mode & kMap_Luminance) != 0;
  if (correct && !To_Tone_Table(luminance, lum)) return nullptr;

  return Map_Copy(source, 8, [&](std::uint8_t* p, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, p += 3) {
      int cb = b[p[0]];
      int cg = g[p[1]];
      int cr = r[p[2]];
      if (correct) {
        const int y = Luminance(cr, cg, cb);
        if (y != 0) {
          const int t = lum[static_cast<std::size_t>(y)];
          cb = std::min(cb * t / y, 255);
          cg = std::min(cg * t / y, 255);
          cr = std::min(cr * t / y, 255);
        }
      }
      p[0] = static_cast<std::uint8_t>(cb);
      p[1] = static_cast<std::uint8_t>(cg);
      p[2] = static_cast<std::uint8_t>(cr);
    }
  });
}

namespace {

// Table_Map_HSV, inline for the loop over a row's pixels.
inline Table_HSV Map_HSV_Of(int red, int green, int blue) {
  const int v = std::max(std::max(red, green), blue);
  const int m = std::min(std::min(red, green), blue);
  const int diff = v - m;
  // diff x 255 + v / 2 reaches v whenever diff is 1 or more, so S is 0 only for greys, which
  // take hue 359; for them diff, n and the quotients below are 0.
  const int s = Small_Quotient(diff * 255 + v / 2, v);
  // (diff / 2 + (a - b) x 60) / diff truncated toward zero; the numerator stays below 65536
  // either side of 0.
  const bool red_max = red == v, green_max = !red_max && green == v;
  const int n = red_max ? green - blue : green_max ? blue - red : red - green;
  const int base = red_max ? 0 : green_max ? 120 : 240;
  const int numerator = diff / 2 + n * 60;
  const int quotient = Small_Quotient(numerator >= 0 ? numerator : -numerator, diff);
  int h = base + (numerator >= 0 ? quotient : -quotient);
  h += h < 0 ? 360 : 0;
  h = h == 360 ? 0 : h;
  return Table_HSV{diff == 0 ? 359 : h, s, v};
}

}  // namespace

Table_HSV Table_Map_HSV(int red, int green, int blue) { return Map_HSV_Of(red, green, blue); }

namespace {

// The run of pixels mapped as Create_HSV_Table_Mapped_Bitmap maps each row; `grey` for one
// byte a pixel.
void Map_HSV_Run(std::uint8_t* p, std::int32_t count, bool grey, const Tone_Table& sat,
                 const Tone_Table& val) {
  if (grey) {
    for (std::int32_t x = 0; x < count; ++x) p[x] = val[p[x]];
    return;
  }
  for (std::int32_t x = 0; x < count; ++x, p += 3) {
    const Table_HSV hsv = Map_HSV_Of(p[2], p[1], p[0]);
    const RGB_Value rgb = HSV_In_Range_To_RGB(hsv.hue, sat[static_cast<std::size_t>(hsv.saturation)],
                                              val[static_cast<std::size_t>(hsv.value)]);
    p[0] = static_cast<std::uint8_t>(rgb.blue);
    p[1] = static_cast<std::uint8_t>(rgb.green);
    p[2] = static_cast<std::uint8_t>(rgb.red);
  }
}

// The tables of an HSV table mapping of the bitmap; false when the mapping refuses it (a grey
// bitmap needs only the value table).
bool HSV_Tables(const Bitmap_Object& source, std::span<const std::int32_t> saturation,
                std::span<const std::int32_t> value, Tone_Table& sat, Tone_Table& val) {
  if (!Maps(source) || !To_Tone_Table(value, val)) return false;
  return source.Is_Grey() || To_Tone_Table(saturation, sat);
}

}  // namespace

HBITMAP Create_HSV_Table_Mapped_Bitmap(const Bitmap_Object& source,
                                       std::span<const std::int32_t> saturation,
                                       std::span<const std::int32_t> value) {
  Tone_Table sat{};
  Tone_Table val{};
  if (!HSV_Tables(source, saturation, value, sat, val)) return nullptr;
  const bool grey = source.Is_Grey();
  return Map_Copy(source, grey ? 1 : 24, [&](std::uint8_t* row, std::int32_t width) {
    Map_HSV_Run(row, width, grey, sat, val);
  });
}

bool HSV_Table_Map_Bitmap_Patch(const Bitmap_Object& source, Bitmap_Object& destination,
                                std::int32_t cx, std::int32_t cy, std::int32_t w, std::int32_t h,
                                std::span<const std::uint16_t> effect,
                                std::span<const std::int32_t> saturation,
                                std::span<const std::int32_t> value) {
  Tone_Table sat{};
  Tone_Table val{};
  const bool accepted = HSV_Tables(source, saturation, value, sat, val);
  const bool grey = source.Is_Grey();
  return Run_Pixel_Patch(source, destination, cx, cy, w, h, effect, accepted,
                         [&](std::uint8_t* pixels, std::int32_t count) {
                           Map_HSV_Run(pixels, count, grey, sat, val);
                         });
}

}  // namespace pelorix
