#include "imagelib/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/whole_file.h"

namespace pelorix {
namespace {

// A hidden name beside the target that no other save picks: process, time, a counter and
// the attempt, retried on collision.
std::string Temporary_Name(const std::string& folder, std::string_view base, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "-%x-%llx-%x-%x.part", static_cast<unsigned>(::getpid()),
                ticks & 0xFFFFFFFFFFull, counter.fetch_add(1), attempt);
  // The base is cut so the temporary name stays within the file system's name limit.
  return folder + "." + std::string(base.substr(0, 100)) + suffix;
}

void Refuse(std::uint32_t code) { platform::SetLastError(code); }

}  // namespace

void Note_System_Error(int error_number, std::string_view path) {
  platform::SetLastError(platform::win_error_from_errno(error_number, path).code);
  // A file system mounted read-only shares its code with a permission refused; the person
  // would look for the wrong cause.
  if (error_number == EROFS) platform::SetLastErrorReason("Read-only file system");
}

Replacing_File::~Replacing_File() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int Replacing_File::Open(std::string_view file_name) {
  if (file_name.find('\0') != std::string_view::npos) {
    Refuse(platform::ERROR_INVALID_NAME);
    return -1;
  }
  target_.assign(file_name);
  struct stat existing {};
  bool exists = ::lstat(target_.c_str(), &existing) == 0;
  if (exists && S_ISLNK(existing.st_mode)) {
    // Writing through a link replaces the file it names, as writing in place would.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(target_.c_str(), nullptr),
                                                         &std::free);
    if (resolved) target_ = resolved.get();
    exists = ::stat(target_.c_str(), &existing) == 0;
  }
  // Only a regular file is replaced. A device, FIFO or socket under the name would be
  // swapped for a plain file by the rename (or, opened in place, block or swallow the
  // picture), and a folder cannot be replaced at all.
  if (exists && !S_ISREG(existing.st_mode)) {
    Refuse(platform::ERROR_ACCESS_DENIED);
    platform::SetLastErrorReason(S_ISDIR(existing.st_mode) ? "Is a directory"
                                                           : platform::kNotRegularFile);
    return -1;
  }
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    Note_System_Error(errno, target_);
    return -1;
  }
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string_view base = std::string_view(target_).substr(folder.size());
  if (base.empty()) {
    Refuse(platform::ERROR_INVALID_NAME);
    return -1;
  }
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = Temporary_Name(folder, base, attempt);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary_ = std::move(name);
    } else if (errno != EEXIST) {
      Note_System_Error(errno, target_);
      return -1;
    }
  }
  if (fd < 0) {
    Note_System_Error(EEXIST, target_);
    return -1;
  }
  // A replaced file keeps its permissions; a new one gets those the umask allows.
  if (exists) ::fchmod(fd, existing.st_mode & 07777);
  return fd;
}

bool Replacing_File::Rename_Into_Place() {
  if (temporary_.empty()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Note_System_Error(error, target_);
    errno = error;
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace pelorix
