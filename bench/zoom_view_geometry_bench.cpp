// Speed of the Zoom View window's scale, rotate and perspective modes on a 24-megapixel
// picture (6000 x 4000), from the command's click to the repainted view, beside the library's
// call alone on the same picture:
//   ScaleCommand / ScaleLibrary      Scale to half the width (3000 x 2000) with Lanczos3
//   RotateCommand / RotateLibrary    a 3.5-degree turn
//   ExpandCommand / ExpandLibrary    perspective correction, "Expand Picture", of a trapezoid
//                                    whose top runs from x 1000 to 5000 and whose bottom spans
//                                    the picture, with Lanczos3 (the picture grows to 8998 wide)
// Every benchmark runs with the library on all hardware threads (threads:0). The picture is
// written once as a JPEG at $KORVO_ZOOM_GEOMETRY_BENCH_DIR/pictures/garden.jpg (default under
// /tmp/korvo-zoom-view-geometry-bench) so that bench/compare_zoom_view_geometry.sh can hand the
// same picture to other tools. Nothing passes or fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/kept_scene.h"
#include "bench/zoom_window_scene.h"
#include "bench/photo_bench.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/zoom_view_form.h"

namespace {
namespace zoom_view_geometry_bench {

namespace fs = std::filesystem;

constexpr std::int32_t Width = 6000, Height = 4000;
constexpr std::int32_t Lanczos3 = 7;
constexpr float Angle = 3.5f;
// The trapezoid's x corners: top-left, top-right, bottom-left, bottom-right.
constexpr std::array<std::int32_t, 4> Corners{1000, 5000, 0, Width - 1};
// The spans that trapezoid's expansion gives (as the window computes them).
constexpr std::int32_t Expand_Spans[8] = {0, Width - 1, 0, Width - 1, 0, 8997, 1500, 7499};

struct Scene : korvo_bench::Zoom_Window_Scene {
  Scene()
      : Zoom_Window_Scene(korvo_bench::Bench_File("KORVO_ZOOM_GEOMETRY_BENCH_DIR",
                                                  "/tmp/korvo-zoom-view-geometry-bench"),
                          {{.name = "garden.jpg", .width = Width, .height = Height}}) {
    Open(8);
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

// Times the click and the repaint it asks for; a command that leaves no result is an error.
void Time_Command(benchmark::State& state, korvo::ZoomView_Form& window,
                  platform::CommandButton& command, const std::function<void()>& prepare) {
  korvo_bench::Use_Threads(state);
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    // The view lets go of the last result before it goes.
    window.View().set_BitmapHandle(korvo::Image_Layer_ID, window.Picture_Bitmap);
    window.Delete_Result_Bitmap();
    state.ResumeTiming();
    platform::test::click(command);
    platform::test::process_events();
    if (window.Result_Bitmap == nullptr) {
      state.SkipWithError("the command made no picture");
      return;
    }
  }
}

// Times a library call on the window's picture.
template <class Make>
void Time_Library(benchmark::State& state, Make make) {
  Scene& scene = The_Scene();
  scene.Open(8);
  korvo_bench::Use_Threads(state);
  for (auto _ : state) {
    platform::HBITMAP made = make(scene.window->Picture_Bitmap);
    if (made == nullptr) {
      state.SkipWithError("the library made no picture");
      return;
    }
    state.PauseTiming();
    korvo::Delete_Bitmap(made);
    state.ResumeTiming();
  }
}

void ScaleCommand(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(8);
  korvo::ZoomView_Form& window = *scene.window;
  window.Interpolation_Method_Combo->set_ListIndex(5);  // Lanczos3
  Time_Command(state, window, *window.Scale_Command,
               [&] { window.New_Picture_Width_Text->set_Text(std::to_string(Width / 2)); });
}

void ScaleLibrary(benchmark::State& state) {
  Time_Library(state, [](platform::HBITMAP picture) {
    return korvo::Create_Scaled_Bitmap(picture, Width / 2, Height / 2, Lanczos3);
  });
}

void RotateCommand(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(9);
  korvo::ZoomView_Form& window = *scene.window;
  Time_Command(state, window, *window.Rotate_Command,
               [&] { window.Rotation_Angle_Text->set_Text("3.5"); });
}

void RotateLibrary(benchmark::State& state) {
  Time_Library(state, [](platform::HBITMAP picture) {
    return korvo::Create_Arbitrarily_Rotated_Bitmap(picture, Angle);
  });
}

void ExpandCommand(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open(10);
  korvo::ZoomView_Form& window = *scene.window;
  window.Picture_Expand_Option[1]->set_Value(true);
  Time_Command(state, window, *window.Perspective_Command,
               [&] { window.Trapezoid_Corner_X = Corners; });
}

void ExpandLibrary(benchmark::State& state) {
  Time_Library(state, [](platform::HBITMAP picture) {
    const auto& s = Expand_Spans;
    return korvo::Create_Horizontally_Distorted_Bitmap(picture, s[0], s[1], s[2], s[3], s[4],
                                                       s[5], s[6], s[7], Lanczos3);
  });
}

#define KORVO_GEOMETRY_BENCH(name) \
  BENCHMARK(name)->ArgName("threads")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
KORVO_GEOMETRY_BENCH(ScaleCommand);
KORVO_GEOMETRY_BENCH(ScaleLibrary);
KORVO_GEOMETRY_BENCH(RotateCommand);
KORVO_GEOMETRY_BENCH(RotateLibrary);
KORVO_GEOMETRY_BENCH(ExpandCommand);
KORVO_GEOMETRY_BENCH(ExpandLibrary);
#undef KORVO_GEOMETRY_BENCH

}  // namespace zoom_view_geometry_bench
}  // namespace
