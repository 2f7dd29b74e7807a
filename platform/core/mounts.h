// The mount table: which file systems are mounted where. The trash needs the top folder
// of the mount that holds a file; the folder tree lists removable media from it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

struct MountPoint {
  std::string mount_point;  // where it is mounted, octal escapes decoded
  std::string root;         // the folder of the file system that appears there
  std::string fs_type;
  std::string source;       // the device or server, as the kernel names it
  std::uint32_t dev_major = 0;
  std::uint32_t dev_minor = 0;
};

// Parses the text of /proc/self/mountinfo. Malformed lines are skipped.
std::vector<MountPoint> parse_mountinfo(std::string_view text);

// The mounts of this process, from /proc/self/mountinfo (or from the installed reader).
std::vector<MountPoint> list_mounts();

// Where list_mounts() gets its text: tests install a reader that returns a table of
// their own. An empty function restores /proc/self/mountinfo; returns the previous one.
using MountTableReader = std::function<std::string()>;
MountTableReader set_mount_table_reader(MountTableReader reader);

// The longest mount point that contains the absolute, normalised path ("/" when none
// does). The path is compared as text: callers resolve symbolic links first.
std::string mount_topdir(std::string_view path, std::span<const MountPoint> mounts);
std::string mount_topdir(std::string_view path);

}  // namespace platform::shell
