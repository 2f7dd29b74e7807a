// Speed of the Adjust window offscreen on 24-megapixel JPEGs (6000 x 4000), beside the tools
// that do the same work as whole processes:
//   AdjustWindow/Save/24MP         "Save to original" of the crop preview: the question
//                                  (answered Yes by script), the encode, the safe write and
//                                  rename, the list brought up to date and the commit
//   AdjustWindow/djpeg|cjpeg/24MP  djpeg | cjpeg -quality 90 of the same file
//   AdjustWindow/Turn90/24MP       a quarter turn of the picture and its adjusted copy
//   AdjustWindow/CropPreview/24MP  a typed margin: the cropped preview and its rectangle
//   AdjustWindow/ScaleLanczos3     the Scale command to 1536 x 1024 with Lanczos3
//   AdjustWindow/Step/24MP         the next picture: read through the main window, fitted and
//                                  painted in the view
//   AdjustWindow/djpeg/24MP        djpeg of the same file
//   AdjustWindow/vips-*            vips rot d90, extract_area, resize --kernel lanczos3 on the
//                                  same file, and vips avg, its time for reading the file alone
// The tools' times include starting and reading the file (take vips-avg off to compare the
// work). The pictures are made once under the temporary folder. Nothing passes or fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <QCoreApplication>

#include "adjust/adjust_form.h"
#include "adjust/crop_function.h"
#include "adjust/scale_function.h"
#include "bench/kept_scene.h"
#include "edit_view/zan_zoom.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace adjust_bench {

namespace fs = std::filesystem;

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    root = fs::temp_directory_path() / "korvo-adjust-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        root.string(), std::vector<korvo::testing::Test_Picture>{
                           {.name = "a.jpg", .width = 6000, .height = 4000},
                           {.name = "b.jpg", .width = 6000, .height = 4000}});
    saver = std::make_unique<korvo::Picture_Saver>(
        program->list, program->host,
        []() -> korvo::zanExplorer_Form& { throw std::logic_error("no file chooser"); });
    program->form.Set_Picture_Writer(saver.get());
    window = std::make_unique<korvo::Adjust_Form>(program->form);
    window->Adjust_Dialog(3, program->Keys());
    file = program->paths[0];
  }
  korvo::Crop_Function& crop() {
    return dynamic_cast<korvo::Crop_Function&>(*window->Functions().Function(3));
  }
  korvo::Scale_Function& scale() {
    return dynamic_cast<korvo::Scale_Function&>(*window->Functions().Function(4));
  }
  void Use_Function(std::int32_t function) {
    if (window->Current_Function() == function) return;
    if (window->Held_Pictures().Uncommitted_Count() > 0) {
      environment->script().expect_msgbox("uncommitted adjustments", platform::vbYes);
    }
    window->Adjust_Function_ButtonPressed(function);
  }

  fs::path root;
  std::string file;
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Picture_Saver> saver;
  std::unique_ptr<korvo::Adjust_Form> window;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void Tool(benchmark::State& state, const std::string& command) {
  const std::string quiet = command + " >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(quiet.c_str()) != 0) {
      state.SkipWithError(("not available: " + command).c_str());
      return;
    }
  }
}

std::string File() { return "'" + The_Scene().file + "'"; }
std::string Out(const char* name) { return "'" + (The_Scene().root / name).string() + "'"; }

void Save(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Function(3);
  for (auto _ : state) {
    scene.environment->script().expect_msgbox("This will overwrite", platform::vbYes);
    scene.window->Save_Undo_ButtonPressed(3);
  }
}
BENCHMARK(Save)->Name("AdjustWindow/Save/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);

void Djpeg_Cjpeg(benchmark::State& state) {
  Tool(state, "djpeg " + File() + " | cjpeg -quality 90 > " + Out("cjpeg.jpg"));
}
BENCHMARK(Djpeg_Cjpeg)->Name("AdjustWindow/djpeg|cjpeg/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);

void Turn(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Function(3);
  for (auto _ : state) scene.window->Navigate_ButtonPressed(5);
}
BENCHMARK(Turn)->Name("AdjustWindow/Turn90/24MP")->Unit(benchmark::kMillisecond)->Iterations(4);

void Crop_Preview(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Function(3);
  int i = 0;
  for (auto _ : state) scene.crop().Crop_Left_Text->set_Text(++i % 2 ? "1000" : "1200");
}
BENCHMARK(Crop_Preview)->Name("AdjustWindow/CropPreview/24MP")->Unit(benchmark::kMillisecond)->Iterations(5);

void Scale_Lanczos3(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Function(4);
  korvo::Scale_Function& scale = scene.scale();
  scale.Proportional_Check->set_Value(platform::vbUnchecked);
  scale.New_Picture_Width_Text->set_Text("1536");
  scale.New_Picture_Height_Text->set_Text("1024");
  scale.Interpolation_Method_Combo->set_ListIndex(5);
  for (auto _ : state) scale.Scale_Command->set_Value(true);
}
BENCHMARK(Scale_Lanczos3)->Name("AdjustWindow/ScaleLanczos3/24MP-to-1536x1024")->Unit(benchmark::kMillisecond)->Iterations(3);

void Step(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Use_Function(5);
  int i = 0;
  for (auto _ : state) {
    scene.window->Navigate_ButtonPressed(++i % 2 ? 3 : 2);
    scene.window->Preview_zanZoom->Refresh();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(Step)->Name("AdjustWindow/Step/24MP")->Unit(benchmark::kMillisecond)->Iterations(4);

void Djpeg(benchmark::State& state) { Tool(state, "djpeg " + File() + " > " + Out("djpeg.ppm")); }
BENCHMARK(Djpeg)->Name("AdjustWindow/djpeg/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);

void Vips_Avg(benchmark::State& state) { Tool(state, "vips avg " + File()); }
BENCHMARK(Vips_Avg)->Name("AdjustWindow/vips-avg/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);
void Vips_Rot(benchmark::State& state) { Tool(state, "vips rot " + File() + " " + Out("rot.v") + " d90"); }
BENCHMARK(Vips_Rot)->Name("AdjustWindow/vips-rot-d90/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);
void Vips_Extract(benchmark::State& state) {
  Tool(state, "vips extract_area " + File() + " " + Out("crop.v") + " 1000 0 5000 4000");
}
BENCHMARK(Vips_Extract)->Name("AdjustWindow/vips-extract_area/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);
void Vips_Resize(benchmark::State& state) {
  Tool(state, "vips resize " + File() + " " + Out("resize.v") + " 0.256 --kernel lanczos3");
}
BENCHMARK(Vips_Resize)->Name("AdjustWindow/vips-resize-lanczos3/24MP")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace adjust_bench
}  // namespace
