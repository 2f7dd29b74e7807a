// The Retouch window's layout on screens of 120 and 144 dpi, offscreen, in milliseconds:
// - opening the window on a 3000 x 2000 JPEG, from Retouch_Dialog to the picture painted in
//   its view (events handled), at 120 dpi (factor 1) and at 144 dpi (factor 0.8333);
// - the scaling of the parameter controls alone (Scale_Parameter_Controls), beside the same
//   number of plain Move calls that put the same controls at the same places, the primitive it
//   is made of. Before each timed pass every control is moved off its place, so both do the
//   same work of moving and sizing (a Move to where a control stands does nothing).
// Reports; neither passes nor fails.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/kept_scene.h"
#include "bench/window_layout_scene.h"
#include "platform/forms/controls.h"
#include "retouch/retouch_form.h"

namespace {
namespace retouch_layout_bench {

using korvo::bench::Placed;

struct Scene : korvo::bench::Offscreen_Window_Scene<korvo::Retouch_Form> {
  Scene() : Offscreen_Window_Scene({{.name = "photo.jpg", .width = 3000, .height = 2000}}) {}
  void Open(int dpi) {
    Close();
    Use_Screen(dpi);
    window->Retouch_Dialog(1, program->Keys());
    platform::DoEvents();
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void BM_OpenToThePaintedPicture(benchmark::State& state) {
  Scene& scene = The_Scene();
  const int dpi = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    Scene::Use_Screen(dpi);
    state.ResumeTiming();
    scene.window->Retouch_Dialog(1, scene.program->Keys());
    platform::DoEvents();
  }
  state.counters["factor"] = scene.window->Parameter_Scale_Factor();
  scene.Close();
}
BENCHMARK(BM_OpenToThePaintedPicture)->Arg(120)->Arg(144)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Collect(platform::Container& container, std::vector<Placed>& into) {
  for (platform::Control* child : container.children()) {
    into.push_back(korvo::bench::Place_Of(*child));
    if (child->kind() == platform::ControlKind::Frame) {
      Collect(dynamic_cast<platform::Frame&>(*child), into);
    }
  }
}

// The controls that Scale_Parameter_Controls places, where it places them at 144 dpi.
std::vector<Placed> Parameter_Places(korvo::Retouch_Form& window) {
  std::vector<Placed> places;
  for (platform::Frame* frame : {window.Retouch_Brush_Frame.get(), window.Retouch_Stamp_Frame.get(),
                                 window.Redeye_Blemish_Noise_Frame.get()}) {
    Collect(*frame, places);
  }
  places.push_back(korvo::bench::Place_Of(*window.Retouch_ColorMix_Frame));
  Collect(*window.Retouch_ColorMix_Frame, places);
  return places;
}

void BM_ScaleParameterControls(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(144);
  const std::vector<Placed> places = Parameter_Places(*scene.window);
  korvo::bench::Layout_Passes(state, places,
                              [&scene] { scene.window->Scale_Parameter_Controls(); });
  scene.Close();
}
BENCHMARK(BM_ScaleParameterControls)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlainMovesOfTheSameControls(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(144);
  const std::vector<Placed> places = Parameter_Places(*scene.window);
  korvo::bench::Layout_Passes(state, places, [&places] { korvo::bench::Plain_Moves(places); });
  scene.Close();
}
BENCHMARK(BM_PlainMovesOfTheSameControls)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace retouch_layout_bench
}  // namespace
