// Blur and unsharp masking of a 12-megapixel RGB picture through the library's exports: a blur
// of radius 5 (25 taps) at full weight and an unsharp mask of radius 2 (13 taps), each on one
// thread and on every hardware thread (the threads argument; 0 means all); and one brush dab:
// a 100-pixel blur patch of radius 5 on the same picture. The picture is made once per run and
// also written as a binary PPM under $KORVO_BLUR_BENCH_FILE (default
// /tmp/korvo-blur-bench-12mp.ppm), so bench/compare_blur.sh can hand it to other tools.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"

namespace {
namespace blur_bench {

using namespace korvo_bench;

PelorixBitmap Picture() { return Photo(Bench_File("KORVO_BLUR_BENCH_FILE", "/tmp/korvo-blur-bench-12mp.ppm")); }

void BM_BlurRadius5(benchmark::State& state) {
  Run(state, Picture(), [](PelorixBitmap p) { return Create_Blurred_Bitmap_CPP(p, 5.0f, 255, 7); });
}
void BM_UnsharpRadius2(benchmark::State& state) {
  Run(state, Picture(), [](PelorixBitmap p) {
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

}  // namespace blur_bench
}  // namespace
