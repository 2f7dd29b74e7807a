// Camera JPEGs of 12 megapixels for the benchmarks of the main window: the shared photo
// (photo_bench.h) written four times at slightly different qualities, each with a camera
// block, and copied under the other names; made once in a folder and left there, so that the
// comparison scripts can hand the same files to other tools.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/photo_bench.h"
#include "main_window/picture_record.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/wrappers.h"

namespace korvo_bench {

// count files photo-0000.jpg ... in folder; empty when they could not be made.
inline std::vector<std::string> Camera_Photos(const std::string& folder, int count) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const std::string donor = folder + "/camera-block.jpg.donor";
  korvo::testing::Write_Picture(donor, 64, 48, korvo::Image_Type_JPEG, "", "");
  korvo::testing::Insert_Camera_Block(donor);
  std::vector<std::string> made;
  const PelorixBitmap photo = Photo(folder + "/photo.ppm.tmp");
  fs::remove(folder + "/photo.ppm.tmp");
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/photo-%04d.jpg", i);
    const std::string path = folder + name;
    if (!fs::exists(path)) {
      if (i < 4) {
        std::int32_t size = 0;
        if (!korvo::Save_Bitmap(photo, path, korvo::Image_Type_JPEG, "Photo", "", donor, 300, 300,
                                size, 86 + 2 * i)) {
          return {};
        }
      } else {
        fs::copy_file(made[static_cast<std::size_t>(i % 4)], path);
      }
    }
    made.push_back(path);
  }
  fs::remove(donor);
  return made;
}

// Fresh copies of sources in folder (emptied first), as pick entries in the same order: the
// timed commands rewrite their files, so every round starts from the untouched photos.
inline std::vector<korvo::Pick_Entry> Fresh_Copies(const std::vector<std::string>& sources,
                                                   const std::string& folder) {
  namespace fs = std::filesystem;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<korvo::Pick_Entry> entries;
  for (const std::string& source : sources) {
    const std::string copy = folder + "/" + fs::path(source).filename().string();
    fs::copy_file(source, copy);
    entries.push_back(korvo::Pick_Entry{copy, 0, 0, 0, 0});
  }
  return entries;
}

}  // namespace korvo_bench
