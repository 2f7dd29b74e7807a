// Fourteen named reference colour ranges (skin tones, lips, leaves) that the colour-pick
// dialog offers in place of a single colour, and a bar of sample colours drawn from one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/handles.h"

namespace korvo {

struct Reference_Color_Range {
  std::string Name;
  std::int32_t Hue_Minimum = 0;  // degrees
  std::int32_t Hue_Maximum = 0;
  std::int32_t Saturation_Minimum = 0;  // 0 to 255
  std::int32_t Saturation_Maximum = 0;
  std::int32_t Value_Minimum = 0;  // 0 to 255
  std::int32_t Value_Maximum = 0;
};

inline constexpr std::int32_t Reference_Color_Range_Count = 14;

// Indexes 1 to 14; element 0 is unused. Empty until Load_Reference_Color_Ranges runs.
using Reference_Color_Range_Table =
    std::array<Reference_Color_Range, Reference_Color_Range_Count + 1>;
const Reference_Color_Range_Table& Reference_Color_Ranges();

// Fills the table (again on every call, always the same rows).
void Load_Reference_Color_Ranges();

// A new 128 x 64 24-bit bitmap of random colours of the range (counted), each row running
// from the range's low corner at the left edge to about its high corner at the right; 0 for
// index -1 (no range). Other indexes outside 1 to 14 are taken as the nearest of them.
platform::HBITMAP Create_Color_Range_Bitmap(std::int32_t index);

}  // namespace korvo
