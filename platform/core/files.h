// Files as the Windows calls see them: block I/O for the image library, attributes, the
// three file times as FILETIMEs, and the runtime's current folder. Every failure carries
// the Windows code that errors.h maps from errno, and sets the thread's last error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/expected.h"

namespace platform {

// ---- Block I/O ----

// An open file; closes itself when it goes out of scope. Move-only.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// An existing file, for reading (others may read it too). A folder gives 5, as on Windows.
Expected<FileHandle> open_read(std::string_view path);
// A new file or an existing one truncated to nothing, for reading and writing. On success
// the last error is 183 when the file existed and 0 when it was created.
Expected<FileHandle> create_always(std::string_view path);
// An existing file for writing, neither created nor truncated (to set its times).
Expected<FileHandle> open_existing_write(std::string_view path);

// Moves to an absolute position from the start; beyond the end is allowed, before the
// start gives 131.
Expected<void> seek(FileHandle& file, std::int64_t position);
// Reads until the buffer is full or the file ends: the count is short only at the end.
Expected<std::size_t> read(FileHandle& file, std::span<std::uint8_t> buffer);
// Writes the whole block, or fails (a full disk gives 112).
Expected<std::size_t> write(FileHandle& file, std::span<const std::uint8_t> data);
Expected<std::uint64_t> file_size(FileHandle& file);
// Closes the file; a handle that is not open gives 6.
Expected<void> close(FileHandle& file);

// ---- Attributes ----

inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;   // the owner may not write
inline constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;     // the name begins with "."
inline constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;     // never set here
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;    // every regular file
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;     // nothing else applies
// A symbolic link. The other bits describe where it leads (a link to a folder is a directory
// too); a link that leads nowhere, or round in a loop, carries this bit alone.
inline constexpr std::uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// What GetFileAttributesEx reports. Times are FILETIMEs; a folder's size is 0.
struct FileAttributeData {
  std::uint32_t attributes = 0;
  std::uint64_t creation_time = 0;
  std::uint64_t last_access_time = 0;
  std::uint64_t last_write_time = 0;
  std::uint64_t size = 0;
};

// Links are followed and marked with FILE_ATTRIBUTE_REPARSE_POINT; a link that leads nowhere
// describes itself. A path ending in "/" names where a link leads, not the link.
Expected<std::uint32_t> GetFileAttributes(std::string_view path);
// Only the read-only bit has an effect: setting it removes every write permission,
// clearing it gives the owner write permission back. Hidden cannot be set on Linux. A file
// system mounted read-only refuses with 5, its words "Read-only file system" left in
// LastErrorReason (errors.h).
Expected<void> SetFileAttributes(std::string_view path, std::uint32_t attributes);
// The file path reaches (links followed), held by what it is rather than by its name: nothing
// can be read or written through the handle, and nothing is opened that opening would start
// (a FIFO, a device). Its attributes set through the handle are that very file's, wherever
// another program moves it or whatever it puts under the name meanwhile.
Expected<FileHandle> open_for_attributes(std::string_view path);
// SetFileAttributes on the file a handle of open_for_attributes holds.
Expected<void> SetFileAttributes(const FileHandle& file, std::uint32_t attributes);
// Attributes, times and size. The creation time is the birth time where the file system
// records one, else the last write time.
Expected<FileAttributeData> GetFileAttributesEx(std::string_view path);

// Sets the access and write times of an open file. An absent or zero time is left as it
// is; so is the creation time, which Linux cannot set.
Expected<void> SetFileTime(FileHandle& file, std::optional<std::uint64_t> creation_time,
                           std::optional<std::uint64_t> last_access_time,
                           std::optional<std::uint64_t> last_write_time);

// ---- FILETIME conversions ----

// A FILETIME counts 100 ns ticks since 1601-01-01 00:00 UTC.
inline constexpr std::uint64_t kFileTimeTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kFileTimeEpochToUnixSeconds = 11'644'473'600;

struct UnixTime {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;  // 0 .. 999'999'999
  friend bool operator==(const UnixTime&, const UnixTime&) = default;
};

// Nanoseconds drop below 100 ns (toward the earlier tick); times before 1601 become 0.
std::uint64_t filetime_from_unix(std::int64_t seconds, std::int64_t nanoseconds);
UnixTime unix_from_filetime(std::uint64_t filetime);

// The runtime's Date: days since 1899-12-30 with the time of day as the fraction, here in
// UTC. Before that day the whole part counts back while the fraction still counts the
// hours forward (-1.25 is 1899-12-29 06:00).
double date_from_filetime(std::uint64_t filetime);
// Rounded to the millisecond, the finest part of a Date that survives double arithmetic;
// nullopt for a date before 1601 or after 9999, or not a number.
std::optional<std::uint64_t> filetime_from_date(double date);

namespace rt {

// The current folder (the runtime's CurDir and ChDir); relative names start there.
std::string CurDir();
Expected<void> ChDir(std::string_view path);

}  // namespace rt

namespace detail {

// The attributes a file of this mode shows under this path (hidden comes from the name).
std::uint32_t attributes_of(std::string_view path, unsigned mode);
// GetFileAttributesEx of `name` inside the open folder `dir_fd` (AT_FDCWD: from the
// current folder); nullopt with errno set on failure.
std::optional<FileAttributeData> stat_at(int dir_fd, const std::string& name);

}  // namespace detail

}  // namespace platform
