// The texts the editing windows show alike about the picture in their view: the window's
// caption with the picture's place in the window's list, the preview status under the tool
// column, and the picture information under the pointer (the values of the picture as it came
// and as the window changed it).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handles.h"

namespace korvo {

// "title - file", or with two pictures or more "title (index of count) - file".
std::string Editing_Window_Caption(const std::string& title, std::int32_t index,
                                   std::int32_t count, const std::string& file_name);

// The word ("Adjusted", "Retouched", "Original"), followed by " (33%)" when the zoom ratio is
// above 0 (the percentage rounded to a whole number, halves to the even neighbour).
std::string Preview_Status_Text(const std::string& word, float zoom_ratio);

struct Picture_Information_Text {
  std::string caption;  // "X:    10, Y:    20", or "Picture Information" outside the picture
  std::string rgb;      // "R: 12\r\nG: 40\r\nB: 7", or "R: 12 / 15\r\n..." where they differ
  std::string hsv;
};

// The values at (x, y) averaged over the square of half-width range (0, 1 or 2), cut at the
// picture's edges, of the original and, where there is one, the changed picture (original
// value first). The labels are empty when the point lies outside width x height or there is
// no original. The bitmaps are only read.
Picture_Information_Text Picture_Information(platform::HBITMAP original,
                                             platform::HBITMAP changed, std::int32_t width,
                                             std::int32_t height, std::int32_t x, std::int32_t y,
                                             std::int32_t range);

}  // namespace korvo
