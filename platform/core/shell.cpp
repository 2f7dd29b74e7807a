#include "platform/core/shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/prompter.h"
#include "platform/core/shell_paths.h"

namespace platform::shell {

using detail::error_text;
using detail::Fd;
using detail::file_name;
using detail::join;
using detail::make_folders;
using detail::parent_folder;
using detail::strip_trailing_slashes;

namespace {

class DefaultShellUi final : public ShellUi {
 public:
  bool confirm(std::string_view text) override { return MsgBox(text, vbYesNo + vbQuestion) == vbYes; }
  void error(std::string_view text) override { MsgBox(text, vbOKOnly + vbExclamation); }
  bool progress(std::uint64_t, std::uint64_t) override { return true; }
};

ShellUi*& installed_ui() {
  static ShellUi* ui = nullptr;
  return ui;
}

// One copy or move: reports its first failure in the form the user sees.
class Operation {
 public:
  explicit Operation(std::string_view verb) : verb_(verb) {}

  bool fail(std::string_view path, int errnum) { return fail_because(path, error_text(errnum)); }
  bool fail_because(std::string_view path, std::string_view reason) {
    std::string text = "Cannot " + verb_ + " '";
    text += file_name(path);
    text += "': ";
    text += reason;
    text += ".";
    shell_ui().error(text);
    return false;
  }

 private:
  std::string verb_;
};

// The names in a folder, sorted, without "." and "..". Returns 0 or the errno value.
int list_folder(const std::string& path, std::vector<std::string>& names) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return errno;
  names.clear();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int err = errno;
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return err;
}

// A name for a temporary entry beside path that no one else picks.
std::string temporary_name(const std::string& path, std::string_view tag) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = ".korvo-";
  name += tag;
  name += '-';
  for (std::uint64_t bits = random(), i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 15];
  return join(parent_folder(path), name);
}

int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Copies the bytes, mode and times of src into a new temporary file and renames it over
// dst, so dst is either the old file or the whole new one.
bool copy_file(Operation& op, const std::string& src, const struct stat& st, const std::string& dst) {
  Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (in.get() < 0) return op.fail(src, errno);
  std::string temp = join(parent_folder(dst), ".korvo-copy-XXXXXX");
  Fd out(::mkostemp(temp.data(), O_CLOEXEC));
  if (out.get() < 0) return op.fail(src, errno);

  int err = 0;
  std::vector<char> buffer(1u << 20);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if ((err = write_all(out.get(), buffer.data(), static_cast<std::size_t>(n))) != 0) break;
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (err == 0 && ::fchmod(out.get(), st.st_mode & 0777) != 0) err = errno;
  if (err == 0 && ::futimens(out.get(), times) != 0) err = errno;
  if (err == 0 && ::fsync(out.get()) != 0) err = errno;
  if (out.close() != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), dst.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return op.fail(src, err);
  }
  return true;
}

// A symbolic link is copied as a link with the same text, not as what it points at.
bool copy_link(Operation& op, const std::string& src, const struct stat& st, const std::string& dst) {
  std::string target;
  std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256;
  for (;;) {
    target.resize(size);
    const ssize_t n = ::readlink(src.c_str(), target.data(), target.size());
    if (n < 0) return op.fail(src, errno);
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      break;
    }
    if (size >= (1u << 20)) return op.fail(src, ENAMETOOLONG);
    size *= 2;
  }
  std::string temp;
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    temp = temporary_name(dst, "link");
    err = ::symlink(target.c_str(), temp.c_str()) == 0 ? 0 : errno;
  }
  if (err != 0) return op.fail(src, err);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, temp.c_str(), times, AT_SYMLINK_NOFOLLOW);  // not every file system keeps link times
  if (::rename(temp.c_str(), dst.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return op.fail(src, err);
  }
  return true;
}

// Copies src to dst: a file, a link, or a folder and everything below it. The walk keeps
// its own stack, so a deep tree cannot exhaust the call stack. Folders that the copy
// creates get the source folder's mode and times once their contents are in.
bool copy_tree(Operation& op, const std::string& src, const std::string& dst) {
  struct Step {
    std::string src;
    std::string dst;
    bool finish_folder = false;
    struct stat st {};
  };
  std::vector<Step> steps;
  steps.push_back({src, dst});
  std::vector<std::string> names;
  while (!steps.empty()) {
    Step step = std::move(steps.back());
    steps.pop_back();
    if (step.finish_folder) {
      const struct timespec times[2] = {step.st.st_atim, step.st.st_mtim};
      if (::chmod(step.dst.c_str(), step.st.st_mode & 0777) != 0) return op.fail(step.src, errno);
      if (::utimensat(AT_FDCWD, step.dst.c_str(), times, 0) != 0) return op.fail(step.src, errno);
      continue;
    }
    struct stat st {};
    if (::lstat(step.src.c_str(), &st) != 0) return op.fail(step.src, errno);
    if (S_ISREG(st.st_mode)) {
      if (!copy_file(op, step.src, st, step.dst)) return false;
    } else if (S_ISLNK(st.st_mode)) {
      if (!copy_link(op, step.src, st, step.dst)) return false;
    } else if (S_ISDIR(st.st_mode)) {
      // Owner-only until filled, so no one sees a half-copied folder as finished.
      const bool created = ::mkdir(step.dst.c_str(), 0700) == 0;
      if (!created) {
        const int err = errno;
        struct stat existing {};
        if (err != EEXIST) return op.fail(step.src, err);
        if (::stat(step.dst.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode)) {
          return op.fail(step.src, EEXIST);
        }
      }
      if (const int err = list_folder(step.src, names); err != 0) return op.fail(step.src, err);
      // An existing folder that receives the copy keeps its own mode and times.
      if (created) steps.push_back({step.src, step.dst, true, st});
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        steps.push_back({join(step.src, *it), join(step.dst, *it)});
      }
    } else {
      return op.fail(step.src, ENOTSUP);  // devices, pipes and sockets are not copied
    }
  }
  return true;
}

// Deletes a file, a link, or a folder with everything below it.
bool remove_tree(Operation& op, const std::string& path) {
  struct Step {
    std::string path;
    bool emptied = false;
  };
  std::vector<Step> steps{{path}};
  std::vector<std::string> names;
  while (!steps.empty()) {
    Step step = std::move(steps.back());
    steps.pop_back();
    if (step.emptied) {
      if (::rmdir(step.path.c_str()) != 0) return op.fail(step.path, errno);
      continue;
    }
    struct stat st {};
    if (::lstat(step.path.c_str(), &st) != 0) return op.fail(step.path, errno);
    if (!S_ISDIR(st.st_mode)) {
      if (::unlink(step.path.c_str()) != 0) return op.fail(step.path, errno);
      continue;
    }
    if (const int err = list_folder(step.path, names); err != 0) return op.fail(step.path, err);
    steps.push_back({step.path, true});
    for (const auto& name : names) steps.push_back({join(step.path, name)});
  }
  return true;
}

// Renames src to dst. A folder that meets an existing folder is merged into it item by
// item; across file systems the item is copied whole and only then deleted.
bool move_tree(Operation& op, const std::string& src, const std::string& dst) {
  struct Step {
    std::string src;
    std::string dst;
  };
  std::vector<Step> steps{{src, dst}};
  std::vector<std::string> merged;  // source folders to delete once their items moved
  std::vector<std::string> names;
  while (!steps.empty()) {
    Step step = std::move(steps.back());
    steps.pop_back();
    if (::rename(step.src.c_str(), step.dst.c_str()) == 0) continue;
    const int err = errno;
    if (err == EXDEV) {
      if (!copy_tree(op, step.src, step.dst) || !remove_tree(op, step.src)) return false;
      continue;
    }
    struct stat from {}, to {};
    const bool both_folders = (err == ENOTEMPTY || err == EEXIST) &&
                              ::lstat(step.src.c_str(), &from) == 0 && S_ISDIR(from.st_mode) &&
                              ::stat(step.dst.c_str(), &to) == 0 && S_ISDIR(to.st_mode);
    if (!both_folders) return op.fail(step.src, err);
    if (const int e = list_folder(step.src, names); e != 0) return op.fail(step.src, e);
    merged.push_back(step.src);
    for (const auto& name : names) steps.push_back({join(step.src, name), join(step.dst, name)});
  }
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    if (::rmdir(it->c_str()) != 0) return op.fail(*it, errno);
  }
  return true;
}

// The path with its existing part resolved (links followed) and the rest appended.
std::string resolve_existing(const std::string& path) {
  std::string head = path;
  std::string tail;
  for (int guard = 0; guard < 4096; ++guard) {
    if (char* real = ::realpath(head.c_str(), nullptr)) {
      std::string resolved = real;
      std::free(real);
      return tail.empty() ? resolved : join(resolved, tail);
    }
    const std::string parent = parent_folder(head);
    if (parent == head) break;
    tail = tail.empty() ? std::string(file_name(head)) : join(file_name(head), tail);
    head = parent;
  }
  return path;
}

// The source path and its final target, worked out the same way for a copy and a move.
struct Plan {
  std::string src;
  std::string dst;
};

std::optional<Plan> plan(Operation& op, std::string_view source, std::string_view target,
                         struct stat& st) {
  Plan p{strip_trailing_slashes(source), {}};
  if (p.src.empty() || target.empty()) {
    op.fail(p.src, ENOENT);
    return std::nullopt;
  }
  const std::string_view name = file_name(p.src);
  if (name.empty() || name == "." || name == "..") {
    op.fail(p.src, EINVAL);
    return std::nullopt;
  }
  if (::lstat(p.src.c_str(), &st) != 0) {
    op.fail(p.src, errno);
    return std::nullopt;
  }

  // An existing folder, or a name that ends in "/", receives the source under its own name.
  const std::string to = strip_trailing_slashes(target);
  struct stat target_st {};
  const bool into = target.back() == '/' || (::stat(to.c_str(), &target_st) == 0 && S_ISDIR(target_st.st_mode));
  p.dst = into ? join(to, name) : to;

  const std::string real_src = join(resolve_existing(parent_folder(p.src)), name);
  const std::string real_dst = resolve_existing(p.dst);
  if (real_src == real_dst) {
    op.fail_because(p.src, "The source and the destination are the same");
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode) && real_dst.compare(0, real_src.size() + 1, real_src + "/") == 0) {
    op.fail_because(p.src, "The destination folder is inside the source folder");
    return std::nullopt;
  }
  if (const int err = make_folders(parent_folder(p.dst), 0777); err != 0) {
    op.fail(p.src, err);
    return std::nullopt;
  }
  return p;
}

}  // namespace

ShellUi& shell_ui() {
  static DefaultShellUi fallback;
  ShellUi* ui = installed_ui();
  return ui ? *ui : fallback;
}

ShellUi* set_shell_ui(ShellUi* ui) {
  ShellUi* previous = installed_ui();
  installed_ui() = ui;
  return previous;
}

bool Copy(std::string_view source, std::string_view target) {
  Operation op("copy");
  struct stat st {};
  const auto p = plan(op, source, target, st);
  return p && copy_tree(op, p->src, p->dst);
}

bool Move(std::string_view source, std::string_view target) {
  Operation op("move");
  struct stat st {};
  const auto p = plan(op, source, target, st);
  if (!p) return false;
  // A rename onto another name of the same file does nothing; the source name must go.
  struct stat existing {};
  if (!S_ISDIR(st.st_mode) && ::lstat(p->dst.c_str(), &existing) == 0 &&
      existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
    return ::unlink(p->src.c_str()) == 0 || op.fail(p->src, errno);
  }
  return move_tree(op, p->src, p->dst);
}

}  // namespace platform::shell
