// Scaling and turning a 12-megapixel RGB picture through the library's exports: a reduction to
// 25% with Lanczos3 and with the cubic Mitchell filter, and a 7-degree rotation, each on one
// thread and on every hardware thread (the threads argument; 0 means all). The picture is made
// once per run and also written as a binary PPM under $KORVO_RESAMPLE_BENCH_FILE (default
// /tmp/korvo-resample-bench-12mp.ppm), so bench/compare_resample.sh can hand the same picture
// to other tools.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"

namespace {
namespace resample_bench {

using namespace korvo_bench;

PelorixBitmap Picture() { return Photo(Bench_File("KORVO_RESAMPLE_BENCH_FILE", "/tmp/korvo-resample-bench-12mp.ppm")); }

void BM_ScaleQuarterLanczos3(benchmark::State& state) {
  Run(state, Picture(), [](PelorixBitmap p) { return Create_Scaled_Bitmap_CPP(p, kWidth / 4, kHeight / 4, 7); });
}
void BM_ScaleQuarterMitchell(benchmark::State& state) {
  Run(state, Picture(), [](PelorixBitmap p) { return Create_Scaled_Bitmap_CPP(p, kWidth / 4, kHeight / 4, 8); });
}
void BM_Rotate7Degrees(benchmark::State& state) {
  Run(state, Picture(), [](PelorixBitmap p) { return Create_Arbitrarily_Rotated_Bitmap_CPP(p, 7.0f); });
}

BENCHMARK(BM_ScaleQuarterLanczos3)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleQuarterMitchell)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Rotate7Degrees)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace resample_bench
}  // namespace
