// Speed of the Adjust window's layout offscreen, on two 1600 x 1200 JPEGs:
//   AdjustLayout/Open/120dpi           Adjust_Dialog on Gamma to the first painted picture,
//   AdjustLayout/Open/144dpi           the window made, laid out (factor 1, then 0.8333), shown
//                                      and its view painted; the close is not timed
//   AdjustLayout/FunctionControls/*    the layout of the function frames' controls alone (the
//                                      load's last step, about a hundred controls), each control
//                                      scaled once by the factor of the screen
//   AdjustLayout/PlainMove/*           the same number of plain Move calls putting the same
//                                      controls at the same rectangles: the primitive the layout
//                                      is made of
//   AdjustLayout/OpenOn12MP/evicted:0  Adjust_Dialog on Gamma over two 12-megapixel JPEGs whose
//   AdjustLayout/OpenOn12MP/evicted:1  working bitmaps the list holds (0) or has let go from its
//                                      cache (1: the window's film strip reads them again)
// Before each timed layout or set of moves every control is moved off its place (not timed),
// so both really move and size each control. Nothing passes or fails.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include <QCoreApplication>

#include "adjust/adjust_form.h"
#include "bench/kept_scene.h"
#include "bench/window_layout_scene.h"
#include "edit_view/zan_zoom.h"

namespace {
namespace adjust_layout_bench {

using korvo::bench::Placed;

struct Scene : korvo::bench::Offscreen_Window_Scene<korvo::Adjust_Form> {
  explicit Scene(std::vector<korvo::testing::Test_Picture> pictures = {
                     {.name = "a.jpg", .width = 1600, .height = 1200},
                     {.name = "b.jpg", .width = 1600, .height = 1200}})
      : Offscreen_Window_Scene(std::move(pictures)) {}
  void Open() {
    window->Adjust_Dialog(2, program->Keys());
    window->Preview_zanZoom->Refresh();
    QCoreApplication::processEvents();
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

struct Photo_Scene : Scene {
  Photo_Scene()
      : Scene({{.name = "a.jpg", .width = 4000, .height = 3000},
               {.name = "b.jpg", .width = 4000, .height = 3000}}) {}
};

void Open(benchmark::State& state) {
  Scene& scene = The_Scene();
  Scene::Use_Screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Open();
    state.PauseTiming();
    scene.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(Open)->Name("AdjustLayout/Open")->ArgName("dpi")->Arg(120)->Arg(144)
    ->Unit(benchmark::kMillisecond)->Iterations(10);

void Open_On_Photos(benchmark::State& state) {
  Photo_Scene& scene = korvo::bench::Kept_Scene<Photo_Scene>();
  Photo_Scene::Use_Screen(96);
  korvo::Working_Bitmap_Cache& cache = scene.program->list.Working_Bitmaps;
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) != 0) {
      // Every bitmap not shown leaves the cache; the budget is back before the window opens.
      cache.Set_Budget(0);
      cache.Set_Budget(korvo::Working_Bitmap_Cache::Default_Budget);
    }
    state.ResumeTiming();
    scene.Open();
    state.PauseTiming();
    scene.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(Open_On_Photos)->Name("AdjustLayout/OpenOn12MP")->ArgName("evicted")->Arg(0)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// The function frames' controls of the window opened on the screen, where the layout put them.
std::vector<Placed> Laid_Out_Controls(Scene& scene, int dpi) {
  Scene::Use_Screen(dpi);
  scene.Close();
  scene.Open();
  std::vector<Placed> places;
  for (platform::Control* c : scene.window->Scaled_Function_Controls()) {
    places.push_back(korvo::bench::Place_Of(*c));
  }
  return places;
}

void Function_Controls(benchmark::State& state) {
  Scene& scene = The_Scene();
  const std::vector<Placed> places = Laid_Out_Controls(scene, static_cast<int>(state.range(0)));
  korvo::bench::Layout_Passes(state, places, [&scene] { scene.window->Scale_Function_Controls(); });
  scene.Close();
}
BENCHMARK(Function_Controls)->Name("AdjustLayout/FunctionControls")->ArgName("dpi")->Arg(120)
    ->Arg(144)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

void Plain_Move(benchmark::State& state) {
  Scene& scene = The_Scene();
  const std::vector<Placed> places = Laid_Out_Controls(scene, static_cast<int>(state.range(0)));
  korvo::bench::Layout_Passes(state, places, [&places] { korvo::bench::Plain_Moves(places); });
  scene.Close();
}
BENCHMARK(Plain_Move)->Name("AdjustLayout/PlainMove")->ArgName("dpi")->Arg(120)->Arg(144)
    ->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

}  // namespace adjust_layout_bench
}  // namespace
