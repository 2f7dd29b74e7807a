// The walk below a folder that the searches of the main window share, and the three tests
// they put each file to: its name, its date, its description. Nothing here touches a window;
// the search commands (searches.h) hand the result to the file grid.
//
// The walk lists a folder once per pattern (the platform's listing: case-blind, "*" and "?",
// "*." for names without a dot) and keeps the files that pass the test; then it lists the
// folder's subfolders with "*." and goes on with the one found last, depth-first, so a
// subfolder whose name holds a period is never entered. Hidden entries (names starting with
// ".") are left out, files and folders alike. A symbolic link to a folder is never entered: a
// link back up the tree would make the walk endless. A file found by two patterns of one
// folder is listed once. Folders that cannot be read are passed over. No window messages are
// let through while it runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/find.h"

namespace korvo {

// Whether a file found in a folder (ending in "/") belongs in the result.
using Search_Test = std::function<bool(const std::string& folder, const platform::FindData& file)>;

// Full paths of the files below start_folder (ending in "/" or not) that match a pattern and
// pass the test, folder by folder in the walk's order, within a folder pattern by pattern in
// listing order.
std::vector<std::string> Walk_Folder_Tree(const std::string& start_folder,
                                          const std::vector<std::string>& patterns,
                                          const Search_Test& test);

// Every file matching one of the patterns.
std::vector<std::string> Find_Files_Named(const std::string& start_folder,
                                          const std::vector<std::string>& patterns);

// The files matching one of the patterns whose date (the local write time brought into the
// program's century window, as the file grid shows it) lies from `from` to `to`, both
// included (runtime Dates).
std::vector<std::string> Find_Files_Dated(const std::string& start_folder,
                                          const std::vector<std::string>& patterns, double from,
                                          double to);

// The pictures matching one of the patterns whose description, lower-cased, matches the
// lower-cased criteria as a whole-text wildcard pattern ("*", "?", "#", "[list]", "[!list]").
// A file whose description cannot be read has an empty one. A criteria text that is no valid
// pattern (an unclosed "[", a descending range) finds nothing.
std::vector<std::string> Find_Descriptions_Like(const std::string& start_folder,
                                                const std::vector<std::string>& patterns,
                                                std::string_view criteria);

}  // namespace korvo
