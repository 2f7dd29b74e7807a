// Speed of the Wand window's function set-ups: the window (Wand_Form) shown offscreen with its
// real editing view over a 6000 x 4000 (24-megapixel) picture, the whole picture selected and
// the effect preview on. Each benchmark Wand/SetUp/<n> presses function n's button after
// another function's and times until the view has repainted (the events drained). The counter
// "sets" is the number of parameter sets the set-up hands the view, counted on a second window
// over the recording view, which receives exactly what the real view does.
// bench/compare_wand_functions.sh sets the times beside libvips doing each function's operation
// on the same picture. Nothing passes or fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bench/wand_bench_picture.h"
#include "edit_view/testing/fake_zoom.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "wand/wand_form.h"

namespace {

namespace fs = std::filesystem;

constexpr int Width = 6000, Height = 4000;

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    const fs::path root = fs::temp_directory_path() / "korvo-wand-functions-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    program = std::make_unique<korvo::testing::Window_Test_Host>(root.string());
    form = platform::New<korvo::Wand_Form>(program->form);
    form->Wand_Dialog(1, {});
    korvo::zanZoom& view = *form->Preview_zanZoom;
    view.Set_Picture(1, bench::Make_Wand_Bench_Picture(Width, Height));
    view.Switch_To_Picture(1);
    view.ZoomToFit();
    view.SelectAll();
    form->tools.Mask_Preview_zanButtonPanel->set_ButtonState(2, 2);
    form->tools.Apply_Mask_Preview_Mode();
    platform::test::process_events();
    counted = platform::New<korvo::Wand_Form>(program->form, korvo::Wand_Form_Needs{{}, &fake});
    counted->Wand_Dialog(1, {});
  }
  // The parameter sets a press of the function's button sends, on the recording view.
  int Sets(std::int32_t function) {
    static const std::set<std::string> parameter_sets = {
        "SetWandProperties", "SetPaintColor", "SetMappingTables", "SetHSVScaleParameters",
        "SetRangeCompressionParameters", "SetColorMix", "SetExposureControl",
        "SetSharpenParameters", "SetBlurParameters"};
    counted->Wand_Function_ButtonPressed(function == 1 ? 2 : 1);
    fake.Clear_Calls();
    counted->Wand_Function_ButtonPressed(function);
    int sets = 0;
    for (const korvo::test::Fake_Call& call : fake.Calls()) {
      sets += parameter_sets.count(call.Member) != 0 ? 1 : 0;
    }
    return sets;
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  korvo::test::Fake_Zoom fake;
  platform::FormPtr<korvo::Wand_Form> form;
  platform::FormPtr<korvo::Wand_Form> counted;
};

// Kept to the end of the program and never taken apart: the windows' widgets and timers
// cannot be destroyed once the program's exit has begun taking Qt and the clock down.
Scene& The_Scene() {
  static Scene* const scene = new Scene;
  return *scene;
}

void Set_Up(benchmark::State& state) {
  Scene& scene = The_Scene();
  const auto function = static_cast<std::int32_t>(state.range(0));
  // Another function first, so that each press is a switch.
  const std::int32_t other = function == 1 ? 2 : 1;
  for (auto _ : state) {
    state.PauseTiming();
    scene.form->Wand_Function_ButtonPressed(other);
    platform::test::process_events();
    state.ResumeTiming();
    scene.form->Wand_Function_ButtonPressed(function);
    platform::test::process_events();
  }
  state.counters["sets"] = scene.Sets(function);
}
BENCHMARK(Set_Up)->Name("Wand/SetUp")->DenseRange(1, 10)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
