/*
 * Turns picture data into display strings for the editing windows. Picture_Information averages
 * the area under the pointer once per bitmap and passes the six values to Three_Lines, which
 * formats the RGB half and the HSV half separately. Nothing is kept between calls.
 */
#include "controls/editing_window_texts.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "picture_ops/wrappers.h"

namespace korvo {

namespace {

struct Area_Values {
  std::array<std::int32_t, 6> v{};  // R, G, B, H, S, V
};

Area_Values Average(platform::HBITMAP bitmap, std::int32_t x, std::int32_t y,
                    std::int32_t range) {
  Area_Values a;
  Compute_Area_Average_RGB_HSV(bitmap, x, y, range, a.v[0], a.v[1], a.v[2], a.v[3], a.v[4],
                               a.v[5]);
  return a;
}

// first picks the half of the values: 0 for R, G, B and 3 for H, S, V, matching the three letters.
std::string Three_Lines(const char* letters, const Area_Values& plain, const Area_Values& primed,
                        std::size_t first, bool pairs) {
  std::string text;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) text += "\r\n";
    text += letters[i];
    text += ": " + std::to_string(plain.v[first + i]);
    if (pairs) text += " / " + std::to_string(primed.v[first + i]);
  }
  return text;
}

// Pads to five characters, so the caption keeps its length as the pointer moves; longer numbers
// are not cut.
std::string Field_Of_Five(std::int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", static_cast<int>(n));
  return text;
}

}  // namespace

std::string Editing_Window_Caption(const std::string& title, std::int32_t index,
                                   std::int32_t count, const std::string& file_name) {
  if (count < 2) return title + " - " + file_name;
  return title + " (" + std::to_string(index) + " of " + std::to_string(count) + ") - " +
         file_name;
}

std::string Preview_Status_Text(const std::string& word, float zoom_ratio) {
  std::string text = word;
  if (zoom_ratio > 0) {
    // Ties go to the even number in the default rounding mode: 0.125 gives 12.5 and shows 12%.
    const double percent = std::nearbyint(static_cast<double>(zoom_ratio) * 100.0);
    text += " (" + std::to_string(static_cast<long long>(percent)) + "%)";
  }
  return text;
}

Picture_Information_Text Picture_Information(platform::HBITMAP original,
                                             platform::HBITMAP changed, std::int32_t width,
                                             std::int32_t height, std::int32_t x, std::int32_t y,
                                             std::int32_t range) {
  if (!original || x < 0 || x >= width || y < 0 || y >= height) {
    return {"Picture Information", "", ""};
  }
  const Area_Values plain = Average(original, x, y, range);
  const Area_Values primed = changed ? Average(changed, x, y, range) : plain;
  // One differing value out of the six puts pairs on every line of both labels, equal values
  // included. Without a changed picture, the two sets are the same and single values appear.
  const bool pairs = plain.v != primed.v;
  return {"X: " + Field_Of_Five(x) + ", Y: " + Field_Of_Five(y),
          Three_Lines("RGB", plain, primed, 0, pairs), Three_Lines("HSV", plain, primed, 3, pairs)};
}

}  // namespace korvo
