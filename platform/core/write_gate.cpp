#include "platform/core/write_gate.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/file_identity.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<Held_Files*>& installed_keepers() {
  static std::vector<Held_Files*> keepers;
  return keepers;
}

Held_Files* current_keeper() {
  const auto& keepers = installed_keepers();
  return keepers.empty() ? nullptr : keepers.back();
}

// The path with its symbolic links and ".." resolved as far as it exists; the text as given
// when even that fails.
fs::path gate_resolved(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

// A held file as the writes compare it: whether it existed when the command began, and its
// resolved place (worked out when first needed, then kept for the command). Its file is asked
// afresh when compared: a save over it within the command gives the name a new file.
struct Held_File {
  std::string path;
  bool existed = false;
  mutable std::optional<fs::path> resolved;

  const fs::path& place() const {
    if (!resolved) resolved = gate_resolved(fs::path(path));
    return *resolved;
  }
};

std::vector<Held_File> resolve_held(const std::vector<std::string>& paths) {
  std::vector<Held_File> held;
  held.reserve(paths.size());
  for (const std::string& path : paths) {
    if (!path.empty()) held.push_back({path, File_Key_Of(path).has_value(), std::nullopt});
  }
  return held;
}

// The open commands, the refusals the outermost one has collected, and the held files it has
// resolved, by exemption.
struct Command_State {
  std::int32_t depth = 0;
  std::int32_t refused = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Held_File>> held;
};

Command_State& command_state() {
  static Command_State state;
  return state;
}

// The held files (exempt aside), resolved once per open command; nothing without a keeper.
const std::vector<Held_File>& held_files(const Hold_Exemption& exempt) {
  static std::vector<Held_File> scratch;
  Held_Files* keeper = current_keeper();
  if (keeper == nullptr) {
    scratch.clear();
    return scratch;
  }
  Command_State& state = command_state();
  if (state.depth == 0) {
    scratch = resolve_held(keeper->held_files(exempt));
    return scratch;
  }
  const auto key = std::make_pair(exempt.record, exempt.holders);
  auto found = state.held.find(key);
  if (found == state.held.end()) {
    found = state.held.emplace(key, resolve_held(keeper->held_files(exempt))).first;
  }
  return found->second;
}

// True when target (its file when it exists) and held are one file: by device and inode when
// both exist, by resolved folder and name when neither does. A missing target is no existing
// held file, so most targets of a copy cost one look at the disk.
bool one_file(const std::string& target, const std::optional<File_Key>& target_file,
              std::optional<fs::path>& target_place, const Held_File& held) {
  if (target_file) {
    if (const std::optional<File_Key> held_file = File_Key_Of(held.path)) {
      return *target_file == *held_file;
    }
  } else if (held.existed) {
    return false;
  }
  if (!target_place) target_place = gate_resolved(fs::path(target));
  return *target_place == held.place();
}

// True when removing the entry at path takes the held name away, as write_gate.h says.
bool removal_takes(const std::string& path, const Entry_Key& removed, Write_Gate::Removal how,
                   const Held_File& held) {
  if (how == Write_Gate::Removal::Carried && held.path == path) return false;
  if (Same_Entry(path, held.path)) return true;
  // A held symbolic link would lead nowhere once what it names is gone.
  std::error_code error;
  const fs::path followed = fs::canonical(fs::path(held.path), error);
  if (!error && Same_Entry(path, followed.string())) return true;
  // A folder holds the held file, or the held name itself (a link kept in it).
  if (!removed.is_folder) return false;
  const std::string held_folder = fs::path(held.path).parent_path().string();
  return Within_Folder(held.path, path) || (!held_folder.empty() && Within_Folder(held_folder, path));
}

}  // namespace

void install_held_files(Held_Files& keeper) { installed_keepers().push_back(&keeper); }

void remove_held_files(const Held_Files& keeper) {
  auto& keepers = installed_keepers();
  const auto found = std::find(keepers.rbegin(), keepers.rend(), &keeper);
  if (found != keepers.rend()) keepers.erase(std::next(found).base());
  // What a command resolved through the keeper that leaves goes with it.
  command_state().held.clear();
}

bool Write_Gate::same_file(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  const std::string target(a);
  std::optional<fs::path> place;
  return one_file(target, File_Key_Of(target), place,
                  Held_File{std::string(b), File_Key_Of(b).has_value(), std::nullopt});
}

bool Write_Gate::held(std::string_view path, const Hold_Exemption& exempt) {
  if (path.empty()) return false;
  const std::vector<Held_File>& files = held_files(exempt);
  if (files.empty()) return false;
  const std::string target(path);
  const std::optional<File_Key> target_file = File_Key_Of(target);
  std::optional<fs::path> target_place;
  return std::any_of(files.begin(), files.end(), [&](const Held_File& file) {
    return one_file(target, target_file, target_place, file);
  });
}

bool Write_Gate::may_remove(std::string_view path, Removal how, const Hold_Exemption& exempt) {
  if (path.empty()) return true;
  const std::vector<Held_File>& files = held_files(exempt);
  if (files.empty()) return true;
  const std::string removed_path(path);
  const std::optional<Entry_Key> removed = Entry_Key_Of(removed_path);
  if (!removed || !removed->self) return true;
  const bool takes = std::any_of(files.begin(), files.end(), [&](const Held_File& file) {
    return removal_takes(removed_path, *removed, how, file);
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
  return Write_Target(std::string(path));
}

Write_Gate::Command::Command() { ++command_state().depth; }

Write_Gate::Command::~Command() {
  Command_State& state = command_state();
  if (--state.depth > 0) return;
  const std::int32_t refused = state.refused;
  state.refused = 0;
  state.held.clear();
  if (refused > 0) {
    if (Held_Files* keeper = current_keeper()) keeper->tell_refused(refused);
  }
}

std::int32_t Write_Gate::Command::refused() { return command_state().refused; }

}  // namespace platform
