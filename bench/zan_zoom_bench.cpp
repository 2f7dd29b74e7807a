// The editing view's repaints of a 6000 x 4000 (24-megapixel) picture in a 1920 x 1080 view:
// Refresh at the fit ratio, 1 and 4, one ZoomIn from the fit ratio and a Scroll by a page; beside
// them the picture model's own Refresh of the same view (the picture 16 pixels smaller each way,
// as the view's scroll bars leave it), so the view's overhead shows.
#include <benchmark/benchmark.h>

#include "bench/picture_scene.h"
#include "bench/zoom_bench_host.h"
#include "edit_view/zan_zoom.h"

namespace {
namespace zan_zoom_bench {

constexpr int View_Width = 1920, View_Height = 1080;

struct View_Scene {
  bench::Zoom_Bench_Host host{View_Width, View_Height};
  korvo::zanZoom* view = nullptr;
  // ratio 0: the ratio that fits.
  explicit View_Scene(float ratio) {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    view->Set_Picture(1, bench::Make_Layer_Bitmap(6000, 4000));
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    if (ratio > 0) {
      view->set_ZoomRatio(ratio);
      view->set_ZoomCenterX(3000);
      view->set_ZoomCenterY(2000);
    }
    view->Refresh();
  }
  ~View_Scene() { host.Unload(); }
};

void View_Refresh(benchmark::State& state, float ratio) {
  View_Scene scene(ratio);
  for (auto _ : state) scene.view->Refresh();
}
void BM_View_Refresh_Fit(benchmark::State& s) { View_Refresh(s, 0); }
void BM_View_Refresh_One(benchmark::State& s) { View_Refresh(s, 1.0f); }
void BM_View_Refresh_Four(benchmark::State& s) { View_Refresh(s, 4.0f); }

void BM_View_ZoomIn_From_Fit(benchmark::State& state) {
  View_Scene scene(0);
  for (auto _ : state) {
    state.PauseTiming();
    scene.view->SetAutoPaint(false);
    scene.view->ZoomToFit();
    scene.view->SetAutoPaint(true);
    state.ResumeTiming();
    scene.view->ZoomIn();
  }
}

void BM_View_Scroll_Page(benchmark::State& state) {
  View_Scene scene(1.0f);
  int direction = 2;
  for (auto _ : state) {
    // Back and forth across the middle, so every scroll moves a page.
    scene.view->Scroll(direction, 0);
    direction = -direction;
  }
}

void Model_Refresh(benchmark::State& state, float ratio) {
  bench::Scene scene(View_Width - 16, View_Height - 16, ratio);
  for (auto _ : state) scene.picture.Refresh(korvo::Default_Layer_ID);
}
void BM_Model_Refresh_Fit(benchmark::State& s) { Model_Refresh(s, 0); }
void BM_Model_Refresh_One(benchmark::State& s) { Model_Refresh(s, 1.0f); }
void BM_Model_Refresh_Four(benchmark::State& s) { Model_Refresh(s, 4.0f); }

BENCHMARK(BM_View_Refresh_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model_Refresh_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_Refresh_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model_Refresh_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_Refresh_Four)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model_Refresh_Four)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_ZoomIn_From_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View_Scroll_Page)->Unit(benchmark::kMillisecond);

}  // namespace zan_zoom_bench
}  // namespace
