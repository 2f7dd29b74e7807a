// Speed of the Zoom View window's analysis and wand over a camera-sized JPEG of 24 megapixels
// (6000 x 4000), in a window shown offscreen on a real picture list:
//   Analysis/Area/24MP          an area analysis of a rectangle over the whole picture with its
//                               four area histograms: mask, ranges, medians, histograms, labels
//   Analysis/MaskedRange/24MP   the library's ranges of that area alone
//   MaskedPaint/WandClick/24MP  a global HSV wand click of masked paint with its mask preview
//   MaskedPaint/WandAlone/24MP  the two library calls of that click alone: the HSV tolerance
//                               mask and the edge-masked preview bitmap
//   MaskedPaint/Paint/24MP      a paint at 100 % HSV weights through a selection of the top half
//                               with the paint preview on, to the repainted view
//   MaskedPaint/PaintAlone/24MP the library's HSV weighted paint of that selection alone
//   ColorMix/Command/24MP       the colour-mix command with a 3 x 3 matrix in the boxes: read,
//                               recorded, mixed and the view repainted
//   ColorMix/Alone/24MP         the library's colour mix with that matrix alone
// Each case labels whether the window showed its result (labels rather than counters, which the
// CSV report wants alike in every case). The picture is made once under the temporary folder,
// with a PPM copy that bench/compare_zoom_analysis.sh hands to libvips. Nothing passes or
// fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "bench/zoom_window_scene.h"
#include "picture_ops/parameter_history.h"
#include "picture_ops/wrappers.h"

namespace {
namespace zoom_view_analysis_bench {

constexpr std::int32_t Width = 6000, Height = 4000;

// The mix in percent: each output row's red, green and blue inputs and its scale, then an empty
// luminance row and no blend. bench/compare_zoom_analysis.sh hands `vips recomb` the same matrix.
constexpr korvo::Color_Mix_Values Mix{80, 20, 0, 100, 10, 80, 10, 100, 0, 20, 80, 100,
                                      0,  0,  0, 0,   0,  0};
// The paint colour: R, G, B, then its H, S, V.
constexpr std::array<std::int32_t, 6> Paint{200, 120, 40, 30, 204, 200};

struct Scene : korvo_bench::Zoom_Window_Scene {
  Scene()
      : Zoom_Window_Scene("korvo-zoom-analysis-bench",
                          {{.name = "photo.jpg", .width = Width, .height = Height}}) {
    Enter(2);
    const char* ppm = std::getenv("KORVO_ANALYSIS_BENCH_PPM");
    if (ppm != nullptr && *ppm != '\0') korvo_bench::Write_Picture_PPM(window->Picture_Bitmap, ppm);
  }
  // The window in analysis (2), in masked paint (6) with the global wand, or in colour mix (7).
  void Enter(std::int32_t mode) {
    if (window->Loaded() && window->Mode_Code == mode) return;
    Open(mode);
    if (mode == 6) {
      window->Select_Adjacent_Check->set_Value(platform::vbUnchecked);
      window->Wand_Check->set_Value(platform::vbChecked);
    }
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Analyze_Whole_Area(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(2);
  const std::vector<korvo::Image_Point> outline = scene.window->Build_Picture_Outline();
  for (auto _ : state) scene.window->Analyze_Area(outline, true);
  state.SetLabel(scene.window->Area_Readout_Shown ? "shown" : "not shown");
}
BENCHMARK(Analyze_Whole_Area)->Name("Analysis/Area/24MP")->Unit(benchmark::kMillisecond);

void Masked_Range_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(2);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(Width) * Height, 255);
  for (auto _ : state) {
    korvo::RGB_HSV_Range range{};
    benchmark::DoNotOptimize(
        korvo::Compute_Masked_Area_RGB_HSV_Range(scene.window->Picture_Bitmap, mask.data(), range));
  }
}
BENCHMARK(Masked_Range_Alone)->Name("Analysis/MaskedRange/24MP")->Unit(benchmark::kMillisecond);

void Wand_Click(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(6);
  for (auto _ : state) scene.window->Apply_Wand_Click(1, 0, Width / 2, Height / 2);
  state.SetLabel(scene.window->Preview_Bitmap != nullptr ? "preview" : "no preview");
}
BENCHMARK(Wand_Click)->Name("MaskedPaint/WandClick/24MP")->Unit(benchmark::kMillisecond);

void Wand_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(6);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(Width) * Height, 0);
  for (auto _ : state) {
    korvo::Calculate_HSV_Tolerance_Mask_From_Point(scene.window->Picture_Bitmap, Width / 2,
                                                   Height / 2, 0, 16, 16, 16, mask.data(), 2,
                                                   false);
    platform::HBITMAP preview =
        korvo::Create_Edge_Masked_Bitmap(scene.window->Picture_Bitmap, mask.data(), true);
    korvo::Delete_Bitmap(preview);
  }
}
BENCHMARK(Wand_Alone)->Name("MaskedPaint/WandAlone/24MP")->Unit(benchmark::kMillisecond);


// Masked paint set up for a paint at 100 % HSV weights through a selection of the top half,
// with the paint preview shown.
void Select_Top_Half_For_Paint(Scene& scene) {
  scene.Enter(6);
  korvo::ZoomView_Form& w = *scene.window;
  w.Selection_Mask.assign(static_cast<std::size_t>(Width) * Height, 0);
  std::fill_n(w.Selection_Mask.begin(), static_cast<std::size_t>(Width) * (Height / 2), 1);
  w.Paint_Color = Paint;
  w.HSV_Weight_Option->set_Value(true);
  w.Reset_Paint_Weights();
  w.Mask_Preview_Check->set_Value(platform::vbUnchecked);
  w.Paint_Preview_Check->set_Value(platform::vbChecked);
}

void Masked_Paint(benchmark::State& state) {
  Scene& scene = The_Scene();
  Select_Top_Half_For_Paint(scene);
  for (auto _ : state) scene.window->Apply_Masked_Paint();
  state.SetLabel(scene.window->Result_Bitmap != nullptr ? "painted" : "not painted");
}
BENCHMARK(Masked_Paint)->Name("MaskedPaint/Paint/24MP")->Unit(benchmark::kMillisecond);

void Masked_Paint_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  Select_Top_Half_For_Paint(scene);
  const auto [r, g, b, h, s, v] = Paint;
  for (auto _ : state) {
    platform::HBITMAP painted = korvo::Create_HSV_Weight_Set_Masked_Bitmap(
        scene.window->Picture_Bitmap, scene.window->Selection_Mask.data(), h, 100, s, 100, v, 100);
    benchmark::DoNotOptimize(painted);
    korvo::Delete_Bitmap(painted);
  }
}
BENCHMARK(Masked_Paint_Alone)->Name("MaskedPaint/PaintAlone/24MP")->Unit(benchmark::kMillisecond);

void Color_Mix_Command(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(7);
  scene.window->Show_Mix_Values(Mix, false);
  for (auto _ : state) scene.window->Color_Mix_Picture();
  state.SetLabel(scene.window->Result_Bitmap != nullptr ? "mixed" : "not mixed");
}
BENCHMARK(Color_Mix_Command)->Name("ColorMix/Command/24MP")->Unit(benchmark::kMillisecond);

void Color_Mix_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter(7);
  const korvo::Color_Mix_Values& m = Mix;
  for (auto _ : state) {
    platform::HBITMAP mixed = korvo::Create_Color_Mixed_Bitmap(
        scene.window->Picture_Bitmap, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9],
        m[10], m[11], m[12], m[13], m[14], m[15], m[16], m[17], false);
    benchmark::DoNotOptimize(mixed);
    korvo::Delete_Bitmap(mixed);
  }
}
BENCHMARK(Color_Mix_Alone)->Name("ColorMix/Alone/24MP")->Unit(benchmark::kMillisecond);

}  // namespace zoom_view_analysis_bench
}  // namespace
