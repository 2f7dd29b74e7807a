#include "imagelib/statistics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/colour_models.h"
#include "imagelib/parallel_rows.h"

namespace pelorix {
namespace {

// The weights (red, green, blue) of each component code; the level is their weighted sum
// plus 32767, over 65536. Codes 1, 2 and 4 take one channel whole.
struct Weights {
  std::int64_t red, green, blue;
};
constexpr Weights kComponent_Weights[9] = {
    {0, 0, 0},        {65536, 0, 0},     {0, 65536, 0},      {22092, 43444, 0}, {0, 0, 65536},
    {47953, 0, 17583}, {0, 55240, 10296}, {19660, 38666, 7209}, {19660, 38666, 7209},
};

bool Counts(const Bitmap_Object& bitmap) {
  return bitmap.Bits() != nullptr && (bitmap.Is_Grey() || bitmap.Is_RGB());
}

// Per-channel tables of the component's weighted terms, so the per-pixel level is three
// lookups and a shift.
struct Level_Table {
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  explicit Level_Table(int component) {
    const Weights& w = kComponent_Weights[component];
    for (std::uint32_t i = 0; i < 256; ++i) {
      red[i] = static_cast<std::uint32_t>(w.red * i);
      green[i] = static_cast<std::uint32_t>(w.green * i);
      blue[i] = static_cast<std::uint32_t>(w.blue * i);
    }
  }
  // Pixel bytes stored blue, green, red.
  std::uint32_t operator()(const std::uint8_t* p) const {
    return (red[p[2]] + green[p[1]] + blue[p[0]] + 32767) >> 16;
  }
};

// Rows are counted in bands, each into counts of its own, and the bands' counts are added in
// band order: whole numbers, so the totals are the same however many threads count.
template <class Counts, class Totals, class Count_Rows>
Totals Count_In_Bands(std::int32_t height, std::int32_t rows_per_band, std::int64_t cost_per_row,
                      Count_Rows&& count_rows) {
  const std::int64_t bands = (std::int64_t{height} + rows_per_band - 1) / rows_per_band;
  std::vector<Counts> counts(static_cast<std::size_t>(bands));
  Parallel_For(bands, cost_per_row * rows_per_band, [&](std::int64_t b0, std::int64_t b1) {
    for (std::int64_t b = b0; b < b1; ++b) {
      const std::int64_t y0 = b * rows_per_band;
      const std::int64_t y1 = std::min<std::int64_t>(y0 + rows_per_band, height);
      count_rows(counts[static_cast<std::size_t>(b)], static_cast<std::int32_t>(y0),
                 static_cast<std::int32_t>(y1));
    }
  });
  Totals total{};
  for (const Counts& band : counts) total.Add(band);
  return total;
}

// The counts of a band of rows are 32 bits (its pixels never reach 2^32), in four ways that
// take turns pixel by pixel, so that a run of pixels of one level does not wait on its own
// count's last increment; the totals are 64 bits in one way.
template <class Counter, std::size_t Ways>
struct Level_Counts {
  std::array<std::array<Counter, 256>, Ways> levels{};
  std::uint64_t counted = 0;
  template <class Other, std::size_t Other_Ways>
  void Add(const Level_Counts<Other, Other_Ways>& other) {
    for (const auto& way : other.levels) {
      for (std::size_t i = 0; i < 256; ++i) levels[0][i] += way[i];
    }
    counted += other.counted;
  }
};
using Band_Levels = Level_Counts<std::uint32_t, 4>;
using Total_Levels = Level_Counts<std::uint64_t, 1>;

// Rows of at most 64 so that a band's 32-bit counts cannot overflow however wide the rows.
std::int32_t Band_Rows(std::int64_t width) {
  const std::int64_t fit = std::int64_t{0xFFFFFFFF} / std::max<std::int64_t>(width, 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(fit, 1, 64));
}

// The first x from x on (n at most) whose mask byte is not 0, eight bytes at a time over the
// long empty stretches a mask of an outline has beside it.
std::int64_t Next_Masked(const std::uint8_t* mask, std::int64_t x, std::int64_t n) {
  while (x + 8 <= n) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, mask + x, 8);
    if (eight != 0) break;
    x += 8;
  }
  while (x < n && mask[x] == 0) ++x;
  return x;
}

// Calls count(x) for every x below n whose mask byte is not 0, or every x without a mask.
template <class Count>
void For_Masked(const std::uint8_t* mask, std::int64_t n, Count&& count) {
  if (mask == nullptr) {
    for (std::int64_t x = 0; x < n; ++x) count(x);
    return;
  }
  for (std::int64_t x = Next_Masked(mask, 0, n); x < n; x = Next_Masked(mask, x + 1, n)) {
    count(x);
  }
}

// Counts the levels of every pixel, or of the masked ones when the mask is given.
bool Fill_Histogram(const Bitmap_Object& bitmap, const std::uint8_t* mask, int component,
                    Histogram& histogram, std::uint64_t& pixel_count) {
  histogram.fill(0);
  if (!Counts(bitmap)) return false;
  if (bitmap.Is_RGB() && (component < 1 || component > 8)) return false;
  const std::int32_t width = bitmap.Width();
  const bool grey = bitmap.Is_Grey();
  const Level_Table level(grey ? 1 : component);
  const auto count_rows = [&](Band_Levels& counts, std::int32_t y0, std::int32_t y1) {
    std::uint32_t counted = 0;
    for (std::int32_t y = y0; y < y1; ++y) {
      const std::uint8_t* p = bitmap.Pixel_Address(0, y);
      const std::uint8_t* m = mask == nullptr ? nullptr : mask + static_cast<std::size_t>(y) * width;
      if (grey) {
        For_Masked(m, width, [&](std::int64_t x) {
          ++counts.levels[static_cast<std::size_t>(x & 3)][p[x]];
          ++counted;
        });
      } else {
        For_Masked(m, width, [&](std::int64_t x) {
          ++counts.levels[static_cast<std::size_t>(x & 3)][level(p + 3 * x)];
          ++counted;
        });
      }
    }
    counts.counted += counted;
  };
  const Total_Levels total = Count_In_Bands<Band_Levels, Total_Levels>(
      bitmap.Height(), Band_Rows(width), std::int64_t{width} * 4, count_rows);
  histogram = total.levels[0];
  if (mask != nullptr) pixel_count = total.counted;
  return true;
}

// The six histograms of the masked ranges; hue has room in the totals for the wrapped hues
// moved past 359.
template <class Counter, std::size_t Hue_Bins>
struct Range_Counts {
  std::array<Counter, 256> red{}, green{}, blue{}, saturation{}, value{};
  std::array<Counter, Hue_Bins> hue{};
  std::uint64_t counted = 0;
  template <class Other, std::size_t Other_Hue_Bins>
  void Add(const Range_Counts<Other, Other_Hue_Bins>& other) {
    for (std::size_t i = 0; i < 256; ++i) {
      red[i] += other.red[i];
      green[i] += other.green[i];
      blue[i] += other.blue[i];
      saturation[i] += other.saturation[i];
      value[i] += other.value[i];
    }
    for (std::size_t i = 0; i < Other_Hue_Bins; ++i) hue[i] += other.hue[i];
    counted += other.counted;
  }
};
using Band_Ranges = Range_Counts<std::uint32_t, 360>;
using Total_Ranges = Range_Counts<std::uint64_t, 720>;

// Counts the masked pixels of the rows (samples bytes each, blue first for RGB).
template <std::size_t Samples>
void Count_Range_Rows(const Bitmap_Object& bitmap, const std::uint8_t* mask, std::int32_t y0,
                      std::int32_t y1, Band_Ranges& c) {
  const std::int64_t width = bitmap.Width();
  std::uint32_t counted = 0;
  for (std::int32_t y = y0; y < y1; ++y) {
    const std::uint8_t* line = bitmap.Pixel_Address(0, y);
    For_Masked(mask + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width,
               [&](std::int64_t x) {
                 const std::uint8_t* p = line + Samples * static_cast<std::size_t>(x);
                 const std::uint8_t r = Samples == 3 ? p[2] : p[0];
                 const std::uint8_t g = Samples == 3 ? p[1] : p[0];
                 const std::uint8_t b = p[0];
                 ++c.red[r];
                 ++c.green[g];
                 ++c.blue[b];
                 const HSV_Value hsv = Byte_HSV(r, g, b);
                 ++c.hue[static_cast<std::size_t>(hsv.hue)];
                 ++c.saturation[static_cast<std::size_t>(hsv.saturation)];
                 ++c.value[static_cast<std::size_t>(hsv.value)];
                 ++counted;
               });
  }
  c.counted += counted;
}

}  // namespace

int Component_Level(int component, int red, int green, int blue) {
  if (component < 1 || component > 8) return -1;
  const Weights& w = kComponent_Weights[component];
  return static_cast<int>((w.red * red + w.green * green + w.blue * blue + 32767) / 65536);
}

bool Component_Histogram(const Bitmap_Object& bitmap, int component, Histogram& histogram,
                         std::uint64_t& pixel_count) {
  pixel_count = Pixel_Count(bitmap);
  return Fill_Histogram(bitmap, nullptr, component, histogram, pixel_count);
}

bool Masked_Component_Histogram(const Bitmap_Object& bitmap, std::span<const std::uint8_t> mask,
                                int component, Histogram& histogram, std::uint64_t& pixel_count) {
  pixel_count = 0;
  if (mask.data() == nullptr || mask.size() < Pixel_Count(bitmap)) {
    histogram.fill(0);
    return false;
  }
  return Fill_Histogram(bitmap, mask.data(), component, histogram, pixel_count);
}

RGB_HSV Area_Average(const Bitmap_Object& bitmap, std::int32_t x, std::int32_t y,
                     std::int32_t radius) {
  if (!Counts(bitmap)) return {};
  const std::int64_t width = bitmap.Width();
  const std::int64_t height = bitmap.Height();
  if ((x < 0 || x >= width) && (y < 0 || y >= height)) return {};
  const std::int64_t r = std::max(radius, 0);
  const auto limit = [](std::int64_t v, std::int64_t size) { return std::clamp<std::int64_t>(v, 0, size - 1); };
  const std::int64_t left = limit(x - r, width);
  const std::int64_t right = limit(x + r, width);
  const std::int64_t top = limit(y - r, height);
  const std::int64_t bottom = limit(y + r, height);

  std::uint64_t red = 0, green = 0, blue = 0;
  for (std::int64_t row = top; row <= bottom; ++row) {
    const std::uint8_t* p =
        bitmap.Pixel_Address(static_cast<std::int32_t>(left), static_cast<std::int32_t>(row));
    for (std::int64_t column = left; column <= right; ++column) {
      if (bitmap.Is_Grey()) {
        red += *p;
        ++p;
      } else {
        blue += p[0];
        green += p[1];
        red += p[2];
        p += 3;
      }
    }
  }
  if (bitmap.Is_Grey()) green = blue = red;
  const double count = static_cast<double>((right - left + 1) * (bottom - top + 1));
  RGB_HSV average;
  average.red = Round_Half_Up(static_cast<double>(red) / count);
  average.green = Round_Half_Up(static_cast<double>(green) / count);
  average.blue = Round_Half_Up(static_cast<double>(blue) / count);
  const HSV_Value hsv = RGB_Bytes_To_HSV(average.red, average.green, average.blue);
  average.hue = hsv.hue;
  average.saturation = hsv.saturation;
  average.value = hsv.value;
  return average;
}

Percentile_Levels Percentile_Range(std::span<const std::uint64_t> histogram, int last,
                                   double low_fraction, double high_fraction) {
  Percentile_Levels levels{last, last, 0};
  if (last < 0 || histogram.size() < static_cast<std::size_t>(last) + 1) return levels;
  const std::span<const std::uint64_t> bins = histogram.first(static_cast<std::size_t>(last) + 1);
  std::uint64_t total = 0;
  for (std::uint64_t n : bins) total += n;
  const auto clip = [&](double fraction) -> std::uint64_t {
    if (fraction <= 0) return 0;
    return static_cast<std::uint64_t>(fraction * static_cast<double>(total) + 0.5);
  };
  const std::uint64_t dl = clip(low_fraction);
  const std::uint64_t dh = clip(high_fraction);

  std::uint64_t cumulative = 0;
  int i = 0;
  for (; i <= last; ++i) {
    cumulative += bins[i];
    if (cumulative > dl) break;
  }
  levels.low = std::min(i, last);
  // The median's search starts at the low bin with the count up to and including it.
  for (int j = levels.low; j <= last; ++j) {
    if (j > i) cumulative += bins[j];
    if (cumulative > total / 2) {
      levels.median = j;
      break;
    }
  }
  std::uint64_t from_top = 0;
  for (int k = last; k >= 0; --k) {
    from_top += bins[k];
    if (from_top > dh) {
      levels.high = k;
      break;
    }
  }
  return levels;
}

Hue_Gap Find_Hue_Gap(std::span<const std::uint64_t, 360> hues) {
  constexpr int kLast = 359;
  int leading = 0;
  while (leading <= kLast && hues[leading] == 0) ++leading;
  int trailing = 0;
  while (trailing <= kLast && hues[kLast - trailing] == 0) ++trailing;
  int longest = 0;
  int start = 0;
  for (int b = 0; b <= kLast;) {
    if (hues[b] != 0) {
      ++b;
      continue;
    }
    int end = b;
    while (end <= kLast && hues[end] == 0) ++end;
    if (end - b > longest) {
      longest = end - b;
      start = b;
    }
    b = end;
  }
  if (longest < leading + trailing) return Hue_Gap{true, 0};
  return Hue_Gap{false, start};
}

Masked_Ranges Masked_RGB_HSV_Ranges(const Bitmap_Object& bitmap, std::span<const std::uint8_t> mask) {
  Masked_Ranges ranges;
  if (!Counts(bitmap) || mask.data() == nullptr || mask.size() < Pixel_Count(bitmap)) return ranges;

  const std::int32_t width = bitmap.Width();
  const bool rgb = bitmap.Samples() == 3;
  const auto count_rows = [&](Band_Ranges& c, std::int32_t y0, std::int32_t y1) {
    if (rgb) {
      Count_Range_Rows<3>(bitmap, mask.data(), y0, y1, c);
    } else {
      Count_Range_Rows<1>(bitmap, mask.data(), y0, y1, c);
    }
  };
  Total_Ranges total = Count_In_Bands<Band_Ranges, Total_Ranges>(
      bitmap.Height(), Band_Rows(width), std::int64_t{width} * 24, count_rows);
  if (total.counted == 0) return ranges;
  std::array<std::uint64_t, 720>& hue = total.hue;

  constexpr double kClip = 0.005;
  ranges.red = Percentile_Range(total.red, 255, kClip, kClip);
  ranges.green = Percentile_Range(total.green, 255, kClip, kClip);
  ranges.blue = Percentile_Range(total.blue, 255, kClip, kClip);
  ranges.saturation = Percentile_Range(total.saturation, 255, kClip, kClip);
  ranges.value = Percentile_Range(total.value, 255, kClip, kClip);

  const Hue_Gap gap = Find_Hue_Gap(std::span<const std::uint64_t, 360>(hue.data(), 360));
  if (gap.round) {
    ranges.hue = Percentile_Range(hue, 359, kClip, kClip);
  } else {
    // The hues before the gap belong after 359: move them there, so the range runs on
    // through red without a break.
    for (int b = 0; b < gap.start; ++b) {
      hue[360 + b] = hue[b];
      hue[b] = 0;
    }
    Percentile_Levels h = Percentile_Range(hue, 359 + gap.start, kClip, kClip);
    for (int* level : {&h.low, &h.median, &h.high})
      if (*level > 359) *level -= 360;
    ranges.hue = h;
  }
  ranges.pixel_count = total.counted;
  return ranges;
}

}  // namespace pelorix
