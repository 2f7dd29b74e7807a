// Speed of the Wand window's Next: the window (Wand_Form) opened offscreen on three 6000 x 4000
// (24-megapixel) JPEGs, and Next pressed on the first, so that the second is fetched from the
// main window at full size, handed to the view, fitted and painted (the events drained). The
// window is opened anew before each press (not timed), since a picture once fetched stays in
// the view. bench/compare_wand_next.sh sets it beside djpeg of the same file, kept where
// KORVO_WAND_NEXT_BENCH_DIR says. Reports; neither passes nor fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "wand/wand_form.h"

namespace {

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    const char* kept = std::getenv("KORVO_WAND_NEXT_BENCH_DIR");
    keep = kept != nullptr && *kept != '\0';
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        keep ? std::string(kept) : environment->temp_dir(),
        std::vector<korvo::testing::Test_Picture>{
            {.name = "first.jpg", .width = 6000, .height = 4000},
            {.name = "second.jpg", .width = 6000, .height = 4000},
            {.name = "third.jpg", .width = 6000, .height = 4000}});
  }
  void Open() {
    window = platform::New<korvo::Wand_Form>(program->form);
    window->Wand_Dialog(2, program->Keys());
    platform::test::process_events();
  }
  void Close() {
    if (window && window->Loaded()) window->Close_Window();
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  platform::FormPtr<korvo::Wand_Form> window;
  bool keep = false;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Next_Picture(benchmark::State& state) {
  Scene& scene = The_Scene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    scene.Open();
    state.ResumeTiming();
    scene.window->Navigate_ButtonPressed(3);
    platform::test::process_events();
  }
  scene.Close();
}
BENCHMARK(Next_Picture)->Name("Wand/Next")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(5);

}  // namespace
