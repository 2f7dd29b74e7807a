// How many entries of a folder match a list of file patterns, and the newest of them.
// Patterns are matched as the platform's folder listing matches them: case-blind, with "*"
// also counting "." and ".." (every folder but "/" has them). A pattern that holds a "/"
// counts nothing, so a search never looks outside its folder (the patterns come from
// settings that people exchange).
#pragma once

#include <string>
#include <string_view>

#include "foldertree/node_list.h"

namespace ferngate {

struct Match_Count {
  int count = 0;
  bool has_newest = false;
  Match_Time newest;  // local time, to the millisecond
};

// Counts the entries of folder that match the patterns, separated by separator, each pattern
// on its own (an entry that two patterns match counts twice). A folder that cannot be
// listed counts nothing.
Match_Count Count_Matches(const std::string& folder, std::string_view patterns, char separator);

}  // namespace ferngate
