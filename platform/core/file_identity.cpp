/*
 * Turns paths into device and inode pairs, directory entries and stamps by asking the file system,
 * then answers comparisons from those values. Entry lookups take the holding folder with stat and
 * the final name with lstat, so a link in the last place stays itself; file lookups follow it. The
 * entry comparisons build on the entry lookup, and the folder test searches the list of ancestors
 * gathered for the path. One function walks a path name by name, doing by hand what the system
 * does inside a single lookup. No state outlasts a call.
 */
#include "platform/core/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/shell_paths.h"

namespace platform {
namespace {

namespace path_text = shell::detail;

File_Key identity_key(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The path with its existing part resolved (links and ".." followed) and the rest appended.
std::string identity_resolved(const std::string& path) {
  std::string head = path;
  std::string tail;
  // Names move from head to tail until head exists. With only /a existing, /a/b/c leaves the tail
  // "c", then "b/c", and the result is the real path of /a joined with "b/c". The bound ends the
  // loop whatever the text.
  for (int guard = 0; guard < 4096; ++guard) {
    if (const auto real = Real_Path(head))
      return tail.empty() ? *real : path_text::join(*real, tail);
    const std::string parent = path_text::parent_folder(head);
    if (parent == head) break;
    tail = tail.empty() ? std::string(path_text::file_name(head))
                        : path_text::join(path_text::file_name(head), tail);
    head = parent;
  }
  // Reached when no leading part could be resolved: the path goes back as it was given.
  return path;
}

}  // namespace

File_Stamp File_Stamp_Of_Status(const struct stat& status) {
  File_Stamp stamp;
  stamp.file = identity_key(status);
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.changed_seconds = status.st_ctim.tv_sec;
  stamp.changed_nanoseconds = status.st_ctim.tv_nsec;
  return stamp;
}

std::optional<File_Stamp> File_Stamp_Of(std::string_view path) {
  struct stat info {};
  // A string_view need not end in a NUL, so the path is copied into a string first.
  if (::stat(std::string(path).c_str(), &info) != 0) return std::nullopt;
  return File_Stamp_Of_Status(info);
}

std::optional<File_Stamp> File_Stamp_Of_Open(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return File_Stamp_Of_Status(info);
}

std::optional<File_Key> File_Key_Of(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  return identity_key(st);
}

std::optional<std::string> Real_Path(std::string_view path) {
  const std::string given(path);
  char* real = ::realpath(given.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string resolved = real;
  // Given a null buffer, realpath allocates the result itself, so it is freed here once copied.
  std::free(real);
  return resolved;
}

std::optional<Entry_Key> Entry_Key_Of(std::string_view path) {
  std::string p = path_text::strip_trailing_slashes(path);
  if (p.empty()) return std::nullopt;
  std::string_view name = path_text::file_name(p);
  // "." and ".." are no entry of their own: the folder they reach is named in its parent.
  if (p == "/" || name == "." || name == "..") {
    auto real = Real_Path(p);
    if (!real) return std::nullopt;
    p = std::move(*real);
    // The old name was a view into the former text of p, so it must be taken again after p is
    // replaced.
    name = p == "/" ? std::string_view() : path_text::file_name(p);
  }
  struct stat folder {};
  // "/" has no folder above it and serves as its own holder.
  const std::string holder = p == "/" ? p : path_text::parent_folder(p);
  if (::stat(holder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return std::nullopt;
  Entry_Key key{identity_key(folder), std::string(name), std::nullopt, 0, false};
  struct stat own {};
  // A failing lstat is no error here: the key keeps its folder and name, and the empty self marks
  // the entry as missing.
  if (::lstat(p.c_str(), &own) == 0) {
    key.self = identity_key(own);
    key.links = static_cast<std::uint64_t>(own.st_nlink);
    key.is_folder = S_ISDIR(own.st_mode);
  }
  return key;
}

std::optional<Entry_Key> Reached_Entry_Key_Of(std::string_view path) {
  const auto real = Real_Path(path);
  return real ? Entry_Key_Of(*real) : std::nullopt;
}

std::vector<Passed_Entry> Entries_Passed(std::string_view path) {
  std::vector<Passed_Entry> passed;
  std::string given = path_text::strip_trailing_slashes(path);
  if (given.empty()) return passed;
  if (given.front() != '/') {
    const auto working = Real_Path(".");
    if (!working) return passed;
    given = path_text::join(*working, given);
  }
  // The folders the way stands in, "/" first, each by its resolved path; and the names still to
  // walk, the next one last.
  struct Folder {
    File_Key key;
    std::string path;
  };
  std::vector<Folder> folders;
  std::vector<std::string> names;
  // Pushes the names in reverse so that the first is popped next. With "c" still waiting, a link
  // text "a/b" makes the list c, b, a, and the link's names are walked before the rest. Empty
  // pieces from doubled slashes are dropped.
  const auto push_names = [&names](std::string_view text) {
    std::vector<std::string> split;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('/', start), text.size());
      if (end > start) split.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    names.insert(names.end(), split.rbegin(), split.rend());
  };
  struct stat st {};
  if (::stat("/", &st) != 0) return passed;
  folders.push_back({identity_key(st), "/"});
  push_names(given);
  std::string text;
  for (int links = 0; !names.empty();) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      // "/" is never popped, so ".." there stays there and folders.back() stays valid.
      if (folders.size() > 1) folders.pop_back();
      continue;
    }
    const Folder& here = folders.back();
    const std::string at = path_text::join(here.path, name);
    Passed_Entry& step = passed.emplace_back();
    step.entry = {here.key, name, std::nullopt, 0, false};
    // Taken before the entry itself is pushed as a folder: an entry directly in "/" has depth 1.
    step.depth = folders.size();
    if (::lstat(at.c_str(), &st) != 0) break;
    step.entry.self = identity_key(st);
    step.entry.links = static_cast<std::uint64_t>(st.st_nlink);
    step.entry.is_folder = S_ISDIR(st.st_mode);
    if (S_ISDIR(st.st_mode)) {
      folders.push_back({identity_key(st), at});
      continue;
    }
    if (!S_ISLNK(st.st_mode) || ++links > 40) break;
    step.link = true;
    // One byte more than the reported size shows a cut text: a link of 5 bytes gets 6, and a
    // result filling all 6 is refused below. Some links, as in /proc, report size 0 and get a
    // fixed buffer.
    text.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096);
    const ssize_t length = ::readlink(at.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) break;
    text.resize(static_cast<std::size_t>(length));
    // An absolute text starts again from "/"; a relative one goes on from the folder that holds
    // the link.
    if (text.front() == '/') folders.resize(1);
    push_names(text);
  }
  return passed;
}

bool Same_Entry(const Entry_Key& a, const Entry_Key& b) {
  if (a.folder == b.folder && a.name == b.name) return true;
  // Two missing entries with different names must not match through their empty selves.
  if (!a.self || a.self != b.self) return false;
  return a.is_folder || a.links == 1;
}

bool Same_Entry(std::string_view a, std::string_view b) {
  const auto first = Entry_Key_Of(a);
  const auto second = Entry_Key_Of(b);
  return first && second && Same_Entry(*first, *second);
}

bool Hard_Link_Twins(std::string_view a, std::string_view b) {
  const auto first = Entry_Key_Of(a);
  const auto second = Entry_Key_Of(b);
  // Without the test of self, two missing names would count as one file.
  return first && second && first->self && first->self == second->self && !first->is_folder &&
         !Same_Entry(*first, *second);
}

bool Same_File(std::string_view a, std::string_view b) {
  const auto first = File_Key_Of(a);
  const auto second = File_Key_Of(b);
  // If just one name reaches a file, an empty key is compared with a filled one, which gives
  // false.
  if (first || second) return first == second;
  return Same_Entry(a, b);
}

bool Within_Folder(std::string_view path, std::string_view folder) {
  struct stat st {};
  if (::stat(std::string(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const File_Key wanted = identity_key(st);
  const std::vector<File_Key> folders = Enclosing_Folders(path);
  return std::find(folders.begin(), folders.end(), wanted) != folders.end();
}

std::vector<File_Key> Enclosing_Folders(std::string_view path) {
  std::vector<File_Key> folders;
  const std::string given = path_text::strip_trailing_slashes(path);
  if (given.empty()) return folders;
  // The resolved path has no links or ".." left, so its ancestors are its textual prefixes;
  // a bind mount of a folder among them still has that folder's device and inode.
  std::string up = identity_resolved(given);
  for (;;) {
    struct stat st {};
    // Parts that do not exist yet fail here and are skipped, while the climb goes on to the
    // existing folders above.
    if (::stat(up.c_str(), &st) == 0) folders.push_back(identity_key(st));
    const std::string parent = path_text::parent_folder(up);
    if (parent == up) return folders;
    up = parent;
  }
}

}  // namespace platform
