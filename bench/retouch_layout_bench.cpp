// The Retouch window's layout on screens of 120 and 144 dpi, offscreen, in milliseconds:
// - opening the window on a 3000 x 2000 JPEG, from Retouch_Dialog to the picture painted in
//   its view (events handled), at 120 dpi (factor 1) and at 144 dpi (factor 0.8333);
// - the scaling of the parameter controls alone (Scale_Parameter_Controls), beside the same
//   number of plain Move calls that put the same controls at the same places, the primitive it
//   is made of. Before each timed pass every control is moved off its place, so both do the
//   same work of moving and sizing (a Move to where a control stands does nothing).
// Reports; neither passes nor fails.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/kept_scene.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/testing/test_support.h"
#include "retouch/retouch_form.h"

namespace {

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        environment->temp_dir(),
        std::vector<korvo::testing::Test_Picture>{
            {.name = "photo.jpg", .width = 3000, .height = 2000}});
    window = std::make_unique<korvo::Retouch_Form>(program->form);
  }
  void Open(int dpi) {
    Close();
    platform::Screen::set_dpi(dpi);
    korvo::Set_Design_Size(800, 600, 12);
    window->Retouch_Dialog(1, program->Keys());
    platform::DoEvents();
  }
  void Close() {
    if (window->Loaded()) window->Close_Window();
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Retouch_Form> window;
  bool keep = false;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void BM_OpenToThePaintedPicture(benchmark::State& state) {
  Scene& scene = The_Scene();
  const int dpi = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    scene.Close();
    platform::Screen::set_dpi(dpi);
    korvo::Set_Design_Size(800, 600, 12);
    state.ResumeTiming();
    scene.window->Retouch_Dialog(1, scene.program->Keys());
    platform::DoEvents();
  }
  state.counters["factor"] = scene.window->Parameter_Scale_Factor();
  scene.Close();
}
BENCHMARK(BM_OpenToThePaintedPicture)->Arg(120)->Arg(144)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A control's place in its container's twips (a line's ends).
struct Placed {
  platform::Control* control;
  float a, b, c, d;
};

void Collect(platform::Container& container, std::vector<Placed>& into) {
  for (platform::Control* child : container.children()) {
    if (auto* line = dynamic_cast<platform::Line*>(child)) {
      into.push_back({child, line->X1(), line->Y1(), line->X2(), line->Y2()});
    } else {
      into.push_back({child, child->Left(), child->Top(), child->Width(), child->Height()});
    }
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
  places.push_back({window.Retouch_ColorMix_Frame.get(), window.Retouch_ColorMix_Frame->Left(),
                    window.Retouch_ColorMix_Frame->Top(), window.Retouch_ColorMix_Frame->Width(),
                    window.Retouch_ColorMix_Frame->Height()});
  Collect(*window.Retouch_ColorMix_Frame, places);
  return places;
}

void Put(const Placed& p, float factor) {
  if (auto* line = dynamic_cast<platform::Line*>(p.control)) {
    line->set_X1(p.a * factor);
    line->set_Y1(p.b * factor);
    line->set_X2(p.c * factor);
    line->set_Y2(p.d * factor);
  } else {
    p.control->Move(p.a * factor, p.b * factor, p.c * factor, p.d * factor);
  }
}

// Each pass times one layout of every parameter control (or the plain Moves) after the
// controls were moved to 1.2 times their places.
template <typename Pass>
void Time_Passes(benchmark::State& state, const std::vector<Placed>& places, Pass pass) {
  for (auto _ : state) {
    for (const Placed& p : places) Put(p, 1.2f);
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  state.counters["controls"] = static_cast<double>(places.size());
}

void BM_ScaleParameterControls(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(144);
  const std::vector<Placed> places = Parameter_Places(*scene.window);
  Time_Passes(state, places, [&scene] { scene.window->Scale_Parameter_Controls(); });
  scene.Close();
}
BENCHMARK(BM_ScaleParameterControls)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlainMovesOfTheSameControls(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(144);
  const std::vector<Placed> places = Parameter_Places(*scene.window);
  Time_Passes(state, places, [&places] {
    for (const Placed& p : places) Put(p, 1);
  });
  scene.Close();
}
BENCHMARK(BM_PlainMovesOfTheSameControls)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
