// Thumbnails of a folder of camera pictures: 200 copies of a 12-megapixel JPEG loaded at an
// eighth through the library's export, on one thread and on every hardware thread (the
// threads argument; 0 means all), each thread taking the next file not yet taken. The files
// are made once per run (quality 90, 4:2:0 sampling like a camera's) in the folder
// $KORVO_THUMBNAIL_BENCH_DIR (default /tmp/korvo-thumbnail-bench), which is left in place so
// that bench/compare_thumbnails.sh can hand the same files to another thumbnailer.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"

namespace {
namespace thumbnail_bench {

using namespace korvo_bench;

constexpr int kFiles = 200;

// The files, made on first use; empty when they could not be made.
const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = [] {
    namespace fs = std::filesystem;
    const fs::path folder =
        Bench_File("KORVO_THUMBNAIL_BENCH_DIR", "/tmp/korvo-thumbnail-bench");
    std::error_code error;
    fs::create_directories(folder, error);
    const PelorixBitmap picture = Photo((folder / "picture.ppm").string());
    const fs::path first = folder / "photo-000.jpg";
    std::int32_t size = 0;
    if (picture == nullptr ||
        Save_Bitmap_To_File(picture, first.c_str(), 1, "", "", "", 90, 300, 300, &size) == 0) {
      return std::vector<std::string>();
    }
    fs::remove(folder / "picture.ppm", error);
    std::vector<std::string> made{first.string()};
    for (int i = 1; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "photo-%03d.jpg", i);
      const fs::path copy = folder / name;
      if (!fs::copy_file(first, copy, fs::copy_options::overwrite_existing, error)) {
        return std::vector<std::string>();
      }
      made.push_back(copy.string());
    }
    return made;
  }();
  return files;
}

void BM_Thumbnails200Files(benchmark::State& state) {
  const std::vector<std::string>& files = Files();
  if (files.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const int threads = Threads_Asked(state);
  state.counters["threads"] = threads;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i = next++; i < files.size(); i = next++) {
        const PelorixBitmap bitmap = Load_Bitmap_From_File(files[i].c_str(), 1, 8, 0);
        if (bitmap == nullptr) {
          ++failures;
          continue;
        }
        platform::DeleteObject(bitmap);
      }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
  }
  if (failures > 0) state.SkipWithError("a load failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_Thumbnails200Files)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace thumbnail_bench
}  // namespace
