// The Adjust window's own texts: the function titles and the help topic of each function.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// "Korvo Contrast Optimize" .. "Korvo Blur" for functions 1 .. 8; "" for any other number.
std::string Adjust_Function_Title(std::int32_t function);

// The help topic of the function: 2010 to 2080 for functions 1 .. 8 (in the help's own order),
// 2000 for any other number.
std::int32_t Adjust_Help_Context(std::int32_t function);

}  // namespace korvo
