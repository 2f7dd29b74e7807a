#include "imagelib/statistics.h"

#include <algorithm>
#include <vector>

#include "imagelib/colour_models.h"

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

std::uint64_t Pixel_Count(const Bitmap_Object& bitmap) {
  return static_cast<std::uint64_t>(std::max(bitmap.Width(), 0)) *
         static_cast<std::uint64_t>(std::max(bitmap.Height(), 0));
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

// Counts the levels of every pixel, or of the masked ones when the mask is given.
bool Fill_Histogram(const Bitmap_Object& bitmap, const std::uint8_t* mask, int component,
                    Histogram& histogram, std::uint64_t& pixel_count) {
  histogram.fill(0);
  if (!Counts(bitmap)) return false;
  if (bitmap.Is_RGB() && (component < 1 || component > 8)) return false;
  const std::int32_t width = bitmap.Width();
  std::uint64_t counted = 0;
  if (bitmap.Is_Grey()) {
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
      const std::uint8_t* p = bitmap.Pixel_Address(0, y);
      const std::uint8_t* m = mask == nullptr ? nullptr : mask + static_cast<std::size_t>(y) * width;
      for (std::int32_t x = 0; x < width; ++x) {
        if (m != nullptr && m[x] == 0) continue;
        ++histogram[p[x]];
        ++counted;
      }
    }
  } else {
    const Level_Table level(component);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
      const std::uint8_t* p = bitmap.Pixel_Address(0, y);
      const std::uint8_t* m = mask == nullptr ? nullptr : mask + static_cast<std::size_t>(y) * width;
      for (std::int32_t x = 0; x < width; ++x, p += 3) {
        if (m != nullptr && m[x] == 0) continue;
        ++histogram[level(p)];
        ++counted;
      }
    }
  }
  if (mask != nullptr) pixel_count = counted;
  return true;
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

  Histogram red{}, green{}, blue{}, saturation{}, value{};
  // Room for the wrapped hues moved past 359.
  std::vector<std::uint64_t> hue(720, 0);
  std::uint64_t counted = 0;
  const std::int32_t width = bitmap.Width();
  const std::size_t samples = static_cast<std::size_t>(bitmap.Samples());
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Pixel_Address(0, y);
    const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = 0; x < width; ++x, p += samples) {
      if (m[x] == 0) continue;
      const int r = samples == 3 ? p[2] : p[0];
      const int g = samples == 3 ? p[1] : p[0];
      const int b = p[0];
      ++red[r];
      ++green[g];
      ++blue[b];
      const HSV_Value hsv = RGB_Bytes_To_HSV(r, g, b);
      ++hue[hsv.hue];
      ++saturation[hsv.saturation];
      ++value[hsv.value];
      ++counted;
    }
  }
  if (counted == 0) return ranges;

  constexpr double kClip = 0.005;
  ranges.red = Percentile_Range(red, 255, kClip, kClip);
  ranges.green = Percentile_Range(green, 255, kClip, kClip);
  ranges.blue = Percentile_Range(blue, 255, kClip, kClip);
  ranges.saturation = Percentile_Range(saturation, 255, kClip, kClip);
  ranges.value = Percentile_Range(value, 255, kClip, kClip);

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
  ranges.pixel_count = counted;
  return ranges;
}

}  // namespace pelorix
