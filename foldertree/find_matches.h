// Find Matches: per folder, how many entries match the host's file patterns, and the newest
// of them. Patterns are matched as the platform's folder listing matches them: case-blind,
// with "*" also counting "." and ".." (every folder but "/" has them). A pattern that holds a
// "/" counts nothing, so a search never looks outside its folder (the patterns come from
// settings that people exchange).
#pragma once

#include <string>
#include <string_view>

#include "foldertree/instance_context.h"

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

// Searches the cursor folder and stores its count and newest match; a folder without a
// physical path stays as it was. The cursor stays on the folder.
void Search_Folder(Instance_Context& context, std::string_view patterns, char separator);

enum class Find_Mode { Open, All };
// Under the wait cursor. Open: row r and each of its visible descendant rows are searched
// and redrawn. All: r's whole subtree is read and searched, opening folders as it goes
// (never through a link, which is counted but not entered), and the folders it opened close
// again, so their counts show summed on their closed ancestors.
void Find_Matches(Instance_Context& context, int r, std::string_view patterns, char separator, Find_Mode mode);

// Every folder of the tree, shown or not, becomes not searched; the rows show bare names.
void Clear_All_Matches(Instance_Context& context);

}  // namespace ferngate
