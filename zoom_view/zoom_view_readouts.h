// The texts of the Zoom View window's picture information readouts, tested as tables without a
// window: the position under the mouse, the colour there (with the mode's result beside the
// original when they differ), the ranges of an analysed area, and when an area's ranges stay on
// show while the mouse moves. Lines are joined by CR LF; numbers have no blanks or leading
// zeros.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// One colour as red, green, blue (0 .. 255) and hue (0 .. 359), saturation, value (0 .. 255).
struct Colour_Sample {
  std::int32_t R = 0, G = 0, B = 0, H = 0, S = 0, V = 0;
  bool operator==(const Colour_Sample&) const = default;
};

// "X: " and x right-aligned in five characters, ", Y: " and y likewise: "X:    12, Y:   345".
// Wider numbers keep every digit.
std::string Position_Text(std::int32_t x, std::int32_t y);

// The two colour labels' texts.
struct Colour_Texts {
  std::string RGB;
  std::string HSV;
};

// The colour under the mouse: "R: 120" ... when the second sample equals the first, else
// "R: 120 / 131" ... with the second after the slash.
Colour_Texts Point_Colour_Texts(const Colour_Sample& first, const Colour_Sample& second);
// An area's ranges: "R: 10 - 200" ...
Colour_Texts Area_Range_Texts(const Colour_Sample& low, const Colour_Sample& high);

// True when a mouse move leaves the colour labels as they are: an area analysis is on show,
// the view's tool draws a shape (rectangle 6, ellipse 8, polyline 4), and the mode is analysis,
// or masked paint with the colour-sample check on.
bool Keeps_Area_Readout(bool area_readout_shown, std::int32_t view_tool, std::int32_t mode,
                        bool color_sample_checked);

}  // namespace korvo
