// Where windows reopen: a window writes its position, size and splitter ratios into one
// settings value when it unloads, and reads them back when it loads, kept on the screen and
// never smaller than its design size. The value's text is described in
// foundation/window_placement_text.h; the values live under the program's key, one per
// window, named "Korvo-" and the window ("Korvo-Message", "Korvo-Picture" ...).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/rt_variant.h"

namespace platform {
class Form;
}

namespace korvo {

// Stores the window's Left, Top, Width and Height and the ratios (an array of numbers, any
// bounds, written in order; anything else adds none) as the value. Failures are silent.
void Save_Window_Placement(const platform::Form& window, std::string_view value_name,
                           const platform::rt::Variant& ratios = platform::rt::Variant());

// Places the window from its stored value. Without a value the window keeps its size and is
// centred on the screen, and ratios is not touched. With one, the stored size is raised to
// the minimum and cut to the screen less 2 twips, a position at or past an edge is centred on
// that axis, the window is moved and sized in one step, and ratios (when given) receives the
// stored ratios: an array from index 1, or the number 0 when there were none. The screen is
// the primary screen in twips.
void Restore_Window_Placement(platform::Form& window, std::string_view value_name,
                              std::int16_t minimum_width, std::int16_t minimum_height,
                              platform::rt::Variant* ratios = nullptr);

}  // namespace korvo
