// The Retouch window's plain values: its fourteen functions (title, parameter frame, the view's
// action while the function is chosen, help topic), the byte a percentage slider stands for,
// and the cut of a painted rectangle to the picture before its patch is taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvo {

// The window's activity bit in the main window, its lock on the pictures it holds, and the
// drag-source code of its film strip.
inline constexpr std::int32_t Retouch_Active_Bit = 8;
inline constexpr std::int32_t Retouch_Lock = 0x100;
inline constexpr std::int32_t Retouch_Drag_Source = 6;

// The parameter frame a function shows in the tool column.
enum class Retouch_Frame { None, Brush, Stamp, Repair };

// Functions 1 .. 14: Retouch, Clone, Stamp, Redeye, Blemish, Noise, Contrast, Saturate,
// Color shift, Color mix, Burn, Dodge, Sharpen, Blur.
struct Retouch_Function_Entry {
  const char* title;  // "Korvo Retouch" ...
  Retouch_Frame frame;
  // The view's ZoomViewAction when the function is chosen (Noise and Color shift start by
  // sampling, 2, until their retouching is chosen).
  std::int32_t view_action;
};

// The function's entry; for a number outside 1 .. 14 the title is "", the frame None and the
// action 0.
Retouch_Function_Entry Retouch_Function(std::int32_t function);

// The view's action while the function paints or repairs: Retouch 6, Clone 5, Stamp 7, Redeye,
// Blemish and Color shift 15, Noise 16, Contrast and Saturate 12, Color mix 13, Burn 9, Dodge
// 8, Sharpen 11, Blur 10; 0 for a number outside 1 .. 14.
std::int32_t Return_Function_Action(std::int32_t function);

// The code a saved copy's name carries for the function ("rt", "cln", "stmp", ... "bl"); ""
// for a number outside 1 .. 14.
std::string Retouch_Function_Suffix(std::int32_t function);

// The script-item types a picture saved from the function no longer carries: the tone items
// (1, 2, 3, 4) for Noise, Color shift and Color mix, none ({0}) for the others.
std::span<const std::int32_t> Retouch_Clear_Script_Types(std::int32_t function);

// The help topic of the function: 3010 + 10 x (function - 1).
std::int32_t Retouch_Help_Context(std::int32_t function);

// A percentage slider as a byte: (value - minimum) x 255 / (maximum - minimum), rounded to the
// nearest whole number with halves to the even neighbour (100 % gives 255, 50 % gives 128); 0
// for a slider without a range.
std::int32_t Slider_Byte(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

// A painted rectangle in picture pixels.
struct Painted_Rectangle {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// The part of the rectangle inside a width x height picture, computed in 64 bits; false (and
// the rectangle emptied) when nothing of it lies inside.
bool Cut_To_Picture(Painted_Rectangle& rectangle, std::int32_t width, std::int32_t height);

// The point a sample of one or two points stands for: the point, or the middle of the two
// (each coordinate halved towards zero); false for any other count.
bool Sample_Point(const std::vector<std::int32_t>& points, std::int32_t count, std::int32_t& x,
                  std::int32_t& y);

}  // namespace korvo
