// Helpers for the tests of the shell's file operations: a temporary folder, one on another file
// system and a small file system that fills, environment variables set for one test
// (scoped_env.h), a ShellUi that records what the user would have seen, and another program at
// work while a copy runs.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A fresh folder in /dev/shm, a file system of its own beside /tmp's, removed with everything
// in it at the end. path() is empty where /dev/shm is missing or no file system of its own.
class OtherFileSystemDir {
 public:
  OtherFileSystemDir() {
    struct stat here {};
    struct stat shm {};
    if (::stat("/tmp", &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
      return;
    }
    char pattern[] = "/dev/shm/korvo-shell-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  OtherFileSystemDir(const OtherFileSystemDir&) = delete;
  OtherFileSystemDir& operator=(const OtherFileSystemDir&) = delete;
  ~OtherFileSystemDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// A small file system of its own (tmpfs, options such as "size=64k") mounted on the folder at,
// taken down at the end; mounted() is false when this process may not mount.
class SmallFileSystem {
 public:
  SmallFileSystem(std::string at, const char* options) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options) == 0;
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

// Another program at work while a copy runs: act runs once, as soon as the copy has put the
// entry named after in place (set_copy_watch), for the object's life.
class Meanwhile {
 public:
  Meanwhile(std::string after, std::function<void()> act)
      : previous_(set_copy_watch([this, after = std::move(after), act = std::move(act)](
                                     const std::string&, const std::string& made) {
          if (!acted && made == after) {
            acted = true;
            act();
          }
        })) {}
  Meanwhile(const Meanwhile&) = delete;
  Meanwhile& operator=(const Meanwhile&) = delete;
  ~Meanwhile() { set_copy_watch(std::move(previous_)); }

  bool acted = false;

 private:
  Copy_Watch previous_;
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

// Copy and Move, each with the verb its messages use, for the cases they answer alike.
struct CopyOrMove {
  const char* verb;
  bool (*run)(std::string_view, std::string_view, Target, std::optional<File_Stamp>*);
};
inline const CopyOrMove kCopyAndMove[] = {{"copy", &Copy}, {"move", &Move}};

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

// Everything below a folder, sorted, one line an entry: "name/" for a folder, "name=bytes" for a
// file, "name->text" for a symbolic link, inner names with their folders ("summer/b.jpg=b").
inline std::vector<std::string> tree_of(const std::string& folder) {
  std::vector<std::string> lines;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    const std::string name = std::filesystem::relative(it->path(), folder).string();
    if (it->is_symlink(ignored)) {
      lines.push_back(name + "->" + std::filesystem::read_symlink(it->path(), ignored).string());
    } else if (it->is_directory(ignored)) {
      lines.push_back(name + "/");
    } else {
      lines.push_back(name + "=" + read_file(it->path().string()));
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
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
