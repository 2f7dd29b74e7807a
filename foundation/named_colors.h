// English names for 30 colours: six greys, then red, yellow, green, cyan, blue and magenta,
// each as the full colour, the dark one (full components 128), the light one (the other
// components 128) and the highlight one (the other components 192). The grid's colour cells
// show the name in their tooltip.
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

// Fills the table of named colours; Return_Color_Name does it on its first call.
void Build_Color_Table();

// "None" for -1 (no colour); otherwise the name of the first entry whose value equals the
// colour, or "" when none does. The colour is compared as it is: a system colour (top bit set)
// never matches.
std::string Return_Color_Name(std::int32_t color);

}  // namespace korvo
