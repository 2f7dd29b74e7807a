// Windows system error codes for file failures, the forms runtime's error numbers that
// belong to them, their message texts, and the per-thread last error. Pictures that fail to
// load or save show these codes and texts to the user, so Linux errors map onto them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/expected.h"

namespace platform {

inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr std::uint32_t ERROR_NOT_READY = 21;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_NEGATIVE_SEEK = 131;
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_IO_DEVICE = 1117;

// The Windows code for a failed file call on `path` with `error_number` (an errno value).
// ENOENT means "file not found" (2) when the folder that should hold the file exists, and
// "path not found" (3) when a folder on the way is missing; errors without a counterpart
// become 31, the catch-all device failure.
WinError win_error_from_errno(int error_number, std::string_view path);

// The runtime error number a failed file statement raises for a Windows code
// (2 -> 53 "File not found", 3 -> 76 "Path not found", 5 -> 70 "Permission denied" ...);
// 0 for success and 75 "Path/File access error" for codes without a closer number.
int runtime_error_number(WinError error);

// The system's message text for a code, without a line end, as the system's message
// lookup gives it ("The system cannot find the file specified."); nullopt for a code
// that has no text here.
std::optional<std::string> FormatMessage(std::uint32_t message_id);

// The calling thread's last error: the file calls set it when they fail.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);
// Words for the last error where its code's text would say less than is true: the system's own
// ("Read-only file system", which shares the code of a permission refused) or a caller's ("Not
// a regular file"). Set after the code; SetLastError forgets them. "" when there are none.
void SetLastErrorReason(std::string_view reason);
std::string_view LastErrorReason();

// Makes `error` the calling thread's last error and hands it back, for a file call that
// reports its failure both ways.
inline WinError fail_with(WinError error) {
  SetLastError(error.code);
  return error;
}

}  // namespace platform
