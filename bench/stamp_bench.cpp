// The clone stamp on a 6000 x 4000 picture shown at zoom 1 in a 1000 x 667 view, holding a
// 2000 x 2000 stamp: a bracketed move of the shape (the preview is redrawn at the new place),
// beside the same move without a stamp and one weighted paste of the patch (the pixel work a
// move cannot avoid); and Apply_Stamp beside that paste alone (the rest is the copy of the
// whole picture to the action-start layer). Report only: milliseconds per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/picture_scene.h"
#include "imagelib/exports/pelorix.h"
#include "picture_model/geometric_selection.h"
#include "platform/gdi/objects.h"

namespace {
namespace stamp_bench {

constexpr int kStamp = 2000;

struct Stamp_Scene {
  bench::Scene scene{1000, 667, 1.0f, 6000, 4000};
  korvo::zanGeometricSelection selection;
  explicit Stamp_Scene(bool with_stamp) {
    selection.set_SelectionPicture(&scene.picture);
    selection.set_AllowStampOperations(true);
    selection.set_StampOpacity(255);
    selection.set_StampHardness(128);
    selection.set_SelectionShape(korvo::Shape_Rectangle);
    selection.Set_Rectangle(2000, 1000, 2000 + kStamp, 1000 + kStamp);
    if (with_stamp) selection.Sample_Stamp();
  }
};

void Move(benchmark::State& state, bool with_stamp) {
  Stamp_Scene s(with_stamp);
  float step = 1;
  for (auto _ : state) {
    s.selection.Displace_Selection(step, 0);
    step = -step;
  }
  state.counters["stamp"] = s.selection.State().Stamp_Sampled ? 1 : 0;
}
void BM_Move_With_Stamp(benchmark::State& state) { Move(state, true); }
void BM_Move_Without_Stamp(benchmark::State& state) { Move(state, false); }

// One paste of a 2000 x 2000 patch by its weights into the 6000 x 4000 picture.
void BM_Paste_Weighted_Patch(benchmark::State& state) {
  Stamp_Scene s(false);
  const platform::HBITMAP picture = s.scene.picture.ImageHandle(korvo::Image_Layer_ID);
  const platform::HBITMAP patch = Copy_Bitmap_Patch_From_Bitmap_CPP(picture, 2000, 1000, kStamp, kStamp);
  std::vector<std::uint8_t> weights(static_cast<std::size_t>(kStamp) * kStamp, 128);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Paste_Weighted_Bitmap_Into_Bitmap_CPP(picture, patch, 2001, 1000, weights.data(), 0));
  platform::DeleteObject(patch);
}

void BM_Apply_Stamp(benchmark::State& state) {
  Stamp_Scene s(true);
  for (auto _ : state) s.selection.Apply_Stamp(false);
}

BENCHMARK(BM_Move_With_Stamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move_Without_Stamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste_Weighted_Patch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply_Stamp)->Unit(benchmark::kMillisecond);

}  // namespace stamp_bench
}  // namespace
