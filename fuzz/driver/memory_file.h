// One in-memory file per fuzz process, rewritten for every input, for targets whose parser
// reads from a file name.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The file's path ("" when the system cannot make one).
inline const std::string& Input_File() {
  static const std::string path = [] {
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    return fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

// Replaces the file's bytes with the input.
inline bool Store(const std::uint8_t* data, std::size_t size) {
  const std::string& path = Input_File();
  if (path.empty()) return false;
  const int fd = std::stoi(path.substr(path.rfind('/') + 1));
  if (::ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace fuzz
