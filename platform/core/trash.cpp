// The shell's Recycle (declared in shell.h): an item goes to the home trash when it shares
// the home folder's file system and mount, otherwise to the trash of its own mount; the
// info file that describes it is written first, so a half-done move leaves nothing behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/core/event_turns.h"
#include "platform/core/file_identity.h"
#include "platform/core/mounts.h"
#include "platform/core/shell.h"
#include "platform/core/shell_paths.h"
#include "platform/core/special_folders.h"
#include "platform/core/write_gate.h"

namespace platform::shell {

using detail::error_text;
using detail::file_name;
using detail::join;
using detail::parent_folder;
using detail::strip_trailing_slashes;

namespace {

// A name is tried with .2, .3 ... before its extension; after this many the trash is
// taken to be unusable rather than searched on.
constexpr int kMaxNameTries = 100000;

struct Trash {
  std::string folder;  // holds files/ and info/
  std::string topdir;  // empty for the home trash, whose Path lines are absolute
};

// A folder of a trash under a mount's top folder: created owner-only when missing, and
// otherwise only used when it is a real folder (not a link) owned by the user.
int private_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (st.st_uid != ::getuid()) return EACCES;
  return 0;
}

int prepare_mount_trash(const std::string& folder) {
  int err = private_folder(folder);
  if (err == 0) err = private_folder(folder + "/files");
  if (err == 0) err = private_folder(folder + "/info");
  return err;
}

int prepare_home_trash(const std::string& folder) {
  int err = detail::make_folders(folder, 0700);
  if (err == 0) err = detail::make_folders(folder + "/files", 0700);
  if (err == 0) err = detail::make_folders(folder + "/info", 0700);
  return err;
}

// Chooses the trash for an item (lstat'ed as item) in the resolved folder real_folder:
// the home trash when both sit on one file system and mount, else the trash of the
// item's mount. Returns the trash or an errno value.
std::optional<Trash> choose_trash(const struct stat& item, const std::string& real_folder, int& err) {
  const std::string home = home_trash();
  const auto mounts = list_mounts();
  const std::string topdir = mount_topdir(real_folder, mounts);

  // The home trash may not exist yet: its nearest existing folder tells its file system.
  std::string probe = home;
  struct stat home_st {};
  bool found = false;
  for (int guard = 0; guard < 4096; ++guard) {
    if (::stat(probe.c_str(), &home_st) == 0) {
      found = true;
      break;
    }
    const std::string up = parent_folder(probe);
    if (up == probe) break;
    probe = up;
  }
  if (found && home_st.st_dev == item.st_dev &&
      mount_topdir(Real_Path(probe).value_or(probe), mounts) == topdir) {
    if ((err = prepare_home_trash(home)) != 0) return std::nullopt;
    return Trash{home, {}};
  }

  const std::string uid = std::to_string(::getuid());
  // An administrator's $topdir/.Trash counts only as a real sticky folder: otherwise any
  // user could redirect another's trash.
  const std::string shared = join(topdir, ".Trash");
  struct stat shared_st {};
  if (::lstat(shared.c_str(), &shared_st) == 0 && S_ISDIR(shared_st.st_mode) &&
      (shared_st.st_mode & S_ISVTX) != 0) {
    const std::string folder = shared + "/" + uid;
    if (prepare_mount_trash(folder) == 0) return Trash{folder, topdir};
  }
  const std::string own = join(topdir, ".Trash-" + uid);
  if ((err = prepare_mount_trash(own)) != 0) return std::nullopt;
  return Trash{own, topdir};
}

// "photo.jpg" -> "photo.2.jpg"; a leading dot does not start an extension.
std::string numbered_name(std::string_view name, int n) {
  const std::size_t dot = name.rfind('.');
  const std::string number = "." + std::to_string(n);
  if (dot == std::string_view::npos || dot == 0) return std::string(name) + number;
  return std::string(name.substr(0, dot)) + number + std::string(name.substr(dot));
}

// Paths in .trashinfo files are written as in URLs: every byte but the unreserved
// characters and "/" as %XX.
std::string escape_path(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                      std::strchr("-_.!~*'()/", c) != nullptr;
    if (keep && b != 0) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string deletion_date() {
  ::tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

int write_info(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes the info file first (claiming the name), then moves the item into files/.
int move_into(const Trash& trash, const std::string& path, std::string_view name) {
  std::string path_line = path;
  if (!trash.topdir.empty()) {
    path_line = trash.topdir == "/" ? path.substr(1) : path.substr(trash.topdir.size() + 1);
  }
  const std::string info_text = "[Trash Info]\nPath=" + escape_path(path_line) +
                                "\nDeletionDate=" + deletion_date() + "\n";
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string entry = n == 1 ? std::string(name) : numbered_name(name, n);
    const std::string info = trash.folder + "/info/" + entry + ".trashinfo";
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int err = write_info(fd, info_text);
    if (::close(fd) != 0 && err == 0) err = errno;
    // An entry left by a program that wrote no info file is never replaced.
    if (err == 0) err = detail::rename_no_replace(path, trash.folder + "/files/" + entry);
    if (err == 0) return 0;
    ::unlink(info.c_str());
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

}  // namespace

bool Recycle(std::string_view path_in, bool confirm, bool progress) {
  ShellUi& ui = shell_ui();
  const std::string path = strip_trailing_slashes(path_in);
  const std::string name(file_name(path));
  const auto fail = [&](int errnum) {
    ui.error("Cannot move '" + name + "' to the Trash: " + error_text(errnum) + ". Nothing was deleted.");
    return false;
  };
  if (path.empty()) return fail(ENOENT);
  if (name.empty() || name == "." || name == "..") return fail(EINVAL);
  // The held files are known from here on as they are now, wherever another program moves
  // them while the question is open.
  Write_Gate::Command command;
  // What the removal would take, as it is now: a file a window holds, by any name, or a folder
  // holding one, stays, and the gate tells why.
  struct stat item {};
  const auto judge = [&]() -> bool {
    if (::lstat(path.c_str(), &item) != 0) return fail(errno);
    return Write_Gate::may_remove(path);
  };
  if (!judge()) return false;
  const std::uint64_t judged_at = Event_Turns();
  if (confirm && !ui.confirm("Are you sure you want to move '" + name + "' to the Trash?")) return false;
  if (progress && !ui.progress(0, 1)) return false;
  // The question and the progress window let other programs work: judged again after them.
  if (Event_Turns() != judged_at && !judge()) return false;
  // The folder is resolved, not the item: a link goes to the trash as the link.
  const auto real = Real_Path(parent_folder(path));
  if (!real) return fail(errno);
  const std::string& real_folder = *real;
  const std::string absolute = join(real_folder, name);

  int err = 0;
  const auto trash = choose_trash(item, real_folder, err);
  if (!trash) return fail(err);
  if ((err = move_into(*trash, absolute, name)) != 0) return fail(err);
  if (progress) ui.progress(1, 1);
  return true;
}

}  // namespace platform::shell
