/*
 * Holds a table of named hue, saturation and value ranges and paints sample bars from it. The
 * table is one static that stays blank until the load call fills it, so loading must come before a
 * bar is made. A bar is built by drawing a jittered position for each component of each pixel,
 * mapping it into the chosen range, converting to RGB and writing the result into a byte buffer
 * that is then set into a new bitmap.
 */
#include "picture_ops/reference_ranges.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "picture_ops/color_tables.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace korvo {

namespace {

Reference_Color_Range_Table& Table() {
  static Reference_Color_Range_Table table;
  return table;
}

// Seeded once, on first use, and then shared, so each bar continues the random sequence and two
// bars of the same range differ.
std::mt19937& Generator() {
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
  return generator;
}

// low + round(fraction x (high - low)), halves to even.
std::int32_t Between(std::int32_t low, std::int32_t high, float fraction) {
  // For 19 to 32 and a fraction of 0.5 the offset is 6.5, which rounds to 6 and gives 25.
  return low + static_cast<std::int32_t>(
                   std::nearbyint(static_cast<double>(fraction) * static_cast<double>(high - low)));
}

}  // namespace

const Reference_Color_Range_Table& Reference_Color_Ranges() { return Table(); }

void Load_Reference_Color_Ranges() {
  // The blank first row keeps the named rows at indexes 1 to 14.
  Table() = Reference_Color_Range_Table{{
      {},
      {"African skin, light (highlight)", 19, 32, 63, 129, 180, 233},
      {"African skin, medium (highlight)", 14, 28, 63, 157, 199, 229},
      {"African skin, medium (shadow)", 13, 24, 92, 164, 135, 189},
      {"Asian skin (highlight)", 20, 30, 92, 117, 198, 213},
      {"Caucasian pink skin (highlight)", 16, 23, 77, 116, 190, 236},
      {"Caucasian fair skin (highlight)", 18, 28, 79, 109, 200, 234},
      {"Caucasian fair tan skin (highlight)", 19, 29, 53, 97, 235, 252},
      {"Caucasian tan skin (highlight)", 25, 33, 114, 141, 193, 220},
      {"Caucasian olive skin (highlight)", 31, 39, 140, 173, 219, 240},
      {"Caucasian olive skin (shadow)", 30, 39, 165, 207, 207, 229},
      {"Caucasian skin (shadow)", 20, 30, 72, 131, 150, 200},
      {"Caucasian lips (no makeup)", 9, 18, 111, 157, 169, 223},
      {"Medium Leaves (shadow)", 83, 111, 117, 206, 81, 127},
      {"Spring Leaves (highlight)", 73, 80, 205, 255, 134, 157},
  }};
}

platform::HBITMAP Create_Color_Range_Bitmap(std::int32_t index) {
  if (index == -1) return nullptr;
  const Reference_Color_Range range =
      Table()[static_cast<std::size_t>(std::clamp(index, 1, Reference_Color_Range_Count))];

  constexpr std::int32_t width = 128;
  constexpr std::int32_t height = 64;
  platform::HBITMAP bitmap = Create_Empty_Bitmap(width, height, 3);
  if (bitmap == nullptr) return nullptr;
  DIB_Bytes bytes;
  std::int32_t w = 0, h = 0, bpp = 0;
  if (!Prepare_DIB_Bytes(bitmap, bytes, w, h, bpp) || bpp != 3 || w != width ||
      bytes.rows != height) {
    // The caller has not yet been given the bitmap, so each failure from here on must delete it.
    Delete_Bitmap(bitmap);
    return nullptr;
  }

  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::mt19937& generator = Generator();
  // The jitter grows to the right: up to a tenth of the position for hue, a quarter for
  // saturation and a sixth for value.
  auto fraction = [&](float divisor, std::int32_t x) {
    const float r = uniform(generator);
    // For a divisor of 5 the factor runs from 0.9 to 1.1. Multiplying by the position makes the
    // left edge exactly 0, and the clamp stops the right edge from passing the range's maximum.
    const float f =
        ((r - 0.5f) / divisor + 1.0f) * static_cast<float>(x) / static_cast<float>(width - 1);
    return std::clamp(f, 0.0f, 1.0f);
  };
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Each component draws its own random number, so the three vary independently within a
      // pixel.
      const std::int32_t hue = Between(range.Hue_Minimum, range.Hue_Maximum, fraction(5.0f, x));
      const std::int32_t saturation =
          Between(range.Saturation_Minimum, range.Saturation_Maximum, fraction(2.0f, x));
      const std::int32_t value =
          Between(range.Value_Minimum, range.Value_Maximum, fraction(3.0f, x));
      std::int32_t red = 0, green = 0, blue = 0;
      HSV_To_RGB(hue, saturation, value, red, green, blue);
      // A 24-bit DIB stores blue first, then green, then red.
      bytes.at(3 * x, y) = static_cast<std::uint8_t>(blue);
      bytes.at(3 * x + 1, y) = static_cast<std::uint8_t>(green);
      bytes.at(3 * x + 2, y) = static_cast<std::uint8_t>(red);
    }
  }
  if (!Set_DIB_Bytes(bitmap, bitmap, bytes)) {
    Delete_Bitmap(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace korvo
