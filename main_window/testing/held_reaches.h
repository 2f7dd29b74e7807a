// For the tests of the write paths: the names by which a window's record may hold a file that a
// command then writes under its plain name. The write gate must refuse each of them alike.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/paths.h"

namespace korvo::testing {

struct Held_Reach {
  std::string what;
  bool held = true;    // false: the file is free (the record names it plainly, unheld)
  std::string folder;  // the held record's folder ("/" at the end) and file name
  std::string name;
};

// The reaches of file: its own name; through a symbolic link of its folder; through a path with
// ".."; a hard link of it in another folder (only when file exists); and free. The links are
// made under scratch, a folder of the test's own (made when missing).
inline std::vector<Held_Reach> Held_Reaches(const std::string& file, const std::string& scratch) {
  namespace fs = std::filesystem;
  const std::string folder = Return_Folder_Part(file), name = Return_File_Name_Part(file);
  const std::string under = scratch.back() == '/' ? scratch : scratch + "/";
  fs::create_directories(under + "hard");
  const std::string link = under + "link-" + std::to_string(::getpid());
  std::error_code error;
  fs::remove(link, error);
  fs::create_directory_symlink(folder, link);
  const std::string bare = folder.substr(0, folder.size() - 1);
  std::vector<Held_Reach> reaches = {
      {"held by its own name", true, folder, name},
      {"held through a symbolic link of its folder", true, link + "/", name},
      {"held through a path with ..", true, folder + "../" + Return_File_Name_Part(bare) + "/",
       name},
  };
  if (fs::exists(file)) {
    const std::string hard = under + "hard/" + name;
    fs::remove(hard, error);
    fs::create_hard_link(file, hard);
    reaches.push_back({"held as a hard link of it", true, under + "hard/", name});
  }
  reaches.push_back({"free", false, folder, name});
  return reaches;
}

}  // namespace korvo::testing
