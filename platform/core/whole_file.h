// Reading the whole of a file that a person names: a slide show, a configuration, a settings
// include file, and every later file of the program's own that is read in one piece. Such a
// name may lead anywhere, so the reader
//   - never waits on what it opens: a FIFO without a writer, a terminal or another device
//     would otherwise hold the caller (and the window) for good. The name is looked at first,
//     and only a regular file is opened at all, without blocking; what was opened is checked
//     again, in case the name changed in between;
//   - refuses everything but a regular file (a folder, FIFO, socket or device) with a reason;
//   - reads at most max_bytes, also from a file that grows while it is read.
// Other readers of whole files (file_content.h) open them by the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/files.h"

namespace platform {

// What read_whole_file says when the name is not a regular file (a folder says the system's
// "Is a directory" instead).
inline constexpr std::string_view kNotRegularFile = "Not a regular file";
// What read_whole_file says when the file holds more than its limit.
inline constexpr std::string_view kFileTooLarge = "the file is too large";

// The bytes of the regular file at path, at most max_bytes of them. Returns "" on success;
// otherwise the reason in words, fit to follow the file's name in a message: the system's
// text for a failed look, open or read ("No such file or directory", "Permission denied",
// "Is a directory"), kNotRegularFile or kFileTooLarge. bytes holds the content on success and
// is empty on failure. An empty path or one holding a NUL is "No such file or directory".
std::string read_whole_file(std::string_view path, std::uint64_t max_bytes, std::string& bytes);

// A regular file opened for reading, and its size in bytes when it was opened.
struct Opened_Regular_File {
  FileHandle file;
  std::uint64_t size = 0;
};
// Opens the regular file at path for reading by the rules above, never waiting on what it opens;
// reads from it then block as reads of a regular file do. Returns "" on success, with opened
// holding the open file; otherwise the reason in words as read_whole_file gives it, and opened
// holds no open file.
std::string open_regular_file(std::string_view path, Opened_Regular_File& opened);

}  // namespace platform
