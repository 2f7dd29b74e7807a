// Speed of the Wand window's parameter panels with the real editing view over a 6000 x 4000
// (24-megapixel) picture, the whole picture selected and the effect preview on, on the test
// window (Wand_Form) shown offscreen:
//   Wand/ContrastTables     the contrast slider moved: tables built, sent, preview repainted
//   Wand/ColorMix           one colour-mix box typed: the whole mix read, sent and repainted
//   Wand/Sharpen            the sharpen radius moved: parameters sent and the preview repainted
//   Wand/PaintFromArea      Paint_Color_From_Sample_Area of an outline over the left half
//                           (mask made from the outline and the median measured)
//   Wand/QualifyFromArea    Qualify_From_Sample_Area of the same outline
//   Wand/MeasureArea        the measurement both of them start from alone, without the preview
//   Wand/PictureInformation Show_Picture_Information with the 5 x 5 sample, one mouse move
// bench/compare_wand_parameters.sh sets them beside libvips on the same picture. Nothing passes
// or fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "bench/wand_scene.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/test_support.h"
#include "wand/wand_form.h"
#include "wand/wand_host.h"

namespace {
namespace wand_parameters_bench {

constexpr int Width = bench::Wand_Bench_Width, Height = bench::Wand_Bench_Height;

struct Scene : bench::Wand_Photo_Scene {
  // The function set up and painted before the timing starts.
  void Function(std::int32_t function) {
    if (form->Current_Function() != function) form->Wand_Function_ButtonPressed(function);
    platform::test::process_events();
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

// The left half of the picture, closed as the view reports outlines.
const std::vector<std::int32_t> Left_Half = {0,          0, Width / 2, 0, Width / 2, Height, 0,
                                             Height - 1, 0, 0};

void Contrast_Tables(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Function(2);
  std::int32_t contrast = 20;
  for (auto _ : state) {
    scene.form->tone.Contrast_Saturation_zanSlider->set_Value(contrast);
    platform::test::process_events();
    contrast = contrast == 20 ? 40 : 20;
  }
}
BENCHMARK(Contrast_Tables)->Name("Wand/ContrastTables")->Unit(benchmark::kMillisecond);

void Color_Mix(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Function(6);
  bool other = false;
  for (auto _ : state) {
    scene.form->mix.boxes.Mix_Green_Text[1]->set_Text(other ? "30" : "-30");
    platform::test::process_events();
    other = !other;
  }
}
BENCHMARK(Color_Mix)->Name("Wand/ColorMix")->Unit(benchmark::kMillisecond);

void Sharpen(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Function(9);
  std::int32_t radius = 4;
  for (auto _ : state) {
    scene.form->tone.Sharpen_Blur_Radius_zanSlider->set_Value(radius);
    platform::test::process_events();
    radius = radius == 4 ? 3 : 4;
  }
}
BENCHMARK(Sharpen)->Name("Wand/Sharpen")->Unit(benchmark::kMillisecond);

void Paint_From_Area(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Function(1);
  for (auto _ : state) {
    scene.form->paint.Paint_Color_From_Sample_Area(Left_Half, 5);
  }
  // A label rather than a counter: the CSV report wants the same counters in every case.
  state.SetLabel("red " + std::to_string(scene.form->paint.Paint_Red()));
}
BENCHMARK(Paint_From_Area)->Name("Wand/PaintFromArea")->Unit(benchmark::kMillisecond);

void Qualify_From_Area(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Function(4);
  for (auto _ : state) {
    scene.form->qualify.Qualify_From_Sample_Area(Left_Half, 5);
  }
}
BENCHMARK(Qualify_From_Area)->Name("Wand/QualifyFromArea")->Unit(benchmark::kMillisecond);

void Measure_Area(benchmark::State& state) {
  Scene& scene = The_Scene();
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvo::Measure_Sample_Area(*scene.form, Left_Half, 5));
  }
}
BENCHMARK(Measure_Area)->Name("Wand/MeasureArea")->Unit(benchmark::kMillisecond);

void Picture_Information(benchmark::State& state) {
  Scene& scene = The_Scene();
  std::int32_t x = 100;
  for (auto _ : state) {
    korvo::Show_Picture_Information(*scene.form, x, 2000, 2);
    x = x == 100 ? 101 : 100;
  }
}
BENCHMARK(Picture_Information)->Name("Wand/PictureInformation")->Unit(benchmark::kMicrosecond);

}  // namespace wand_parameters_bench
}  // namespace
