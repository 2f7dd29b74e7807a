// The Adjust window's texts: its caption, the preview status, the picture information under
// the pointer, the function titles and the help topic of each function.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/handles.h"

namespace korvo {

// "Korvo Contrast Optimize" .. "Korvo Blur" for functions 1 .. 8; "" for any other number.
std::string Adjust_Function_Title(std::int32_t function);

// The help topic of the function: 2010 to 2080 for functions 1 .. 8 (in the help's own order),
// 2000 for any other number.
std::int32_t Adjust_Help_Context(std::int32_t function);

// "title - file", or with two pictures or more "title (index of count) - file".
std::string Adjust_Caption(const std::string& title, std::int32_t index, std::int32_t count,
                           const std::string& file_name);

// "Adjusted" or "Original", followed by " (33%)" when the zoom ratio is above 0 (the
// percentage rounded to a whole number, halves to the even neighbour).
std::string Adjust_Preview_Status(bool adjusted, float zoom_ratio);

struct Picture_Information_Text {
  std::string caption;  // "X:    10, Y:    20", or "Picture Information" outside the picture
  std::string rgb;      // "R: 12\r\nG: 40\r\nB: 7", or "R: 12 / 15\r\n..." where they differ
  std::string hsv;
};

// The values at (x, y) averaged over the square of half-width range (0, 1 or 2), cut at the
// picture's edges, of the original and, where there is one, the adjusted picture. The labels
// are empty when the point lies outside width x height or there is no original.
Picture_Information_Text Adjust_Picture_Information(platform::HBITMAP original,
                                                    platform::HBITMAP adjusted,
                                                    std::int32_t width, std::int32_t height,
                                                    std::int32_t x, std::int32_t y,
                                                    std::int32_t range);

}  // namespace korvo
