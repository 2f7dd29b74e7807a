// The plain rules of the Zoom View window's repairs, tested as tables without a window: the
// nineteen parameters read from the qualification and program fields (with their defaults
// and clamps; texts that do not convert never raise), and each program's presets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvo {

struct Repair_Parameters {
  // Hue, saturation and value: blend minimum, minimum, maximum, blend maximum.
  std::array<std::int32_t, 12> Ranges{};
  float Brightness_Scale = 0;
  float Hue_Ratio = 1, Saturation_Ratio = 1, Value_Ratio = 1;
  std::int32_t Hue_Offset = 0;
  float Saturation_Scale = 0, Value_Scale = 0;
};

// The fields' texts: the twelve qualification fields in the panel's order, then brightness,
// the three ratios, the hue offset and the saturation and value scales.
struct Repair_Texts {
  std::array<std::string, 12> Ranges;
  std::string Brightness, Hue_Ratio, Saturation_Ratio, Value_Ratio, Hue_Offset,
      Saturation_Scale, Value_Scale;
};

// Hue minimum and maximum rounded and taken modulo 360 (a negative entry stays negative);
// a blend limit that is no number is 30 beyond its limit, and both blend limits wrap into
// 0 .. 359. Saturation and value: the minimum at least 0, the maximum at most 255, a blend
// limit that is no number 10 beyond its limit, then kept within 0 .. 255. Brightness and the
// scales are hundredths (0 when no number), the ratios hundredths (1 when no number); the hue
// offset counts only as digits alone (so -30 reads as 0).
Repair_Parameters Read_Repair_Values(const Repair_Texts& texts);

// A program's presets: 0 red eye, 1 blemish set the hue (blend minimum, minimum, maximum,
// blend maximum), saturation and value ranges and the brightness; 2 noise and 3 colour shift
// set nothing. Which frame shows (0 brightness, 1 ratios, 2 hue offset and scales) and whether
// a drawn shape samples the picture come with every program.
struct Repair_Presets {
  bool Has_Presets = false;
  std::array<std::int32_t, 8> Ranges{};  // hue blend min, min, max, blend max; S min, max; V min, max
  std::int32_t Brightness_Percent = 0;
  std::int32_t Frame = 0;
  bool Samples = false;
};
Repair_Presets Repair_Presets_Of(std::int32_t code);

}  // namespace korvo
