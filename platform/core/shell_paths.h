// The small path, descriptor and error helpers that the shell's copy, move and trash
// operations and its special folders share. No state.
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
