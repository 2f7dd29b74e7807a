// Loading a 12-megapixel JPEG through the library's export, at full size and at an eighth
// (the thumbnail path). The picture is made once per run by the library's own writer, at
// quality 90 with 4:2:0 sampling like a camera's, under $KORVO_JPEG_BENCH_FILE (default
// /tmp/korvo-jpeg-bench-12mp.jpg), so bench/compare_djpeg.sh can decode the same file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {
namespace jpeg_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth shading with fine detail and a little noise: something between a flat picture,
// which decodes unrealistically fast, and pure noise, which no camera produces.
std::uint8_t Sample(int x, int y, int c, std::uint32_t& noise) {
  noise = noise * 1664525u + 1013904223u;
  const int shade = (x * 255 / kWidth) * (c + 1) / 3 + (y * 255 / kHeight) * (3 - c) / 3;
  const int detail = ((x / 3 + y / 5 + c) % 7) * 6;
  return static_cast<std::uint8_t>((shade / 2 + detail + static_cast<int>(noise >> 28)) & 0xFF);
}

std::string Bench_File() {
  const char* path = std::getenv("KORVO_JPEG_BENCH_FILE");
  return path != nullptr && *path != '\0' ? path : "/tmp/korvo-jpeg-bench-12mp.jpg";
}

// Writes the picture; the path, or empty when it could not be written.
std::string Make_Picture() {
  const std::string path = Bench_File();
  const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return {};
  std::uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = section->row(y);
    for (int x = 0; x < kWidth; ++x) {
      // Sections keep blue, green, red.
      for (int c = 0; c < 3; ++c) row[x * 3 + 2 - c] = Sample(x, y, c, noise);
    }
  }
  std::int32_t size = 0;
  const bool saved =
      Save_Bitmap_To_File(bitmap, path.c_str(), 1, "", "", "", 90, 300, 300, &size) != 0;
  platform::DeleteObject(bitmap);
  return saved ? path : std::string();
}

const std::string& Picture() {
  static const std::string path = Make_Picture();
  return path;
}

void BM_LoadJpeg12Megapixels(benchmark::State& state) {
  const std::string& path = Picture();
  if (path.empty()) {
    state.SkipWithError("the picture could not be written");
    return;
  }
  const auto reduction = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    const PelorixBitmap bitmap = Load_Bitmap_From_File(path.c_str(), 1, reduction, 0);
    if (bitmap == nullptr) {
      state.SkipWithError("the load failed");
      return;
    }
    platform::DeleteObject(bitmap);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LoadJpeg12Megapixels)
    ->ArgName("reduction")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace jpeg_bench
}  // namespace
