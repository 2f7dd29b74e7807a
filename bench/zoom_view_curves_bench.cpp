// Speed of the Zoom View window's colour correction and red-eye repair over a camera-sized JPEG
// of 24 megapixels (6000 x 4000), in a window shown offscreen on a real picture list:
//   ColorCorrect/Apply/24MP     the release of a curve drag that changed a curve, to the
//                               repainted view: four tables built, the picture mapped, the
//                               result handed to the view
//   ColorCorrect/MapAlone/24MP  the library's table mapping with those four tables alone
//   Repair/RedEye/24MP          a red-eye repair over a 2000 x 2000 rectangle: the soft-edged
//                               mask, the records before and after, the library call, the view
//   Repair/HSVScaledAlone/24MP  the library's HSV scaling through that mask alone
// Each case labels whether the window showed its result. The picture is made once under the
// temporary folder, with a PPM copy and the curves' colour tables as a 256 x 1 PPM that
// bench/compare_zoom_curves.sh hands to `vips maplut`. Nothing passes or fails; the figures are
// for reading.
#include <benchmark/benchmark.h>

#include <QEvent>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "bench/zoom_window_scene.h"
#include "picture_ops/parameter_history.h"
#include "picture_ops/tone_curve.h"
#include "picture_ops/wrappers.h"

namespace {
namespace zoom_view_curves_bench {

constexpr std::int32_t Width = 6000, Height = 4000;
// The repaired square, in the middle of the picture.
constexpr std::int32_t Repair_Left = 2000, Repair_Top = 1000, Repair_Side = 2000;

struct Tables {
  korvo::Level_Table red{}, green{}, blue{}, luminance{};
};

// The current curve state's tables as the window maps with them.
Tables Current_Tables() {
  Tables t;
  const std::int32_t state = korvo::Map_History_Index();
  korvo::Build_Map_Table(state, korvo::Map_Channel_Red, korvo::Map_Channel_All, t.red);
  korvo::Build_Map_Table(state, korvo::Map_Channel_Green, korvo::Map_Channel_All, t.green);
  korvo::Build_Map_Table(state, korvo::Map_Channel_Blue, korvo::Map_Channel_All, t.blue);
  korvo::Build_Map_Table(state, korvo::Map_Channel_Luminance, 0, t.luminance);
  return t;
}

void Write_Colour_Tables(const Tables& t, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n256 1\n255\n";
  std::vector<std::uint8_t> row;
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::int32_t level : {t.red[i], t.green[i], t.blue[i]}) row.push_back(static_cast<std::uint8_t>(level));
  }
  out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
}

struct Scene : korvo_bench::Zoom_Window_Scene {
  Scene()
      : Zoom_Window_Scene("korvo-zoom-curves-bench",
                          {{.name = "photo.jpg", .width = Width, .height = Height}}) {
    Enter_Curves();
    const char* ppm = std::getenv("KORVO_CURVES_BENCH_PPM");
    if (ppm != nullptr && *ppm != '\0') korvo_bench::Write_Picture_PPM(window->Picture_Bitmap, ppm);
    const char* lut = std::getenv("KORVO_CURVES_BENCH_LUT");
    if (lut != nullptr && *lut != '\0') Write_Colour_Tables(Current_Tables(), lut);
  }
  // Colour correction with curves that change every channel: the colour ends pulled in from
  // a sampled colour, and a luminance highlight.
  void Enter_Curves() {
    if (window->Loaded() && window->Mode_Code == 3) return;
    Open(3);
    window->Set_Shadow_Highlight_From_Sample(2, 12, 16, 20);
    window->Set_Shadow_Highlight_From_Sample(7, 240, 235, 230);
    window->Set_Shadow_Highlight_From_Sample(6, 245, 245, 245);
  }
  void Enter_Repairs() {
    if (window->Loaded() && window->Mode_Code == 4) return;
    Open(4);
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Apply_Curves(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter_Curves();
  korvo::ZoomView_Form& w = *scene.window;
  for (auto _ : state) {
    // The release of a drag that moved a point.
    w.Curve_Changed = true;
    platform::test::mouse(*w.Map_Picture, QEvent::MouseButtonRelease, {20, 20}, 1);
  }
  state.SetLabel(w.View().BitmapHandle(korvo::Image_Layer_ID) == w.Result_Bitmap &&
                         w.Result_Bitmap != nullptr
                     ? "shown"
                     : "not shown");
}
BENCHMARK(Apply_Curves)->Name("ColorCorrect/Apply/24MP")->Unit(benchmark::kMillisecond);

void Map_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter_Curves();
  const Tables t = Current_Tables();
  for (auto _ : state) {
    platform::HBITMAP mapped = korvo::Create_RGB_Luminance_Table_Mapped_Bitmap(
        scene.window->Picture_Bitmap, 15, t.red, t.green, t.blue, t.luminance);
    benchmark::DoNotOptimize(mapped);
    korvo::Delete_Bitmap(mapped);
  }
}
BENCHMARK(Map_Alone)->Name("ColorCorrect/MapAlone/24MP")->Unit(benchmark::kMillisecond);

std::vector<korvo::Image_Point> Repair_Outline() {
  constexpr std::int32_t right = Repair_Left + Repair_Side - 1, bottom = Repair_Top + Repair_Side - 1;
  return {{Repair_Left, Repair_Top}, {right, Repair_Top}, {right, bottom}, {Repair_Left, bottom},
          {Repair_Left, Repair_Top}};
}

void Red_Eye_Repair(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter_Repairs();
  const std::vector<korvo::Image_Point> outline = Repair_Outline();
  for (auto _ : state) {
    scene.window->Run_Repair(outline, 3);
    // The records would pile up over the runs.
    state.PauseTiming();
    korvo::Initialize_Patch_History();
    state.ResumeTiming();
  }
  state.SetLabel(scene.window->Result_Bitmap != nullptr ? "repaired" : "not repaired");
}
BENCHMARK(Red_Eye_Repair)->Name("Repair/RedEye/24MP")->Unit(benchmark::kMillisecond);

void HSV_Scaled_Alone(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Enter_Repairs();
  std::vector<std::uint8_t> mask = korvo::Outline_Weight_Mask(Repair_Outline(), Width, Height, 3);
  const korvo::Qualification_Settings p = scene.window->Read_Repair_Parameters();
  const auto& r = p.limits;
  for (auto _ : state) {
    platform::HBITMAP repaired = korvo::Create_HSV_Scaled_Masked_Bitmap(
        scene.window->Picture_Bitmap, mask.data(), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7],
        r[8], r[9], r[10], r[11], 0, 0.0f, p.brightness_scale);
    benchmark::DoNotOptimize(repaired);
    korvo::Delete_Bitmap(repaired);
  }
}
BENCHMARK(HSV_Scaled_Alone)->Name("Repair/HSVScaledAlone/24MP")->Unit(benchmark::kMillisecond);

}  // namespace zoom_view_curves_bench
}  // namespace
