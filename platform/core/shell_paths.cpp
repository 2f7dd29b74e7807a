/*
 * Splits and joins paths as plain text, resolving neither links nor "..", and on top of that makes
 * chains of folders and renames without replacing. The folder maker climbs by taking the parent of
 * a path again and again, which works because "/" and "." are their own parents. Both disk
 * operations read errno right after the call that failed, before another call can change it.
 */
#include "platform/core/shell_paths.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::shell::detail {

std::string error_text(int errnum) {
  char buffer[256];
  // The returned pointer need not point into buffer, so the result is taken from it and copied
  // into the string before buffer goes away.
  return ::strerror_r(errnum, buffer, sizeof buffer);
}

std::string_view file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string parent_folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  std::string_view parent = path.substr(0, slash);
  while (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
  // "/a" leaves nothing before its slash and gives "/"; "x//a" gives "x".
  return parent.empty() ? std::string("/") : std::string(parent);
}

std::string join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string strip_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

int make_folders(const std::string& path, mode_t mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = parent_folder(path);
  // Walk up to the first folder that exists, then create downwards; no recursion, and
  // the walk ends at "/" or ".".
  std::vector<std::string> missing{path};
  for (std::string up = parent; up != missing.back(); up = parent_folder(up)) {
    if (::stat(up.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      break;
    }
    if (errno != ENOENT) return errno;
    missing.push_back(up);
  }
  // With only /a present, /a/b/c is stored as /a/b/c, /a/b; going backwards makes /a/b first.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may make the folder after the walk; the last stat
    // settles whether it is a folder.
    if (::mkdir(it->c_str(), mode) != 0 && errno != EEXIST) return errno;
  }
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int rename_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A hard link fails on an existing name too, so no file there is ever replaced.
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
  if (errno == EEXIST) return EEXIST;
  struct stat st {};
  // lstat also finds a link that points to nothing, which stat would report as missing.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform::shell::detail
