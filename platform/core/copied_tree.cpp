#include "platform/core/copied_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/core/shell_paths.h"

namespace platform::shell::detail {

std::size_t Copied_Tree::add(std::optional<std::size_t> folder, const std::string& name,
                             bool is_folder, const File_Stamp& read, const File_Key& made) {
  const std::size_t index = entries_.size();
  entries_.push_back({is_folder, read, made, {}});
  if (folder) entries_[*folder].inside.emplace(name, index);
  return index;
}

// One removal of a Copied_Tree's entries on one side, folder by folder with its own stack of
// open folders, so a deep tree cannot exhaust the call stack.
class Copied_Removal {
 public:
  Copied_Removal(Copied_Tree& tree, Copied_Side side) : tree_(tree), side_(side) {}

  Copied_Removal_Result run(int folder, const std::string& folder_path, const std::string& name) {
    if (tree_.entries_.empty() || !take(folder, folder_path, name, 0)) return result_;
    while (!levels_.empty()) {
      Level& level = *levels_.back();
      if (level.next < level.names.size()) {
        const std::string& inner = level.names[level.next++];
        const auto& inside = tree_.entries_[level.entry].inside;
        const auto found = inside.find(inner);
        if (found == inside.end()) {
          leave();  // neither copied nor made: put there by another program
        } else if (!take(level.folder.get(), level.path, inner, found->second)) {
          return result_;
        }
        continue;
      }
      const std::unique_ptr<Level> emptied = std::move(levels_.back());
      levels_.pop_back();
      const int above = levels_.empty() ? folder : levels_.back()->folder.get();
      if (!remove_folder(above, *emptied)) return result_;
    }
    return result_;
  }

 private:
  // A folder being emptied: open, and checked to be the one recorded.
  struct Level {
    Fd folder;
    File_Key file;
    std::size_t entry;
    std::string name;  // in the folder above
    std::string path;
    std::vector<std::string> names;
    std::size_t next = 0;
  };

  // Something stays where it is; the removal goes on.
  bool leave() {
    result_.left = true;
    return true;
  }

  bool fail(const std::string& path, int error) {
    result_.error = error;
    result_.failed = path;
    return false;
  }

  // Whether what an lstat saw is the recorded entry, on this removal's side.
  bool recorded(std::size_t entry, const struct stat& st) const {
    const Copied_Tree::Entry& e = tree_.entries_[entry];
    if (S_ISDIR(st.st_mode) != e.is_folder) return false;
    const File_Stamp seen = File_Stamp_Of_Status(st);
    if (side_ == Copied_Side::Made) return seen.file == e.made;
    return e.is_folder ? seen.file == e.read.file : seen == e.read;
  }

  // Removes the entry at name in the open folder when it is the recorded one, or opens it to be
  // emptied when it is a folder; false on an error of the system.
  bool take(int folder, const std::string& folder_path, const std::string& name,
            std::size_t entry) {
    const std::string path = join(folder_path, name);
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT || fail(path, errno);
    }
    if (!recorded(entry, st)) return leave();
    if (!tree_.entries_[entry].is_folder) return remove_file(folder, path, name, entry, st);
    if (side_ == Copied_Side::Made && (st.st_mode & 0700) != 0700 &&
        ::fchmodat(folder, name.c_str(), 0700, AT_SYMLINK_NOFOLLOW) != 0) {
      return fail(path, errno);
    }
    const int opened =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int open_error = errno;
    auto level = std::unique_ptr<Level>(new Level{Fd(opened), {}, entry, name, path, {}, 0});
    if (opened < 0) {
      if (open_error == ENOENT) return true;
      // A link or a file put at the name since the lstat.
      if (open_error == ELOOP || open_error == ENOTDIR) return leave();
      return fail(path, open_error);
    }
    struct stat open_st {};
    if (::fstat(opened, &open_st) != 0) return fail(path, errno);
    if (!recorded(entry, open_st)) return leave();
    level->file = File_Stamp_Of_Status(open_st).file;
    if (const int err = List_Open_Folder(opened, level->names); err != 0) return fail(path, err);
    levels_.push_back(std::move(level));
    return true;
  }

  bool remove_file(int folder, const std::string& path, const std::string& name, std::size_t entry,
                   const struct stat& st) {
    if (side_ == Copied_Side::Source && st.st_nlink > 1)
      return remove_linked_file(folder, path, name, entry);
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return fail(path, errno);
    return true;
  }

  // A source file with other names: removing this one moves the file's change time on, so an
  // entry of the same file copied under another name here would look changed. The file is held
  // open across its removal, and such entries take the stamp it has after it.
  bool remove_linked_file(int folder, const std::string& path, const std::string& name,
                          std::size_t entry) {
    Fd held(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (held.get() < 0) return errno == ENOENT || fail(path, errno);
    struct stat before {};
    if (::fstat(held.get(), &before) != 0) return fail(path, errno);
    if (!recorded(entry, before)) return leave();
    if (::unlinkat(folder, name.c_str(), 0) != 0) return errno == ENOENT || fail(path, errno);
    struct stat after {};
    if (::fstat(held.get(), &after) == 0) {
      const File_Stamp was = File_Stamp_Of_Status(before);
      for (Copied_Tree::Entry& e : tree_.entries_) {
        if (!e.is_folder && e.read == was) e.read = File_Stamp_Of_Status(after);
      }
    }
    return true;
  }

  // Removes the emptied folder from the folder above while it is still the one emptied; a
  // folder that holds something still stays.
  bool remove_folder(int above, const Level& level) {
    struct stat st {};
    if (::fstatat(above, level.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT || fail(level.path, errno);
    }
    if (!S_ISDIR(st.st_mode) || File_Stamp_Of_Status(st).file != level.file) {
      return leave();
    }
    if (::unlinkat(above, level.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    if (errno == ENOTEMPTY || errno == EEXIST) return leave();
    return fail(level.path, errno);
  }

  Copied_Tree& tree_;
  Copied_Side side_;
  std::vector<std::unique_ptr<Level>> levels_;
  Copied_Removal_Result result_;
};

Copied_Removal_Result Remove_Copied(int folder, const std::string& folder_path,
                                    const std::string& name, Copied_Tree& tree, Copied_Side side) {
  return Copied_Removal(tree, side).run(folder, folder_path, name);
}

void Remove_Made_File(int folder, const std::string& name, const File_Key& made) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
      File_Stamp_Of_Status(st).file == made) {
    ::unlinkat(folder, name.c_str(), 0);
  }
}

int List_Open_Folder(int folder, std::vector<std::string>& names) {
  // A descriptor of its own, so that reading the folder moves no position the caller keeps.
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return errno;
  DIR* dir = ::fdopendir(own);
  if (!dir) {
    const int err = errno;
    ::close(own);
    return err;
  }
  names.clear();
  int err = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      err = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return err;
}

}  // namespace platform::shell::detail
