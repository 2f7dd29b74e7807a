#include "platform/core/write_gate.h"

#include <algorithm>
#include <map>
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

std::vector<Resolved_Held> resolved(const std::vector<std::string>& paths) {
  std::vector<Resolved_Held> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    Resolved_Held& held = files.emplace_back();
    held.path = path;
    resolve(held);
    held.first = held.file;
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
    scratch = resolved(keeper->held_files(exempt));
    return scratch;
  }
  const auto key = std::make_pair(exempt.record, exempt.holders);
  auto found = state.held.find(key);
  if (found == state.held.end()) {
    return state.held.emplace(key, resolved(keeper->held_files(exempt))).first->second;
  }
  for (Resolved_Held& held : found->second) {
    if (File_Key_Of(held.path) != held.file) resolve(held);
  }
  return found->second;
}

// True when removing the entry at path takes the held name away, as write_gate.h says.
bool removal_takes(const std::string& path, const Entry_Key& removed, Write_Gate::Removal how,
                   const Resolved_Held& held) {
  const auto passes = [&](const Passed_Entry& step) { return Same_Entry(removed, step.entry); };
  const auto first = std::find_if(held.passed.begin(), held.passed.end(), passes);
  if (first == held.passed.end()) return false;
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
  if (state.depth++ == 0) state.current = ++state.last;
}

Write_Gate::Command::~Command() {
  Command_State& state = command_state();
  if (--state.depth > 0) return;
  const std::int32_t refused = state.refused;
  state.refused = 0;
  state.current = 0;
  state.held.clear();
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
