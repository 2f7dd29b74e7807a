/*
 * Pure look-ups and small sums that keep no state, so the functions may be called in any order. A
 * function number from 1 to 14 becomes the index function - 1 of a fixed table, and a number
 * outside that range is answered before the table is touched. The slider, rectangle and sample
 * helpers work on their arguments alone; the last two report through their bool whether there is a
 * result to use.
 */
#include "retouch/retouch_values.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture_ops/script_items.h"

namespace korvo {

Retouch_Function_Entry Retouch_Function(std::int32_t function) {
  using F = Retouch_Frame;
  // The position is the function number less one: function 11 reads entries[10], Burn with action
  // 9. The two tables below follow the same order.
  static constexpr std::array<Retouch_Function_Entry, 14> entries{{
      {"Korvo Retouch", F::Brush, 6},
      {"Korvo Clone", F::Brush, 5},
      {"Korvo Stamp", F::Stamp, 7},
      {"Korvo Redeye", F::Repair, 15},
      {"Korvo Blemish", F::Repair, 15},
      {"Korvo Noise", F::Repair, 2},
      {"Korvo Contrast", F::Brush, 12},
      {"Korvo Saturation", F::Brush, 12},
      {"Korvo Color Shift", F::Repair, 2},
      {"Korvo Color Mix", F::Brush, 13},
      {"Korvo Burn", F::Brush, 9},
      {"Korvo Dodge", F::Brush, 8},
      {"Korvo Sharpen", F::Brush, 11},
      {"Korvo Blur", F::Brush, 10},
  }};
  if (function < 1 || function > 14) return {"", F::None, 0};
  return entries[static_cast<std::size_t>(function - 1)];
}

std::int32_t Return_Function_Action(std::int32_t function) {
  // Differs from the view_action column above at functions 6 and 9 alone, with 16 and 15 in place
  // of 2. A change to another action belongs in both tables.
  static constexpr std::array<std::int32_t, 14> actions{6, 5, 7, 15, 15, 16, 12, 12, 15, 13, 9, 8, 11, 10};
  if (function < 1 || function > 14) return 0;
  return actions[static_cast<std::size_t>(function - 1)];
}

std::string Retouch_Function_Suffix(std::int32_t function) {
  static constexpr std::array<const char*, 14> suffixes{
      "rt", "cln", "stmp", "re", "blem", "no", "con", "sat", "cs", "cm", "brn", "ddg", "usm", "bl"};
  if (function < 1 || function > 14) return {};
  return suffixes[static_cast<std::size_t>(function - 1)];
}

std::span<const std::int32_t> Retouch_Clear_Script_Types(std::int32_t function) {
  if (function == 6 || function == 9 || function == 10) return Item_Types_Tone;
  return Item_Types_One;
}

std::int32_t Retouch_Help_Context(std::int32_t function) { return 3010 + 10 * (function - 1); }

std::int32_t Slider_Byte(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  if (maximum == minimum) return 0;
  // Nothing is clamped: a value outside the slider's range gives a number outside 0 .. 255.
  const double byte = (static_cast<double>(value) - minimum) * 255.0 /
                      (static_cast<double>(maximum) - minimum);
  return static_cast<std::int32_t>(std::nearbyint(byte));
}

bool Cut_To_Picture(Painted_Rectangle& rectangle, std::int32_t width, std::int32_t height) {
  const std::int64_t left = std::max<std::int64_t>(rectangle.left, 0);
  const std::int64_t top = std::max<std::int64_t>(rectangle.top, 0);
  const std::int64_t right =
      std::min<std::int64_t>(static_cast<std::int64_t>(rectangle.left) + rectangle.width, width);
  const std::int64_t bottom =
      std::min<std::int64_t>(static_cast<std::int64_t>(rectangle.top) + rectangle.height, height);
  // A rectangle that merely touches an edge, or has no width or height, ends here too. With left
  // -5 and width 20 in a picture 64 wide, left is 0 and right 15, so 15 columns stay.
  if (right <= left || bottom <= top) {
    rectangle = {};
    return false;
  }
  rectangle = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
               static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
  return true;
}

bool Sample_Point(const std::vector<std::int32_t>& points, std::int32_t count, std::int32_t& x,
                  std::int32_t& y) {
  if (count == 1 && points.size() >= 2) {
    x = points[0];
    y = points[1];
    return true;
  }
  if (count == 2 && points.size() >= 4) {
    x = (points[0] + points[2]) / 2;
    y = (points[1] + points[3]) / 2;
    return true;
  }
  return false;
}

}  // namespace korvo
