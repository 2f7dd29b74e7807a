/*
 * Puts registry, file-time and shell operations of the platform layer behind plain functions with
 * simple results. Registry writes and the file-time calls answer 0 for success and a fixed
 * non-zero code for failure, while the shell operations answer true or false. Copy, move and
 * rename first pass their target through Target_Still_Judged, and only a fresh one reaches the
 * shell.
 */
#include "foundation/system_wrappers.h"

#include <ctime>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "foundation/paths.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"
#include "platform/core/shell.h"

namespace korvo {
namespace {

// Both registry writers return this for any failure, so the platform's own error code does not
// reach the caller.
constexpr std::int32_t kRegistryFailure = 5;

// Callers name keys relative to "Software\", so the prefix must not be part of what they pass.
std::string Software_Key(std::string_view key) { return "Software\\" + std::string(key); }

// A target judged before the last event-loop turn is refused as the shell tells its own
// refusals, naming the source and the name that may have changed.
bool Target_Still_Judged(const char* verb, std::string_view source,
                         const platform::Write_Target& target) {
  if (target.fresh()) return true;
  platform::shell::shell_ui().error("Cannot " + std::string(verb) + " '" +
                                    Return_File_Name_Part(source) +
                                    "' to " + target.path() + ": " +
                                    std::string(platform::kStaleTarget) + ".");
  return false;
}

// A time to set, or "leave it" for an absent (zero) one, as the open-file setter takes them.
timespec Time_To_Set(std::uint64_t filetime) {
  // With UTIME_OMIT in the nanoseconds the system ignores the seconds and keeps the time the entry
  // has.
  if (filetime == 0) return {0, UTIME_OMIT};
  const platform::UnixTime t = platform::unix_from_filetime(filetime);
  return {static_cast<time_t>(t.seconds), t.nanoseconds};
}

// A folder cannot be opened for writing, so its times are set through its path; as its owner
// may always do, whatever its write permission says.
std::int32_t Set_Folder_Times(std::string_view path, std::uint64_t last_access_time,
                              std::uint64_t last_write_time) {
  // The order is fixed by utimensat: access time first, then modification time. It has no place
  // for a creation time, so none is taken here.
  const timespec times[2] = {Time_To_Set(last_access_time), Time_To_Set(last_write_time)};
  // The path is copied into a string because the call needs a terminating null, which a view does
  // not promise. A relative path starts in the current folder.
  return ::utimensat(AT_FDCWD, std::string(path).c_str(), times, 0) == 0 ? 0 : -1;
}

}  // namespace

std::int32_t Create_Registry_Key(std::string_view key) {
  return platform::RegCreateKey(platform::HKEY_CURRENT_USER, Software_Key(key)) == 0
             ? 0
             : kRegistryFailure;
}

std::string Read_Registry_Value(std::string_view key, std::string_view value_name) {
  return platform::query_user_or_machine_value(Software_Key(key), value_name);
}

std::int32_t Write_Registry_Value(std::string_view key, std::string_view value_name,
                                  std::string_view text) {
  return platform::RegSetValue(platform::HKEY_CURRENT_USER, Software_Key(key), value_name,
                               text) == 0
             ? 0
             : kRegistryFailure;
}

std::int32_t Get_File_Times(std::string_view path, std::uint64_t& creation_time,
                            std::uint64_t& last_access_time, std::uint64_t& last_write_time) {
  const auto data = platform::GetFileAttributesEx(path);
  // On failure the three outputs keep the caller's values, so they mean something only after a
  // result of 0.
  if (!data) return -1;
  creation_time = data->creation_time;
  last_access_time = data->last_access_time;
  last_write_time = data->last_write_time;
  return 0;
}

std::int32_t Set_File_Times(std::string_view path, std::uint64_t creation_time,
                            std::uint64_t last_access_time, std::uint64_t last_write_time) {
  // The folder test must come before the open. When the attributes cannot be read, the path is
  // treated as a file and the open decides the result.
  const auto attributes = platform::GetFileAttributes(path);
  if (attributes && (*attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Set_Folder_Times(path, last_access_time, last_write_time);
  }
  auto file = platform::open_existing_write(path);
  if (!file) return -1;
  const auto set = platform::SetFileTime(*file, creation_time, last_access_time, last_write_time);
  // The outcome is held in a variable so that the file is closed whether or not the times could be
  // set.
  platform::close(*file);
  return set ? 0 : -1;
}

bool Recycle_Files(std::string_view path, bool confirm, bool show_progress) {
  return platform::shell::Recycle(path, confirm, show_progress);
}

bool Copy_Files(std::string_view source, const platform::Write_Target& target,
                std::optional<platform::File_Stamp>* source_stamp) {
  // The check stands directly before the shell call, so a target that went stale is reported to
  // the user and nothing is copied. In that case source_stamp is left untouched.
  if (!Target_Still_Judged("copy", source, target)) return false;
  return platform::shell::Copy(source, target.path(), platform::shell::Target::Exact_Name,
                               source_stamp);
}

bool Move_Files(std::string_view source, const platform::Write_Target& target,
                std::optional<platform::File_Stamp>* source_stamp) {
  if (!Target_Still_Judged("move", source, target)) return false;
  return platform::shell::Move(source, target.path(), platform::shell::Target::Exact_Name,
                               source_stamp);
}

// Unlike copy and move, the caller chooses through existing how an entry already at the target is
// treated. After a stale target neither now_named nor source_stamp has been written, so both count
// only when the shell was reached.
bool Rename_Entry(std::string_view source, const platform::Write_Target& target,
                  platform::shell::Existing existing, std::string* now_named,
                  std::optional<platform::File_Stamp>* source_stamp) {
  if (!Target_Still_Judged("rename", source, target)) return false;
  return platform::shell::Rename(source, target.path(), existing, now_named, source_stamp);
}

}  // namespace korvo
