#include "rich_text/object/xml_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "picture_model/picture_numbers.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Single_Text(float value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value))
    value = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  return platform::rt::round_trip_text(value);
}

double Leading_Number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  std::size_t whole_digits = 0;
  for (; i < n && Is_Digit(text[i]); ++i) ++digits;
  whole_digits = digits;
  if (i < n && text[i] == '.')
    for (++i; i < n && Is_Digit(text[i]); ++i) ++digits;
  if (digits == 0) return 0.0;
  // An exponent counts only with at least one digit after its sign.
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent_negative = text[j++] == '-';
    if (j < n && Is_Digit(text[j])) {
      for (; j < n && Is_Digit(text[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      if (exponent_negative) exponent = -exponent;
      i = j;
    }
  }
  const std::string_view number = text.substr(start, i - start);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a Double: which one, the position of the point says
    // (leading zeros of the whole part aside, a tiny value has none).
    std::size_t significant_whole = 0;
    bool seen = false;
    for (std::size_t k = start; k < start + whole_digits; ++k) {
      seen = seen || text[k] != '0';
      if (seen) ++significant_whole;
    }
    value = static_cast<std::int64_t>(significant_whole) + exponent > 0
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  }
  return negative ? -value : value;
}

std::int32_t Clamped_Long(double value) { return picture_numbers::Round_Long(value); }

float Clamped_Single(double value) {
  if (std::isnan(value)) return 0.0f;
  constexpr double largest = std::numeric_limits<float>::max();
  if (value >= largest) return std::numeric_limits<float>::max();
  if (value <= -largest) return -std::numeric_limits<float>::max();
  const auto single = static_cast<float>(value);
  // Values just below the largest Single may still round up past it.
  if (std::isinf(single))
    return single < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  return single;
}

}  // namespace korvo
