// What the host hands the library between runs and for its searches: the setup string (the
// aliases and the four options, setup_text.h) and the search string of file patterns.
#pragma once

#include <string>
#include <string_view>

namespace ferngate {

inline constexpr const char* kIllegal_Setup_String = "Illegal setup string.";

// The options and aliases as a setup string.
std::string Write_Setup_String();
// Applies a setup string: the options it names with their check marks, and the aliases of
// a well-formed alias item with the submenu rebuilt. A malformed string shows "Illegal setup
// string." and keeps what was read before the fault; a malformed alias item changes no
// alias.
void Read_Setup_String(std::string_view text);
// Stores the file patterns for Find Matches, separated by ";".
void Set_Search_String(std::string_view text);

}  // namespace ferngate
