#include "platform/core/write_gate.h"

#include <algorithm>
#include <map>
#include <utility>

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

// The open commands, the refusals the outermost one has collected, and the held files it has
// read from the keeper, by exemption.
struct Command_State {
  std::int32_t depth = 0;
  std::int32_t refused = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::string>> held;
};

Command_State& command_state() {
  static Command_State state;
  return state;
}

// The held files (exempt aside), read once per open command, and again after the keeper
// changed them; nothing without a keeper.
const std::vector<std::string>& held_files(const Hold_Exemption& exempt) {
  static std::vector<std::string> scratch;
  Held_Files* keeper = current_keeper();
  if (keeper == nullptr) {
    scratch.clear();
    return scratch;
  }
  Command_State& state = command_state();
  if (state.depth == 0) {
    scratch = keeper->held_files(exempt);
    return scratch;
  }
  const auto key = std::make_pair(exempt.record, exempt.holders);
  auto found = state.held.find(key);
  if (found == state.held.end()) {
    found = state.held.emplace(key, keeper->held_files(exempt)).first;
  }
  return found->second;
}

// True when removing the entry at path takes the held name away, as write_gate.h says.
bool removal_takes(const std::string& path, const Entry_Key& removed, Write_Gate::Removal how,
                   const std::string& held) {
  // The records of the moved name follow it, by that very text, and for a folder so do the
  // records of the names below it.
  if (how == Write_Gate::Removal::Carried &&
      (held == path || (held.size() > path.size() && held.starts_with(path) &&
                        held[path.size()] == '/'))) {
    return false;
  }
  if (const auto entry = Entry_Key_Of(held); entry && Same_Entry(removed, *entry)) return true;
  // A held symbolic link would lead nowhere once what it names is gone.
  if (const auto reached = Reached_Entry_Key_Of(held); reached && Same_Entry(removed, *reached)) {
    return true;
  }
  // A folder holds the held file, or the held name itself (a link kept in it).
  if (!removed.is_folder) return false;
  return Within_Folder(held, path) || Within_Folder(shell::detail::parent_folder(held), path);
}

}  // namespace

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
  const std::vector<std::string>& files = held_files(exempt);
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return !file.empty() && Same_File(path, file);
  });
}

bool Write_Gate::may_remove(std::string_view path, Removal how, const Hold_Exemption& exempt) {
  if (path.empty()) return true;
  const std::vector<std::string>& files = held_files(exempt);
  if (files.empty()) return true;
  const std::string removed_path(path);
  const std::optional<Entry_Key> removed = Entry_Key_Of(removed_path);
  if (!removed || !removed->self) return true;
  const bool takes = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
    return !file.empty() && removal_takes(removed_path, *removed, how, file);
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
