// Speed of the Zoom View window over two camera JPEGs of 24 megapixels (6000 x 4000), in a
// window of 1920 x 1080 pixels shown offscreen on a real picture list, beside libjpeg's own
// decoder on the same file:
//   ZoomView/PageDown/24MP     Page Down to the other picture: the full-size picture asked of
//                              the main window (Return_Picture), handed to the view, fitted and
//                              repainted, the old one deleted
//   ZoomView/QuarterTurn/24MP  a quarter turn in zoom view: the record turned and the picture
//                              loaded again turned, fitted and repainted
//   ZoomView/djpeg/24MP        djpeg of the same file to /dev/null (the decode alone, a process)
// The pictures are made once under the temporary folder. Nothing passes or fails; the figures
// are for reading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/kept_scene.h"
#include "bench/zoom_window_scene.h"
#include "platform/forms/application.h"

namespace {
namespace zoom_view_window_bench {

constexpr int Width_Pixels = 1920, Height_Pixels = 1080;

struct Scene : korvo_bench::Zoom_Window_Scene {
  Scene()
      : Zoom_Window_Scene("korvo-zoom-view-bench",
                          {{.name = "first.jpg", .width = 6000, .height = 4000},
                           {.name = "second.jpg", .width = 6000, .height = 4000}}) {
    Open(1);
    const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
    window->Move(0, 0, Width_Pixels * tpp, Height_Pixels * tpp);
  }
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Page_Down(benchmark::State& state) {
  korvo::ZoomView_Form& window = *The_Scene().window;
  for (auto _ : state) window.Step_Picture(+1);
  state.counters["loaded"] = window.Picture_Bitmap != nullptr ? 1 : 0;
}
BENCHMARK(Page_Down)->Name("ZoomView/PageDown/24MP")->Unit(benchmark::kMillisecond);

void Quarter_Turn(benchmark::State& state) {
  korvo::ZoomView_Form& window = *The_Scene().window;
  for (auto _ : state) window.Rotate_Quarter(90);
  state.counters["loaded"] = window.Picture_Bitmap != nullptr ? 1 : 0;
}
BENCHMARK(Quarter_Turn)->Name("ZoomView/QuarterTurn/24MP")->Unit(benchmark::kMillisecond);

void Djpeg(benchmark::State& state) {
  const std::string command =
      "djpeg -outfile /dev/null '" + The_Scene().program->paths[0] + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("djpeg is not available");
      return;
    }
  }
}
BENCHMARK(Djpeg)->Name("ZoomView/djpeg/24MP")->Unit(benchmark::kMillisecond);

}  // namespace zoom_view_window_bench
}  // namespace
