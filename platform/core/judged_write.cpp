/*
 * Pairs the write gate's answer for a name with stamps from lstat and, for links, stat, so that
 * two looks can be compared.
 */
#include "platform/core/judged_write.h"

#include <sys/stat.h>

#include <string>
#include <utility>

namespace platform {

Name_Reach Reach_Of(std::string_view path) {
  const std::string name(path);
  Name_Reach reach;
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) return reach;
  reach.entry = File_Stamp_Of_Status(status);
  if (!S_ISLNK(status.st_mode)) {
    // Copying the entry's stamp keeps the two equal, which is how is_link() tells a plain name.
    reach.file = reach.entry;
  } else if (::stat(name.c_str(), &status) == 0) {
    reach.file = File_Stamp_Of_Status(status);
  }
  return reach;
}

std::optional<Judged_Name> Judge_Name(std::string_view path, const Hold_Exemption& exempt) {
  std::optional<Write_Target> target = Write_Gate::pass(path, exempt);
  if (!target) return std::nullopt;
  return Judged_Name{std::move(*target), Reach_Of(path)};
}

}  // namespace platform
