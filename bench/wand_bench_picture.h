// The picture of the Wand window's benchmarks: a photo-like 6000 x 4000 (24-megapixel) picture
// as a bitmap the caller (or the view it is handed to) owns. Its pixels are made once per
// program, and written once as a binary PPM under $KORVO_WAND_BENCH_FILE (default
// /tmp/korvo-wand-bench-24mp.ppm) for the comparison scripts to give the other tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/photo_bench.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace bench {

inline constexpr int Wand_Bench_Width = 6000, Wand_Bench_Height = 4000;

inline platform::HBITMAP Make_Wand_Bench_Picture() {
  constexpr int width = Wand_Bench_Width, height = Wand_Bench_Height;
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> made(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
          made[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
              korvo_bench::Sample(x, y, c, noise, width, height);
        }
      }
    }
    const std::string file =
        korvo_bench::Bench_File("KORVO_WAND_BENCH_FILE", "/tmp/korvo-wand-bench-24mp.ppm");
    if (FILE* ppm = std::fopen(file.c_str(), "wb")) {
      std::fprintf(ppm, "P6\n%d %d\n255\n", width, height);
      std::fwrite(made.data(), 1, made.size(), ppm);
      std::fclose(ppm);
    }
    return made;
  }();
  const platform::HBITMAP bitmap = korvo::Create_Empty_Bitmap(width, height, 3);
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = section->row(y);
    const std::uint8_t* from = &pixels[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      row[x * 3] = from[x * 3 + 2];  // sections keep blue, green, red
      row[x * 3 + 1] = from[x * 3 + 1];
      row[x * 3 + 2] = from[x * 3];
    }
  }
  return bitmap;
}

}  // namespace bench
