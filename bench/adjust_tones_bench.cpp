// The Adjust window's tone functions on a 6000 x 4000 (24-megapixel) picture, offscreen, each
// function in a window with its real controls and the window's two histograms: a gamma and
// levels preview (the three levels tables, the mapping, the original's and the result's
// histograms) and a contrast optimise preview (the clip boxes read, the original's histogram,
// the stretch by the luminance, the result's histogram), a saturation and value preview, the
// sharpen and blur commands at their defaults (sharpen on red, green and blue), and the colour
// balance grid redrawn in a 500-pixel box after a changed scale (the copy reduced by 8, nine
// mapped cells, the full-resolution result) and with nothing changed (as a Paint redraws it,
// the reduced copy and the result kept). The picture is also written as a
// binary PPM under $KORVO_ADJUST_TONES_BENCH_FILE (default /tmp/korvo-adjust-tones-24mp.ppm),
// and the gamma's table for red, green and blue as a 256 x 1 PPM beside it with ".lut.ppm"
// added, so bench/compare_adjust_tones.sh can give both to libvips and ImageMagick. Report only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "adjust/color_balance.h"
#include "adjust/contrast_optimize.h"
#include "adjust/gamma_levels.h"
#include "adjust/saturation_value.h"
#include "adjust/sharpen_blur.h"
#include "adjust/testing/function_test_window.h"
#include "bench/photo_bench.h"
#include "foundation/windows/form_scaling.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace adjust_tones_bench {

constexpr int Width = 6000, Height = 4000;
constexpr korvo::Gamma_Channel Bench_Channel{12, 1.8f, 240};

std::string Picture_File() {
  return korvo_bench::Bench_File("KORVO_ADJUST_TONES_BENCH_FILE",
                                 "/tmp/korvo-adjust-tones-24mp.ppm");
}

// The picture as a new counted bitmap; its PPM and the gamma's table written once.
platform::HBITMAP Make_Picture() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> made = korvo_bench::Photo_Pixels(Width, Height, Picture_File());
    korvo::Level_Table table{};
    korvo::Build_Gamma_Range_Table(Bench_Channel.black, Bench_Channel.gamma, Bench_Channel.white,
                                   table);
    if (FILE* lut = std::fopen((Picture_File() + ".lut.ppm").c_str(), "wb")) {
      std::fprintf(lut, "P6\n256 1\n255\n");
      for (const std::int32_t level : table) {
        for (int c = 0; c < 3; ++c) std::fputc(level, lut);
      }
      std::fclose(lut);
    }
    return made;
  }();
  const platform::HBITMAP bitmap = korvo::Create_Empty_Bitmap(Width, Height, 3);
  korvo_bench::Copy_Into_Section(pixels, Width, Height, bitmap);
  return bitmap;
}

// One function started on the picture in its window.
template <class Function>
struct Tone_Scene {
  Tone_Scene() {
    korvo::Set_Design_Size(800, 600, 12);
    window.Open(Make_Picture());
  }
  ~Tone_Scene() { window.Unload(); }
  platform::test::Environment environment{platform::test::EnvironmentOptions{.fake_clock = false}};
  Function function;
  korvo::testing::Function_Test_Window window{function};
};

void BM_Gamma_Preview(benchmark::State& state) {
  Tone_Scene<korvo::Gamma_Function> scene;
  scene.function.Channels.fill(Bench_Channel);
  for (auto _ : state) {
    scene.function.Preview(scene.window);
    scene.function.Show_Gamma_Histograms(scene.window);
  }
  benchmark::DoNotOptimize(scene.window.Pictures().Adjusted());
}
BENCHMARK(BM_Gamma_Preview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Contrast_Preview(benchmark::State& state) {
  Tone_Scene<korvo::Contrast_Optimize_Function> scene;
  for (auto _ : state) scene.function.Preview(scene.window);
  benchmark::DoNotOptimize(scene.window.Pictures().Adjusted());
}
BENCHMARK(BM_Contrast_Preview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Saturation_Value_Preview(benchmark::State& state) {
  Tone_Scene<korvo::Saturation_Value_Function> scene;
  scene.function.Saturation_Factor = 1.3f;
  scene.function.Value_Factor = 1.1f;
  for (auto _ : state) scene.function.Preview(scene.window);
  benchmark::DoNotOptimize(scene.window.Pictures().Adjusted());
}
BENCHMARK(BM_Saturation_Value_Preview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The grid after a click on a variant of red and green (the scales alternate between two
// settings so that every redraw makes its result anew), and the grid redrawn unchanged.
template <bool Changed>
void BM_Color_Balance_Redraw(benchmark::State& state) {
  Tone_Scene<korvo::Color_Balance_Function> scene;
  korvo::Color_Balance_Function& balance = scene.function;
  scene.window.Grid->set_Visible(true);
  balance.Balance_Axes = 3;
  balance.Red_Balance = 1.05f;
  balance.Green_Balance = 0.95f;
  balance.Draw_Color_Balance_Variations(scene.window);
  for (auto _ : state) {
    if (Changed) balance.Red_Balance = balance.Red_Balance == 1.05f ? 1.1025f : 1.05f;
    balance.Draw_Color_Balance_Variations(scene.window);
  }
  benchmark::DoNotOptimize(scene.window.Pictures().Adjusted());
}
BENCHMARK(BM_Color_Balance_Redraw<true>)
    ->Name("BM_Color_Balance_Redraw")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Color_Balance_Redraw<false>)
    ->Name("BM_Color_Balance_Unchanged")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The frame's command at the function's defaults (sharpen on red, green and blue).
template <int Number>
void BM_Sharpen_Blur_Command(benchmark::State& state) {
  korvo::Set_Design_Size(800, 600, 12);
  platform::test::Environment environment{
      platform::test::EnvironmentOptions{.fake_clock = false}};
  auto frame = std::make_shared<korvo::Sharpen_Blur_Frame>();
  korvo::Sharpen_Blur_Function function{Number, frame};
  korvo::testing::Function_Test_Window window{function};
  window.Open(Make_Picture());
  if (Number == 7) frame->Settings.Sharpen_Components = 7;
  for (auto _ : state) frame->Command_Click();
  benchmark::DoNotOptimize(window.Pictures().Adjusted());
  window.Unload();
}
BENCHMARK(BM_Sharpen_Blur_Command<7>)
    ->Name("BM_Sharpen_Command")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Sharpen_Blur_Command<8>)
    ->Name("BM_Blur_Command")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace adjust_tones_bench
}  // namespace
