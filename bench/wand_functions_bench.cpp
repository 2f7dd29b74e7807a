// Speed of the Wand window's function set-ups: the window (Wand_Form) shown offscreen with its
// real editing view over a 6000 x 4000 (24-megapixel) picture, the whole picture selected and
// the effect preview on. Each benchmark Wand/SetUp/<n> presses function n's button after
// another function's and times until the view has repainted (the events drained). The counter
// "sets" is the number of parameter sets the set-up hands the view, counted on a second window
// over the recording view, which receives exactly what the real view does.
// bench/compare_wand_functions.sh sets the times beside libvips doing each function's operation
// on the same picture. Nothing passes or fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "bench/kept_scene.h"
#include "bench/wand_scene.h"
#include "edit_view/testing/fake_zoom.h"
#include "platform/forms/testing/test_support.h"
#include "wand/wand_form.h"

namespace {
namespace wand_functions_bench {

struct Scene : bench::Wand_Photo_Scene {
  Scene() {
    counted =
        platform::New<korvo::Wand_Form>(program->form, korvo::Editing_Window_Needs{{}, &fake});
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
  korvo::test::Fake_Zoom fake;
  platform::FormPtr<korvo::Wand_Form> counted;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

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

}  // namespace wand_functions_bench
}  // namespace
