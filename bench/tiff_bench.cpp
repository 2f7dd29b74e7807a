// Reading and writing an uncompressed 12-megapixel RGB TIFF (4000 x 3000, the widest the
// reader takes) through the library's exports. The picture is written once per run by the
// library's own writer under $KORVO_TIFF_BENCH_FILE (default /tmp/korvo-tiff-bench-12mp.tif),
// so bench/compare_tiffcp.sh can copy the same file with tiffcp. Saves go beside it, under
// the same name with "-out" added, and are flushed to disk like every save of the library.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {
namespace tiff_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int32_t kTIFF = 2;

std::string Bench_File() {
  const char* path = std::getenv("KORVO_TIFF_BENCH_FILE");
  return path != nullptr && *path != '\0' ? path : "/tmp/korvo-tiff-bench-12mp.tif";
}

std::string Output_File() {
  std::string path = Bench_File();
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path + "-out" : path.insert(dot, "-out");
}

// A picture with some variety in every sample; an uncompressed file costs the same whatever
// it holds, but the pixels should not all be one value.
PelorixBitmap Make_Bitmap() {
  const PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  const auto section = platform::find_object<platform::Bitmap>(bitmap);
  if (!section) return nullptr;
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = section->row(y);
    for (int x = 0; x < kWidth * 3; ++x) row[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  }
  return bitmap;
}

// Writes the picture to read; the path, or empty when it could not be written.
const std::string& Picture() {
  static const std::string path = [] {
    const std::string file = Bench_File();
    const PelorixBitmap bitmap = Make_Bitmap();
    std::int32_t size = 0;
    const bool saved = bitmap != nullptr &&
                       Save_Bitmap_To_File(bitmap, file.c_str(), kTIFF, "benchmark", "", "", -1,
                                           300, 300, &size) != 0;
    if (bitmap != nullptr) platform::DeleteObject(bitmap);
    return saved ? file : std::string();
  }();
  return path;
}

void BM_ReadTiff12Megapixels(benchmark::State& state) {
  const std::string& path = Picture();
  if (path.empty()) {
    state.SkipWithError("the picture could not be written");
    return;
  }
  for (auto _ : state) {
    const PelorixBitmap bitmap = Load_Bitmap_From_File(path.c_str(), kTIFF, 1, 0);
    if (bitmap == nullptr) {
      state.SkipWithError("the load failed");
      return;
    }
    platform::DeleteObject(bitmap);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 3);
}
BENCHMARK(BM_ReadTiff12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteTiff12Megapixels(benchmark::State& state) {
  const PelorixBitmap bitmap = Make_Bitmap();
  if (bitmap == nullptr) {
    state.SkipWithError("no bitmap");
    return;
  }
  const std::string out = Output_File();
  for (auto _ : state) {
    std::int32_t size = 0;
    if (Save_Bitmap_To_File(bitmap, out.c_str(), kTIFF, "benchmark", "", "", -1, 300, 300,
                            &size) == 0) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  platform::DeleteObject(bitmap);
  std::remove(out.c_str());
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 3);
}
BENCHMARK(BM_WriteTiff12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tiff_bench
}  // namespace
