// Speed of the Adjust window's layout offscreen, on two 1600 x 1200 JPEGs:
//   AdjustLayout/Open/120dpi           Adjust_Dialog on Gamma to the first painted picture,
//   AdjustLayout/Open/144dpi           the window made, laid out (factor 1, then 0.8333), shown
//                                      and its view painted; the close is not timed
//   AdjustLayout/FunctionControls/*    the layout of the function frames' controls alone (the
//                                      load's last step, about a hundred controls), each control
//                                      scaled once by the factor of the screen
//   AdjustLayout/PlainMove/*           the same number of plain Move calls on the same controls
//                                      to the same rectangles: the primitive the layout is
//                                      made of
// Between two timed layouts the controls are put back where they stood (not timed), so every
// iteration starts from the loaded window. Nothing passes or fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "adjust/adjust_form.h"
#include "bench/kept_scene.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/test_support.h"

namespace {

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        environment->temp_dir(), std::vector<korvo::testing::Test_Picture>{
                                     {.name = "a.jpg", .width = 1600, .height = 1200},
                                     {.name = "b.jpg", .width = 1600, .height = 1200}});
    window = std::make_unique<korvo::Adjust_Form>(program->form);
  }
  // The screen's resolution and the design metrics measured on it, as the program starts.
  void Use_Screen(int dpi) {
    platform::Screen::set_dpi(dpi);
    korvo::Set_Design_Size(800, 600, 12);
  }
  void Open() {
    window->Adjust_Dialog(2, program->Keys());
    window->Preview_zanZoom->Refresh();
    QCoreApplication::processEvents();
  }

  bool keep = false;
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Adjust_Form> window;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Open(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Open();
    state.PauseTiming();
    scene.window->Close_Window();
    state.ResumeTiming();
  }
}
BENCHMARK(Open)->Name("AdjustLayout/Open")->ArgName("dpi")->Arg(120)->Arg(144)
    ->Unit(benchmark::kMillisecond)->Iterations(10);

struct Placed {
  platform::Control* control;
  float left, top, width, height;
};

// The function frames' controls of the window opened on the screen, where they stand.
std::vector<Placed> Loaded_Controls(Scene& scene, int dpi) {
  scene.Use_Screen(dpi);
  if (!scene.window->Loaded()) scene.Open();
  std::vector<Placed> placed;
  for (platform::Control* c : scene.window->Scaled_Function_Controls()) {
    placed.push_back({c, c->Left(), c->Top(), c->Width(), c->Height()});
  }
  return placed;
}

void Put_Back(const std::vector<Placed>& placed) {
  for (const Placed& p : placed) p.control->Move(p.left, p.top, p.width, p.height);
}

void Function_Controls(benchmark::State& state) {
  Scene& scene = The_Scene();
  const std::vector<Placed> placed = Loaded_Controls(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.window->Scale_Function_Controls();
    state.PauseTiming();
    Put_Back(placed);
    state.ResumeTiming();
  }
  state.counters["controls"] = static_cast<double>(placed.size());
  scene.window->Close_Window();
}
BENCHMARK(Function_Controls)->Name("AdjustLayout/FunctionControls")->ArgName("dpi")->Arg(120)
    ->Arg(144)->Unit(benchmark::kMicrosecond)->Iterations(200);

void Plain_Move(benchmark::State& state) {
  Scene& scene = The_Scene();
  const std::vector<Placed> placed = Loaded_Controls(scene, static_cast<int>(state.range(0)));
  const float k = korvo::Design_Scale_Factor(*scene.window);
  for (auto _ : state) {
    for (const Placed& p : placed) {
      p.control->Move(p.left * k, p.top * k, p.width * k, p.height * k);
    }
    state.PauseTiming();
    Put_Back(placed);
    state.ResumeTiming();
  }
  state.counters["controls"] = static_cast<double>(placed.size());
  scene.window->Close_Window();
}
BENCHMARK(Plain_Move)->Name("AdjustLayout/PlainMove")->ArgName("dpi")->Arg(120)->Arg(144)
    ->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
