#include "zoom_view/zoom_view_repair_rules.h"

#include <algorithm>

#include "foundation/numbers.h"

namespace korvo {

namespace {

bool Is_Number(const std::string& text, float& value) { return Read_Single_Text(text, value); }

// The text as a whole number (halves to even); 0 when it does not convert.
std::int32_t Whole(const std::string& text) {
  std::int32_t value = 0;
  Read_Long_Text(text, value);
  return value;
}

// A blend limit: its own number when the text is one, else the fallback.
std::int32_t Blend(const std::string& text, std::int32_t fallback) {
  float number = 0;
  return Is_Number(text, number) ? Whole(text) : fallback;
}

float Hundredths(const std::string& text, float fallback) {
  float number = 0;
  return Is_Number(text, number) ? number / 100.0f : fallback;
}

std::int32_t Wrap(std::int32_t value) { return ((value % 360) + 360) % 360; }

}  // namespace

Repair_Parameters Read_Repair_Values(const Repair_Texts& t) {
  Repair_Parameters p;
  auto& r = p.Ranges;
  r[1] = Whole(t.Ranges[1]) % 360;
  r[2] = Whole(t.Ranges[2]) % 360;
  r[0] = Wrap(Blend(t.Ranges[0], r[1] - 30));
  r[3] = Wrap(Blend(t.Ranges[3], r[2] + 30));
  for (std::size_t first : {std::size_t{4}, std::size_t{8}}) {
    r[first + 1] = std::max(Whole(t.Ranges[first + 1]), 0);
    r[first + 2] = std::min(Whole(t.Ranges[first + 2]), 255);
    r[first] = std::max(Blend(t.Ranges[first], r[first + 1] - 10), 0);
    r[first + 3] = std::min(Blend(t.Ranges[first + 3], r[first + 2] + 10), 255);
  }
  p.Brightness_Scale = Hundredths(t.Brightness, 0);
  p.Hue_Ratio = Hundredths(t.Hue_Ratio, 1);
  p.Saturation_Ratio = Hundredths(t.Saturation_Ratio, 1);
  p.Value_Ratio = Hundredths(t.Value_Ratio, 1);
  p.Hue_Offset = Is_All_Digits(t.Hue_Offset) ? Whole(t.Hue_Offset) : 0;
  p.Saturation_Scale = Hundredths(t.Saturation_Scale, 0);
  p.Value_Scale = Hundredths(t.Value_Scale, 0);
  return p;
}

Repair_Presets Repair_Presets_Of(std::int32_t code) {
  switch (code) {
    case 0: return {true, {315, 345, 15, 45, 64, 255, 0, 255}, -85, 0, false};
    case 1: return {true, {315, 345, 15, 45, 48, 255, 0, 255}, 25, 0, false};
    case 2: return {false, {}, 0, 1, true};
    case 3: return {false, {}, 0, 2, true};
    default: return {};
  }
}

}  // namespace korvo
