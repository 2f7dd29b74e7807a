// The helper of the real-window start script (korvo_start_xscript.sh):
//
//   korvo_start_xtool prepare ROOT COUNT
//       Makes ROOT/Photos/Zoo (empty) and ROOT/Photos/Pictures with COUNT camera-sized
//       JPEGs, and stores the settings text that makes Korvo open at ROOT/Photos/Zoo (the
//       settings store of the environment's XDG folders, as Korvo reads it).
//   korvo_start_xtool box SHOT.xwd X Y W H R,G,B...
//       The smallest rectangle around the pixels of the rectangle that have one of the colours:
//       "LEFT TOP WIDTH HEIGHT", or "none".
//   korvo_start_xtool band SHOT.xwd X Y W H MIN R,G,B...
//       As box, counting only the lines of the rectangle that hold at least MIN such pixels
//       (a highlighted row, not the odd pixel of an icon).
//   korvo_start_xtool other SHOT.xwd X Y W H R,G,B
//       The same around the pixels that differ from the colour.
//   korvo_start_xtool count SHOT.xwd X Y W H R,G,B
//       How many pixels of the rectangle have the colour.
//
// Screenshots are xwd dumps of the root window (ZPixmap, 24 or 32 bits a pixel). Exit status
// 0, or 2 with a message for a bad argument or file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system_wrappers.h"
#include "main_window/testing/picture_folder.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  int width = 0, height = 0, bytes_per_pixel = 0, bytes_per_line = 0;
  bool msb_first = false;
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
  std::vector<std::uint8_t> pixels;

  std::uint32_t Pixel(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * bytes_per_line +
                           static_cast<std::size_t>(x) * bytes_per_pixel;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes_per_pixel; ++i) {
      const std::uint32_t byte = pixels[at + static_cast<std::size_t>(i)];
      value |= msb_first ? byte << (8 * (bytes_per_pixel - 1 - i)) : byte << (8 * i);
    }
    return value;
  }
  static int Component(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    return static_cast<int>((value & mask) >> shift);
  }
  std::uint32_t Rgb(int x, int y) const {
    const std::uint32_t v = Pixel(x, y);
    return static_cast<std::uint32_t>(Component(v, red_mask) << 16 |
                                      Component(v, green_mask) << 8 | Component(v, blue_mask));
  }
};

std::uint32_t Big_Endian(const std::vector<std::uint8_t>& bytes, std::size_t field) {
  const std::size_t at = field * 4;
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

Shot Read_Shot(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (bytes.size() < 100) throw std::runtime_error("not a screenshot: " + path);
  const std::uint32_t header_size = Big_Endian(bytes, 0);
  if (Big_Endian(bytes, 1) != 7 || Big_Endian(bytes, 2) != 2) {
    throw std::runtime_error("not a ZPixmap xwd dump: " + path);
  }
  Shot shot;
  shot.width = static_cast<int>(Big_Endian(bytes, 4));
  shot.height = static_cast<int>(Big_Endian(bytes, 5));
  shot.msb_first = Big_Endian(bytes, 7) != 0;
  shot.bytes_per_pixel = static_cast<int>(Big_Endian(bytes, 11)) / 8;
  shot.bytes_per_line = static_cast<int>(Big_Endian(bytes, 12));
  shot.red_mask = Big_Endian(bytes, 14);
  shot.green_mask = Big_Endian(bytes, 15);
  shot.blue_mask = Big_Endian(bytes, 16);
  const std::uint32_t colours = Big_Endian(bytes, 19);
  if (shot.bytes_per_pixel < 3 || shot.bytes_per_pixel > 4) {
    throw std::runtime_error("only 24- and 32-bit screenshots are read");
  }
  const std::uint64_t start = std::uint64_t{header_size} + std::uint64_t{colours} * 12;
  const std::uint64_t size = std::uint64_t(shot.bytes_per_line) * std::uint64_t(shot.height);
  if (start + size > bytes.size()) throw std::runtime_error("screenshot cut short: " + path);
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  bytes.resize(static_cast<std::size_t>(size));
  shot.pixels = std::move(bytes);
  return shot;
}

std::uint32_t Colour(const std::string& text) {
  int r = 0, g = 0, b = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d", &r, &g, &b) != 3) {
    throw std::runtime_error("a colour is R,G,B: " + text);
  }
  return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

int Whole(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

int Prepare(const std::string& root, int count) {
  const fs::path photos = fs::path(root) / "Photos";
  fs::create_directories(photos / "Zoo");
  korvo::testing::Make_Camera_Jpegs((photos / "Pictures").string(), count, 1600, 1200);
  korvo::Create_Registry_Key(korvo::Program_Registry_Key);
  korvo::Write_Registry_Value(korvo::Program_Registry_Key, korvo::Settings_Value_Name,
                              "DIR:'" + (photos / "Zoo").string() + "'");
  return 0;
}

int Inspect(const std::string& command, int argc, char** argv) {
  const int first_colour = command == "band" ? 8 : 7;
  if (argc <= first_colour) {
    throw std::runtime_error("usage: " + command + " SHOT X Y W H " +
                             (command == "band" ? "MIN " : "") + "R,G,B...");
  }
  const Shot shot = Read_Shot(argv[2]);
  const int x0 = std::max(0, Whole(argv[3])), y0 = std::max(0, Whole(argv[4]));
  const int x1 = std::min(shot.width, x0 + Whole(argv[5]));
  const int y1 = std::min(shot.height, y0 + Whole(argv[6]));
  const int line_minimum = command == "band" ? Whole(argv[7]) : 1;
  std::vector<std::uint32_t> colours;
  for (int i = first_colour; i < argc; ++i) colours.push_back(Colour(argv[i]));
  long count = 0;
  int left = -1, top = -1, right = -1, bottom = -1;
  for (int y = y0; y < y1; ++y) {
    int line_left = -1, line_right = -1, line_count = 0;
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t rgb = shot.Rgb(x, y);
      bool listed = false;
      for (std::uint32_t c : colours) listed = listed || rgb == c;
      if (command == "other" ? listed : !listed) continue;
      ++line_count;
      if (line_left < 0) line_left = x;
      line_right = x;
    }
    if (line_count < line_minimum) continue;
    count += line_count;
    if (left < 0 || line_left < left) left = line_left;
    right = std::max(right, line_right);
    if (top < 0) top = y;
    bottom = y;
  }
  if (command == "count") {
    std::cout << count << "\n";
  } else if (count == 0) {
    std::cout << "none\n";
  } else {
    std::cout << left << " " << top << " " << right - left + 1 << " " << bottom - top + 1 << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "prepare" && argc == 4) return Prepare(argv[2], Whole(argv[3]));
    if (command == "box" || command == "band" || command == "other" || command == "count") {
      return Inspect(command, argc, argv);
    }
    std::cerr << "usage: korvo_start_xtool prepare ROOT COUNT | box|other|count SHOT X Y W H "
                 "R,G,B... | band SHOT X Y W H MIN R,G,B...\n";
  } catch (const std::exception& error) {
    std::cerr << "korvo_start_xtool: " << error.what() << "\n";
  }
  return 2;
}
