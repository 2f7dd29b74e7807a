#include "platform/core/write_gate.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/core/event_turns.h"
#include "platform/core/file_identity.h"
#include "platform/core/shell_paths.h"

namespace platform {
namespace {

std::vector<Held_Files*>& installed_keepers() {
  static std::vector<Held_Files*> keepers;
  return keepers;
}

Held_Files* current_keeper() {
  const auto& keepers = installed_keepers();
  return keepers.empty() ? nullptr : keepers.back();
}

// A held name as one command resolved it.
struct Resolved_Held {
  std::string path;
  std::optional<File_Key> first;  // the file it reached when the command first resolved it
  std::optional<File_Key> file;   // the file it reaches, links followed, as last looked at
  std::optional<Entry_Key> entry;
  std::vector<Passed_Entry> passed;  // every folder and link on its way, and where it ends
};

void resolve(Resolved_Held& held) {
  held.file = File_Key_Of(held.path);
  held.entry = Entry_Key_Of(held.path);
  held.passed = Entries_Passed(held.path);
}

// firsts: the files held names reached when the open command began, by name.
std::vector<Resolved_Held> resolved(const std::vector<std::string>& paths,
                                    const std::map<std::string, std::optional<File_Key>>& firsts) {
  std::vector<Resolved_Held> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    Resolved_Held& held = files.emplace_back();
    held.path = path;
    resolve(held);
    const auto first = firsts.find(path);
    held.first = first != firsts.end() ? first->second : held.file;
  }
  return files;
}

// The open commands, the refusals the outermost one has collected, the held files it has
// resolved, by exemption, and what it has put in place.
struct Command_State {
  std::int32_t depth = 0;
  std::int32_t refused = 0;
  std::uint64_t current = 0;
  std::uint64_t last = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Resolved_Held>> held;
  // The file each held name reached when the outermost command began, by name: what a window
  // holds, wherever another program moves it while the command asks its questions.
  std::map<std::string, std::optional<File_Key>> first_files;
  // The entries put in place, by the file each held then (device and inode): the paths they
  // were made at.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::string>> placed;
};

Command_State& command_state() {
  static Command_State state;
  return state;
}

// The held files (exempt aside), resolved once per open command, and again after the keeper
// changed them; each looked at once more now, and resolved again when its file changed. Nothing
// without a keeper.
std::vector<Resolved_Held>& held_files(const Hold_Exemption& exempt) {
  static std::vector<Resolved_Held> scratch;
  Held_Files* keeper = current_keeper();
  if (keeper == nullptr) {
    scratch.clear();
    return scratch;
  }
  Command_State& state = command_state();
  if (state.depth == 0) {
    scratch = resolved(keeper->held_files(exempt), {});
    return scratch;
  }
  const auto key = std::make_pair(exempt.record, exempt.holders);
  auto found = state.held.find(key);
  if (found == state.held.end()) {
    return state.held.emplace(key, resolved(keeper->held_files(exempt), state.first_files))
        .first->second;
  }
  for (Resolved_Held& held : found->second) {
    if (File_Key_Of(held.path) != held.file) resolve(held);
  }
  return found->second;
}

// The files a held name stands for: the one it reached when the command first resolved it, and
// the one it reaches now.
std::vector<File_Key> held_keys(const Resolved_Held& held) {
  std::vector<File_Key> keys;
  if (held.first) keys.push_back(*held.first);
  if (held.file && held.file != held.first) keys.push_back(*held.file);
  return keys;
}

// An entry of one of the held name's files is taken by its removal, unless it is a hard-linked
// twin of the file the held name still reaches.
bool takes_entry(const File_Key& self, std::uint64_t links, bool folder,
                 const std::vector<File_Key>& keys, const Resolved_Held& held) {
  if (std::find(keys.begin(), keys.end(), self) == keys.end()) return false;
  return folder || links < 2 || held.file != self;
}

// True when the folder open as fd holds, at any depth, an entry of one of keys (all on the
// folder's device) that takes_entry says its removal takes. Links are not followed and other
// file systems not entered; a folder met twice (a bind mount of one above it) is looked into
// once.
bool folder_holds(int fd, const std::vector<File_Key>& keys, const Resolved_Held& held,
                  std::set<std::pair<std::uint64_t, std::uint64_t>>& seen) {
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  bool found = false;
  while (!found) {
    const dirent* item = ::readdir(dir);
    if (item == nullptr) break;
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    if (::fstatat(::dirfd(dir), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const File_Key key{static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino)};
    const bool folder = S_ISDIR(status.st_mode);
    if (takes_entry(key, status.st_nlink, folder, keys, held)) {
      found = true;
    } else if (folder && key.device == keys.front().device &&
               seen.insert({key.device, key.inode}).second) {
      const int inner = ::openat(::dirfd(dir), item->d_name,
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) found = folder_holds(inner, keys, held, seen);
    }
  }
  ::closedir(dir);
  return found;
}

// True when the entry removed is one of the held name's files by another name (a name another
// program moved it to), or a folder that holds one: no held name passes it, yet the removal
// takes the file away. A hard-linked twin of the file the held name still reaches loses
// nothing.
bool removal_takes_file(const std::string& path, const Entry_Key& removed,
                        const Resolved_Held& held) {
  std::vector<File_Key> keys = held_keys(held);
  if (takes_entry(*removed.self, removed.links, removed.is_folder, keys, held)) return true;
  if (!removed.is_folder) return false;
  std::erase_if(keys, [&](const File_Key& key) { return key.device != removed.self->device; });
  if (keys.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen{{removed.self->device,
                                                           removed.self->inode}};
  return folder_holds(fd, keys, held, seen);
}

// True when removing the entry at path takes the held name away, or the held file, as
// write_gate.h says.
bool removal_takes(const std::string& path, const Entry_Key& removed, Write_Gate::Removal how,
                   const Resolved_Held& held) {
  const auto passes = [&](const Passed_Entry& step) { return Same_Entry(removed, step.entry); };
  const auto first = std::find_if(held.passed.begin(), held.passed.end(), passes);
  // No held name passes it: the held file itself may lie there all the same.
  if (first == held.passed.end()) return removal_takes_file(path, removed, held);
  if (how == Write_Gate::Removal::Gone) return true;
  // Moved, the entry takes along only the records of its own name and of the names below it;
  // a held name that passes it elsewhere (a link in the middle of a chain of links, or once
  // more) would reach nothing from there.
  if (!Carried_Along(held.path, path) || std::find_if(first + 1, held.passed.end(), passes) !=
                                             held.passed.end()) {
    return true;
  }
  // The record's new name then reaches the file as the old one did when the rest of its way
  // does not depend on where the entry went: a link is written anew to reach what it reached,
  // and an entry renamed in its own folder leaves everything around it in place; a folder moved
  // elsewhere keeps only the way that runs inside it to the end.
  if (first->link || how == Write_Gate::Removal::Renamed) return false;
  return std::any_of(first + 1, held.passed.end(),
                     [&](const Passed_Entry& step) { return step.depth <= first->depth; });
}

}  // namespace

bool Carried_Along(std::string_view held_name, std::string_view moved) {
  const std::string name = shell::detail::strip_trailing_slashes(held_name);
  const std::string from = shell::detail::strip_trailing_slashes(moved);
  if (from.empty()) return false;
  if (name == from) return true;
  const std::string_view folder = from == "/" ? std::string_view() : std::string_view(from);
  return name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/';
}

void install_held_files(Held_Files& keeper) { installed_keepers().push_back(&keeper); }

void held_files_changed() { command_state().held.clear(); }

void remove_held_files(const Held_Files& keeper) {
  auto& keepers = installed_keepers();
  const auto found = std::find(keepers.rbegin(), keepers.rend(), &keeper);
  if (found != keepers.rend()) keepers.erase(std::next(found).base());
  // What a command resolved through the keeper that leaves goes with it.
  command_state().held.clear();
}

bool Write_Gate::held(std::string_view path, const Hold_Exemption& exempt) {
  if (path.empty()) return false;
  const std::vector<Resolved_Held>& files = held_files(exempt);
  if (files.empty()) return false;
  // Same_File with each held name: one file reached by both, or no file and one entry.
  if (const auto file = File_Key_Of(path)) {
    return std::any_of(files.begin(), files.end(), [&](const Resolved_Held& held) {
      return held.file == file || held.first == file;
    });
  }
  const auto entry = Entry_Key_Of(path);
  return entry && std::any_of(files.begin(), files.end(), [&](const Resolved_Held& held) {
           return !held.file && held.entry && Same_Entry(*entry, *held.entry);
         });
}

bool Write_Gate::may_remove(std::string_view path, Removal how, const Hold_Exemption& exempt) {
  if (path.empty()) return true;
  const std::vector<Resolved_Held>& files = held_files(exempt);
  if (files.empty()) return true;
  const std::string removed_path(path);
  const std::optional<Entry_Key> removed = Entry_Key_Of(removed_path);
  if (!removed || !removed->self) return true;
  const bool takes = std::any_of(files.begin(), files.end(), [&](const Resolved_Held& held) {
    return removal_takes(removed_path, *removed, how, held);
  });
  if (takes) refuse(1);
  return !takes;
}

void Write_Gate::refuse(std::int32_t count) {
  if (count < 1) return;
  Command_State& state = command_state();
  if (state.depth > 0) {
    state.refused += count;
    return;
  }
  if (Held_Files* keeper = current_keeper()) keeper->tell_refused(count);
}

std::optional<Write_Target> Write_Gate::pass(std::string_view path, const Hold_Exemption& exempt) {
  if (held(path, exempt)) {
    refuse(1);
    return std::nullopt;
  }
  return Write_Target(std::string(path), Event_Turns());
}

bool Write_Target::fresh() const { return Event_Turns() == turn_; }

Write_Gate::Command::Command() {
  Command_State& state = command_state();
  if (state.depth++ > 0) return;
  state.current = ++state.last;
  // What the held names reach is noted as the command begins, before any question it asks.
  if (Held_Files* keeper = current_keeper()) {
    for (const std::string& path : keeper->held_files({})) {
      if (!path.empty()) state.first_files.emplace(path, File_Key_Of(path));
    }
  }
}

Write_Gate::Command::~Command() {
  Command_State& state = command_state();
  if (--state.depth > 0) return;
  const std::int32_t refused = state.refused;
  state.refused = 0;
  state.current = 0;
  state.held.clear();
  state.first_files.clear();
  state.placed.clear();
  if (refused > 0) {
    if (Held_Files* keeper = current_keeper()) keeper->tell_refused(refused);
  }
}

std::int32_t Write_Gate::Command::refused() { return command_state().refused; }

std::uint64_t Write_Gate::Command::current() { return command_state().current; }

void Write_Gate::Command::note_placed(const File_Key& made, std::string_view path) {
  Command_State& state = command_state();
  if (state.depth > 0) state.placed[{made.device, made.inode}].emplace_back(path);
}

bool Write_Gate::Command::placed(const Entry_Key& entry) {
  if (!entry.self) return false;
  const auto& placed = command_state().placed;
  const auto found = placed.find({entry.self->device, entry.self->inode});
  if (found == placed.end()) return false;
  // The file it put there, under the name it put it: by any name while the file has a single
  // entry (a.jpg and A.jpg where letter case makes no difference); otherwise the entry made,
  // looked at now, still holding that file, and the same entry. The paths are resolved only
  // here, where the file is one the command put in place, so a command that finds none pays
  // nothing for them.
  if (entry.is_folder || entry.links == 1) return true;
  return std::any_of(found->second.begin(), found->second.end(), [&](const std::string& path) {
    const auto made = Entry_Key_Of(path);
    return made && made->self == entry.self && Same_Entry(*made, entry);
  });
}

}  // namespace platform
