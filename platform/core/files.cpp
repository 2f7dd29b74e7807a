#include "platform/core/files.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"

namespace platform {
namespace {

WinError fail_errno(std::string_view path) { return fail_with(win_error_from_errno(errno, path)); }

// Names the calls refuse before the system sees them: an empty name is a missing file,
// and a NUL would cut the name short.
std::optional<WinError> check_name(std::string_view path) {
  if (path.empty()) return WinError{ERROR_FILE_NOT_FOUND};
  if (path.find('\0') != std::string_view::npos) return WinError{ERROR_INVALID_NAME};
  return std::nullopt;
}

// Opens without blocking (a FIFO with no writer would otherwise hang the caller), then
// turns blocking back on for the reads and writes.
Expected<FileHandle> open_file(std::string_view path, int flags, bool* existed = nullptr) {
  if (auto bad = check_name(path)) return fail_with(*bad);
  const std::string name(path);
  flags |= O_CLOEXEC | O_NONBLOCK;
  int fd;
  if (existed) {
    fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    *existed = fd < 0 && errno == EEXIST;
    if (*existed) fd = ::open(name.c_str(), flags | O_CREAT | O_TRUNC, 0666);
  } else {
    fd = ::open(name.c_str(), flags);
  }
  if (fd < 0) return fail_errno(path);
  FileHandle file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail_errno(path);
  if (S_ISDIR(st.st_mode)) return fail_with({ERROR_ACCESS_DENIED});
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return fail_errno(path);
  return file;
}

WinError bad_handle() { return fail_with({ERROR_INVALID_HANDLE}); }

// The mode a file of mode has with the attributes: only the read-only bit counts.
mode_t mode_with_attributes(mode_t mode, std::uint32_t attributes) {
  const mode_t old_mode = mode & 07777;
  return (attributes & FILE_ATTRIBUTE_READONLY)
             ? old_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
             : old_mode | S_IWUSR;
}

// A failed change of a mode: a file system mounted read-only shares its code with a permission
// refused, so its own words go with it.
WinError fail_mode_change(std::string_view path) {
  const int error_number = errno;
  const WinError error = fail_errno(path);
  if (error_number == EROFS) SetLastErrorReason("Read-only file system");
  return error;
}

timespec timespec_from_filetime(std::optional<std::uint64_t> filetime) {
  if (!filetime || *filetime == 0) return {0, UTIME_OMIT};
  const UnixTime t = unix_from_filetime(*filetime);
  return {static_cast<time_t>(t.seconds), t.nanoseconds};
}

// The last component of a path, trailing slashes ignored ("a/.b/" names ".b").
std::string_view last_component(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// Days from 1601-01-01 to the runtime's day 0, 1899-12-30.
constexpr std::int64_t kEpochFileDays = 109'205;
// 9999-12-31, the runtime's last day.
constexpr double kLastDateDay = 2'958'465.0;

}  // namespace

// ---- Block I/O ----

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Expected<FileHandle> open_read(std::string_view path) { return open_file(path, O_RDONLY); }

Expected<FileHandle> create_always(std::string_view path) {
  bool existed = false;
  auto file = open_file(path, O_RDWR, &existed);
  if (file) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return file;
}

Expected<FileHandle> open_existing_write(std::string_view path) {
  return open_file(path, O_WRONLY);
}

Expected<void> seek(FileHandle& file, std::int64_t position) {
  if (!file.is_open()) return bad_handle();
  if (position < 0) return fail_with({ERROR_NEGATIVE_SEEK});
  if (::lseek(file.fd(), static_cast<off_t>(position), SEEK_SET) < 0) return fail_errno({});
  return {};
}

Expected<std::size_t> read(FileHandle& file, std::span<std::uint8_t> buffer) {
  if (!file.is_open()) return bad_handle();
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(file.fd(), buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_errno({});
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

Expected<std::size_t> write(FileHandle& file, std::span<const std::uint8_t> data) {
  if (!file.is_open()) return bad_handle();
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(file.fd(), data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_errno({});
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

Expected<std::uint64_t> file_size(FileHandle& file) {
  if (!file.is_open()) return bad_handle();
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) return fail_errno({});
  return static_cast<std::uint64_t>(st.st_size);
}

Expected<void> close(FileHandle& file) {
  if (!file.is_open()) return bad_handle();
  // Linux releases the descriptor even when close reports an error, so never retry.
  if (::close(file.release()) != 0 && errno != EINTR) return fail_errno({});
  return {};
}

// ---- Attributes and times ----

namespace detail {

std::uint32_t attributes_of(std::string_view path, unsigned mode) {
  std::uint32_t attributes = 0;
  if (S_ISDIR(mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISREG(mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  if (!(mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  const std::string_view name = last_component(path);
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

std::optional<FileAttributeData> stat_at(int dir_fd, const std::string& name) {
  constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
  struct statx sx;
  // The entry itself first: a link is reported as one (the reparse-point bit), so that a walk
  // can keep out of links that lead back into the folders it walks.
  if (::statx(dir_fd, name.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, kMask, &sx) !=
      0) {
    return std::nullopt;
  }
  const bool link = S_ISLNK(sx.stx_mode);
  if (link) {
    struct statx target;
    if (::statx(dir_fd, name.c_str(), AT_STATX_SYNC_AS_STAT, kMask, &target) == 0) {
      sx = target;
    } else if (errno != ENOENT && errno != ELOOP) {
      // A link that leads nowhere, or round in a loop, still exists and describes itself;
      // any other failure is the caller's to know.
      return std::nullopt;
    }
  }
  FileAttributeData data;
  data.attributes = attributes_of(name, sx.stx_mode);
  if (link) {
    data.attributes = (data.attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
  }
  data.last_access_time = filetime_from_unix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  data.last_write_time = filetime_from_unix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  data.creation_time = (sx.stx_mask & STATX_BTIME)
                           ? filetime_from_unix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                           : data.last_write_time;
  data.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
  return data;
}

}  // namespace detail

Expected<FileAttributeData> GetFileAttributesEx(std::string_view path) {
  if (auto bad = check_name(path)) return fail_with(*bad);
  auto data = detail::stat_at(AT_FDCWD, std::string(path));
  if (!data) return fail_errno(path);
  return *data;
}

Expected<std::uint32_t> GetFileAttributes(std::string_view path) {
  auto data = GetFileAttributesEx(path);
  if (!data) return data.error();
  return data->attributes;
}

Expected<void> SetFileAttributes(std::string_view path, std::uint32_t attributes) {
  if (auto bad = check_name(path)) return fail_with(*bad);
  const std::string name(path);
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return fail_errno(path);
  const mode_t new_mode = mode_with_attributes(st.st_mode, attributes);
  // Leaving a file as it is must not need the right to change it.
  if (new_mode != (st.st_mode & 07777) && ::chmod(name.c_str(), new_mode) != 0) {
    return fail_mode_change(path);
  }
  return {};
}

Expected<FileHandle> open_for_attributes(std::string_view path) {
  if (auto bad = check_name(path)) return fail_with(*bad);
  const std::string name(path);
  FileHandle file(::open(name.c_str(), O_PATH | O_CLOEXEC));
  if (!file.is_open()) return fail_errno(path);
  return file;
}

Expected<void> SetFileAttributes(const FileHandle& file, std::uint32_t attributes) {
  if (!file.is_open()) return bad_handle();
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) return fail_errno({});
  const mode_t new_mode = mode_with_attributes(st.st_mode, attributes);
  if (new_mode == (st.st_mode & 07777)) return {};
  // A handle that holds the file only by what it is takes no fchmod; the system's name of the
  // open file reaches that very file, never what its former name reaches now.
  const std::string itself = "/proc/self/fd/" + std::to_string(file.fd());
  if (::chmod(itself.c_str(), new_mode) != 0) return fail_mode_change({});
  return {};
}

Expected<void> SetFileTime(FileHandle& file, std::optional<std::uint64_t> /*creation_time*/,
                           std::optional<std::uint64_t> last_access_time,
                           std::optional<std::uint64_t> last_write_time) {
  if (!file.is_open()) return bad_handle();
  const timespec times[2] = {timespec_from_filetime(last_access_time),
                             timespec_from_filetime(last_write_time)};
  if (::futimens(file.fd(), times) != 0) return fail_errno({});
  return {};
}

// ---- FILETIME conversions ----

std::uint64_t filetime_from_unix(std::int64_t seconds, std::int64_t nanoseconds) {
  // Carry whole seconds out of the nanoseconds so that they lie in 0 .. 999'999'999.
  std::int64_t carry = nanoseconds / 1'000'000'000;
  std::int64_t rest = nanoseconds % 1'000'000'000;
  if (rest < 0) {
    rest += 1'000'000'000;
    --carry;
  }
  constexpr std::int64_t kMaxSeconds =
      static_cast<std::int64_t>(std::numeric_limits<std::uint64_t>::max() / kFileTimeTicksPerSecond) -
      kFileTimeEpochToUnixSeconds - 1;
  if (seconds < -kFileTimeEpochToUnixSeconds - carry) return 0;
  if (seconds > kMaxSeconds - carry) return std::numeric_limits<std::uint64_t>::max();
  const auto since_1601 = static_cast<std::uint64_t>(seconds + carry + kFileTimeEpochToUnixSeconds);
  return since_1601 * kFileTimeTicksPerSecond + static_cast<std::uint64_t>(rest / 100);
}

UnixTime unix_from_filetime(std::uint64_t filetime) {
  UnixTime t;
  t.seconds = static_cast<std::int64_t>(filetime / kFileTimeTicksPerSecond) - kFileTimeEpochToUnixSeconds;
  t.nanoseconds = static_cast<std::int32_t>(filetime % kFileTimeTicksPerSecond) * 100;
  return t;
}

double date_from_filetime(std::uint64_t filetime) {
  // 2^64 ticks are about 21 million days: the quotient fits an int64 with room to spare.
  const auto since_epoch_days = static_cast<std::int64_t>(filetime / kTicksPerDay) - kEpochFileDays;
  const double fraction = static_cast<double>(filetime % kTicksPerDay) / static_cast<double>(kTicksPerDay);
  const auto day = static_cast<double>(since_epoch_days);
  return since_epoch_days >= 0 ? day + fraction : day - fraction;
}

std::optional<std::uint64_t> filetime_from_date(double date) {
  if (!std::isfinite(date) || date < -static_cast<double>(kEpochFileDays) - 1 ||
      date >= kLastDateDay + 1)
    return std::nullopt;
  double whole = std::trunc(date);
  const double fraction = std::fabs(date - whole);
  auto day = static_cast<std::int64_t>(whole);
  auto ms = static_cast<std::int64_t>(std::llround(fraction * 86'400'000.0));
  // Before day 0 the fraction still counts forward from the start of the (negative) day.
  std::int64_t ticks = (day + kEpochFileDays) * kTicksPerDay + ms * 10'000;
  if (ticks < 0) return std::nullopt;
  return static_cast<std::uint64_t>(ticks);
}

// ---- Current folder ----

namespace rt {

std::string CurDir() {
  std::vector<char> buffer(4096);
  // Paths have no length limit on Linux; stop growing at 1 MiB rather than loop forever.
  while (buffer.size() <= (1u << 20)) {
    if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

Expected<void> ChDir(std::string_view path) {
  if (path.empty()) return fail_with({ERROR_PATH_NOT_FOUND});
  if (path.find('\0') != std::string_view::npos) return fail_with({ERROR_INVALID_NAME});
  if (::chdir(std::string(path).c_str()) != 0) {
    // The target is a folder, so a missing one is a missing path.
    return fail_with(errno == ENOENT ? WinError{ERROR_PATH_NOT_FOUND}
                                     : win_error_from_errno(errno, path));
  }
  return {};
}

}  // namespace rt

}  // namespace platform
