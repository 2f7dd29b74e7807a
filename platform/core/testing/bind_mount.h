// A bind mount for one test: a folder shown again at a second path, the same folder (device
// and inode) under another name; read-only, when asked, through the second path (a file system
// mounted read-only as the system sees it: every change there fails with EROFS). Only root may
// mount; a test without it skips.
#pragma once

#include <sys/mount.h>

#include <string>

namespace platform::testing {

class Bind_Mount {
 public:
  // Shows folder again at at, an existing empty folder.
  Bind_Mount(const std::string& folder, const std::string& at, bool read_only = false) : at_(at) {
    mounted_ = ::mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_ && read_only &&
        ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      ::umount2(at_.c_str(), MNT_DETACH);
      mounted_ = false;
    }
  }
  // Unmounted before the temporary folders are emptied, which would otherwise empty the
  // folder through both names.
  ~Bind_Mount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  Bind_Mount(const Bind_Mount&) = delete;
  Bind_Mount& operator=(const Bind_Mount&) = delete;

  // False when this process may not mount (not root, or a sandbox without the right).
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

}  // namespace platform::testing
