#include "platform/core/write_gate.h"

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

Held_Files*& installed_keeper() {
  static Held_Files* keeper = nullptr;
  return keeper;
}

// The open commands and the refusals the outermost one has collected.
struct Command_State {
  std::int32_t depth = 0;
  std::int32_t refused = 0;
};

Command_State& command_state() {
  static Command_State state;
  return state;
}

// The path with its symbolic links and ".." resolved as far as it exists; the text as given
// when even that fails.
fs::path gate_resolved(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

bool gate_path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// True when target and held are one file: by device and inode when both exist, by resolved
// folder and name otherwise.
bool one_file(const fs::path& target, bool target_exists, const fs::path& held) {
  if (target_exists && gate_path_exists(held)) {
    std::error_code error;
    const bool same = fs::equivalent(target, held, error);
    if (!error) return same;
  }
  return gate_resolved(target) == gate_resolved(held);
}

}  // namespace

Held_Files* set_held_files(Held_Files* keeper) {
  Held_Files* previous = installed_keeper();
  installed_keeper() = keeper;
  return previous;
}

bool Write_Gate::same_file(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  const fs::path target{std::string(a)};
  return one_file(target, gate_path_exists(target), fs::path(std::string(b)));
}

bool Write_Gate::held(std::string_view path, std::int64_t exempt) {
  Held_Files* keeper = installed_keeper();
  if (keeper == nullptr || path.empty()) return false;
  const std::vector<std::string> files = keeper->held_files(exempt);
  if (files.empty()) return false;
  const fs::path target{std::string(path)};
  const bool target_exists = gate_path_exists(target);
  for (const std::string& file : files) {
    if (!file.empty() && one_file(target, target_exists, fs::path(file))) return true;
  }
  return false;
}

void Write_Gate::refuse(std::int32_t count) {
  if (count < 1) return;
  Command_State& state = command_state();
  if (state.depth > 0) {
    state.refused += count;
    return;
  }
  if (Held_Files* keeper = installed_keeper()) keeper->tell_refused(count);
}

std::optional<Write_Target> Write_Gate::pass(std::string_view path, std::int64_t exempt) {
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
  if (refused > 0) {
    if (Held_Files* keeper = installed_keeper()) keeper->tell_refused(refused);
  }
}

std::int32_t Write_Gate::Command::refused() { return command_state().refused; }

}  // namespace platform
