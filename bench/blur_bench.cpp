// Blur and unsharp masking of a 12-megapixel RGB picture through the library's exports: a blur
// of radius 5 (25 taps) at full weight and an unsharp mask of radius 2 (13 taps), each on one
// thread and on every hardware thread (the threads argument; 0 means all); and one brush dab:
// a 100-pixel blur patch of radius 5 on the same picture. The picture is made once per run and
// also written as a binary PPM under $KORVO_BLUR_BENCH_FILE (default
// /tmp/korvo-blur-bench-12mp.ppm), so bench/compare_blur.sh can hand it to other tools.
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

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth shading with fine detail and a little noise, like a photograph rather than a flat
// or a random picture.
std::uint8_t Sample(int x, int y, int c, std::uint32_t& noise) {
  noise = noise * 1664525u + 1013904223u;
  const int shade = (x * 255 / kWidth) * (c + 1) / 3 + (y * 255 / kHeight) * (3 - c) / 3;
  const int detail = ((x / 3 + y / 5 + c) % 7) * 6;
  return static_cast<std::uint8_t>((shade / 2 + detail + static_cast<int>(noise >> 28)) & 0xFF);
}

std::string Bench_File() {
  const char* path = std::getenv("KORVO_BLUR_BENCH_FILE");
  return path != nullptr && *path != '\0' ? path : "/tmp/korvo-blur-bench-12mp.ppm";
}

// The picture, made once; its PPM copy is written beside it.
PelorixBitmap Picture() {
  static const PelorixBitmap bitmap = [] {
    const PelorixBitmap made = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
    const auto section = platform::find_object<platform::Bitmap>(made);
    if (!section) return made;
    std::vector<std::uint8_t> ppm_row(static_cast<std::size_t>(kWidth) * 3);
    std::unique_ptr<FILE, int (*)(FILE*)> ppm(std::fopen(Bench_File().c_str(), "wb"), std::fclose);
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

// Sets the library's thread count for one benchmark: 1, or every hardware thread for 0.
void Use_Threads(benchmark::State& state) {
  const auto threads = state.range(0);
  const unsigned all = std::thread::hardware_concurrency();
  const std::string value = std::to_string(threads > 0 ? threads : (all > 0 ? all : 1));
  setenv("PELORIX_THREADS", value.c_str(), 1);
  state.counters["threads"] = std::stod(value);
}

template <class Make>
void Run(benchmark::State& state, Make make) {
  const PelorixBitmap picture = Picture();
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

void BM_BlurRadius5(benchmark::State& state) {
  Run(state, [](PelorixBitmap p) { return Create_Blurred_Bitmap_CPP(p, 5.0f, 255, 7); });
}
void BM_UnsharpRadius2(benchmark::State& state) {
  Run(state, [](PelorixBitmap p) {
    return Create_Unsharp_Masked_Bitmap_CPP(p, 1.5f, 1.5f, 2.0f, 2, 2, 7);
  });
}

// One dab of a 100-pixel blur brush: the patch with its margin is copied, blurred and painted
// back through a full Effect mask.
void BM_BlurDab100(benchmark::State& state) {
  const PelorixBitmap picture = Picture();
  const PelorixBitmap destination = Create_Bitmap_Copy_CPP(picture);
  if (picture == nullptr || destination == nullptr) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  Use_Threads(state);
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(kWidth) * kHeight, 65535);
  for (auto _ : state) {
    if (Blur_Bitmap_Patch_CPP(picture, destination, kWidth / 2, kHeight / 2, 100, 100,
                              effect.data(), 5.0f, 255, 7) != -1) {
      state.SkipWithError("the dab failed");
      break;
    }
  }
  platform::DeleteObject(destination);
}

BENCHMARK(BM_BlurRadius5)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnsharpRadius2)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurDab100)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
