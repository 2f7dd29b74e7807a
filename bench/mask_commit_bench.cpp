// The editing view's Commit of a mask action on a 4000 x 3000 (12-megapixel) photo in a
// 1920 x 1080 view, the effect previewed, as the Wand commits it: burn through the whole
// picture selected. Each iteration first selects the whole picture again (untimed: a new
// selection, whose preview is drawn), so that every Commit writes the effect:
// - Commit alone: the effect into the picture, the picture's base copy, and the view shown
//   again;
// - Commit and the preview after it: the same, then the whole picture selected again and its
//   preview drawn, so that work a Commit leaves to the next preview shows too.
// Build the file against two versions of the view to set their Commits side by side; the same
// benchmark code runs on both.
#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"
#include "bench/picture_scene.h"
#include "bench/zoom_bench_host.h"
#include "edit_view/zan_zoom.h"

namespace {
namespace mask_commit_bench {

constexpr int View_Width = 1920, View_Height = 1080;
constexpr std::int32_t Burn = 9;

// The view over the photo under the mask action, burn previewed.
struct Commit_Scene {
  bench::Zoom_Bench_Host host{View_Width, View_Height};
  korvo::zanZoom* view = nullptr;
  Commit_Scene() {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    // The library's 4000 x 3000 photo, also written as a binary PPM under
    // $KORVO_COMMIT_BENCH_FILE (default /tmp/korvo-commit-bench-12mp.ppm).
    view->Set_Picture(1, Create_Bitmap_Copy_CPP(korvo_bench::Photo(korvo_bench::Bench_File(
                             "KORVO_COMMIT_BENCH_FILE", "/tmp/korvo-commit-bench-12mp.ppm"))));
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->set_ZoomViewAction(4);
    view->SetExposureControl(180, 2);
    view->set_MaskFeathering(3);
    view->set_MaskAction(Burn);
    view->set_PreviewMaskAction(true);
    view->SelectAll();
  }
  ~Commit_Scene() { host.Unload(); }
};

Commit_Scene& Scene() {
  static Commit_Scene scene;
  return scene;
}

void BM_Commit(benchmark::State& state) {
  Commit_Scene& s = Scene();
  for (auto _ : state) {
    state.PauseTiming();
    s.view->SelectAll();
    state.ResumeTiming();
    s.view->CommitMaskAction();
  }
}

void BM_Commit_And_Next_Preview(benchmark::State& state) {
  Commit_Scene& s = Scene();
  for (auto _ : state) {
    s.view->CommitMaskAction();
    s.view->SelectAll();
  }
}

BENCHMARK(BM_Commit)->Name("Commit/Burn")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Commit_And_Next_Preview)
    ->Name("Commit/Burn/AndNextPreview")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace mask_commit_bench
}  // namespace
