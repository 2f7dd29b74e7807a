/*
 * Turns the texts of the qualification boxes into numeric limits and amounts, and writes new
 * limits from a sampled hue or an area's range. Read_Qualification_Boxes collects the texts and
 * hands them to Read_Qualification_Texts, which parses them and derives missing blend limits from
 * the limits beside them. The writers put their results into the boxes alone, so these take effect
 * at the next read. Tables, reader and writers all rely on the same order of the twelve limits.
 */
#include "controls/color_qualification.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numbers.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/controls.h"

namespace korvo {

namespace {

// The text as a Single rounded halves to even; none for no number or one beyond 32 bits.
std::optional<std::int32_t> Parse_Whole(const std::string& text) {
  // Going through a Single costs precision above 24 bits: 16777217 reads as 16777216.
  float number = 0;
  if (!Entry_Number(text) || !Read_Single_Text(text, number)) return std::nullopt;
  const double rounded = std::nearbyint(static_cast<double>(number));
  // The range is tested before the cast, because converting a double that doesn't fit is
  // undefined. Written as a negated test, it also turns away NaN.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// The fallback is already a fraction, so 1 means 100 percent; a typed 50 gives 0.5. No range is
// applied.
float Fraction(const std::string& text, float fallback) {
  float number = 0;
  if (!Entry_Number(text) || !Read_Single_Text(text, number)) return fallback;
  return number / 100.0f;
}

// Adding 360 first keeps the remainder from going negative for x down to -360: -20 gives 340 and
// 375 gives 15. The 64-bit argument leaves room for the addition with any 32-bit hue.
std::int32_t Around(std::int64_t x) { return static_cast<std::int32_t>((x + 360) % 360); }

void Write(platform::TextBox* box, std::int64_t number) { box->set_Text(std::to_string(number)); }

}  // namespace

// The position here is the index into the limits, and the reader finds a row's blends and limits
// by fixed offsets, so entries can't be reordered on their own.
const std::array<Qualification_Box_Design, 12> Qualification_Limit_Designs = {{
    {"Hue_Blend_Minimum_Text", "Minimum qualifying hue (0 to 359)"},
    {"Hue_Minimum_Text", "Minimum hue qualifying for full effect (0 to 359)"},
    {"Hue_Maximum_Text", "Maximum hue qualifying for full effect (0 to 359)"},
    {"Hue_Blend_Maximum_Text", "Maximum qualifying hue (0 to 359)"},
    {"Saturation_Blend_Minimum_Text", "Minimum qualifying saturation (0 to 255)"},
    {"Saturation_Minimum_Text", "Minimum saturation qualifying for full effect (0 to 255)"},
    {"Saturation_Maximum_Text", "Maximum saturation qualifying for full effect (0 to 255)"},
    {"Saturation_Blend_Maximum_Text", "Maximum qualifying saturation (0 to 255)"},
    {"Value_Blend_Minimum_Text", "Minimum qualifying value (0 to 255)"},
    {"Value_Minimum_Text", "Minimum value qualifying for full effect (0 to 255)"},
    {"Value_Maximum_Text", "Maximum value qualifying for full effect (0 to 255)"},
    {"Value_Blend_Maximum_Text", "Maximum qualifying value (0 to 255)"},
}};

// The IDs must stay 1 to 4, since Qualification_Shape_Tool uses them as positions in its own
// table.
const std::array<Panel_Button, 4> Qualification_Shape_Buttons = {{
    {1, "IDI_SELECT_RECTANGLE", "Rectangle tool"},
    {2, "IDI_SELECT_ELLIPSE", "Ellipse tool"},
    {3, "IDI_SELECT_POLYLINE", "Polyline tool"},
    {4, "IDI_SELECT_SPLINE", "Curve tool"},
}};

// ID 3 takes entry 2 of the table, tool 4. The range check comes first because the ID minus 1 is
// used as an index.
std::int32_t Qualification_Shape_Tool(std::int32_t button_id, std::int32_t none_down) {
  constexpr std::array<std::int32_t, 4> tools{6, 8, 4, 5};
  if (button_id < 1 || button_id > 4) return none_down;
  return tools[static_cast<std::size_t>(button_id - 1)];
}

Qualification_Settings Read_Qualification_Texts(const Qualification_Entry_Texts& texts) {
  Qualification_Settings read;
  std::array<std::int32_t, 12>& l = read.limits;
  const std::array<std::string, 12>& t = texts.limits;
  // The inner limits are read first, because an unreadable blend below is derived from them.
  l[1] = Parse_Whole(t[1]).value_or(0) % 360;
  l[2] = Parse_Whole(t[2]).value_or(0) % 360;
  const std::optional<std::int32_t> hue_low = Parse_Whole(t[0]);
  const std::optional<std::int32_t> hue_high = Parse_Whole(t[3]);
  // With a minimum of 10 and an empty blend box, 10 - 30 is -20, which becomes 340 on the circle.
  l[0] = Around(hue_low ? std::int64_t{*hue_low} : std::int64_t{l[1]} - 30);
  l[3] = Around(hue_high ? std::int64_t{*hue_high} : std::int64_t{l[2]} + 30);
  // Row 4 is saturation and row 8 is value. Each inner limit is bounded before its blend uses it,
  // so the 10 levels can't overflow: a maximum of 250 with an empty blend gives 260, then 255.
  for (const std::size_t row : {std::size_t{4}, std::size_t{8}}) {
    l[row + 1] = std::max(Parse_Whole(t[row + 1]).value_or(0), 0);
    l[row + 2] = std::min(Parse_Whole(t[row + 2]).value_or(0), 255);
    l[row] = std::max(Parse_Whole(t[row]).value_or(l[row + 1] - 10), 0);
    l[row + 3] = std::min(Parse_Whole(t[row + 3]).value_or(l[row + 2] + 10), 255);
  }
  read.brightness_scale = Fraction(texts.brightness_scale, 0);
  read.hue_ratio = Fraction(texts.hue_ratio, 1);
  read.saturation_ratio = Fraction(texts.saturation_ratio, 1);
  read.value_ratio = Fraction(texts.value_ratio, 1);
  // The digit test comes first, so "-15" gives 0 although Parse_Whole could read it.
  read.hue_offset = Is_All_Digits(texts.hue_offset) ? Parse_Whole(texts.hue_offset).value_or(0) : 0;
  read.saturation_scale = Fraction(texts.saturation_scale, 0);
  read.value_scale = Fraction(texts.value_scale, 0);
  return read;
}

Qualification_Settings Read_Qualification_Boxes(const Qualification_Boxes& boxes) {
  // A null box gives an empty text, so a panel without that box gets the same fallback as one left
  // blank.
  const auto text = [](const platform::TextBox* box) { return box ? box->Text() : std::string(); };
  Qualification_Entry_Texts texts;
  for (std::size_t i = 0; i < texts.limits.size(); ++i) texts.limits[i] = text(boxes.limits[i]);
  texts.brightness_scale = text(boxes.brightness_scale);
  texts.hue_ratio = text(boxes.hue_ratio);
  texts.saturation_ratio = text(boxes.saturation_ratio);
  texts.value_ratio = text(boxes.value_ratio);
  texts.hue_offset = text(boxes.hue_offset);
  texts.saturation_scale = text(boxes.saturation_scale);
  texts.value_scale = text(boxes.value_scale);
  return Read_Qualification_Texts(texts);
}

// A minimum above the maximum means the range crosses 0, so a full turn is added before halving:
// 350 to 20 gives 730 / 2 = 365, then 5. The plain average would be 185, on the far side of the
// circle.
std::int32_t Hue_Range_Centre(std::int32_t minimum, std::int32_t maximum) {
  if (minimum <= maximum) return (minimum + maximum) / 2;
  return ((minimum + maximum + 360) / 2) % 360;
}

// For hue 10 the boxes get 325, 355, 25 and 55. The minimum then exceeds the maximum, the form
// Hue_Range_Centre takes as crossing 0. The first four boxes must not be null.
void Write_Hue_Limits_Around(const Qualification_Limit_Boxes& boxes, std::int32_t hue) {
  Write(boxes[0], Around(std::int64_t{hue} - 45));
  Write(boxes[1], Around(std::int64_t{hue} - 15));
  Write(boxes[2], Around(std::int64_t{hue} + 15));
  Write(boxes[3], Around(std::int64_t{hue} + 45));
}

// Blends are computed from the range as given, before the remainder is taken: a high of 370 writes
// 10 as the maximum and 40 as its blend. All twelve boxes must exist, since none is tested for
// null.
void Write_Area_Limits(const Qualification_Limit_Boxes& boxes, const RGB_HSV_Range& range) {
  Write(boxes[1], range.hue_low % 360);
  Write(boxes[2], range.hue_high % 360);
  Write(boxes[0], Around(std::int64_t{range.hue_low} - 30));
  Write(boxes[3], Around(std::int64_t{range.hue_high} + 30));
  const auto row = [&boxes](std::size_t first, std::int32_t low, std::int32_t high) {
    Write(boxes[first + 1], low);
    Write(boxes[first + 2], high);
    // Each blend box is tested by itself, so one may be rewritten while the other stays empty. A
    // low of 5 gives 0 here, and a high of 250 gives 255.
    if (Entry_Number(boxes[first]->Text())) Write(boxes[first], std::max(0, low - 10));
    if (Entry_Number(boxes[first + 3]->Text())) Write(boxes[first + 3], std::min(255, high + 10));
  };
  row(4, range.saturation_low, range.saturation_high);
  row(8, range.value_low, range.value_high);
}

}  // namespace korvo
