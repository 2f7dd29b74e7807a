// Speed of the Retouch window's repair tools, in the window offscreen on a 6000 x 4000
// picture: an area sample of the qualifying colour through a polygon over most of the picture
// (the full-size mask filled from the polygon, and the masked statistics with their medians
// and cut ends), to be set beside `vips hist_find` of the same picture (kept where
// KORVO_RETOUCH_REPAIR_BENCH_DIR says, for bench/compare_retouch_repair.sh); and a red-eye
// repair through an ellipse of 600 x 400 picture pixels drawn with the mouse, from the press
// to the patch the window records (undone outside the timing). Reports; neither passes nor
// fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "retouch/retouch_form.h"

namespace {
namespace retouch_repair_bench {

constexpr std::int32_t Width = 6000, Height = 4000;

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    const char* kept = std::getenv("KORVO_RETOUCH_REPAIR_BENCH_DIR");
    keep = kept != nullptr && *kept != '\0';
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        keep ? std::string(kept) : environment->temp_dir(),
        std::vector<korvo::testing::Test_Picture>{
            {.name = "repair.jpg", .width = Width, .height = Height}});
    window = std::make_unique<korvo::Retouch_Form>(program->form);
    window->Retouch_Dialog(4, program->Keys());
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Retouch_Form> window;
  bool keep = false;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

// An octagon over most of the picture, reported as the view reports an outlined sample.
void BM_QualifyingAreaSample(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::Retouch_Form& window = *scene.window;
  window.Retouch_Function_ButtonPressed(9);
  std::vector<std::int32_t> points{1000, 200,  5000, 200,  5800, 1000, 5800, 3000,
                                         5000, 3800, 1000, 3800, 200,  3000, 200,  1000};
  korvo::zanZoom& view = *window.Preview_zanZoom;
  for (auto _ : state) {
    view.zanZoom_Interface::SampleAreaChanged.raise(1, 0, points, 8);
  }
  state.counters["qualifying_value"] = window.Qualifying_Color()[5];
}
BENCHMARK(BM_QualifyingAreaSample)->Unit(benchmark::kMillisecond)->UseRealTime();

// An ellipse of 600 x 400 picture pixels in the middle of the picture, dragged corner to
// corner with the mouse under Redeye, from the press to the recorded patch.
void BM_RedeyeRepair600x400(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::Retouch_Form& window = *scene.window;
  window.Retouch_Function_ButtonPressed(4);
  korvo::zanZoom& view = *window.Preview_zanZoom;
  const auto at = [&view](float x, float y) {
    return QPoint(static_cast<int>(view.ControlX(x)), static_cast<int>(view.ControlY(y)));
  };
  // The whole picture is shown, fitted to the view.
  const QPoint from = at(2700, 1800), to = at(3300, 2200);
  for (auto _ : state) {
    platform::test::mouse(view, QEvent::MouseMove, from, 0);
    platform::test::mouse(view, QEvent::MouseButtonPress, from, 1);
    for (int step = 1; step <= 8; ++step) {
      const QPoint through = from + (to - from) * step / 8;
      platform::test::mouse(view, QEvent::MouseMove, through, 1);
    }
    platform::test::mouse(view, QEvent::MouseButtonRelease, to, 1);
    state.PauseTiming();
    if (window.Patches().Return_PatchCount() != 1) state.SkipWithError("no patch recorded");
    window.Save_Undo_ButtonPressed(5);
    state.ResumeTiming();
  }
  state.counters["control_width"] = to.x() - from.x();
  state.counters["picture_width"] = view.ImageX(static_cast<float>(to.x())) -
                                    view.ImageX(static_cast<float>(from.x()));
}
BENCHMARK(BM_RedeyeRepair600x400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace retouch_repair_bench
}  // namespace
