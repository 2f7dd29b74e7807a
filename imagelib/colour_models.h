// Colour models in whole numbers: RGB to HSV and back, hue intervals and hue blends on the
// hue circle, and the parameters of the CMYK separation. Hue is in whole degrees 0 to 359,
// saturation and value 0 to 255. Divisions truncate toward zero; rounding inside the
// library adds 0.5 and truncates, and luminance rounds with 32767.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelorix {

struct HSV_Value {
  int hue = 0;
  int saturation = 0;
  int value = 0;
  friend bool operator==(const HSV_Value&, const HSV_Value&) = default;
};

struct RGB_Value {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const RGB_Value&, const RGB_Value&) = default;
};

// The multipliers of Small_Quotient, 2^24 / d + 1 for each divisor d from 1 to 255 (0 for
// 0), worked out once so that a loop over pixels multiplies instead of dividing.
inline constexpr auto kSmall_Quotient_Multipliers = [] {
  std::array<std::uint32_t, 256> m{};
  for (std::uint32_t d = 1; d < 256; ++d) m[d] = (std::uint32_t{1} << 24) / d + 1;
  return m;
}();

// n / d truncated, for n below 65536 and d from 1 to 255 (0 for d = 0, which the HSV of a
// grey relies on), by a multiplication: with
// m = 2^24 / d + 1, n x m / 2^24 exceeds n / d by less than n x d / (d x 2^24) < 1 / d, which
// never reaches the next whole number.
inline int Small_Quotient(int n, int d) {
  const std::uint64_t m = kSmall_Quotient_Multipliers[static_cast<std::uint8_t>(d)];
  return static_cast<int>((static_cast<std::uint64_t>(n) * m) >> 24);
}

// Hue (0 to 359), saturation and value (bytes) back to RGB, inline and without branches on
// the hue's sector, for loops over every pixel of a picture. With p = ((255 - S) V + 127) /
// 255, f = (S (H mod 60) + 30) / 60, q = ((255 - f) V + 127) / 255 and
// t = ((f - S + 255) V + 127) / 255, sector H / 60 gives (V, t, p), (q, V, p), (p, V, t),
// (p, q, V), (t, p, V) or (V, p, q); saturation 0 gives grey V through the same formulas.
// Inputs outside those ranges are the caller's fault: HSV_To_RGB_Bytes brings any into them.
inline RGB_Value HSV_In_Range_To_RGB(int hue, int saturation, int value) {
  // The sector of every hue: a division by 60 is a table read.
  static constexpr auto kSectors = [] {
    std::array<std::uint8_t, 360> sector{};
    for (int h = 0; h < 360; ++h) sector[static_cast<std::size_t>(h)] = static_cast<std::uint8_t>(h / 60);
    return sector;
  }();
  // Where each sector takes red, green and blue from among V, p, q and t packed a byte each
  // (V lowest): the bit shifts, so that the choice is neither a branch nor a table of the
  // four written and read back.
  static constexpr std::uint8_t kRed[6] = {0, 16, 8, 8, 24, 0};
  static constexpr std::uint8_t kGreen[6] = {24, 0, 0, 16, 8, 8};
  static constexpr std::uint8_t kBlue[6] = {8, 8, 24, 0, 0, 16};
  const int v = value, s = saturation;
  const int sector = kSectors[static_cast<std::size_t>(hue)];
  const int f = (s * (hue - 60 * sector) + 30) / 60;
  const std::uint32_t p = static_cast<std::uint32_t>(((255 - s) * v + 127) / 255);
  const std::uint32_t q = static_cast<std::uint32_t>(((255 - f) * v + 127) / 255);
  const std::uint32_t t = static_cast<std::uint32_t>(((f - s + 255) * v + 127) / 255);
  const std::uint32_t parts = static_cast<std::uint32_t>(v) | p << 8 | q << 16 | t << 24;
  return RGB_Value{static_cast<int>((parts >> kRed[sector]) & 0xFF),
                   static_cast<int>((parts >> kGreen[sector]) & 0xFF),
                   static_cast<int>((parts >> kBlue[sector]) & 0xFF)};
}

// The HSV of byte components, inline so the loops over every pixel of a picture keep it in
// registers.
inline HSV_Value Byte_HSV(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int red = r, green = g, blue = b;
  const int max = std::max(std::max(red, green), blue);
  const int min = std::min(std::min(red, green), blue);
  const int diff = max - min;
  const int half = diff / 2;
  // Saturation 0 exactly when the three are equal: then diff, n and the quotients are 0 and
  // the hue is 0 (red counts as the largest).
  HSV_Value hsv;
  hsv.value = max;
  hsv.saturation = Small_Quotient(diff * 255 + half, max);

  // (a - b) x 60 rounded away from the sector's centre line by the half difference, the
  // quotient truncated toward zero: red largest gives green - blue, green largest blue - red
  // from 120, blue largest red - green from 240.
  const bool red_max = red == max, green_max = !red_max && green == max;
  const int n = (red_max ? green - blue : green_max ? blue - red : red - green) * 60;
  const int base = red_max ? 0 : green_max ? 120 : 240;
  const int quotient = Small_Quotient(n > 0 ? n + half : half - n, diff);
  int hue = base + (n > 0 ? quotient : -quotient);
  hue += hue < 0 ? 360 : 0;
  hsv.hue = hue == 360 ? 0 : hue;
  return hsv;
}

// Components are taken as bytes: values outside 0 to 255 are clamped first.
inline HSV_Value RGB_Bytes_To_HSV(int red, int green, int blue) {
  const auto byte = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return Byte_HSV(byte(red), byte(green), byte(blue));
}
// Any hue, saturation and value; the outputs are bytes.
RGB_Value HSV_To_RGB_Bytes(int hue, int saturation, int value);

// The hues within half_width of centre as two inclusive intervals (the same interval twice
// when it does not wrap). A wrapping interval reaches low + 359 and high - 359, so it covers
// one hue more than 2 x half_width + 1. The half width is clamped to -180 to 180.
struct Hue_Intervals {
  int low1 = 0;
  int high1 = 0;
  int low2 = 0;
  int high2 = 0;
  friend bool operator==(const Hue_Intervals&, const Hue_Intervals&) = default;
};
Hue_Intervals Hue_Range(int centre, int half_width);

// value + step wrapped into the inclusive interval low to high (value + step itself when
// high < low).
int Wrap_Add(int value, int step, int low, int high);

// The weighted mean of two hues across the shorter arc; hue1 when total_weight is 0.
int Blend_Hues(int hue1, int weight1, int hue2, int weight2, int total_weight);

// The library's luminance: (19660 R + 38666 G + 7209 B + 32767) / 65536.
constexpr int Luminance(int red, int green, int blue) {
  return (19660 * red + 38666 * green + 7209 * blue + 32767) / 65536;
}

// Adds 0.5 and truncates toward zero, as every rounding inside the library does.
constexpr int Round_Half_Up(double value) { return static_cast<int>(value + 0.5); }

// The process-wide parameters of the CMYK separation; the separation rebuilds its tables
// when tables_current is false.
struct CMYK_Parameters {
  double gamma = 0.0;
  int black_level = 0;
  int grey_component_level = 0;
  bool tables_current = false;
};
CMYK_Parameters& CMYK_Values();
// Stores the three values and marks the tables stale.
void Set_CMYK_Values(float gamma, int black_level, int grey_component_level);

}  // namespace pelorix
