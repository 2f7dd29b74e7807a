#include "platform/core/shell.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/copied_tree.h"
#include "platform/core/event_turns.h"
#include "platform/core/file_content.h"
#include "platform/core/file_identity.h"
#include "platform/core/prompter.h"
#include "platform/core/shell_paths.h"
#include "platform/core/write_gate.h"

namespace platform::shell {

using detail::Copied_Removal_Result;
using detail::Copied_Side;
using detail::Copied_Tree;
using detail::error_text;
using detail::Fd;
using detail::file_name;
using detail::join;
using detail::List_Open_Folder;
using detail::make_folders;
using detail::parent_folder;
using detail::Remove_Copied;
using detail::Remove_Made_File;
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
    if (quiet_) {
      reason_ = reason;
      return false;
    }
    std::string text = "Cannot " + verb_ + " '";
    text += file_name(path);
    text += "': ";
    text += reason;
    text += ".";
    shell_ui().error(text);
    return false;
  }

  // The same operation, keeping its failure's reason (reason()) instead of telling it: for a
  // step whose failure the caller tells in its own words.
  Operation quiet() const {
    Operation held(verb_);
    held.quiet_ = true;
    return held;
  }
  const std::string& reason() const { return reason_; }

 private:
  std::string verb_;
  bool quiet_ = false;
  std::string reason_;
};

// A name for a temporary entry that no one else picks.
std::string temporary_leaf(std::string_view tag) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = ".korvo-";
  name += tag;
  name += '-';
  for (std::uint64_t bits = random(), i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 15];
  return name;
}

// A name for a temporary entry beside path that no one else picks.
std::string temporary_name(const std::string& path, std::string_view tag) {
  return join(parent_folder(path), temporary_leaf(tag));
}

// Makes an entry under a fresh temporary name with make (0 or the errno value), trying another
// name while one is taken; name receives the one made. Returns 0 or the errno value.
template <class Make>
int make_temporary(std::string_view tag, std::string& name, Make make) {
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    name = temporary_leaf(tag);
    err = make(name);
  }
  return err;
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

// An entry as a copy reaches it: the open folder it lies in and its name there, and its path,
// for messages and for the texts of links.
struct Place {
  int folder;
  std::string name;
  std::string path;
};

// The folder that holds path, opened by its path (links followed, as the judgement followed
// them), so that the entry is reached by its name in that folder whatever becomes of the path.
// O_PATH: the folder need not be readable. A descriptor, or -1 with errno.
int open_holding_folder(const std::string& path) {
  return ::open(parent_folder(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Renames the temporary entry temp in to's folder to to's name. With replace an entry there is
// replaced; without, one there (put there by another program: the copy made the folder) stays
// and the rename fails.
int take_name(const std::string& temp, const Place& to, bool replace) {
  if (replace)
    return ::renameat(to.folder, temp.c_str(), to.folder, to.name.c_str()) == 0 ? 0 : errno;
  if (::renameat2(to.folder, temp.c_str(), to.folder, to.name.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without a rename that refuses to replace: looked for first.
  struct stat st {};
  if (::fstatat(to.folder, to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(to.folder, temp.c_str(), to.folder, to.name.c_str()) == 0 ? 0 : errno;
}

// Copies the bytes, mode and times of the file from into a new temporary file beside to and
// renames it to to's name (replace as take_name), so to is either what it was or the whole new
// file. With follow, from may be a link to the file. read receives the stamp of the file read,
// made the file written.
bool copy_file(Operation& op, const Place& from, bool follow, const Place& to, bool replace,
               File_Stamp& read, File_Key& made) {
  // Not blocking, should a pipe have taken the file's name since it was looked at.
  Fd in(::openat(from.folder, from.name.c_str(),
                 O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW)));
  if (in.get() < 0) return op.fail(from.path, errno);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return op.fail(from.path, errno);
  if (!S_ISREG(st.st_mode)) return op.fail(from.path, S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP);
  std::string temp;
  int out_fd = -1;
  int err = make_temporary("copy", temp, [&](const std::string& name) {
    out_fd = ::openat(to.folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    return out_fd < 0 ? errno : 0;
  });
  if (err != 0) return op.fail(from.path, err);
  Fd out(out_fd);
  struct stat written {};
  if (::fstat(out.get(), &written) != 0) err = errno;
  std::vector<char> buffer(1u << 20);
  while (err == 0) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    err = write_all(out.get(), buffer.data(), static_cast<std::size_t>(n));
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (err == 0 && ::fchmod(out.get(), st.st_mode & 0777) != 0) err = errno;
  if (err == 0 && ::futimens(out.get(), times) != 0) err = errno;
  if (err == 0 && ::fsync(out.get()) != 0) err = errno;
  if (out.close() != 0 && err == 0) err = errno;
  if (err == 0) err = take_name(temp, to, replace);
  made = File_Stamp_Of_Status(written).file;
  if (err != 0) {
    Remove_Made_File(to.folder, temp, made);
    return op.fail(from.path, err);
  }
  read = File_Stamp_Of_Status(st);
  return true;
}

// The text of the symbolic link from (st its lstat).
bool read_link(Operation& op, const Place& from, const struct stat& st, std::string& text) {
  std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256;
  for (;;) {
    text.resize(size);
    const ssize_t n = ::readlinkat(from.folder, from.name.c_str(), text.data(), text.size());
    if (n < 0) return op.fail(from.path, errno);
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (size >= (1u << 20)) return op.fail(from.path, ENAMETOOLONG);
    size *= 2;
  }
}

// True when path, with its ".." taken as text, lies inside folder.
bool lexically_within(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path inner = fs::path(path).lexically_normal();
  const fs::path outer = fs::path(folder).lexically_normal();
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// The text the link src (whose text is text) gets at dst, while the folder tree is copied
// (tree empty: the link is moved alone): its own text, unless that is relative, aims outside
// the tree, and from dst would reach another file or none where it reached a file from src.
// Then the same file by its absolute path: src's resolved folder and the text, tidied when the
// tidy form reaches the same file.
std::string text_reaching_the_same(const std::string& src, const std::string& text,
                                   const std::string& dst, const std::string& tree) {
  if (text.empty() || text.front() == '/') return text;
  const auto reached = File_Key_Of(src);
  if (!reached) return text;  // it reached nothing before either
  if (!tree.empty() && lexically_within(join(parent_folder(src), text), tree)) return text;
  if (File_Key_Of(join(parent_folder(dst), text)) == reached) return text;
  const auto real = Real_Path(parent_folder(src));
  if (!real) return text;
  const std::string absolute = join(*real, text);
  const std::string tidy = std::filesystem::path(absolute).lexically_normal().string();
  return File_Key_Of(tidy) == reached ? tidy : absolute;
}

// Makes a symbolic link with text at to (a temporary name renamed to its name, replace as
// take_name), with the times of st, the source's lstat; made receives the link made. Failures
// name source.
bool place_link(Operation& op, const std::string& source, const struct stat& st,
                const std::string& text, const Place& to, bool replace, File_Key& made) {
  std::string temp;
  int err = make_temporary("link", temp, [&](const std::string& name) {
    return ::symlinkat(text.c_str(), to.folder, name.c_str()) == 0 ? 0 : errno;
  });
  if (err != 0) return op.fail(source, err);
  struct stat placed {};
  if (::fstatat(to.folder, temp.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0) err = errno;
  made = File_Stamp_Of_Status(placed).file;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  // Not every file system keeps link times.
  if (err == 0) ::utimensat(to.folder, temp.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if (err == 0) err = take_name(temp, to, replace);
  if (err != 0) {
    Remove_Made_File(to.folder, temp, made);
    return op.fail(source, err);
  }
  return true;
}

// A symbolic link is copied as a link. Inside a copied folder tree its text is one that
// reaches what it reached (see above); copied alone (from is the tree) it keeps its text, as a
// folder's copy made link by link needs: a link to a sibling not copied yet reaches nothing.
bool copy_link(Operation& op, const Place& from, const struct stat& st, const Place& to,
               bool replace, const std::string& tree, File_Key& made) {
  std::string text;
  if (!read_link(op, from, st, text)) return false;
  const std::string placed =
      from.path == tree ? text : text_reaching_the_same(from.path, text, to.path, tree);
  return place_link(op, from.path, st, placed, to, replace, made);
}

Copy_Watch& copy_watch() {
  static Copy_Watch watch;
  return watch;
}

// One copy of a file, a link or a folder tree: the folders that hold its source and its new
// name, open for the whole of it, and what it copied and made.
struct Copy_Run {
  std::optional<Fd> source_folder;
  std::optional<Fd> target_folder;
  Copied_Tree tree;
};

// A folder being copied: the source folder and the folder made for it, both open, the names
// still to copy, and the source folder's status, whose mode and times the new folder takes
// once its entries are in.
struct Copy_Level {
  Copy_Level(int source_fd, std::string from, std::string to)
      : source(source_fd), source_path(std::move(from)), made_path(std::move(to)) {}
  Fd source;
  std::optional<Fd> made;
  std::string source_path;
  std::string made_path;
  struct stat status {};
  std::size_t entry = 0;  // in the run's tree
  std::vector<std::string> names;
  std::size_t next = 0;
};

using Copy_Levels = std::vector<std::unique_ptr<Copy_Level>>;

// Opens the source folder from, makes the folder to for it and pushes both onto levels for
// their entries. The new folder is the owner's only until filled, so no one sees a half-copied
// folder as finished, and it is never merged into one that is there already.
bool copy_folder(Operation& op, Copy_Run& run, const Place& from, const Place& to,
                 std::optional<std::size_t> folder, Copy_Levels& levels) {
  const int source =
      ::openat(from.folder, from.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return op.fail(from.path, errno);
  auto level = std::make_unique<Copy_Level>(source, from.path, to.path);
  if (::fstat(level->source.get(), &level->status) != 0) return op.fail(from.path, errno);
  if (const int err = List_Open_Folder(level->source.get(), level->names); err != 0) {
    return op.fail(from.path, err);
  }
  if (::mkdirat(to.folder, to.name.c_str(), 0700) != 0) return op.fail(from.path, errno);
  struct stat made {};
  if (::fstatat(to.folder, to.name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) {
    return op.fail(from.path, errno);
  }
  level->entry = run.tree.add(folder, from.name, true, File_Stamp_Of_Status(level->status),
                              File_Stamp_Of_Status(made).file);
  level->made.emplace(
      ::openat(to.folder, to.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened {};
  if (level->made->get() < 0 || ::fstat(level->made->get(), &opened) != 0) {
    return op.fail(from.path, errno);
  }
  // Another folder at the name already: what is written goes into the copy's own or nowhere.
  if (File_Stamp_Of_Status(opened).file != File_Stamp_Of_Status(made).file) {
    return op.fail(from.path, EEXIST);
  }
  levels.push_back(std::move(level));
  return true;
}

// Copies the entry from to to, as copy_tree does, notes it in the run's tree inside the entry
// folder (none: the top), and tells the copy watch. A folder is made and pushed onto levels,
// its entries to follow. Only the top replaces what is at its name.
bool copy_entry(Operation& op, Copy_Run& run, const Place& from, const Place& to,
                std::optional<std::size_t> folder, bool follow, const std::string& tree,
                Copy_Levels& levels) {
  const bool replace = !folder;
  struct stat st {};
  if (::fstatat(from.folder, from.name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return op.fail(from.path, errno);
  }
  File_Key made;
  if (S_ISREG(st.st_mode)) {
    File_Stamp read;
    if (!copy_file(op, from, follow, to, replace, read, made)) return false;
    run.tree.add(folder, from.name, false, read, made);
  } else if (S_ISLNK(st.st_mode)) {
    if (!copy_link(op, from, st, to, replace, tree, made)) return false;
    run.tree.add(folder, from.name, false, File_Stamp_Of_Status(st), made);
  } else if (S_ISDIR(st.st_mode)) {
    if (!copy_folder(op, run, from, to, folder, levels)) return false;
  } else {
    return op.fail(from.path, ENOTSUP);  // devices, pipes and sockets are not copied
  }
  if (copy_watch()) copy_watch()(from.path, to.path);
  return true;
}

// Copies src to dst: a file, a link, or a folder and everything below it; with follow, src is
// a link copied as the file it reaches. Every entry is reached by its name in its open folder,
// on both sides, so a folder another program moves or replaces meanwhile is neither read nor
// written in its place. The walk keeps its own stack of open folders (two descriptors a level),
// so a deep tree cannot exhaust the call stack. Folders that the copy makes get the source
// folder's mode and times once their contents are in. What it copies and makes goes into the
// run's tree as it goes.
bool copy_tree(Operation& op, Copy_Run& run, const std::string& src, const std::string& dst,
               bool follow) {
  Copy_Levels levels;
  const Place from{run.source_folder->get(), std::string(file_name(src)), src};
  const Place to{run.target_folder->get(), std::string(file_name(dst)), dst};
  if (!copy_entry(op, run, from, to, std::nullopt, follow, src, levels)) return false;
  while (!levels.empty()) {
    Copy_Level& level = *levels.back();
    if (level.next == level.names.size()) {
      const struct timespec times[2] = {level.status.st_atim, level.status.st_mtim};
      const int made = level.made->get();
      if (::fchmod(made, level.status.st_mode & 0777) != 0)
        return op.fail(level.source_path, errno);
      if (::futimens(made, times) != 0) return op.fail(level.source_path, errno);
      levels.pop_back();
      continue;
    }
    const std::string& name = level.names[level.next++];
    const Place inner_from{level.source.get(), name, join(level.source_path, name)};
    const Place inner_to{level.made->get(), name, join(level.made_path, name)};
    if (!copy_entry(op, run, inner_from, inner_to, level.entry, false, src, levels)) return false;
  }
  return true;
}

// Copies src to dst as copy_tree does, all or nothing: a copy that fails part-way takes away
// what it made (never the source, which stays whole), each entry only while it is still the
// one it made, and names what was copied, not the file inside where it stopped. Anything else
// at the new name (another program's folder moved there, a file put into the new folder) stays,
// and the message says so.
bool copy_whole(Operation& op, Copy_Run& run, const std::string& src, const std::string& dst,
                bool follow) {
  run.source_folder.emplace(open_holding_folder(src));
  if (run.source_folder->get() < 0) return op.fail(src, errno);
  run.target_folder.emplace(open_holding_folder(dst));
  if (run.target_folder->get() < 0) return op.fail(src, errno);
  Operation copying = op.quiet();
  if (copy_tree(copying, run, src, dst, follow)) return true;
  std::string reason = copying.reason();
  const Copied_Removal_Result cleared =
      Remove_Copied(run.target_folder->get(), parent_folder(dst), std::string(file_name(dst)),
                    run.tree, Copied_Side::Made);
  if (cleared.error != 0) {
    reason +=
        ". What was copied before that is left in " + dst + " (" + error_text(cleared.error) + ")";
  } else if (cleared.left) {
    reason += ". " + dst + " was left because it changed during the copy";
  }
  return op.fail_because(src, reason);
}

// What a source is, in a message.
const char* kind_of(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "folder" : S_ISLNK(st.st_mode) ? "link" : "file";
}

// Once the copy of src (a kind_of) is in place, removes what run copied from src, each entry
// only while it is still as it was read. What another program put there or changed meanwhile
// stays, and the move fails, saying so.
bool remove_source(Operation& op, Copy_Run& run, const std::string& src, const char* kind) {
  const Copied_Removal_Result removal =
      Remove_Copied(run.source_folder->get(), parent_folder(src), std::string(file_name(src)),
                    run.tree, Copied_Side::Source);
  if (removal.error != 0) return op.fail(removal.failed, removal.error);
  if (!removal.left) return true;
  return op.fail_because(src, src + " was copied; the source " + kind +
                                  " was left because it changed while it was copied");
}

// Renames src (st its lstat) to dst; across file systems the item is copied whole
// (copy_whole) and only then is what was copied removed (remove_source). placed tells whether
// the item is at dst, even when the move fails because its source could not all go.
bool move_tree(Operation& op, const std::string& src, const struct stat& st, const std::string& dst,
               bool& placed) {
  if (::rename(src.c_str(), dst.c_str()) == 0) {
    placed = true;
    return true;
  }
  const int err = errno;
  if (err != EXDEV) return op.fail(src, err);
  Copy_Run run;
  if (!copy_whole(op, run, src, dst, false)) return false;
  placed = true;
  return remove_source(op, run, src, kind_of(st));
}

// The source path and its final target, worked out the same way for a copy and a move.
struct Plan {
  std::string src;
  std::string dst;
  struct stat st {};    // the source's own entry, its link not followed
  bool twins = false;  // dst is a hard-linked twin of src: another entry of the same file
};

File_Key own_key(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// How a move of p.src to p.dst carries it, for the gate: a new name beside the old one leaves
// everything around the entry in place.
Write_Gate::Removal moved_how(const Plan& p) {
  return parent_folder(p.src) == parent_folder(p.dst) ? Write_Gate::Removal::Renamed
                                                      : Write_Gate::Removal::Carried;
}

// Works out where source goes and judges it by the refusals shell.h lists; tells the first
// one. A move's source asks the write gate first. Writes nothing.
std::optional<Plan> judge(Operation& op, std::string_view source, std::string_view target,
                          Target form, bool move) {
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
  if (::lstat(p.src.c_str(), &p.st) != 0) {
    op.fail(p.src, errno);
    return std::nullopt;
  }
  const std::string to = strip_trailing_slashes(target);
  struct stat target_st {};
  const bool into = form == Target::Folder_Or_Name &&
                    (target.back() == '/' || (::stat(to.c_str(), &target_st) == 0 && S_ISDIR(target_st.st_mode)));
  p.dst = into ? join(to, name) : to;
  // A window holding the file by another name than the one moved would lose it: the gate tells.
  if (move && !Write_Gate::may_remove(p.src, moved_how(p))) return std::nullopt;

  // A name that reaches the source's own file through a link is that file too: writing onto
  // it would leave a link to itself, or nothing. Hard-linked twins are two entries.
  struct stat dst_st {};
  const bool dst_exists = ::lstat(p.dst.c_str(), &dst_st) == 0;
  const auto src_entry = Entry_Key_Of(p.src);
  const auto dst_entry = dst_exists ? Entry_Key_Of(p.dst) : std::nullopt;
  const bool one_entry = src_entry && dst_entry && Same_Entry(*src_entry, *dst_entry);
  const bool through_link = S_ISLNK(p.st.st_mode) || (dst_exists && S_ISLNK(dst_st.st_mode));
  if (one_entry || (through_link && Same_File(p.src, p.dst))) {
    op.fail_because(p.src, "The source and the destination are the same file");
    return std::nullopt;
  }
  // What this command has brought here already is never replaced by a later source of the same
  // name: the earlier one would be lost. Another entry of the same file (a hard link that was
  // there before) is no such thing: it is asked about as any file there.
  if (dst_entry && Write_Gate::Command::placed(*dst_entry)) {
    op.fail_because(p.src, p.dst + " was put there by this same command, which never replaces "
                                   "what it has put in place");
    return std::nullopt;
  }
  p.twins = dst_exists && !S_ISDIR(p.st.st_mode) && own_key(p.st) == own_key(dst_st);
  struct stat reached_st {};
  const bool folder_there = dst_exists && ::stat(p.dst.c_str(), &reached_st) == 0 && S_ISDIR(reached_st.st_mode);
  if (!S_ISDIR(p.st.st_mode) && folder_there) {
    op.fail_because(p.src, p.dst + " is a folder, and a file does not replace a folder");
    return std::nullopt;
  }
  if (S_ISDIR(p.st.st_mode) && Within_Folder(p.dst, p.src)) {
    op.fail_because(p.src, "The destination folder is inside the source folder");
    return std::nullopt;
  }
  // A merge would replace same-named files inside without asking.
  if (S_ISDIR(p.st.st_mode) && dst_exists) {
    op.fail_because(
        p.src,
        p.dst + " already exists, and a folder is neither merged into it nor put in its place");
    return std::nullopt;
  }
  return p;
}

// What a kept plan is for.
enum class Act { Copy, Move, Rename };

// The plan May_Copy_Or_Move or May_Rename judged last, kept for the open command's copy, move or
// rename of the same source onto the same target, which then acts on it without judging it again
// as long as nothing can have changed since: no event loop turned (event_turns.h) between the
// judgement and the act.
struct Kept_Plan {
  std::uint64_t command = 0;
  std::uint64_t turns = 0;  // Event_Turns() when it was judged
  Act act = Act::Copy;
  std::string source;
  std::string target;
  Plan plan;
  bool respelled = false;  // a rename to another spelling of the source's own entry
};

std::optional<Kept_Plan>& kept_plan() {
  static std::optional<Kept_Plan> kept;
  return kept;
}

// Keeps p, judged just now for act of source onto target, when a command is open.
void keep_plan(Act act, std::string_view source, std::string_view target, Plan p,
               bool respelled = false) {
  kept_plan().reset();
  if (Write_Gate::Command::current() == 0) return;
  kept_plan() = Kept_Plan{Write_Gate::Command::current(),
                          Event_Turns(),
                          act,
                          std::string(source),
                          std::string(target),
                          std::move(p),
                          respelled};
}

// The kept plan for this act, once, when it was judged for it in the open command and nothing
// let window messages through since; otherwise nothing, and the act judges in full.
std::optional<Kept_Plan> take_kept(Act act, std::string_view source, std::string_view target) {
  std::optional<Kept_Plan>& kept = kept_plan();
  if (!kept) return std::nullopt;
  std::optional<Kept_Plan> fresh;
  if (kept->command == Write_Gate::Command::current() && kept->turns == Event_Turns() &&
      kept->act == act && kept->source == source && kept->target == target) {
    fresh = std::move(kept);
  }
  kept.reset();
  return fresh;
}

// judge() (or, for an exact name, the plan judged for it in the open command), then the
// target's missing folders made.
std::optional<Plan> plan(Operation& op, std::string_view source, std::string_view target,
                         Target form, bool move) {
  std::optional<Plan> p;
  if (form == Target::Exact_Name) {
    if (auto kept = take_kept(move ? Act::Move : Act::Copy, source, target))
      p = std::move(kept->plan);
  }
  if (!p) p = judge(op, source, target, form, move);
  if (!p) return std::nullopt;
  if (const int err = make_folders(parent_folder(p->dst), 0777); err != 0) {
    op.fail(p->src, err);
    return std::nullopt;
  }
  return p;
}

// Gives the caller, when it asked, the stamp of p's source as judged, when it is a regular file.
void tell_source_stamp(const Plan& p, std::optional<File_Stamp>* source_stamp) {
  if (source_stamp == nullptr) return;
  *source_stamp = S_ISREG(p.st.st_mode) ? std::optional(File_Stamp_Of_Status(p.st)) : std::nullopt;
}

// The command open now has put the entry p.dst in place.
void note_placed(const Plan& p) {
  if (Write_Gate::Command::current() == 0) return;
  struct stat st {};
  if (::lstat(p.dst.c_str(), &st) == 0) Write_Gate::Command::note_placed(own_key(st), p.dst);
}

// Moves the link p.src to p.dst with a new text when its own would no longer reach its file:
// the new link is made, then the source's is removed while it is still the link read
// (remove_source). Answers nothing when the link keeps its text (a plain move does). placed as
// move_tree gives it.
std::optional<bool> move_relinked(Operation& op, const Plan& p, bool& placed) {
  Copy_Run run;
  run.source_folder.emplace(open_holding_folder(p.src));
  if (run.source_folder->get() < 0) return op.fail(p.src, errno);
  const Place from{run.source_folder->get(), std::string(file_name(p.src)), p.src};
  struct stat st {};
  if (::fstatat(from.folder, from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return op.fail(p.src, errno);
  }
  std::string text;
  if (!read_link(op, from, st, text)) return false;
  const std::string moved = text_reaching_the_same(p.src, text, p.dst, "");
  if (moved == text) return std::nullopt;
  run.target_folder.emplace(open_holding_folder(p.dst));
  if (run.target_folder->get() < 0) return op.fail(p.src, errno);
  const Place to{run.target_folder->get(), std::string(file_name(p.dst)), p.dst};
  File_Key made;
  if (!place_link(op, p.src, st, moved, to, true, made)) return false;
  placed = true;
  run.tree.add(std::nullopt, from.name, false, File_Stamp_Of_Status(st), made);
  return remove_source(op, run, p.src, "link");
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

bool Copy(std::string_view source, std::string_view target, Target form,
          std::optional<File_Stamp>* source_stamp) {
  Operation op("copy");
  auto p = plan(op, source, target, form, false);
  if (!p) return false;
  tell_source_stamp(*p, source_stamp);
  // A link to a file is copied as the file, so the copy holds the picture wherever it lands.
  struct stat reached {};
  const bool follow =
      S_ISLNK(p->st.st_mode) && ::stat(p->src.c_str(), &reached) == 0 && S_ISREG(reached.st_mode);
  Copy_Run run;
  if (!copy_whole(op, run, p->src, p->dst, follow)) return false;
  note_placed(*p);
  return true;
}

bool Move(std::string_view source, std::string_view target, Target form,
          std::optional<File_Stamp>* source_stamp) {
  Operation op("move");
  const auto p = plan(op, source, target, form, true);
  if (!p) return false;
  tell_source_stamp(*p, source_stamp);
  bool placed = false;
  std::optional<bool> moved;
  if (S_ISLNK(p->st.st_mode)) moved = move_relinked(op, *p, placed);
  // Onto a hard-linked twin a rename does nothing; the source's name must go, and the twin
  // keeps the file.
  if (!moved && p->twins) return ::unlink(p->src.c_str()) == 0 || op.fail(p->src, errno);
  if (!moved) moved = move_tree(op, p->src, p->st, p->dst, placed);
  // What is in place is this command's, even when its source could not all go.
  if (placed) note_placed(*p);
  return *moved;
}

bool May_Copy_Or_Move(std::string_view source, std::string_view target, bool move) {
  Operation op(move ? "move" : "copy");
  kept_plan().reset();
  auto p = judge(op, source, target, Target::Exact_Name, move);
  if (!p) return false;
  keep_plan(move ? Act::Move : Act::Copy, source, target, std::move(*p));
  return true;
}

namespace {

// Judges a rename as a move with an exact target, the source through the gate as a move's,
// except that another name of the source's own entry is let through as a new spelling of it
// (respelled).
std::optional<Plan> judge_rename(Operation& op, std::string_view source, std::string_view target,
                                 bool& respelled) {
  Plan p{strip_trailing_slashes(source), strip_trailing_slashes(target)};
  respelled = !p.src.empty() && p.src != p.dst && Same_Entry(p.src, p.dst);
  if (!respelled) return judge(op, source, target, Target::Exact_Name, true);
  if (!Write_Gate::may_remove(p.src, moved_how(p))) return std::nullopt;
  // The source's own entry, as every judged plan holds it; none, should it have gone since.
  if (::lstat(p.src.c_str(), &p.st) != 0) p.st = {};
  return p;
}

Rename_Step& rename_step() {
  static Rename_Step step = &detail::rename_no_replace;
  return step;
}

// Gives the entry at from the other spelling to of its own name: the system takes to for the
// entry that has it already, so the entry goes through a fresh temporary name, and back to from
// when the second step fails. Should the step back fail too, the entry stays under the temporary
// name: the message says so, and now_named (when given) receives it.
bool respell(Operation& op, const std::string& from, const std::string& to,
             std::string* now_named) {
  std::string temporary;
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    temporary = temporary_name(from, "rename");
    err = rename_step()(from, temporary);
  }
  if (err != 0) return op.fail(from, err);
  if ((err = rename_step()(temporary, to)) == 0) return true;
  if (rename_step()(temporary, from) == 0) return op.fail(from, err);
  if (now_named) *now_named = temporary;
  return op.fail_because(
      from, error_text(err) + ". It could not get its name back and is now " + temporary);
}

}  // namespace

Copy_Watch set_copy_watch(Copy_Watch watch) {
  Copy_Watch previous = std::move(copy_watch());
  copy_watch() = std::move(watch);
  return previous;
}

Rename_Step set_rename_step(Rename_Step step) {
  const Rename_Step previous = rename_step();
  rename_step() = step ? step : &detail::rename_no_replace;
  return previous;
}

bool Rename(std::string_view source, std::string_view target, Existing existing,
            std::string* now_named, std::optional<File_Stamp>* source_stamp) {
  Operation op("rename");
  bool respelled = false;
  std::optional<Plan> p;
  if (auto kept = take_kept(Act::Rename, source, target)) {
    p = std::move(kept->plan);
    respelled = kept->respelled;
  } else {
    p = judge_rename(op, source, target, respelled);
  }
  if (!p) return false;
  tell_source_stamp(*p, source_stamp);
  if (respelled) return respell(op, p->src, p->dst, now_named);
  struct stat st {};
  const bool there = ::lstat(p->dst.c_str(), &st) == 0;
  if (there && existing == Existing::Refuse) return op.fail(p->src, EEXIST);
  if (there && !Recycle(p->dst, false, false)) return false;
  const int err = rename_step()(p->src, p->dst);
  if (err == 0) return true;
  if (!there) return op.fail(p->src, err);
  return op.fail_because(p->src, error_text(err) + ". " + p->dst + " is in the Trash");
}

bool May_Rename(std::string_view source, std::string_view target) {
  Operation op("rename");
  kept_plan().reset();
  bool respelled = false;
  auto p = judge_rename(op, source, target, respelled);
  if (!p) return false;
  keep_plan(Act::Rename, source, target, std::move(*p), respelled);
  return true;
}

}  // namespace platform::shell
