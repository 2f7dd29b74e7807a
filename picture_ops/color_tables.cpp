/*
 * Converts colours between RGB and HSV, weighs them into a luminance, and fills lookup tables for
 * gamma, levels and scaling. The functions keep no state and answer through references or the
 * caller's span. The integer conversions widen to 64 bits and add about half the divisor before
 * dividing, which rounds the truncating division. The table builders check their arguments before
 * the first write, and the two gamma builders share Curve.
 */
#include "picture_ops/color_tables.h"

#include <algorithm>
#include <cmath>

#include "foundation/round_long.h"

namespace korvo {

namespace {

// (x / n) ^ exponent x n, rounded.
std::int32_t Curve(double x, double n, double exponent) {
  // Any positive exponent keeps 0 at 0 and n at n. With n 255 and exponent 0.5, 64 becomes 127.75
  // and so 128.
  return Round_Long(std::pow(x / n, exponent) * n);
}

// The comparison also refuses NaN. An infinite gamma would give exponent 0 and raise every entry
// to n.
bool Usable_Gamma(float gamma) { return gamma > 0.0f && std::isfinite(gamma); }

}  // namespace

void RGB_To_HSV(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                std::int32_t& saturation, std::int32_t& value) {
  const std::int64_t r = red, g = green, b = blue;
  const std::int64_t max = std::max({r, g, b});
  const std::int64_t min = std::min({r, g, b});
  const std::int64_t delta = max - min;
  value = static_cast<std::int32_t>(max);
  // Red 200, green 100, blue 50: delta is 150 and (38250 + 100) / 200 gives 191. The test for 0
  // keeps black from dividing by zero.
  saturation = max == 0 ? 0 : static_cast<std::int32_t>((delta * 255 + max / 2) / max);
  // A grey has no hue, and leaving here keeps sector from dividing by a delta of 0.
  if (saturation == 0 || delta == 0) {
    hue = 0;
    return;
  }
  const std::int64_t half = delta / 2;
  auto sector = [&](std::int64_t difference, std::int64_t offset) {
    // Division truncates toward zero, so the half must carry the sign of the difference to round
    // both ways alike.
    return (difference * 60 + (difference < 0 ? -half : half)) / delta + offset;
  };
  std::int64_t h;
  if (r == max) {
    h = sector(g - b, 0);
  } else if (g == max) {
    h = sector(b - r, 120);
  } else {
    h = sector(r - g, 240);
  }
  // Only the red sector can go below 0: 255, 0, 128 gives -30, which becomes 330.
  if (h < 0) h += 360;
  if (h == 360) h = 0;
  hue = static_cast<std::int32_t>(h);
}

void HSV_To_RGB(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t& red,
                std::int32_t& green, std::int32_t& blue) {
  // The remainder keeps the sign of the hue, so -30 needs the added 360 to become 330.
  const std::int64_t h = ((std::int64_t{hue} % 360) + 360) % 360;
  const std::int64_t s = std::clamp(saturation, 0, 255);
  const std::int64_t v = std::clamp(value, 0, 255);
  if (s == 0) {
    red = green = blue = static_cast<std::int32_t>(v);
    return;
  }
  // The position within the 60-degree sector, scaled by saturation. Hue 30 at full saturation and
  // value gives f 128, p 0, q 127 and t 128, so the colour is 255, 128, 0.
  const std::int64_t f = ((h % 60) * s + 30) / 60;
  const std::int64_t p = ((255 - s) * v + 127) / 255;
  const std::int64_t q = ((255 - f) * v + 127) / 255;
  const std::int64_t t = ((255 - s + f) * v + 127) / 255;
  std::int64_t r, g, b;
  // In each sector one channel holds v, one holds p, and the third rises through t or falls
  // through q.
  switch (h / 60) {
    case 0:
      r = v;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = t;
      g = p;
      b = v;
      break;
    default:
      r = v;
      g = p;
      b = q;
      break;
  }
  red = static_cast<std::int32_t>(std::clamp<std::int64_t>(r, 0, 255));
  green = static_cast<std::int32_t>(std::clamp<std::int64_t>(g, 0, 255));
  blue = static_cast<std::int32_t>(std::clamp<std::int64_t>(b, 0, 255));
}

std::int32_t RGB_Luminance(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // The weights add up to 65535, and with the rounding term white still gives 255.
  return static_cast<std::int32_t>((19660 * std::int64_t{red} + 38666 * std::int64_t{green} +
                                    7209 * std::int64_t{blue} + 32768) /
                                   65536);
}

bool Build_Gamma_Table(float gamma, std::span<std::int32_t> table, std::int32_t lower_bound) {
  // A single entry would make n 0, and Curve divides by n.
  if (!Usable_Gamma(gamma) || table.size() < 2) return false;
  const double exponent = static_cast<double>(1.0f / gamma);
  const double n = static_cast<double>(table.size() - 1);
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k] = Curve(static_cast<double>(lower_bound) + static_cast<double>(k), n, exponent);
  }
  return true;
}

bool Build_Gamma_Range_Table(std::int32_t black, float gamma, std::int32_t white,
                             std::span<std::int32_t> table, std::int32_t lower_bound) {
  if (!Usable_Gamma(gamma) || table.size() < 2) return false;
  const double exponent = static_cast<double>(1.0f / gamma);
  const std::int64_t n = static_cast<std::int64_t>(table.size()) - 1;
  const std::int64_t lower = lower_bound;
  const std::int64_t upper = lower + n;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const std::int64_t i = lower + static_cast<std::int64_t>(k);
    // With white at or below black, every index ends in one of the first two branches, so the
    // division below never meets a span of 0.
    if (i <= black) {
      table[k] = Curve(static_cast<double>(lower), static_cast<double>(n), exponent);
    } else if (i >= white) {
      table[k] = Curve(static_cast<double>(upper), static_cast<double>(n), exponent);
    } else {
      // Here black < i < white, so the span is at least 2.
      const float x = static_cast<float>(static_cast<double>(i - black) * static_cast<double>(n) /
                                             static_cast<double>(std::int64_t{white} - black) +
                                         static_cast<double>(lower));
      // With black 50, white 205, gamma 1 and 256 entries from 0, index 100 becomes 50 x 255 /
      // 155, rounded to 82.
      table[k] = Curve(static_cast<double>(x), static_cast<double>(n), exponent);
    }
  }
  return true;
}

bool Build_Scale_Table(float factor, std::span<std::int32_t> table, std::int32_t lower_bound) {
  if (table.empty()) return false;
  const std::int64_t lower = lower_bound;
  const std::int64_t upper = lower + static_cast<std::int64_t>(table.size()) - 1;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const double i = static_cast<double>(lower + static_cast<std::int64_t>(k));
    // A NaN factor gives the first index throughout. With factor 1.5 over 0 to 255, 100 becomes
    // 150 and 200 becomes 300, limited to 255 below.
    const std::int64_t scaled =
        std::isnan(factor) ? lower : Round_Long(static_cast<double>(factor) * i);
    table[k] = static_cast<std::int32_t>(std::clamp(scaled, lower, upper));
  }
  return true;
}

}  // namespace korvo
