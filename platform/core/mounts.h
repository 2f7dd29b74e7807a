// The mount table: which file systems are mounted where. The trash needs the top folder
// of the mount that holds a file; the folder tree lists removable media from it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// Watches the mount table for mount points that come and go. It reads the table as it
// starts; then a thread waits until the kernel marks /proc/self/mountinfo changed (poll with
// POLLPRI), reads the table again (through list_mounts, so an installed reader is used) and
// calls back, on that thread, once for each mount point removed and then each one added
// since the last reading, in the order of their paths. check_now() does the same comparison
// once on the caller's thread, so tests drive the watcher through set_mount_table_reader.
// The callback must not destroy the watcher or call check_now.
class MountWatcher {
 public:
  using Callback = std::function<void(const std::string& mount_point, bool added)>;
  enum class Start { Thread, Manual };

  // With Start::Manual no thread runs and only check_now() compares.
  explicit MountWatcher(Callback callback, Start start = Start::Thread);
  // Stops the thread and waits for it (and for a callback it is in).
  ~MountWatcher();
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  // Whether the thread runs: false with Start::Manual, or when the table could not be opened
  // or the thread not started.
  bool watching() const { return thread_.joinable(); }
  void check_now();

 private:
  void run();

  Callback callback_;
  // Held for a whole comparison with its callbacks, so the thread's and check_now's never
  // interleave.
  std::mutex compare_mutex_;
  std::set<std::string> known_;
  int table_fd_ = -1;
  int stop_fd_ = -1;
  std::thread thread_;
};

}  // namespace platform::shell
