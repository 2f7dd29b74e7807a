/*
 * Turns mount table text into MountPoint records, finds the mount that holds a path, and reports
 * mount points that come and go. The text comes from the installed reader or from
 * /proc/self/mountinfo and is cut into lines, then fields. The watcher keeps the set of mount
 * points from its last reading; a comparison takes a fresh set through list_mounts, stores it and
 * calls back with the differences. Its thread sleeps in poll on the table and on an eventfd, which
 * the destructor writes to before it joins.
 */
#include "platform/core/mounts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <system_error>
#include <charconv>
#include <mutex>
#include <optional>

namespace platform::shell {
namespace {

// A mount table is a few kilobytes; anything far beyond this is not one.
constexpr std::size_t kMaxMountTableBytes = 64u << 20;

// Reads until end of file, since proc files report no usable size. A failed open gives an empty
// text, and a read error or the size limit gives what was read so far.
std::string read_proc_mountinfo() {
  std::string text;
  const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxMountTableBytes) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

struct ReaderSlot {
  std::mutex mutex;
  MountTableReader reader;
};

ReaderSlot& reader_slot() {
  static ReaderSlot slot;
  return slot;
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash in paths as \ooo.
std::string unescape_octal(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) &&
        is_octal(field[i + 2]) && is_octal(field[i + 3])) {
      // For example, \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space; \400 would give 256, which fits
      // no byte, so its backslash stays literal.
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::optional<std::uint32_t> parse_u32(std::string_view s) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole field must be digits: from_chars stops at the first other character, so "98x" is
  // refused, as is a number beyond 32 bits.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
std::optional<MountPoint> parse_line(std::string_view line) {
  const auto fields = split_fields(line);
  if (fields.size() < 7) return std::nullopt;
  if (!parse_u32(fields[0]) || !parse_u32(fields[1])) return std::nullopt;
  const std::string_view dev = fields[2];
  const std::size_t colon = dev.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto major = parse_u32(dev.substr(0, colon));
  const auto minor = parse_u32(dev.substr(colon + 1));
  if (!major || !minor) return std::nullopt;
  // Optional fields run from the seventh field to a lone "-"; two fields follow it at least.
  std::size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  // In the sample line dash is 7, so the type is field 8 and the source field 9. Without a lone
  // "-" dash ends at fields.size() and the line is refused here too.
  if (dash + 2 >= fields.size()) return std::nullopt;
  MountPoint mount;
  // Decoding comes after the split, so an escaped space inside a path cannot break it into two
  // fields.
  mount.root = unescape_octal(fields[3]);
  mount.mount_point = unescape_octal(fields[4]);
  mount.fs_type = unescape_octal(fields[dash + 1]);
  mount.source = unescape_octal(fields[dash + 2]);
  mount.dev_major = *major;
  mount.dev_minor = *minor;
  if (mount.mount_point.empty() || mount.mount_point.front() != '/') return std::nullopt;
  return mount;
}

}  // namespace

std::vector<MountPoint> parse_mountinfo(std::string_view text) {
  std::vector<MountPoint> mounts;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (auto mount = parse_line(line)) mounts.push_back(std::move(*mount));
  }
  return mounts;
}

std::vector<MountPoint> list_mounts() {
  MountTableReader reader;
  {
    std::lock_guard lock(reader_slot().mutex);
    // The reader is copied under the lock but called outside it, so a reader may call
    // set_mount_table_reader without deadlock.
    reader = reader_slot().reader;
  }
  return parse_mountinfo(reader ? reader() : read_proc_mountinfo());
}

MountTableReader set_mount_table_reader(MountTableReader reader) {
  std::lock_guard lock(reader_slot().mutex);
  // After the swap the parameter holds the previous reader, which is what the caller gets back.
  std::swap(reader_slot().reader, reader);
  return reader;
}

std::string mount_topdir(std::string_view path, std::span<const MountPoint> mounts) {
  std::string_view best = "/";
  for (const auto& mount : mounts) {
    std::string_view mp = mount.mount_point;
    while (mp.size() > 1 && mp.back() == '/') mp.remove_suffix(1);
    if (mp == "/") continue;
    // The character after the prefix must be a slash or the end: /mnt/a holds /mnt/a/b but not
    // /mnt/ab.
    const bool inside = path.size() >= mp.size() && path.substr(0, mp.size()) == mp &&
                        (path.size() == mp.size() || path[mp.size()] == '/');
    if (inside && mp.size() > best.size()) best = mp;
  }
  return std::string(best);
}

std::string mount_topdir(std::string_view path) {
  const auto mounts = list_mounts();
  return mount_topdir(path, mounts);
}

namespace {

std::set<std::string> mount_point_set() {
  std::set<std::string> out;
  for (const MountPoint& m : list_mounts()) out.insert(m.mount_point);
  return out;
}

}  // namespace

MountWatcher::MountWatcher(Callback callback, Start start) : callback_(std::move(callback)) {
  // Taken in both modes, so the first comparison reports changes since construction and not every
  // existing mount.
  known_ = mount_point_set();
  if (start != Start::Thread) return;
  table_fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (table_fd_ < 0 || stop_fd_ < 0) return;
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // Without a thread the watcher stays silent, as one that cannot open the table.
  }
}

MountWatcher::~MountWatcher() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    // The write makes stop_fd_ readable and wakes the poll, so it has to come before the join. The
    // descriptors are closed after it, because run() still polls them until then.
    while (::write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (table_fd_ >= 0) ::close(table_fd_);
  if (stop_fd_ >= 0) ::close(stop_fd_);
}

void MountWatcher::check_now() {
  std::lock_guard lock(compare_mutex_);
  std::set<std::string> now = mount_point_set();
  std::vector<std::string> removed, added;
  // set_difference needs sorted input, which std::set gives. With known {/a, /b} and now {/b, /c},
  // removed is {/a} and added is {/c}.
  std::set_difference(known_.begin(), known_.end(), now.begin(), now.end(), std::back_inserter(removed));
  std::set_difference(now.begin(), now.end(), known_.begin(), known_.end(), std::back_inserter(added));
  known_ = std::move(now);
  if (!callback_) return;
  for (const auto& point : removed) callback_(point, false);
  for (const auto& point : added) callback_(point, true);
}

void MountWatcher::run() {
  pollfd fds[2] = {{table_fd_, POLLPRI, 0}, {stop_fd_, POLLIN, 0}};
  for (;;) {
    fds[0].revents = fds[1].revents = 0;
    const int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stop is tested first, so a mount change that arrives together with it starts no further
    // callbacks.
    if (fds[1].revents != 0) return;
    // The kernel marks the table with POLLPRI and POLLERR on every change of the mounts.
    if ((fds[0].revents & (POLLPRI | POLLERR)) != 0) check_now();
    // An invalid descriptor makes poll return at once every time, so staying in the loop would
    // spin.
    if ((fds[0].revents & POLLNVAL) != 0) return;
  }
}

}  // namespace platform::shell
