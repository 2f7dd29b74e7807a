/*
 * Searches a folder tree for files by name pattern, date or description and returns their full
 * paths. One iterative walk does the listing, the filtering of hidden entries and links, and the
 * descent; the three searches differ only in the test they hand to it. The test runs after the
 * pattern has matched, so the costly reading of dates and descriptions is limited to files of the
 * wanted names. The searches share no state: what a walk needs lives in its local variables.
 */
#include "main_window/commands/folder_search.h"

#include <algorithm>
#include <set>
#include <utility>

#include "grid/explorer/zan_explorer.h"
#include "picture_ops/wrappers.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_like.h"

namespace korvo {
namespace {

bool Is_Hidden(const platform::FindData& entry) {
  return (entry.attributes & (platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_SYSTEM)) !=
         0;
}

// Every entry a listing of folder + pattern gives; none when the folder cannot be read.
std::vector<platform::FindData> List(const std::string& folder, const std::string& pattern) {
  std::vector<platform::FindData> entries;
  platform::FindData data;
  auto find = platform::FindFirstFile(folder + pattern, data);
  if (!find) return entries;
  do {
    // The entry is moved out, so data must not be read again until FindNextFile has filled it
    // anew.
    entries.push_back(std::move(data));
  } while (platform::FindNextFile(*find, data));
  platform::FindClose(*find);
  return entries;
}

}  // namespace

std::vector<std::string> Walk_Folder_Tree(const std::string& start_folder,
                                          const std::vector<std::string>& patterns,
                                          const Search_Test& test) {
  std::vector<std::string> found;
  std::vector<std::string> stack;
  std::string folder = start_folder;
  // Names are appended to folder directly, here and in the tests, so it ends in "/" on every
  // round.
  if (folder.empty() || folder.back() != '/') folder += '/';
  for (;;) {
    // The set starts empty for each folder: a.jpg matched by both "*.jpg" and "a*" is reported
    // once, while files of the same name in two folders are both reported.
    std::set<std::string> listed;
    for (const std::string& pattern : patterns) {
      for (const platform::FindData& entry : List(folder, pattern)) {
        if ((entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0 || Is_Hidden(entry)) {
          continue;
        }
        // The set is asked first, so an accepted file is not tested again under a later pattern. A
        // rejected one is not remembered and is tested again if another pattern gives it.
        if (listed.count(entry.name) != 0 || !test(folder, entry)) continue;
        listed.insert(entry.name);
        found.push_back(folder + entry.name);
      }
    }
    for (const platform::FindData& entry : List(folder, "*.")) {
      if (entry.name == "." || entry.name == "..") continue;
      if ((entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0 || Is_Hidden(entry) ||
          (entry.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        continue;
      }
      // With subfolders a and b listed in that order, b is taken from the stack first, and
      // everything below b is walked before a.
      stack.push_back(folder + entry.name);
    }
    if (stack.empty()) break;
    folder = std::move(stack.back()) + "/";
    stack.pop_back();
  }
  return found;
}

std::vector<std::string> Find_Files_Named(const std::string& start_folder,
                                          const std::vector<std::string>& patterns) {
  return Walk_Folder_Tree(start_folder, patterns,
                          [](const std::string&, const platform::FindData&) { return true; });
}

std::vector<std::string> Find_Files_Dated(const std::string& start_folder,
                                          const std::vector<std::string>& patterns, double from,
                                          double to) {
  return Walk_Folder_Tree(
      start_folder, patterns, [from, to](const std::string& folder, const platform::FindData& file) {
        const Explorer_File_Facts facts = Read_File_Facts(folder + file.name);
        // A file whose facts cannot be read is left out whatever the limits are, and a from later
        // than to finds nothing.
        return facts.readable && facts.date >= from && facts.date <= to;
      });
}

std::vector<std::string> Find_Descriptions_Like(const std::string& start_folder,
                                                const std::vector<std::string>& patterns,
                                                std::string_view criteria) {
  // Criteria and descriptions are folded alike, which makes the match case-blind. The whole text
  // must match: "*sunset" finds "Red Sunset", "sunset" alone does not.
  const std::string pattern = platform::text::case_fold(criteria);
  try {
    // An invalid pattern is found out once, before any file is opened.
    (void)platform::rt::compile_like_pattern(platform::text::to_u32(pattern), false);
  } catch (const platform::rt::RuntimeError&) {
    return {};
  }
  // The walk calls the test only before it returns, so pattern can be captured by reference.
  return Walk_Folder_Tree(
      start_folder, patterns, [&pattern](const std::string& folder, const platform::FindData& file) {
        const std::string path = folder + file.name;
        const std::string description =
            platform::text::case_fold(Get_File_Comment_Text(path, Get_Image_File_Type(path)));
        return platform::rt::Like(description, pattern);
      });
}

}  // namespace korvo
