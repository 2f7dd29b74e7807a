// The runtime's Like operator: whole-text wildcard matching.
#pragma once

#include <string_view>

#include "platform/core/rt_compare.h"

namespace platform::rt {

// True when the whole text matches the pattern: "*" any run of characters, "?" one
// character, "#" one digit 0-9, "[list]" one character in the list and "[!list]" one not
// in it, where a list holds characters and ranges "a-z" ("-" first or last is itself).
// Brackets make special characters literal: "[[]", "[*]", "[?]", "[#]"; "]" outside a
// list is itself. vbTextCompare matches case-blind. Raises 93 for an unclosed "[" or a
// descending range. Time is at most text length x pattern length.
bool Like(std::string_view text, std::string_view pattern, int compare = vbBinaryCompare);

}  // namespace platform::rt
