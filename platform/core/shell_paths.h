// The small path, descriptor and error helpers that the shell's copy, move, rename and trash
// operations and its special folders share, and the one rename that never replaces. No state.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace platform::shell::detail {

// The system's description of an errno value.
std::string error_text(int errnum);
// The last component of a path whose trailing slashes are already gone.
std::string_view file_name(std::string_view path);
// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string parent_folder(std::string_view path);
std::string join(std::string_view folder, std::string_view name);
// The path without trailing slashes ("/" stays "/").
std::string strip_trailing_slashes(std::string_view path);
// Creates the folder and any missing folders above it (like mkdir -p); an existing
// folder, or a symbolic link to one, is fine. Returns 0 or the errno value.
int make_folders(const std::string& path, mode_t mode);
// Renames from to to within one file system, never replacing an entry that is at to already
// (EEXIST), not even one that appears meanwhile, as far as the file system allows: where it has
// no rename that refuses to replace, a file goes by a hard link and the unlink of its old name,
// and only what cannot be hard-linked (a folder, a file system without hard links) is looked
// for first and then renamed. Another name of from's own entry (a.jpg and A.jpg where letter
// case makes no difference) counts as an entry there. Returns 0 or the errno value.
int rename_no_replace(const std::string& from, const std::string& to);

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the close's own error (a delayed write error shows up here).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace platform::shell::detail
