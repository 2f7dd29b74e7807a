// Brush dabs and statistics on a 12-megapixel photo: a dab runs under the mouse, so a
// 100-pixel soft dab should take well under 5 ms; histograms and masked ranges run over the
// whole picture while the analysis panels wait.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "imagelib/exports/pelorix.h"
#include "platform/core/bitmap.h"
#include "platform/core/handles.h"

namespace {
namespace brush_dab_bench {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// The dab's radius is kDab / 2 = 50 around a centre pixel, so it spans 101 pixels; the calls below
// therefore pass kDab + 1 as its width and height.
constexpr int kDab = 100;

// A photo-like RGB picture with smooth gradients and some texture.
PelorixBitmap Make_Photo() {
  PelorixBitmap bitmap = Create_Empty_Bitmap_CPP(kWidth, kHeight, 3, 8);
  platform::DIBSECTION ds{};
  platform::GetObject(bitmap, sizeof ds, &ds);
  auto* bits = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
  for (int y = 0; y < kHeight; ++y) {
    // Rows are reached through the section's own stride, so any padding at a row's end is skipped
    // rather than written as pixels.
    std::uint8_t* row = bits + static_cast<std::size_t>(y) * ds.dsBm.bmWidthBytes;
    for (int x = 0; x < kWidth; ++x) {
      row[3 * x] = static_cast<std::uint8_t>((x / 16 + y / 9) & 0xFF);
      // The sum reaches 3999 * 7 + 2999 * 3 = 36990, which shifts down to 577; the cast keeps the
      // low byte, 65, so this channel wraps instead of saturating.
      row[3 * x + 1] = static_cast<std::uint8_t>((x * 7 + y * 3) >> 6);
      row[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  }
  return bitmap;
}

// Members initialise in the order declared: source must stay ahead of destination, which is copied
// from it. The constructor body then writes the dab into the zeroed mask.
struct Photo {
  PelorixBitmap source = Make_Photo();
  PelorixBitmap destination = Create_Bitmap_Copy_CPP(source);
  // A stroke's Effect mask holding one soft round dab at the centre.
  std::vector<std::uint16_t> effect =
      std::vector<std::uint16_t>(static_cast<std::size_t>(kWidth) * kHeight, 0);
  Photo() {
    const int cx = kWidth / 2, cy = kHeight / 2, r = kDab / 2;
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        // The weight falls with the square of the distance: 65535 at the centre, 49151 at 25
        // pixels (d = 0.5). From 50 pixels outwards the mask stays 0, so the square's corners have
        // no weight.
        const double d = std::hypot(x - cx, y - cy) / r;
        if (d < 1.0)
          effect[static_cast<std::size_t>(y) * kWidth + x] =
              static_cast<std::uint16_t>(65535 * (1.0 - d * d));
      }
    }
  }
  ~Photo() {
    platform::DeleteObject(source);
    platform::DeleteObject(destination);
  }
};

// Built on the first call and shared by the benchmarks below. Each calls it before its timed loop,
// so making the pictures is not measured; what one benchmark paints into destination is still
// there for the next.
Photo& The_Photo() {
  static Photo photo;
  return photo;
}

void BM_WeightedPaintDab(benchmark::State& state) {
  Photo& p = The_Photo();
  // The corner is (1950, 1450), so the 101-pixel patch covers columns 1950 to 2050, exactly the
  // square the mask's dab was drawn in.
  const int left = kWidth / 2 - kDab / 2, top = kHeight / 2 - kDab / 2;
  for (auto _ : state) {
    PelorixBitmap patch = Copy_Bitmap_Patch_From_Bitmap_CPP(p.source, left, top, kDab + 1, kDab + 1);
    benchmark::DoNotOptimize(Paint_Weighted_Bitmap_Into_Bitmap_CPP(p.source, p.destination,
                                                                   p.effect.data(), patch, left, top));
    // Copying and freeing the patch are both part of the measured time; freeing it in each pass
    // keeps bitmaps from piling up.
    platform::DeleteObject(patch);
  }
}
BENCHMARK(BM_WeightedPaintDab)->Unit(benchmark::kMicrosecond);

void BM_ColourPaintDab(benchmark::State& state) {
  Photo& p = The_Photo();
  const std::int32_t mode = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state)
    Paint_Into_Bitmap_CPP(p.source, p.destination, p.effect.data(), kWidth / 2, kHeight / 2,
                          kDab + 1, kDab + 1, 30, 200, 180, 200, 220, 200, mode);
}
BENCHMARK(BM_ColourPaintDab)->Arg(-1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DodgeDab(benchmark::State& state) {
  Photo& p = The_Photo();
  // The position passed is the dab's centre, not the top left corner that the weighted paint
  // takes.
  for (auto _ : state)
    Dodge_Or_Burn_Bitmap_CPP(p.source, p.destination, kWidth / 2, kHeight / 2, kDab + 1, kDab + 1,
                             p.effect.data(), 200, -1, 2);
}
BENCHMARK(BM_DodgeDab)->Unit(benchmark::kMicrosecond);

void BM_LuminanceHistogram(benchmark::State& state) {
  Photo& p = The_Photo();
  std::vector<std::int32_t> histogram(256);
  std::int32_t count = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Compute_Bitmap_Color_Component_Histogram_CPP(p.source, 8, histogram.data(), &count));
}
BENCHMARK(BM_LuminanceHistogram)->Unit(benchmark::kMillisecond);

void BM_MaskedRanges(benchmark::State& state) {
  Photo& p = The_Photo();
  // One byte per pixel, all 1, so the mask is uniform over the whole picture; it is built once,
  // outside the timing.
  const std::vector<std::uint8_t> mask(static_cast<std::size_t>(kWidth) * kHeight, 1);
  std::int32_t out[18];
  for (auto _ : state)
    benchmark::DoNotOptimize(Compute_Masked_Area_RGB_HSV_Range_CPP(
        p.source, mask.data(), &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
        &out[7], &out[8], &out[9], &out[10], &out[11], &out[12], &out[13], &out[14], &out[15],
        &out[16], &out[17]));
}
BENCHMARK(BM_MaskedRanges)->Unit(benchmark::kMillisecond);

}  // namespace brush_dab_bench
}  // namespace
