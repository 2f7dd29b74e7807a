// Builds folders of picture files for the main window's and the editing windows' tests and
// benchmarks, written with the image library's own writer: JPEGs and TIFFs of given sizes and
// depths with descriptions, stored scripts and, in a JPEG, a camera (EXIF) block; the small
// standard folder (with a ".jpg" that is no picture and a name with an apostrophe); on request
// many camera-sized JPEGs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture_ops/testing/test_bitmaps.h"
#include "picture_ops/wrappers.h"
#include "platform/core/testing/build_tree.h"

namespace korvo::testing {

// The camera block the picture-operation tests use: 1/125 s at f/2.8, flash fired.
inline std::vector<std::uint8_t> Camera_Block() {
  const std::string path =
      platform::test::source_path() + "/picture_ops/tests/fixtures/exif/camera_little_endian.exif";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no camera block at " + path);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A smooth colour picture with a dark diagonal, so that orientation shows.
inline platform::HBITMAP Make_Picture(std::int32_t width, std::int32_t height,
                                      std::int32_t bytes_per_pixel) {
  return Make_Bitmap(width, height, bytes_per_pixel, [=](std::int32_t x, std::int32_t y) {
    if (std::abs(x * height - y * width) < width + height) return RGB{20, 20, 20};
    return RGB{40 + 200 * x / width, 60 + 160 * y / height, 200 - 150 * x / width};
  });
}

// Writes a picture file (type 1 JPEG, 2 TIFF); exif_donor lends its camera block ("" none).
inline void Write_Picture(const std::string& path, std::int32_t width, std::int32_t height,
                          std::int32_t type, const std::string& description,
                          const std::string& script, const std::string& exif_donor = "",
                          std::int32_t bytes_per_pixel = 3) {
  platform::HBITMAP bitmap = Make_Picture(width, height, bytes_per_pixel);
  std::int32_t size = 0;
  const bool written = Save_Bitmap(bitmap, path, type, description, script, exif_donor, 72, 72,
                                   size, type == Image_Type_JPEG ? 90 : -1);
  Delete_Bitmap(bitmap);
  if (!written) throw std::runtime_error("could not write " + path);
}

// Puts a camera block into a JPEG as its first segment after the start marker.
inline void Insert_Camera_Block(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const std::vector<std::uint8_t> block = Camera_Block();
  const std::size_t length = block.size() + 2;
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length & 0xFF)};
  segment.insert(segment.end(), block.begin(), block.end());
  bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One picture of a generated folder.
struct Test_Picture {
  std::string name{};  // the file's name in the folder, e.g. "beach.jpg"
  std::int32_t width = 64;
  std::int32_t height = 48;
  std::int32_t type = Image_Type_JPEG;  // or Image_Type_TIFF
  std::int32_t bytes_per_pixel = 3;     // 1 for a grey picture
  std::string description{};
  std::string script{};      // stored operation-script items, e.g. "Crop(1,2,3,4)"
  bool camera_block = false;  // a JPEG's camera block; the library writes none into a TIFF
};

// Writes the pictures into folder (made when missing; "/" is added when it does not end with
// one) and returns their paths in the order given. Throws std::runtime_error when one cannot
// be written.
inline std::vector<std::string> Write_Pictures(std::string folder,
                                               const std::vector<Test_Picture>& pictures) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths;
  for (const Test_Picture& p : pictures) {
    const std::string path = folder + p.name;
    Write_Picture(path, p.width, p.height, p.type, p.description, p.script, "",
                  p.bytes_per_pixel);
    if (p.camera_block && p.type == Image_Type_JPEG) Insert_Camera_Block(path);
    paths.push_back(path);
  }
  return paths;
}

// The small folder, in the order a grid lists it by name.
struct Picture_Folder {
  std::string folder;  // ends with "/"
  std::string camera_jpeg;     // 160 x 120, "Beach", ConOpt item, camera block
  std::string apostrophe_jpeg; // 120 x 90, "Bob's pier", camera block lent by camera_jpeg
  std::string portrait_tiff;   // 90 x 160, "Tower", Crop item
  std::string grey_jpeg;       // 64 x 48, 8 bits
  std::string unreadable_jpeg; // text, no picture
  std::vector<std::string> all() const {
    return {apostrophe_jpeg, camera_jpeg, grey_jpeg, portrait_tiff, unreadable_jpeg};
  }
};

inline Picture_Folder Make_Picture_Folder(const std::string& parent) {
  Picture_Folder f;
  f.folder = parent + (parent.empty() || parent.back() != '/' ? "/" : "") + "pictures/";
  const std::vector<std::string> paths = Write_Pictures(
      f.folder,
      {{.name = "camera.jpg", .width = 160, .height = 120, .description = "Beach",
        .script = "ConOpt(0.005,0.005,LUM)", .camera_block = true},
       {.name = "Bob's pier.jpg", .width = 120, .height = 90, .description = "Bob's pier",
        .camera_block = true},
       {.name = "tower.tif", .width = 90, .height = 160, .type = Image_Type_TIFF,
        .description = "Tower", .script = "Crop(1,2,3,4)"},
       {.name = "grey.jpg", .bytes_per_pixel = 1}});
  f.camera_jpeg = paths[0];
  f.apostrophe_jpeg = paths[1];
  f.portrait_tiff = paths[2];
  f.grey_jpeg = paths[3];
  f.unreadable_jpeg = f.folder + "unreadable.jpg";
  std::ofstream(f.unreadable_jpeg) << "not a picture\n";
  return f;
}

// count JPEGs of width x height in folder (made from a few distinct pictures written once
// and copied under the other names, to keep the disk use down), each with a camera block.
inline std::vector<std::string> Make_Camera_Jpegs(const std::string& folder, int count,
                                                  std::int32_t width, std::int32_t height,
                                                  int distinct = 4) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "photo-%05d.jpg", i);
    const std::string path = (fs::path(folder) / name).string();
    if (!fs::exists(path)) {
      if (i < distinct) {
        Write_Picture(path, width + 8 * i, height, Image_Type_JPEG, "Photo", "");
        Insert_Camera_Block(path);
      } else {
        fs::copy_file(paths[static_cast<std::size_t>(i % distinct)], path);
      }
    }
    paths.push_back(path);
  }
  return paths;
}

}  // namespace korvo::testing
