// The tree's 19 colours by index. The tree draws its text and box signs in 0, highlighted
// text in 1, the highlight without focus in 9, lines and box outlines in 11, the highlight
// with focus in 16 and visited folders in 17.
#pragma once

#include "platform/core/colors.h"

namespace ferngate {

inline constexpr int kTree_Colour_Count = 19;
// Index -1 stands for the pen's current colour.
inline constexpr int kPen_Colour = -1;

// The RGB value of a colour index; -1 gives pen_colour_index's colour, and any other index
// outside 0 to 18 black.
platform::COLORREF Tree_Colour(int index, int pen_colour_index = 0);

}  // namespace ferngate
