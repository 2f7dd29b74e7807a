// A soft brush dab of 100 pixels (radius 50, hardness 0, profile 1) as the editing view runs
// it under the mouse: making the brush's weight mask, merging it into a 12-megapixel stroke
// Effect mask, and the whole dab with a dodge of the picture through that Effect mask. The
// dabs walk along a stroke, 10 pixels apart, so the Effect mask fills as it would.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {
namespace brush_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The centre of the n-th dab of a stroke that sweeps the picture in rows 10 pixels apart.
void Dab_Centre(std::int64_t n, int radius, int& x, int& y) {
  const int across = (kWidth - 2 * radius) / 10;
  const int down = (kHeight - 2 * radius) / 10;
  x = radius + static_cast<int>(n % across) * 10;
  y = radius + static_cast<int>(n / across % down) * 10;
}

std::vector<std::uint8_t> Brush(int radius) {
  const auto side = static_cast<std::size_t>(2 * radius + 1);
  std::vector<std::uint8_t> brush(side * side);
  Calculate_Weighted_Brush_Mask_CPP(brush.data(), radius, 0, 255, 1);
  return brush;
}

void BM_SoftBrushMask(benchmark::State& state) {
  const auto radius = static_cast<int>(state.range(0));
  const auto side = static_cast<std::size_t>(2 * radius + 1);
  std::vector<std::uint8_t> brush(side * side);
  for (auto _ : state) {
    Calculate_Weighted_Brush_Mask_CPP(brush.data(), radius, 0, 255, 1);
    benchmark::DoNotOptimize(brush.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(side * side));
}
BENCHMARK(BM_SoftBrushMask)->ArgName("radius")->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SoftBrushDabIntoEffectMask(benchmark::State& state) {
  const auto radius = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> brush = Brush(radius);
  const int side = 2 * radius + 1;
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(kWidth) * kHeight, 0);
  std::int64_t n = 0;
  for (auto _ : state) {
    int x = 0, y = 0;
    Dab_Centre(n++, radius, x, y);
    Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), kWidth, kHeight, x - radius, y - radius,
                                         brush.data(), side, side);
    benchmark::DoNotOptimize(effect.data());
  }
}
BENCHMARK(BM_SoftBrushDabIntoEffectMask)->ArgName("radius")->Arg(50)->Unit(benchmark::kMicrosecond);

// Brush mask, Effect merge and a dodge of the dab's rectangle of a 12-megapixel RGB picture.
void BM_SoftBrushDabWithDodge(benchmark::State& state) {
  const auto radius = static_cast<int>(state.range(0));
  const int side = 2 * radius + 1;
  const PelorixBitmap source = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  const PelorixBitmap destination = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  const auto pixels = platform::find_object<platform::Bitmap>(source);
  if (!pixels || destination == nullptr) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = pixels->row(y);
    for (int x = 0; x < kWidth * 3; ++x) row[x] = static_cast<std::uint8_t>((x / 3 + y) * 7 % 251);
  }
  std::vector<std::uint16_t> effect(static_cast<std::size_t>(kWidth) * kHeight, 0);
  std::vector<std::uint8_t> brush(static_cast<std::size_t>(side) * side);
  std::int64_t n = 0;
  for (auto _ : state) {
    int x = 0, y = 0;
    Dab_Centre(n++, radius, x, y);
    Calculate_Weighted_Brush_Mask_CPP(brush.data(), radius, 0, 255, 1);
    Apply_Weight_Mask_To_Effect_Mask_CPP(effect.data(), kWidth, kHeight, x - radius, y - radius,
                                         brush.data(), side, side);
    Dodge_Or_Burn_Bitmap_CPP(source, destination, x, y, side, side, effect.data(), 128, -1, 2);
  }
  platform::DeleteObject(source);
  platform::DeleteObject(destination);
}
BENCHMARK(BM_SoftBrushDabWithDodge)->ArgName("radius")->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace brush_bench
}  // namespace
