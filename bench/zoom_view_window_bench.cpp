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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "main_window/testing/window_test_host.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/zoom_view_form.h"

namespace {

namespace fs = std::filesystem;

constexpr int Width_Pixels = 1920, Height_Pixels = 1080;

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    const fs::path root = fs::temp_directory_path() / "korvo-zoom-view-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        root.string(), std::vector<korvo::testing::Test_Picture>{
                           {.name = "first.jpg", .width = 6000, .height = 4000},
                           {.name = "second.jpg", .width = 6000, .height = 4000}});
    window = platform::New<korvo::ZoomView_Form>(program->form, []() -> korvo::zanExplorer_Form& {
      throw std::logic_error("no file chooser");
    });
    window->Zoom_View_Dialog(program->Keys());
    const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
    window->Move(0, 0, Width_Pixels * tpp, Height_Pixels * tpp);
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  platform::FormPtr<korvo::ZoomView_Form> window;
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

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

}  // namespace
