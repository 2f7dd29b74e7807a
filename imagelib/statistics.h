// Colour statistics: 256-bin histograms of a colour component over a whole bitmap or a masked
// area, the average colour of a small square around a point, and the robust range (half a
// percent clipped at each end, and the median) of red, green, blue, hue, saturation and value
// over a masked area, where a range of hues may wrap through red.
//
// Masks are a byte per pixel of the bitmap's size, top row first; a pixel counts when its
// whole byte is not 0. Counts are 64-bit inside; the exports saturate them to 32 bits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "imagelib/bitmap.h"

namespace pelorix {

using Histogram = std::array<std::uint64_t, 256>;

// The level a histogram counts for an RGB pixel by component code: 1 red, 2 green, 4 blue,
// 3, 5 and 6 the luminance of two channels with weights rescaled to sum to 65536, 7 and 8 the
// luminance (19660 R + 38666 G + 7209 B + 32767) / 65536; -1 for any other code.
int Component_Level(int component, int red, int green, int blue);

// Fills the histogram (zeroed first) with every pixel's level; a grey bitmap counts its grey
// value whatever the code. The pixel count is width x height in every case. False, with the
// histogram zero, for a bitmap that is neither grey nor RGB or an RGB component outside 1 to 8.
bool Component_Histogram(const Bitmap_Object& bitmap, int component, Histogram& histogram,
                         std::uint64_t& pixel_count);

// The same over the pixels whose mask byte is not 0; the count is the number of those pixels
// (0 when refused). A mask smaller than the bitmap is refused too.
bool Masked_Component_Histogram(const Bitmap_Object& bitmap, std::span<const std::uint8_t> mask,
                                int component, Histogram& histogram, std::uint64_t& pixel_count);

struct RGB_HSV {
  int red = 0;
  int green = 0;
  int blue = 0;
  int hue = 0;
  int saturation = 0;
  int value = 0;
  friend bool operator==(const RGB_HSV&, const RGB_HSV&) = default;
};

// The average colour of the square from x - radius to x + radius and y - radius to
// y + radius, each bound limited to the bitmap on its own, so a point outside in one
// direction averages the nearest edge strip. Averages are sum / count + 0.5 truncated (grey
// counts in all three), hue, saturation and value those of the averages. All zero for a
// bitmap that is neither grey nor RGB, or a point outside in both directions. A negative
// radius counts as 0.
RGB_HSV Area_Average(const Bitmap_Object& bitmap, std::int32_t x, std::int32_t y,
                     std::int32_t radius);

struct Percentile_Levels {
  int low = 0;
  int median = 0;
  int high = 0;
  friend bool operator==(const Percentile_Levels&, const Percentile_Levels&) = default;
};

// Over bins 0 to last of the histogram, c being the total count and the clip counts
// dl = a x c + 0.5 and dh = b x c + 0.5 truncated (0 for a fraction at or below 0): low is
// the first bin at which the cumulative count from bin 0 exceeds dl (last when none does),
// median the first bin from low on at which it exceeds c / 2, high the last bin at which the
// cumulative count from the top exceeds dh (0 when none does).
Percentile_Levels Percentile_Range(std::span<const std::uint64_t> histogram, int last,
                                   double low_fraction, double high_fraction);

// The longest run of empty hue bins (0 to 359): round is true when the run that wraps
// through 0 (the leading run plus the trailing one) is longer than every run inside, else
// start is the first bin of the longest inner run (the first of equal ones; 0 when no bin
// is empty).
struct Hue_Gap {
  bool round = false;
  int start = 0;
  friend bool operator==(const Hue_Gap&, const Hue_Gap&) = default;
};
Hue_Gap Find_Hue_Gap(std::span<const std::uint64_t, 360> hues);

struct Masked_Ranges {
  Percentile_Levels red{255, 0, 0};
  Percentile_Levels green{255, 0, 0};
  Percentile_Levels blue{255, 0, 0};
  Percentile_Levels hue{359, 0, 0};
  Percentile_Levels saturation{255, 0, 0};
  Percentile_Levels value{255, 0, 0};
  std::uint64_t pixel_count = 0;
};

// The ranges of the masked pixels with half a percent clipped at each end; a hue range that
// wraps through red reads, for instance, low 350 and high 10. With no masked pixel (or a
// refused bitmap or a short mask) the count is 0 and the ranges keep their starting values.
Masked_Ranges Masked_RGB_HSV_Ranges(const Bitmap_Object& bitmap, std::span<const std::uint8_t> mask);

}  // namespace pelorix
