// Speed of the Wand window's Next: the window (Wand_Form) opened offscreen on three 6000 x 4000
// (24-megapixel) JPEGs, and Next pressed on the first, so that the second is fetched from the
// main window, handed to the view, fitted and painted (the events drained): what a person waits
// for before the picture shows. The view may paint a reduced read first and take the whole
// picture on another thread; Wand/Next/whole times the press until the whole picture is in the
// view's layers as well (taken as soon as anything reads them). The window is opened anew before each
// press (not timed), since a picture once fetched stays in the view. bench/compare_wand_next.sh
// sets them beside djpeg of the same file, kept where KORVO_WAND_NEXT_BENCH_DIR says. Reports;
// neither passes nor fails.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/kept_scene.h"
#include "bench/wand_scene.h"
#include "platform/forms/testing/test_support.h"
#include "wand/wand_form.h"

namespace {

struct Scene : bench::Wand_Bench_Host {
  Scene()
      : Wand_Bench_Host(
            std::vector<korvo::testing::Test_Picture>{
                {.name = "first.jpg", .width = 6000, .height = 4000},
                {.name = "second.jpg", .width = 6000, .height = 4000},
                {.name = "third.jpg", .width = 6000, .height = 4000}},
            "KORVO_WAND_NEXT_BENCH_DIR") {}
  void Open() {
    window = platform::New<korvo::Wand_Form>(program->form);
    window->Wand_Dialog(2, program->Keys());
    platform::test::process_events();
  }
  void Close() {
    if (window && window->Loaded()) window->Close_Window();
  }
  platform::FormPtr<korvo::Wand_Form> window;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Next_Picture(benchmark::State& state, bool whole) {
  Scene& scene = The_Scene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    scene.Open();
    state.ResumeTiming();
    scene.window->Navigate_ButtonPressed(3);
    platform::test::process_events();
    // Reading the picture's layer waits (without spinning) for the whole picture and takes it.
    if (whole)
      benchmark::DoNotOptimize(scene.window->Preview_View().BitmapHandle(korvo::Image_Layer_ID));
  }
  scene.Close();
}
BENCHMARK_CAPTURE(Next_Picture, shown, false)->Name("Wand/Next")->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(Next_Picture, whole, true)->Name("Wand/Next/whole")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
