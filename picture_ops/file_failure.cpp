#include "picture_ops/file_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "imagelib/exports/pelorix.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/runtime/rt_error.h"

namespace korvo {
namespace {

// The runtime's text for a Windows code, as a file statement that failed with it says it.
std::string Runtime_Text(platform::WinError error) {
  return std::string(platform::rt::standard_description(platform::runtime_error_number(error)));
}

}  // namespace

std::string Library_Failure_Reason() {
  if (const std::uint32_t code = platform::GetLastError(); code != 0) {
    const std::string_view words = platform::LastErrorReason();
    return words.empty() ? Runtime_Text({code}) : std::string(words);
  }
  char text[256] = {};
  std::int32_t length = 0;
  Get_Last_Image_Error_String(text, sizeof text, &length);
  return text;
}

std::string Unreadable_Picture_Reason(std::string_view path) {
  const std::string name(path);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    const int error = errno;
    struct stat link {};
    if (error == ENOENT && ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return "Link to a missing file";
    }
    if (error == ENOENT || error == ENOTDIR) return "File not found";
    return Runtime_Text(platform::win_error_from_errno(error, path));
  }
  if (!S_ISREG(info.st_mode)) return "Not a regular file";
  if (info.st_size == 0) return "Empty file";
  // A file that cannot be opened says why; one that can is simply no picture.
  const platform::FileHandle file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.is_open()) return Runtime_Text(platform::win_error_from_errno(errno, path));
  return "Not a JPEG or TIFF file";
}

}  // namespace korvo
