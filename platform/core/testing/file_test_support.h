// Temporary folders and unprivileged runs for the tests that work with files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::test {

// A fresh folder under /tmp, removed with everything in it (whatever its modes) at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string name = "/tmp/korvo-files-XXXXXX";
    if (!::mkdtemp(name.data())) std::abort();
    path_ = name;
  }
  ~TempFolder() {
    make_removable(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  static void make_removable(const std::filesystem::path& p) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(p, ec))) return;
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::directory_iterator(p, ec)) make_removable(entry.path());
  }
  std::string path_;
};

// The bytes this process has read through read calls so far (every byte a read call returned,
// from the page cache or not), as /proc/self/io counts them; 0 where it cannot be read.
inline std::uint64_t bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

inline void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void make_folder(const std::string& path) { std::filesystem::create_directory(path); }

inline unsigned mode_of(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : ~0u;
}

// Permissions bind every user but root, and CI runs the tests as root. So a check that
// needs them runs as it is for an ordinary user, and in a child process that has become
// "nobody" (its groups dropped too) for root. The check's int result (0-249) comes back;
// kCannotDrop when the child could not give up root, so the caller can skip; kChildDied when
// the child ended by a signal (a crash, a sanitizer's abort), which no check returns.
// The child shares the test's memory as it was at the fork but runs only this thread: the
// check is to do plain work (no waiting on other threads), and gtest assertions in it do not
// reach the test, so it returns a distinct code for each failed check instead.
inline constexpr int kCannotDrop = 250;
inline constexpr int kChildDied = 251;
inline constexpr uid_t kNobody = 65534;

template <class Check>
int run_unprivileged(Check check) {
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(kCannotDrop);
    }
    ::_exit(check());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return kCannotDrop;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

// A check that needs a file system mounted read-only runs in a child process with mounts of
// its own, where folder (and everything in it) is seen through a read-only bind mount of
// itself; the test's own process and every other one keep seeing it writable. The check's
// int result (0-249) comes back as from run_unprivileged; kCannotMount when this system lets
// the child make no mounts of its own (not root, or no right to), so the caller can skip.
inline constexpr int kCannotMount = 252;

template <class Check>
int run_on_read_only_folder(const std::string& folder, Check check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child's mounts are its own, and none of its changes travels back to the others.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
      ::_exit(kCannotMount);
    }
    ::_exit(check());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return kCannotMount;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

// Gives the folder and everything in it (links themselves, never what they point to) to
// nobody, as an ordinary user owns the folders its tests make, and lets others pass through
// each folder above it (mkdtemp makes them 0700; /tmp already lets them). Meant for the
// tests' own folders: it changes the modes above only where others could not pass. False
// when a change fails.
inline bool hand_to_nobody(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path top = fs::absolute(folder).lexically_normal();
  if (!top.has_filename()) top = top.parent_path();
  if (::lchown(top.c_str(), kNobody, kNobody) != 0) return false;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) {
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
  }
  if (ec) return false;
  for (fs::path above = top.parent_path();; above = above.parent_path()) {
    struct stat st;
    if (::stat(above.c_str(), &st) != 0) return false;
    if (!(st.st_mode & S_IXOTH) && ::chmod(above.c_str(), (st.st_mode & 07777) | S_IXOTH) != 0) {
      return false;
    }
    if (above == above.parent_path()) return true;
  }
}

// run_unprivileged with the test's folder handed to nobody first when the tests run as root
// (kCannotDrop when that fails), so the check meets only the modes it is about.
template <class Check>
int run_unprivileged(const std::string& folder, Check check) {
  if (::geteuid() == 0 && !hand_to_nobody(folder)) return kCannotDrop;
  return run_unprivileged(check);
}

}  // namespace platform::test
