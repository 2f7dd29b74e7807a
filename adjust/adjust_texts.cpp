/*
 * Looks up the title and help topic of a function by its number, counted from 1, in two fixed
 * tables.
 */
#include "adjust/adjust_texts.h"

#include <array>

namespace korvo {

std::string Adjust_Function_Title(std::int32_t function) {
  static constexpr std::array<const char*, 8> titles{
      "Korvo Contrast Optimize", "Korvo Gamma",      "Korvo Crop",    "Korvo Scale",
      "Korvo Saturation",        "Korvo Color Balance", "Korvo Sharpen", "Korvo Blur"};
  if (function < 1 || function > 8) return {};
  return titles[static_cast<std::size_t>(function) - 1];
}

std::int32_t Adjust_Help_Context(std::int32_t function) {
  static constexpr std::array<std::int32_t, 8> contexts{2010, 2040, 2050, 2060,
                                                        2020, 2030, 2070, 2080};
  // The range is tested before 1 is subtracted, so the index stays within the table. Function 5
  // reads entry 4, which is 2020.
  if (function < 1 || function > 8) return 2000;
  return contexts[static_cast<std::size_t>(function) - 1];
}

}  // namespace korvo
