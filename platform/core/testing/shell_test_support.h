// Helpers for the tests of the shell's file operations: a temporary folder, environment
// variables set for one test (scoped_env.h), and a ShellUi that records what the user would have seen.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/shell.h"
#include "platform/core/testing/scoped_env.h"

namespace platform::shell::testing {

// A fresh folder under /tmp (links resolved), removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/korvo-shell-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    path_ = std::filesystem::canonical(made).string();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    // Folders a test made read-only must open up again before they can be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

using platform::testing::ScopedEnv;

// Answers questions and progress from its settings and records every message.
class RecordingUi final : public ShellUi {
 public:
  RecordingUi() : previous_(set_shell_ui(this)) {}
  RecordingUi(const RecordingUi&) = delete;
  RecordingUi& operator=(const RecordingUi&) = delete;
  ~RecordingUi() override { set_shell_ui(previous_); }

  bool confirm(std::string_view text) override {
    questions.emplace_back(text);
    return answer_yes;
  }
  void error(std::string_view text) override { errors.emplace_back(text); }
  bool progress(std::uint64_t done, std::uint64_t total) override {
    progress_reports.emplace_back(done, total);
    return keep_going;
  }

  bool answer_yes = true;
  bool keep_going = true;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress_reports;

 private:
  ShellUi* previous_;
};

inline void write_file(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists_no_follow(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::shell::testing
