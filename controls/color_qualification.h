// Colour qualification, as the editing windows' repair and colour-shift panels share it: only
// pixels whose colour qualifies are changed, a window each in hue, saturation and value with a
// blend band on either side where the effect fades out. The person types the limits into
// twelve boxes (hue, saturation and value rows of blend minimum, minimum, maximum and blend
// maximum) or takes them from a colour sampled in the picture; the tools' amounts (brightness
// scale, range ratios, hue offset and scales) stand in further boxes.
//
// Reading never raises an error: every text falls back by fixed rules, and a number too large
// for its field reads as unreadable.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/button_panel_table.h"

namespace platform {
class TextBox;
}  // namespace platform

namespace korvo {

struct RGB_HSV_Range;

// The boxes' texts. Limits: hue 0 .. 3, saturation 4 .. 7, value 8 .. 11; in each row the
// blend minimum, minimum, maximum, blend maximum.
struct Qualification_Entry_Texts {
  std::array<std::string, 12> limits;
  std::string brightness_scale, hue_ratio, saturation_ratio, value_ratio, hue_offset,
      saturation_scale, value_scale;
};

// What the boxes say, the limits in the order the view takes them.
struct Qualification_Settings {
  std::array<std::int32_t, 12> limits{};
  float brightness_scale = 0;
  float hue_ratio = 1, saturation_ratio = 1, value_ratio = 1;
  std::int32_t hue_offset = 0;
  float saturation_scale = 0, value_scale = 0;
};

// Reads the texts:
//   - Whole numbers are read as Single and rounded with halves to even (2.5 is 2, 3.5 is 4);
//     a text that is no number, or a number beyond a Single or 32 bits, reads as 0.
//   - Hue minimum and maximum: the remainder by 360 keeping the sign (-10 stays -10, 370 is
//     10). Hue blends: the whole number when the text is numeric, else 30 degrees outside its
//     limit; then (x + 360) mod 360, so -30 reads 330.
//   - Saturation and value: the minimum raised to 0, the maximum lowered to 255; each blend
//     the whole number when numeric, else 10 levels outside its limit; then kept within 0 to
//     255.
//   - Brightness scale, saturation and value scales: the percentage as a fraction, 0 when not
//     numeric; the ratios the same with 1 as the fallback. The hue offset is read only when
//     the text is all digits (a sign or a decimal point gives 0).
// Nothing else is checked: a minimum above its maximum or a ratio above 100 is passed on.
Qualification_Settings Read_Qualification_Texts(const Qualification_Entry_Texts& texts);

// The middle of a hue range on the circle: (minimum + maximum) div 2, or for a range whose
// minimum lies above its maximum, running up through 359 to 0, ((minimum + maximum + 360) div
// 2) mod 360 (345 to 15 has its middle at 0).
std::int32_t Hue_Range_Centre(std::int32_t minimum, std::int32_t maximum);

// The twelve limit boxes' names and tooltips, in the order of Qualification_Entry_Texts::limits.
struct Qualification_Box_Design {
  const char* name;
  const char* tooltip;
};
extern const std::array<Qualification_Box_Design, 12> Qualification_Limit_Designs;

// The shapes a qualifying area or a repair is drawn with: 1 rectangle, 2 ellipse, 3 polyline,
// 4 curve.
extern const std::array<Panel_Button, 4> Qualification_Shape_Buttons;
// The view's tool for the shape button: 6, 8, 4, 5; none_down for any other ID (no button
// down).
std::int32_t Qualification_Shape_Tool(std::int32_t button_id, std::int32_t none_down);

// The twelve limit boxes, in the order of Qualification_Entry_Texts::limits.
using Qualification_Limit_Boxes = std::array<platform::TextBox*, 12>;

// A panel's boxes: the twelve limits and the amount boxes. A panel without one of them leaves
// it null; it reads as an empty box (its fallback).
struct Qualification_Boxes {
  Qualification_Limit_Boxes limits{};
  platform::TextBox* brightness_scale = nullptr;
  platform::TextBox* hue_ratio = nullptr;
  platform::TextBox* saturation_ratio = nullptr;
  platform::TextBox* value_ratio = nullptr;
  platform::TextBox* hue_offset = nullptr;
  platform::TextBox* saturation_scale = nullptr;
  platform::TextBox* value_scale = nullptr;
};

// What the boxes say, read by Read_Qualification_Texts.
Qualification_Settings Read_Qualification_Boxes(const Qualification_Boxes& boxes);

// A sampled colour's hue written into the hue boxes in order: blend minimum hue - 45, minimum
// hue - 15, maximum hue + 15, blend maximum hue + 45, each taken round the circle. The
// saturation and value boxes keep their texts.
void Write_Hue_Limits_Around(const Qualification_Limit_Boxes& boxes, std::int32_t hue);

// An outlined area's range written into the boxes: the hue limits its low and high (mod 360)
// with blends 30 degrees outside; the saturation and value limits its lows and highs, and
// each of their blend boxes 10 levels outside within 0 to 255, but only when that blend box
// already holds a number (an empty one keeps meaning its limit and 10 levels).
void Write_Area_Limits(const Qualification_Limit_Boxes& boxes, const RGB_HSV_Range& range);

}  // namespace korvo
