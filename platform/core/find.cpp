/*
 * Reads a whole folder once, keeps the entries whose names fit the pattern, and hands them out one
 * at a time. Both public routes, the Find calls and the runtime's Dir, go through list_matching,
 * which splits the pattern, reads the folder, gathers attributes and sorts. FindFirstFile stores
 * the result in the caller's handle, so several searches can run side by side. Dir filters it by
 * attribute into one listing shared by the process, so each new pattern replaces the previous
 * search.
 */
#include "platform/core/find.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/core/wildcard.h"

namespace platform {
namespace {

// UTF-32 gives one element per code point, so "?" can take a whole accented letter rather than one
// of its UTF-8 bytes.
std::u32string folded(std::string_view text) { return text::to_u32(text::case_fold(text)); }

// Both arguments must already be folded, since nothing here ignores case. For example, "readme"
// fails "*.*" as written but matches once ".*" is cut off, leaving "*".
bool match_name(std::u32string_view name, std::u32string_view pattern) {
  if (wildcard_match(name, pattern)) return true;
  // A trailing ".*" may also match the end of a name without an extension.
  if (pattern.ends_with(U".*") && wildcard_match(name, pattern.substr(0, pattern.size() - 2)))
    return true;
  // A trailing "." stands for "no extension".
  if (pattern.ends_with(U'.') && name.find(U'.') == std::u32string_view::npos &&
      wildcard_match(name, pattern.substr(0, pattern.size() - 1)))
    return true;
  return false;
}

bool is_dot_entry(std::string_view name) { return name == "." || name == ".."; }

// Carries the folded name beside the data, so that sorting need not fold again at each comparison.
struct Entry {
  std::u32string key;
  FindData data;
};

// Every entry of the pattern's folder whose name matches, in listing order.
Expected<std::vector<FindData>> list_matching(std::string_view pattern) {
  if (pattern.empty()) return WinError{ERROR_FILE_NOT_FOUND};
  // A NUL would end the path early at c_str() and open a different folder from the one named.
  if (pattern.find('\0') != std::string_view::npos) return WinError{ERROR_INVALID_NAME};
  const std::size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string_view::npos ? std::string(".")
                             : slash == 0                    ? std::string("/")
                                                             : std::string(pattern.substr(0, slash));
  const std::u32string name_pattern =
      folded(slash == std::string_view::npos ? pattern : pattern.substr(slash + 1));

  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // The folder is part of the path: its absence is a missing path, never a missing file.
    if (errno == ENOENT || errno == ENOTDIR) return WinError{ERROR_PATH_NOT_FOUND};
    return win_error_from_errno(errno, folder);
  }
  // A folder that may be read but not searched gives its names but no file behind them: it
  // cannot be listed, which is not the same as an empty folder.
  if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0) {
    // The error is built before close, which may overwrite errno.
    const WinError error = win_error_from_errno(errno, folder);
    ::close(fd);
    return error;
  }
  // On success the DIR owns fd and closedir closes it; on failure fd is still ours to close. The
  // later fstat and stat_at calls borrow it while dir lives.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
  if (!dir) {
    const WinError error = win_error_from_errno(errno, folder);
    ::close(fd);
    return error;
  }
  // Device and inode identify the root however it was spelled, "/usr/.." for instance. There "."
  // and ".." are left out.
  struct stat here, root;
  const bool in_root = ::fstat(fd, &here) == 0 && ::stat("/", &root) == 0 &&
                       here.st_dev == root.st_dev && here.st_ino == root.st_ino;

  std::vector<Entry> entries;
  for (;;) {
    errno = 0;  // readdir reports its errors only through errno
    const dirent* e = ::readdir(dir.get());
    if (!e) {
      // A read error partway discards the entries gathered so far instead of passing off a partial
      // listing as complete.
      if (errno != 0) return win_error_from_errno(errno, folder);
      break;
    }
    const std::string name(e->d_name);
    if (in_root && is_dot_entry(name)) continue;
    std::u32string key = folded(name);
    if (!match_name(key, name_pattern)) continue;
    // Looked up relative to the open folder, so the entry is still found if the folder's path is
    // renamed meanwhile.
    auto info = detail::stat_at(fd, name);
    if (!info) continue;  // removed while we listed
    FindData data;
    data.name = name;
    data.attributes = info->attributes;
    data.size = info->size;
    data.creation_time = info->creation_time;
    data.last_access_time = info->last_access_time;
    data.last_write_time = info->last_write_time;
    entries.push_back({std::move(key), std::move(data)});
  }

  // "A.txt" and "a.txt" share a key, so the exact name decides and puts "A.txt" first. Without
  // that last step their order could vary between runs.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const bool a_dots = is_dot_entry(a.data.name), b_dots = is_dot_entry(b.data.name);
    if (a_dots != b_dots) return a_dots;
    if (a.key != b.key) return a.key < b.key;
    return a.data.name < b.data.name;
  });
  std::vector<FindData> result;
  result.reserve(entries.size());
  for (auto& e : entries) result.push_back(std::move(e.data));
  return result;
}

struct DirListing {
  std::vector<std::string> names;
  std::size_t next = 0;
};

// The runtime keeps one Dir listing for the whole process.
DirListing& dir_listing() {
  static DirListing listing;
  return listing;
}

}  // namespace

// The pattern is taken whole as a name pattern; unlike in FindFirstFile, no folder is split off.
bool matches_file_pattern(std::string_view name, std::string_view pattern) {
  return match_name(folded(name), folded(pattern));
}

// On failure `data` is left untouched. An empty result becomes an error, so a handle opened here
// starts with at least one entry.
Expected<FindHandle> FindFirstFile(std::string_view pattern, FindData& data) {
  auto entries = list_matching(pattern);
  if (!entries) return fail_with(entries.error());
  if (entries->empty()) return fail_with({ERROR_FILE_NOT_FOUND});
  FindHandle find;
  find.entries_ = std::move(*entries);
  find.open_ = true;
  data = find.entries_[0];
  // Entry 0 has just been handed out, so FindNextFile continues from 1.
  find.next_ = 1;
  return find;
}

bool FindNextFile(FindHandle& find, FindData& data) {
  // Checked before the end test: a closed handle has no entries either and would otherwise report
  // 18 instead of 6.
  if (!find.open_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // next_ stays put at the end, so further calls keep giving 18.
  if (find.next_ >= find.entries_.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
  }
  data = find.entries_[find.next_++];
  return true;
}

bool FindClose(FindHandle& find) {
  if (!find.open_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  find.open_ = false;
  find.entries_.clear();
  find.next_ = 0;
  return true;
}

namespace rt {

Expected<std::string> Dir(std::string_view pattern, int attributes) {
  DirListing& listing = dir_listing();
  // Cleared before anything can fail, so after an error Dir() returns "" rather than names from
  // the earlier search.
  listing = {};
  std::string full(pattern);
  if (full.empty() || full.back() == '/') full += '*';
  auto entries = list_matching(full);
  if (!entries) {
    const std::uint32_t code = entries.error().code;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::string();
    return entries.error();
  }
  for (auto& e : *entries) {
    // Selectors add entries and never exclude plain files: 16 lists files and folders together. A
    // folder that is also hidden needs both bits, 16 + 2 = 18.
    if ((e.attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & vbDirectory)) continue;
    if ((e.attributes & FILE_ATTRIBUTE_HIDDEN) && !(attributes & vbHidden)) continue;
    if ((e.attributes & FILE_ATTRIBUTE_SYSTEM) && !(attributes & vbSystem)) continue;
    listing.names.push_back(std::move(e.name));
  }
  // The first name is taken through the same call as the later ones, which also moves the position
  // on.
  return Dir();
}

std::string Dir() {
  DirListing& listing = dir_listing();
  if (listing.next >= listing.names.size()) return {};
  return listing.names[listing.next++];
}

}  // namespace rt

}  // namespace platform
