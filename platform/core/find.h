// Folder listing with Windows wildcard patterns: FindFirstFile / FindNextFile / FindClose,
// and the runtime's Dir. Linux returns names in no useful order, so a listing is sorted
// case-blind, as people expect a folder's files to be; "." and ".." come first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/expected.h"

namespace platform {

struct FindData {
  std::string name;  // the name in the folder, without the folder
  // As GetFileAttributes reports them: a link carries FILE_ATTRIBUTE_REPARSE_POINT beside the
  // attributes of what it leads to.
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;  // 0 for a folder
  std::uint64_t creation_time = 0;
  std::uint64_t last_access_time = 0;
  std::uint64_t last_write_time = 0;
};

// A listing in progress. The entries are read when the search starts.
class FindHandle {
 public:
  FindHandle() = default;
  bool is_open() const { return open_; }

 private:
  friend Expected<FindHandle> FindFirstFile(std::string_view pattern, FindData& data);
  friend bool FindNextFile(FindHandle& find, FindData& data);
  friend bool FindClose(FindHandle& find);
  std::vector<FindData> entries_;
  std::size_t next_ = 0;
  bool open_ = false;
};

// `pattern` is a folder and a name pattern ("/photos/*.jpg"; a bare pattern searches the
// current folder). Fills `data` with the first entry. A missing folder gives 3; an existing
// folder where nothing matches gives 2.
Expected<FindHandle> FindFirstFile(std::string_view pattern, FindData& data);
// The next entry; false at the end (last error 18) or for a closed handle (6).
bool FindNextFile(FindHandle& find, FindData& data);
bool FindClose(FindHandle& find);

// Whether a name matches a pattern, ignoring case: "*" any run, "?" one character,
// a pattern ending in ".*" also matches without that ending ("*.*" matches every name) and
// one ending in "." also matches names without a dot ("*." lists names with no extension).
bool matches_file_pattern(std::string_view name, std::string_view pattern);

namespace rt {

// The runtime's attribute selectors for Dir (and the values GetAttr reports).
enum VbFileAttribute : int {
  vbNormal = 0,
  vbReadOnly = 1,
  vbHidden = 2,
  vbSystem = 4,
  vbVolume = 8,
  vbDirectory = 16,
  vbArchive = 32,
};

// Starts the process's one listing and returns its first name, "" when nothing matches or
// the folder does not exist. Without vbDirectory folders are left out, without vbHidden
// hidden entries; read-only files are always listed. A name the system refuses (too long,
// holding a NUL) or a folder that cannot be read is an error, which the caller raises as
// runtime_error_number gives it. A pattern ending in "/" lists the whole folder.
Expected<std::string> Dir(std::string_view pattern, int attributes = vbNormal);
// The next name of the listing, "" after the last one.
std::string Dir();

}  // namespace rt

}  // namespace platform
