// The tone-curve graph's share of setting a histogram: Set_Map_Histogram of a 24-megapixel
// picture (the luminance histogram, the column resampling and the redraw of a 261 x 301
// graph) beside Compute_Luminance_Histogram alone on the same picture, and the redraw alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "picture_ops/graph/testing/graph_host.h"
#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace tone_curve_graph_bench {

using namespace korvo;

// An offscreen graph and a 6000 x 4000 colour picture of varied levels, made once.
struct Graph_Scene {
  Graph_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<testing::Graph_Host_Form>(261, 301);
    form->Load();
    Set_Map_Picture(form->Map_Picture);
    Reset_Map_History(Map_Channel_Luminance);
    Add_Map_Point(100);
    picture = Create_Empty_Bitmap(6000, 4000, 3);
    auto object = platform::find_object<platform::Bitmap>(picture);
    for (std::int32_t y = 0; y < 4000; ++y) {
      std::uint8_t* row = object->row(y);
      for (std::int32_t i = 0; i < 6000 * 3; ++i) {
        row[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(i + y * 7) * 2654435761u) >> 24);
      }
    }
  }
  ~Graph_Scene() {
    Set_Map_Picture({});
    form->Unload();
    Delete_Bitmap(picture);
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<testing::Graph_Host_Form> form;
  platform::HBITMAP picture = nullptr;
};

Graph_Scene& Scene() {
  static Graph_Scene scene;
  return scene;
}

void SetMapHistogram(benchmark::State& state) {
  Graph_Scene& scene = Scene();
  for (auto _ : state) Set_Map_Histogram(scene.picture, Map_Channel_Luminance);
}
void LuminanceHistogram(benchmark::State& state) {
  Graph_Scene& scene = Scene();
  Histogram bins{};
  for (auto _ : state) benchmark::DoNotOptimize(Compute_Luminance_Histogram(scene.picture, bins));
}
void RedrawGraph(benchmark::State& state) {
  Scene();
  for (auto _ : state) Refresh_Map_Picture();
}
BENCHMARK(SetMapHistogram)->Name("Histogram24Megapixels/Set_Map_Histogram")->Unit(benchmark::kMillisecond);
BENCHMARK(LuminanceHistogram)->Name("Histogram24Megapixels/Compute_Luminance_Histogram")->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawGraph)->Name("RedrawGraph261x301")->Unit(benchmark::kMillisecond);

}  // namespace tone_curve_graph_bench
}  // namespace
