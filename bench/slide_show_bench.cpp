// Speed of a slide show of camera pictures in the main window as the program starts it
// (offscreen, Ferngate registered in a temporary settings store), beside libjpeg's djpeg:
//   Tick/Korvo/24MP     one tick of the show's timer to the next slide drawn: the working copy
//                       of a 6000 x 4000 JPEG loaded at full size (Set_Current_Picture), drawn
//                       into the full-window enlarged view (Draw_Blowup) and the bar told; the
//                       show alternates between two such pictures, so every tick loads anew
//   Tick/djpeg/24MP     djpeg of one of the files to /dev/null (a whole process)
//   Show/Korvo/24MP@10ms  a show of those slides at 0.01 s each on the real clock for two
//                       seconds: "slides_per_s" is how many it really showed a second, against
//                       the 100 a second it was asked for
// The pictures are made once under the temporary folder. Nothing passes or fails; the figures
// are for reading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/settings.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/start_up.h"
#include "main_window/testing/picture_folder.h"
#include "platform/core/testing/fake_clock.h"
#include "platform/forms/application.h"
#include "platform/forms/components.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace {
namespace slide_show_bench {

namespace fs = std::filesystem;

// Two camera pictures of 24 megapixels.
std::string Large_Pictures() {
  const fs::path dir = fs::temp_directory_path() / "korvo-slide-show-bench";
  for (const char* name : {"camera-a.jpg", "camera-b.jpg"}) {
    const fs::path file = dir / name;
    if (fs::exists(file)) continue;
    fs::create_directories(dir);
    korvo::testing::Write_Picture(file.string(), 6000, 4000, korvo::Image_Type_JPEG, "", "");
  }
  return dir.string();
}

struct Scene {
  Scene() {
    Large_Pictures();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
    program = std::make_unique<korvo::Korvo_Program>();
    if (!program->Start("", &commands)) std::abort();
    std::vector<korvo::Pick_Entry> entries;
    for (const char* name : {"camera-a.jpg", "camera-b.jpg"}) {
      entries.push_back({Large_Pictures() + "/" + name, 40000, 7000, 0, 0});
    }
    form().List().Pick_Pictures(entries, false, false);
    if (form().List().Picture_Count != 2) std::abort();
    // The show starts again after its last slide, so it never pauses itself.
    shows.Show_Continuous = true;
  }
  korvo::Korvo_Form& form() { return *program->Main_Window(); }
  // Runs a playing show whose bar is open while during runs.
  void Show(const std::function<void(korvo::Slide_Show_Control_Form&)>& during) {
    environment->script().on_modal<korvo::Slide_Show_Control_Form>(
        [&](korvo::Slide_Show_Control_Form& bar) {
          during(bar);
          if (bar.Loaded()) bar.Unload();
        });
    shows.Start_Slide_Show(true);
  }
  std::unique_ptr<platform::test::Environment> environment;
  korvo::Korvo_Commands commands;
  korvo::Slide_Show shows{commands};
  std::unique_ptr<korvo::Korvo_Program> program;
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

void Tick_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::Program_Settings().Slide_Interval = 2.0f;
  platform::FakeClock clock;
  platform::ScopedClock use(clock);
  std::int32_t shown = 0;
  scene.Show([&](korvo::Slide_Show_Control_Form&) {
    for (auto _ : state) {
      clock.advance(2000);
      ++shown;
    }
  });
  state.counters["slides"] = shown;
  state.counters["drawn"] = scene.form().Current_Picture_Bitmap != nullptr ? 1 : 0;
}
BENCHMARK(Tick_Korvo)->Name("Tick/Korvo/24MP")->Unit(benchmark::kMillisecond);

void Tick_Djpeg(benchmark::State& state) {
  const std::string command = "djpeg -outfile /dev/null '" + Large_Pictures() + "/camera-a.jpg'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
  }
}
BENCHMARK(Tick_Djpeg)->Name("Tick/djpeg/24MP")->Unit(benchmark::kMillisecond);

void Show_At_10ms(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::Program_Settings().Slide_Interval = 0.01f;
  double slides_per_second = 0;
  for (auto _ : state) {
    std::int64_t steps = 0;
    std::int32_t last = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> elapsed{};
    scene.Show([&](korvo::Slide_Show_Control_Form&) {
      last = scene.shows.Show_Slide_Index;
      while ((elapsed = std::chrono::steady_clock::now() - start).count() < 2.0) {
        platform::DoEvents();
        if (scene.shows.Show_Slide_Index != last) {
          last = scene.shows.Show_Slide_Index;
          ++steps;
        }
      }
    });
    slides_per_second = static_cast<double>(steps) / elapsed.count();
  }
  state.counters["slides_per_s"] = slides_per_second;
  korvo::Program_Settings().Slide_Interval = 2.0f;
}
BENCHMARK(Show_At_10ms)->Name("Show/Korvo/24MP@10ms")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace slide_show_bench
}  // namespace
