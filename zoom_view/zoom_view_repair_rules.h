// The plain rules of the Zoom View window's repairs, tested as a table without a window: each
// program's presets. The qualification and amount boxes are read by the editing windows'
// shared reader (controls/color_qualification.h), as the repair panels of the other windows
// read theirs.
#pragma once

#include <array>
#include <cstdint>

namespace korvo {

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
