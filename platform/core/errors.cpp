/*
 * Turns errno values into Windows codes, and those codes into runtime error numbers and message
 * texts, each by a switch with a fallback for what it does not list. Only ENOENT needs more than
 * its number: the path is examined to tell a missing file from a missing folder. The last error is
 * a code and optional words, both held per thread; setting the code wipes the words, so words set
 * first would be lost.
 */
#include "platform/core/errors.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace platform {
namespace {

thread_local std::uint32_t last_error = ERROR_SUCCESS;
thread_local std::string last_error_reason;

// The folder that would hold the last component of `path`: "." for a bare name.
std::string parent_folder(std::string_view path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;  // "a/b/" names b
  // Looks for the slash before the last name, with trailing slashes left out: "a/b/" is cut to
  // "a/b" and gives "a", while "/a" and "/" both give the root.
  const std::size_t slash = path.substr(0, end).rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// stat follows links, so a link to a folder counts as one. A folder that cannot be examined counts
// as missing, whatever the reason.
bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

WinError win_error_from_errno(int error_number, std::string_view path) {
  switch (error_number) {
    case ENOENT:
      // A C string ends at the first NUL, so the folder check below could judge a shortened path;
      // such a name is answered with 123 before it gets there.
      if (path.find('\0') != std::string_view::npos) return {ERROR_INVALID_NAME};
      return {is_folder(parent_folder(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND};
    case ENOTDIR:
      return {ERROR_PATH_NOT_FOUND};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return {ERROR_ACCESS_DENIED};
    case EBUSY:
      return {ERROR_SHARING_VIOLATION};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // no room for the file: what the system allows it is used up
      return {ERROR_DISK_FULL};
    case EEXIST:
      return {ERROR_ALREADY_EXISTS};
    case ENAMETOOLONG:
    case EINVAL:
      return {ERROR_INVALID_NAME};
    case EIO:
      return {ERROR_IO_DEVICE};
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return {ERROR_NOT_READY};
    default:
      return {ERROR_GEN_FAILURE};
  }
}

int runtime_error_number(WinError error) {
  switch (error.code) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND: return 53;
    case ERROR_PATH_NOT_FOUND: return 76;
    case ERROR_ACCESS_DENIED: return 70;
    case ERROR_SHARING_VIOLATION: return 75;
    case ERROR_DISK_FULL: return 61;
    case ERROR_ALREADY_EXISTS: return 58;
    case ERROR_INVALID_NAME: return 52;
    case ERROR_IO_DEVICE: return 57;
    case ERROR_NOT_READY: return 68;
    // Codes that have a text but no number of their own, such as 6, 18, 31 and 131, end here.
    default: return 75;
  }
}

std::optional<std::string> FormatMessage(std::uint32_t message_id) {
  switch (message_id) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_NOT_READY: return "The device is not ready.";
    case ERROR_GEN_FAILURE: return "A device attached to the system is not functioning.";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERROR_DISK_FULL: return "There is not enough space on the disk.";
    case ERROR_INVALID_NAME:
      return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_NEGATIVE_SEEK:
      return "An attempt was made to move the file pointer before the beginning of the file.";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERROR_IO_DEVICE:
      return "The request could not be performed because of an I/O device error.";
    default: return std::nullopt;
  }
}

std::uint32_t GetLastError() { return last_error; }

void SetLastError(std::uint32_t code) {
  last_error = code;
  last_error_reason.clear();
}

void SetLastErrorReason(std::string_view reason) { last_error_reason.assign(reason); }

// The view looks into this thread's own string: copy it before the next SetLastError or
// SetLastErrorReason on the thread.
std::string_view LastErrorReason() { return last_error_reason; }

}  // namespace platform
