// Speed of the main window as the program starts it (offscreen, Ferngate registered in a
// temporary settings store), beside the system's own tools on the same files:
//   Folder/Korvo/10000     a folder of 10,000 pictures chosen in the tree: the explorer moves
//                          to it, the file grid lists it and the file status line is written
//   Folder/find/10000      find DIR -maxdepth 1 -type f -printf '%s %T@\n' on that folder
//   ListGrid/Korvo/10000   the details grid opened on 10,000 picked pictures and left again
//   Blowup/Korvo/24MP      a thumbnail click on a 6000 x 4000 JPEG: the working copy loaded
//                          (Set_Current_Picture) and drawn into the enlarged view (Draw_Blowup)
//   Blowup/djpeg/24MP      djpeg of the same file to /dev/null
// The folders are made once under the temporary folder. Nothing passes or fails; the figures
// are for reading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "main_window/start_up.h"
#include "main_window/testing/picture_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/components.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace {
namespace korvo_form_bench {

namespace fs = std::filesystem;

fs::path Bench_Root() { return fs::temp_directory_path() / "korvo-form-bench"; }

// 10,000 empty-but-sized picture files, as a folder of a camera's card lists.
std::string Listing_Folder() {
  const fs::path dir = Bench_Root() / "listing";
  if (fs::exists(dir / "done")) return dir.string();
  fs::create_directories(dir);
  for (int i = 0; i < 10000; ++i) {
    const fs::path file = dir / ("IMG_" + std::to_string(100000 + i) + ".jpg");
    std::ofstream(file).close();
    fs::resize_file(file, static_cast<std::uintmax_t>((i * 7919) % 400000));
  }
  std::ofstream(dir / "done").close();
  return dir.string();
}

// 10,000 small real JPEGs to pick.
std::string Small_Pictures() {
  const fs::path dir = Bench_Root() / "small";
  if (!fs::exists(dir / "done")) {
    korvo::testing::Make_Camera_Jpegs(dir.string(), 10000, 64, 48);
    std::ofstream(dir / "done").close();
  }
  return dir.string();
}

// One camera picture of 24 megapixels.
std::string Large_Picture() {
  const fs::path dir = Bench_Root() / "large";
  const fs::path file = dir / "camera-24mp.jpg";
  if (!fs::exists(file)) {
    fs::create_directories(dir);
    korvo::testing::Write_Picture(file.string(), 6000, 4000, korvo::Image_Type_JPEG, "", "");
  }
  return dir.string();
}

struct Scene {
  Scene() {
    // Every folder exists before the tree first reads their parent.
    Listing_Folder();
    Small_Pictures();
    Large_Picture();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
    program = std::make_unique<korvo::Korvo_Program>();
    if (!program->Start("")) std::abort();
  }
  korvo::Korvo_Form& form() { return *program->Main_Window(); }
  // Picks every file of a folder, as Pick does with no row selected (once: the benchmark
  // library calls a benchmark more than once).
  void Pick_Folder(const std::string& folder) {
    if (picked == folder) return;
    picked = folder;
    form().f_zanExplorer->set_Path(folder);
    form().List().Refresh_File_Grid(true);
    form().Picture_Path_zanGrid->set_SelectRow(0);
    form().Toolbar_ButtonPressed(1, 0, 0, 1);
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::Korvo_Program> program;
  std::string picked;
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

double Run_And_Count_Lines(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[1 << 16];
  std::size_t got = 0, lines = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    for (std::size_t i = 0; i < got; ++i) lines += buffer[i] == '\n';
  }
  pclose(pipe);
  return static_cast<double>(lines);
}

void Folder_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  const std::string folder = Listing_Folder();
  const std::string elsewhere = Bench_Root().string();
  for (auto _ : state) {
    state.PauseTiming();
    scene.form().f_zanExplorer->set_Path(elsewhere);
    state.ResumeTiming();
    scene.form().f_zanExplorer->set_Path(folder);
    scene.form().List().Refresh_File_Grid(true);
    benchmark::DoNotOptimize(scene.form().File_Status_Label->Caption());
  }
  state.counters["rows"] = scene.form().Picture_Path_zanGrid->Rows();
}
BENCHMARK(Folder_Korvo)->Name("Folder/Korvo/10000")->Unit(benchmark::kMillisecond);

void Folder_Find(benchmark::State& state) {
  const std::string command =
      "find '" + Listing_Folder() + "' -maxdepth 1 -type f -printf '%s %T@\\n'";
  double lines = 0;
  for (auto _ : state) lines = Run_And_Count_Lines(command);
  state.counters["rows"] = lines;
}
BENCHMARK(Folder_Find)->Name("Folder/find/10000")->Unit(benchmark::kMillisecond);

void List_Grid(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Pick_Folder(Small_Pictures());
  for (auto _ : state) {
    scene.form().Show_Picture_List_Grid();
    scene.form().Leave_Picture_List_Grid();
  }
  state.counters["pictures"] = scene.form().List().Picture_Count;
}
BENCHMARK(List_Grid)->Name("ListGrid/Korvo/10000")->Unit(benchmark::kMillisecond);

void Blowup_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Pick_Folder(Large_Picture());
  korvo::Korvo_Form& form = scene.form();
  form.Show_Blowup(true);
  for (auto _ : state) {
    form.Set_Current_Picture(1);
    form.Draw_Blowup();
  }
  state.counters["loaded"] = form.Current_Picture_Bitmap != nullptr ? 1 : 0;
}
BENCHMARK(Blowup_Korvo)->Name("Blowup/Korvo/24MP")->Unit(benchmark::kMillisecond);

void Blowup_Djpeg(benchmark::State& state) {
  const std::string command =
      "djpeg -outfile /dev/null '" + Large_Picture() + "/camera-24mp.jpg'; echo";
  for (auto _ : state) benchmark::DoNotOptimize(Run_And_Count_Lines(command));
}
BENCHMARK(Blowup_Djpeg)->Name("Blowup/djpeg/24MP")->Unit(benchmark::kMillisecond);

}  // namespace korvo_form_bench
}  // namespace
