// Speed of the explorer's file listing against the system's own listing tool, on folders of
// 10,000 and 100,000 empty-but-sized pictures made once under the temporary folder:
//   List/Explorer/<files>  InitializeGrid with "*.jpg": listing, reading each file's date and
//                          size, the duplicate check, filling the rows and the sort by name
//   List/find/<files>      find DIR -maxdepth 1 -type f -printf '%s %T@\n' in a child process,
//                          its output read through a pipe (what listing and stat cost alone)
// Nothing passes or fails; the figures are for reading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "grid/explorer/testing/fake_dir_tree.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace explorer_bench {

namespace fs = std::filesystem;

class Bench_Form : public platform::Form {
 public:
  Bench_Form() : platform::Form("Bench_Form") {}
  platform::Ctl<korvo::zanGrid> File_Grid;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 12000, 9000);
    File_Grid = platform::add_user_control<korvo::zanGrid>(*this, *this, "File_Grid", {});
    File_Grid->Move(0, 0, 800, 600);
  }
};

// A folder of `count` pictures named with a number, sizes spread over a few hundred KB.
std::string Folder_Of(int count) {
  const fs::path dir = fs::temp_directory_path() / ("korvo-explorer-bench-" + std::to_string(count));
  if (fs::exists(dir / "done")) return dir.string();
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    const fs::path file = dir / ("IMG_" + std::to_string(100000 + i) + ".jpg");
    std::ofstream(file).close();
    fs::resize_file(file, static_cast<std::uintmax_t>((i * 7919) % 400000));
  }
  std::ofstream(dir / "done").close();
  return dir.string();
}

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<Bench_Form>();
    form->Load();
    explorer.set_ExplorerTree(&tree);
    explorer.set_ExplorerGrid(form->File_Grid.get());
    explorer.set_ExplorerPattern("*.jpg");
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<Bench_Form> form;
  korvo::testing::Fake_Dir_Tree tree;
  korvo::zanExplorer explorer;
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

void List_Explorer(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.tree.selected = Folder_Of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.explorer.InitializeGrid();
    benchmark::DoNotOptimize(scene.form->File_Grid->Rows());
  }
  state.counters["rows"] = scene.form->File_Grid->Rows();
}
BENCHMARK(List_Explorer)->Name("List/Explorer")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void List_Find(benchmark::State& state) {
  const std::string dir = Folder_Of(static_cast<int>(state.range(0)));
  const std::string command = "find '" + dir + "' -maxdepth 1 -type f -printf '%s %T@\\n'";
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("find did not start");
      return;
    }
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      for (std::size_t i = 0; i < got; ++i) lines += buffer[i] == '\n';
    }
    pclose(pipe);
  }
  state.counters["rows"] = static_cast<double>(lines);
}
BENCHMARK(List_Find)->Name("List/find")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace explorer_bench
}  // namespace
