// What the saving tests check files with: their bytes, their write and access times, the
// camera block and other segments a JPEG carries and its compressed picture, the names in a
// folder (so a leftover temporary or "~" file shows), and a full disk made by a file-size
// limit.
#pragma once

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace korvo::testing {

inline std::string File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The write and access times in the 100-nanosecond steps the program keeps them in.
struct File_Times {
  std::int64_t written = -1, accessed = -1;
  friend bool operator==(const File_Times&, const File_Times&) = default;
};
inline File_Times Times_Of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_mtim.tv_sec * 10000000LL + st.st_mtim.tv_nsec / 100,
          st.st_atim.tv_sec * 10000000LL + st.st_atim.tv_nsec / 100};
}
// Dates a file back to a fixed moment of 2021, so that a kept time cannot be the save's own.
inline File_Times Age_File(const std::string& path) {
  const struct timeval times[2] = {{1610000000, 250000}, {1620000000, 500000}};
  ::utimes(path.c_str(), times);
  return Times_Of(path);
}

// Every segment of a JPEG before its picture data with the given marker (0xE1 the camera
// block, 0xDB the quantisation tables), markers and lengths included, one after another.
inline std::string Jpeg_Segments(const std::string& path, unsigned char wanted) {
  const std::string bytes = File_Bytes(path);
  std::string found;
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    const std::size_t length = (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                               static_cast<unsigned char>(bytes[at + 3]);
    if (marker == wanted) found += bytes.substr(at, length + 2);
    if (marker == 0xDA) break;
    at += length + 2;
  }
  return found;
}
inline std::string Camera_Segment(const std::string& path) { return Jpeg_Segments(path, 0xE1); }

// A JPEG's bytes from its first scan marker to the end: its compressed picture.
inline std::string Jpeg_Picture_Data(const std::string& path) {
  const std::string bytes = File_Bytes(path);
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    if (static_cast<unsigned char>(bytes[at + 1]) == 0xDA) return bytes.substr(at);
    at += 2 + ((static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]));
  }
  return {};
}

// Puts a segment with the given marker and data into a JPEG right after its start marker.
inline void Insert_Jpeg_Segment(const std::string& path, unsigned char marker,
                                const std::string& data) {
  std::string bytes = File_Bytes(path);
  const std::size_t length = data.size() + 2;
  const std::string segment = std::string{'\xFF', static_cast<char>(marker),
                                          static_cast<char>(length >> 8),
                                          static_cast<char>(length & 0xFF)} + data;
  bytes.insert(2, segment);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every name in a folder.
inline std::set<std::string> Names_In(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The snapshots a save of base.extension left in the folder: the names "~base-..." with that
// extension (".tif").
inline std::vector<std::string> Snapshots_In(const std::string& folder, const std::string& base,
                                             const std::string& extension) {
  std::vector<std::string> names;
  for (const std::string& name : Names_In(folder)) {
    if (name.rfind("~" + base + "-", 0) == 0 && std::filesystem::path(name).extension() == extension) {
      names.push_back(name);
    }
  }
  return names;
}

// While it lives, no file of this process may grow beyond limit bytes: a write past it fails
// as on a full disk (the signal such a write raises is ignored).
class Full_Disk {
 public:
  explicit Full_Disk(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved_;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~Full_Disk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  Full_Disk(const Full_Disk&) = delete;
  Full_Disk& operator=(const Full_Disk&) = delete;

 private:
  struct rlimit saved_ {};
  void (*previous_)(int) = nullptr;
};

}  // namespace korvo::testing
