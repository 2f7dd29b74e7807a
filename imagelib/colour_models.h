// Colour models in whole numbers: RGB to HSV and back, hue intervals and hue blends on the
// hue circle, and the parameters of the CMYK separation. Hue is in whole degrees 0 to 359,
// saturation and value 0 to 255. Divisions truncate toward zero; rounding inside the
// library adds 0.5 and truncates, and luminance rounds with 32767.
#pragma once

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

// n / d truncated, for n below 65536 and d from 1 to 255, by a multiplication: with
// m = 2^24 / d + 1, n x m / 2^24 exceeds n / d by less than n x d / (d x 2^24) < 1 / d, which
// never reaches the next whole number.
inline int Small_Quotient(int n, int d) {
  const std::uint64_t m = (std::uint64_t{1} << 24) / static_cast<std::uint64_t>(d) + 1;
  return static_cast<int>((static_cast<std::uint64_t>(n) * m) >> 24);
}

// The HSV of byte components, inline so the loops over every pixel of a picture keep it in
// registers.
inline HSV_Value Byte_HSV(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int red = r, green = g, blue = b;
  const int max = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
  const int min = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
  const int diff = max - min;
  const int half = diff / 2;
  HSV_Value hsv;
  hsv.value = max;
  if (diff == 0) return hsv;  // saturation 0 exactly when the three are equal
  hsv.saturation = Small_Quotient(diff * 255 + half, max);

  // (a - b) x 60 rounded away from the sector's centre line by the half difference, the
  // quotient truncated toward zero.
  const auto part = [&](int a, int b) {
    const int n = (a - b) * 60;
    return n > 0 ? Small_Quotient(n + half, diff) : -Small_Quotient(half - n, diff);
  };
  int hue = 0;
  if (red == max) {
    hue = part(green, blue);
  } else if (green == max) {
    hue = 120 + part(blue, red);
  } else {
    hue = 240 + part(red, green);
  }
  if (hue < 0) hue += 360;
  if (hue == 360) hue = 0;
  hsv.hue = hue;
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
