// Find Matches on the tree: per folder, how many entries match the host's file patterns
// (match_count.h), and the newest of them, for the open rows of a folder or its whole
// subtree.
#pragma once

#include <string>
#include <string_view>

#include "foldertree/instance_context.h"
#include "foldertree/match_count.h"

namespace ferngate {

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
