/*
 * Turns typed sizes and resolutions, a drawn line and the corners of a trapezoid into checked
 * numbers for scaling, rotating and straightening a picture. The functions share no changing state
 * and can be called in any order. Unusable input comes back as an empty optional, 0 or -1, and
 * Expand_Spans passes its computed spans through Rounded_Long, so a value too large for 32 bits is
 * refused, not cut.
 */
#include "zoom_view/zoom_view_geometry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/geometry.h"
#include "foundation/numbers.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

constexpr Interpolation_Filter Filters[] = {
    {"Triangle", 2}, {"Bell", 3},     {"Hermite", 4},  {"B-Spline", 5},
    {"Lanczos2", 6}, {"Lanczos3", 7}, {"Mitchell", 8},
};

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A Double rounded to the nearest whole number (halves to even), when it fits 32 bits.
std::optional<std::int32_t> Rounded_Long(double value) {
  const double rounded = std::nearbyint(value);
  // The range test is negated as a whole so that NaN, which fails both comparisons, is refused
  // too.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

std::span<const Interpolation_Filter> Interpolation_Filters() { return Filters; }

std::int64_t Proportional_Side(std::string_view typed, std::int32_t own_side,
                               std::int32_t other_side) {
  if (own_side <= 0 || other_side <= 0) return 0;
  std::int32_t value = 0;
  if (!Read_Long_Text(typed, value)) value = 0;
  // Widened first, because the absolute value of -2147483648 does not fit 32 bits.
  const std::int64_t side = std::llabs(static_cast<std::int64_t>(value));
  // Half the divisor is added to round to the nearest: 101 typed for 640 by 480 gives 48800 / 640,
  // cut to 76, where the plain 75.75 would be cut to 75.
  return (side * other_side + own_side / 2) / own_side;
}

std::optional<std::int32_t> Read_Picture_Side(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (!Is_All_Digits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char digit : text) {
    value = value * 10 + (digit - '0');
    // Tested after each digit, so a long row of digits stops here before the 64-bit value can
    // overflow.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t Read_Resolution_Text(std::string_view text) {
  std::int32_t value = 0;
  if (!Read_Long_Text(text, value)) {
    // A number too large for 32 bits is still a resolution above the largest.
    float large = 0;
    return Read_Single_Text(text, large) && large > Largest_Resolution ? Largest_Resolution : -1;
  }
  if (value < 1) return -1;
  return value > Largest_Resolution ? Largest_Resolution : value;
}

std::string Resolution_Text(std::int32_t resolution) {
  return resolution < 1 ? std::string() : std::to_string(resolution);
}

float Rotation_From_Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 == x1 || y1 == y2) return 0;
  // The slope as seen on the screen: picture rows count downward, angles counter-clockwise.
  const double slope = (static_cast<double>(y1) - y2) / (static_cast<double>(x2) - x1);
  const float a = static_cast<float>(std::atan(slope) * 180 / Pi);
  // Steep lines are turned to the vertical, the others to the horizontal: a rise of 60 degrees
  // gives 30, a rise of 30 gives 330, and a fall of 60 gives 330 as well.
  if (a > 45 && a <= 90) return 90 - a;
  if (a >= 0 && a <= 45) return 360 - a;
  if (a >= -45 && a < 0) return -a;
  if (a >= -90 && a < -45) return 360 - (a + 90);
  return 0;
}

std::string Angle_Text(float angle) { return platform::rt::number_text(angle); }

Perspective_Spans Crop_Spans(std::int32_t width, const Trapezoid_Corners& corners) {
  return {corners.Top_Left, corners.Top_Right, corners.Bottom_Left, corners.Bottom_Right,
          0,                width - 1,         0,                   width - 1};
}

std::optional<Perspective_Spans> Expand_Spans(std::int32_t width, const Trapezoid_Corners& corners) {
  const std::int64_t top_width =
      static_cast<std::int64_t>(corners.Top_Right) - corners.Top_Left + 1;
  const std::int64_t bottom_width =
      static_cast<std::int64_t>(corners.Bottom_Right) - corners.Bottom_Left + 1;
  // Crossed corners give a width below 1; stopping here also keeps zero out of the divisions
  // below.
  if (top_width < 1 || bottom_width < 1) return std::nullopt;
  const float t = static_cast<float>(static_cast<double>(width) / static_cast<double>(top_width));
  const float b =
      static_cast<float>(static_cast<double>(width) / static_cast<double>(bottom_width));
  const double a_offset = static_cast<double>(t) * corners.Top_Left;
  const double b_offset = static_cast<double>(b) * corners.Bottom_Left;
  const std::optional<std::int32_t> d = Rounded_Long(std::abs(a_offset - b_offset));
  if (!d) return std::nullopt;
  Perspective_Spans spans{0, width - 1, 0, width - 1};
  // The row whose enlarged left corner lies further left is moved right by the difference. For
  // width 100, top 10 to 89 and bottom 0 to 99, the factors are 1.25 and 1, the offsets 12.5 and
  // 0, and D3 becomes 12, as halves go to even.
  if (b_offset <= a_offset) {
    spans.D1 = 0;
    spans.D3 = *d;
  } else {
    spans.D1 = *d;
    spans.D3 = 0;
  }
  const double right = static_cast<double>(spans.D1) + spans.D3 + width - 1;
  // In the same example right is 111, so D2 is 12.5 + 111, rounded to 124, and D4 is 111.
  const std::optional<std::int32_t> d2 =
      Rounded_Long(static_cast<double>(t) * (static_cast<double>(width) - 1 - corners.Top_Right) + right);
  const std::optional<std::int32_t> d4 = Rounded_Long(
      static_cast<double>(b) * (static_cast<double>(width) - 1 - corners.Bottom_Right) + right);
  if (!d2 || !d4) return std::nullopt;
  spans.D2 = *d2;
  spans.D4 = *d4;
  return spans;
}

}  // namespace korvo
