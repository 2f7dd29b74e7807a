// Temporary folders and unprivileged runs for the tests of the file calls.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <sys/stat.h>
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
// "nobody" for root. The check's int result (0-249) comes back; kCannotDrop when the child
// could not give up root, so the caller can skip.
inline constexpr int kCannotDrop = 250;

template <class Check>
int run_unprivileged(Check check) {
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCannotDrop);
    ::_exit(check());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return kCannotDrop;
  return WEXITSTATUS(status);
}

}  // namespace platform::test
