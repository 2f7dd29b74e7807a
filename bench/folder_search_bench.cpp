// Speed of the searches of the main window as the program starts it (offscreen, Ferngate
// registered in a temporary settings store), each until the file grid lists the result and
// the file status line is written, beside find on the same tree:
//   Search/Names/Korvo/10000         "*.jpg" below a tree of 100 folders of 100 files each
//   Search/Dates/Korvo/10000         the files of the grid's patterns dated from a day on, the
//                                    same tree (half of the files are older)
//   Search/Walk/10000                the walk of the name search alone, without the grid
//   Search/find/10000                find DIR -iname '*.jpg' on that tree
//   Search/Descriptions/Korvo/1000   "*beach*" over 1,000 small JPEGs in 10 folders, each
//                                    opened to read its description; the window stands still
//                                    for this long
// The trees are made once under the temporary folder. Nothing passes or fails; the figures
// are for reading.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "main_window/commands/folder_search.h"
#include "main_window/commands/searches.h"
#include "main_window/start_up.h"
#include "main_window/testing/picture_folder.h"
#include "platform/core/files.h"
#include "platform/forms/application.h"
#include "platform/forms/components.h"
#include "platform/forms/testing/test_support.h"
#include "platform/runtime/rt_date.h"
#include "platform/core/testing/build_tree.h"

namespace {
namespace folder_search_bench {

namespace fs = std::filesystem;

fs::path Bench_Root() { return fs::temp_directory_path() / "korvo-search-bench"; }

void Set_Date(const fs::path& file, double date) {
  const platform::UnixTime t = platform::unix_from_filetime(*platform::filetime_from_date(date));
  const timespec times[2] = {{t.seconds, 0}, {t.seconds, 0}};
  ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// 100 folders of 100 files each ("IMG_n.jpg"), the even ones dated 2020, the odd ones 2024.
std::string File_Tree() {
  const fs::path dir = Bench_Root() / "files";
  if (fs::exists(dir / "done")) return dir.string();
  const double old_day = platform::rt::DateSerial(2020, 6, 1);
  const double new_day = platform::rt::DateSerial(2024, 6, 1);
  for (int f = 0; f < 100; ++f) {
    const fs::path folder = dir / ("Folder " + std::to_string(100 + f));
    fs::create_directories(folder);
    for (int i = 0; i < 100; ++i) {
      const fs::path file = folder / ("IMG_" + std::to_string(10000 + f * 100 + i) + ".jpg");
      std::ofstream(file).close();
      Set_Date(file, i % 2 == 0 ? old_day : new_day);
    }
  }
  std::ofstream(dir / "done").close();
  return dir.string();
}

// 1,000 small JPEGs in 10 folders; every tenth described with "Beach".
std::string Picture_Tree() {
  const fs::path dir = Bench_Root() / "pictures";
  if (fs::exists(dir / "done")) return dir.string();
  for (int f = 0; f < 10; ++f) {
    const fs::path folder = dir / ("Trip " + std::to_string(f));
    fs::create_directories(folder);
    for (int i = 0; i < 100; ++i) {
      const fs::path file = folder / ("Picture " + std::to_string(1000 + i) + ".jpg");
      korvo::testing::Write_Picture(file.string(), 64, 48, korvo::Image_Type_JPEG,
                                    i % 10 == 0 ? "A day at the Beach" : "Mountains", "");
    }
  }
  std::ofstream(dir / "done").close();
  return dir.string();
}

struct Scene {
  Scene() {
    File_Tree();
    Picture_Tree();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
    program = std::make_unique<korvo::Korvo_Program>();
    if (!program->Start("")) std::abort();
    searches = std::make_unique<korvo::Korvo_Searches>(form());
  }
  korvo::Korvo_Form& form() { return *program->Main_Window(); }
  void Show(const std::string& folder) {
    form().f_zanExplorer->set_Path(folder);
    form().List().Refresh_File_Grid(true);
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::Korvo_Program> program;
  std::unique_ptr<korvo::Korvo_Searches> searches;
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

void Names_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Show(File_Tree());
  for (auto _ : state) {
    std::string criteria = "*.jpg";
    benchmark::DoNotOptimize(scene.searches->Search_File_Names(criteria));
  }
  state.counters["rows"] = scene.form().Picture_Path_zanGrid->Rows();
}
BENCHMARK(Names_Korvo)->Name("Search/Names/Korvo/10000")->Unit(benchmark::kMillisecond);

void Walk_Korvo(benchmark::State& state) {
  const std::string tree = File_Tree();
  std::size_t found = 0;
  for (auto _ : state) found = korvo::Find_Files_Named(tree, {"*.jpg"}).size();
  state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(Walk_Korvo)->Name("Search/Walk/10000")->Unit(benchmark::kMillisecond);

void Dates_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Show(File_Tree());
  const double from = platform::rt::DateSerial(2024, 1, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.searches->Search_File_Dates(from, 2.0));
  }
  state.counters["rows"] = scene.form().Picture_Path_zanGrid->Rows();
}
BENCHMARK(Dates_Korvo)->Name("Search/Dates/Korvo/10000")->Unit(benchmark::kMillisecond);

void Names_Find(benchmark::State& state) {
  const std::string command = "find '" + File_Tree() + "' -iname '*.jpg'";
  double lines = 0;
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[1 << 16];
    std::size_t got = 0, count = 0;
    while (pipe != nullptr && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      for (std::size_t i = 0; i < got; ++i) count += buffer[i] == '\n';
    }
    if (pipe != nullptr) pclose(pipe);
    lines = static_cast<double>(count);
  }
  state.counters["rows"] = lines;
}
BENCHMARK(Names_Find)->Name("Search/find/10000")->Unit(benchmark::kMillisecond);

void Descriptions_Korvo(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Show(Picture_Tree());
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.searches->Search_Descriptions("*beach*"));
  }
  state.counters["rows"] = scene.form().Picture_Path_zanGrid->Rows();
}
BENCHMARK(Descriptions_Korvo)->Name("Search/Descriptions/Korvo/1000")->Unit(benchmark::kMillisecond);

}  // namespace folder_search_bench
}  // namespace
