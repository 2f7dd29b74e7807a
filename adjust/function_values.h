// What the Adjust functions read alike: the size of the picture they start from, and a number
// typed into one of their boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "adjust/adjust_function_host.h"

namespace korvo {

// The width and height of the host's Original; 0 x 0 without one.
void Original_Size(Adjust_Function_Host& host, std::int64_t& width, std::int64_t& height);

// A box's text read strictly as a decimal number (no blanks) and rounded to a whole number,
// halves to even; nothing for a text that is not a number or lies beyond 32 bits.
std::optional<std::int32_t> Typed_Whole_Number(const std::string& text);

}  // namespace korvo
