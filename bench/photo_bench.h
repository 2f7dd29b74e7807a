// The 12-megapixel picture that the image-operation benchmarks share, and the loop that times
// one operation on it with the library's thread count set per benchmark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"
#include "platform/core/processors.h"

namespace korvo_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth shading with fine detail and a little noise, like a photograph rather than a flat
// or a random picture; the shading spans a picture of the given size.
inline std::uint8_t Sample(int x, int y, int c, std::uint32_t& noise, int width = kWidth,
                           int height = kHeight) {
  noise = noise * 1664525u + 1013904223u;
  const int shade = (x * 255 / width) * (c + 1) / 3 + (y * 255 / height) * (3 - c) / 3;
  const int detail = ((x / 3 + y / 5 + c) % 7) * 6;
  return static_cast<std::uint8_t>((shade / 2 + detail + static_cast<int>(noise >> 28)) & 0xFF);
}

// The file named by the environment variable, or the default.
inline std::string Bench_File(const char* variable, const char* fallback) {
  const char* path = std::getenv(variable);
  return path != nullptr && *path != '\0' ? path : fallback;
}

// Sample's pixels of a width x height picture (red, green, blue by row from the top), with their
// binary PPM copy written to ppm_file for the comparison scripts.
inline std::vector<std::uint8_t> Photo_Pixels(int width, int height, const std::string& ppm_file) {
  std::vector<std::uint8_t> made(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        made[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
            Sample(x, y, c, noise, width, height);
      }
    }
  }
  if (FILE* ppm = std::fopen(ppm_file.c_str(), "wb")) {
    std::fprintf(ppm, "P6\n%d %d\n255\n", width, height);
    std::fwrite(made.data(), 1, made.size(), ppm);
    std::fclose(ppm);
  }
  return made;
}

// Copies pixels as Photo_Pixels gives them into a 24-bit section of the same size.
inline void Copy_Into_Section(const std::vector<std::uint8_t>& pixels, int width, int height,
                              platform::HBITMAP bitmap) {
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = section->row(y);
    const std::uint8_t* from = &pixels[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      row[x * 3] = from[x * 3 + 2];  // sections keep blue, green, red
      row[x * 3 + 1] = from[x * 3 + 1];
      row[x * 3 + 2] = from[x * 3];
    }
  }
}

// The picture, made once per program; its binary PPM copy is written to ppm_file so that
// comparison scripts can hand the same picture to other tools.
inline PelorixBitmap Photo(const std::string& ppm_file) {
  static const PelorixBitmap bitmap = [&ppm_file] {
    const PelorixBitmap made = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
    const auto section = platform::find_object<platform::Bitmap>(made);
    if (!section) return made;
    std::vector<std::uint8_t> ppm_row(static_cast<std::size_t>(kWidth) * 3);
    std::unique_ptr<FILE, int (*)(FILE*)> ppm(std::fopen(ppm_file.c_str(), "wb"), std::fclose);
    if (ppm) std::fprintf(ppm.get(), "P6\n%d %d\n255\n", kWidth, kHeight);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* row = section->row(y);
      for (int x = 0; x < kWidth; ++x) {
        for (int c = 0; c < 3; ++c) {
          const std::uint8_t v = Sample(x, y, c, noise);
          row[x * 3 + 2 - c] = v;  // sections keep blue, green, red
          ppm_row[static_cast<std::size_t>(x) * 3 + c] = v;
        }
      }
      if (ppm) std::fwrite(ppm_row.data(), 1, ppm_row.size(), ppm.get());
    }
    return made;
  }();
  return bitmap;
}

// The threads a benchmark asks for in its first argument; 0 asks for as many as the program
// would start: one for each processor the process may run on.
inline int Threads_Asked(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : platform::Usable_Processors();
}

// Sets the library's thread count for one benchmark (Threads_Asked).
inline void Use_Threads(benchmark::State& state) {
  const int threads = Threads_Asked(state);
  setenv("PELORIX_THREADS", std::to_string(threads).c_str(), 1);
  state.counters["threads"] = threads;
}

template <class Make>
void Run(benchmark::State& state, PelorixBitmap picture, Make make) {
  if (picture == nullptr) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  Use_Threads(state);
  for (auto _ : state) {
    const PelorixBitmap made = make(picture);
    if (made == nullptr) {
      state.SkipWithError("the operation failed");
      return;
    }
    platform::DeleteObject(made);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace korvo_bench
