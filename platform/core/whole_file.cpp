#include "platform/core/whole_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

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

std::string open_regular_file(std::string_view path, Opened_Regular_File& opened) {
  opened = {};
  if (path.empty() || path.find('\0') != std::string_view::npos) return reason_of(ENOENT);
  const std::string name(path);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return reason_of(errno);
  if (std::string refused = refusal_of(info.st_mode); !refused.empty()) return refused;
  FileHandle file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open()) return reason_of(errno);
  if (::fstat(file.fd(), &info) != 0) return reason_of(errno);
  // The name may have been replaced by something else since it was looked at.
  if (std::string refused = refusal_of(info.st_mode); !refused.empty()) return refused;
  // A regular file never blocks a read; the flag is cleared all the same, so that a read is
  // never cut short by EAGAIN.
  const int status = ::fcntl(file.fd(), F_GETFL);
  if (status < 0 || ::fcntl(file.fd(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return reason_of(errno);
  }
  opened.file = std::move(file);
  opened.size = static_cast<std::uint64_t>(info.st_size);
  return {};
}

std::string read_whole_file(std::string_view path, std::uint64_t max_bytes, std::string& bytes) {
  bytes.clear();
  Opened_Regular_File opened;
  std::string reason = open_regular_file(path, opened);
  if (reason.empty() && opened.size > max_bytes) reason = kFileTooLarge;
  if (reason.empty()) reason = read_open_file(opened.file.fd(), max_bytes, bytes);
  if (!reason.empty()) bytes.clear();
  return reason;
}

}  // namespace platform
