#include "platform/core/whole_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace platform {
namespace {

std::string reason_of(int error) { return std::strerror(error); }

// The reason a file of this mode is refused; "" for a regular file.
std::string refusal_of(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return reason_of(EISDIR);
  return std::string(kNotRegularFile);
}

std::string read_open_file(int fd, std::uint64_t max_bytes, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return reason_of(errno);
  // The name may have been replaced by something else since it was looked at.
  if (std::string refused = refusal_of(info.st_mode); !refused.empty()) return refused;
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return std::string(kFileTooLarge);
  // A regular file never blocks a read; the flag is cleared all the same, so that a read is
  // never cut short by EAGAIN.
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return reason_of(errno);
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return reason_of(errno);
    }
    if (got == 0) return {};
    // The file may have grown since it was measured.
    if (bytes.size() + static_cast<std::uint64_t>(got) > max_bytes) {
      return std::string(kFileTooLarge);
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string read_whole_file(std::string_view path, std::uint64_t max_bytes, std::string& bytes) {
  bytes.clear();
  if (path.empty() || path.find('\0') != std::string_view::npos) return reason_of(ENOENT);
  const std::string name(path);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return reason_of(errno);
  if (std::string refused = refusal_of(info.st_mode); !refused.empty()) return refused;
  const FileHandle file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open()) return reason_of(errno);
  std::string reason = read_open_file(file.fd(), max_bytes, bytes);
  if (!reason.empty()) bytes.clear();
  return reason;
}

}  // namespace platform
