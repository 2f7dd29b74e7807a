// The folder tree on a folder of 5,000 subfolders, each holding one subfolder: opening it
// (reading its children with their subfolder probes, the layout and a paint), and pressing
// Down 200 times inside it (each press selects the next row, brings it into view, repaints
// and updates the scroll bars). The closing note sets these beside the time of
// `find DIR -mindepth 1 -maxdepth 2 -type d`, the listing the tree cannot avoid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/tree_canvas.h"
#include "foldertree/folder_model.h"
#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"
#include "foldertree/shell_namespace.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"

namespace {

namespace fs = std::filesystem;
using namespace ferngate;

constexpr int kFolders = 5000;

struct Big_Folder : korvo_bench::Temporary_Root {
  std::string folder;
  Big_Folder() : Temporary_Root("korvo-tree-bench") {
    folder = (top / "home" / "big").string();
    for (int i = 0; i < kFolders; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "folder %05d", i);
      fs::create_directories(fs::path(folder) / name / "inner");
    }
  }
};

Big_Folder& big() {
  static Big_Folder folder;
  return folder;
}

// A tree drawing into a 300 x 600 image.
struct Tree : korvo_bench::Tree_Canvas {
  void open_big_folder() {
    Set_To_Folder(context, big().folder, true, true, false);
    Node_List& list = context.view.nodes;
    list.Go_To_Row(list.Selected_Row());
    Read_Children(context, true);
    list.Expand_Node(false);
    Update_Scroll_Bars(context);
    Draw_All(context);
  }
  void press_down() {
    Node_List& list = context.view.nodes;
    if (!list.Go_To_Row(list.Selected_Row() + 1)) return;
    Select_Cursor_Row(context, false);
    if (Ensure_Selected_Visible(context)) Draw_All(context);
    Update_Scroll_Bars(context);
  }
};

double open_ms = 0, down_ms = 0;

void BM_OpenFolderOf5000Subfolders(benchmark::State& state) {
  big();
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    tree.open_big_folder();
    open_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(tree.context.view.content_width);
  }
  state.counters["rows"] = kFolders + 5;
}
BENCHMARK(BM_OpenFolderOf5000Subfolders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Press200DownsInTheOpenFolder(benchmark::State& state) {
  big();
  Tree tree;
  tree.open_big_folder();
  const int first = tree.context.view.nodes.Selected_Row();
  for (auto _ : state) {
    state.PauseTiming();
    tree.context.view.nodes.Set_Selected_Row(first);
    tree.context.view.top_row = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) tree.press_down();
    down_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
}
BENCHMARK(BM_Press200DownsInTheOpenFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

double find_ms(long* count) {
  return korvo_bench::timed_count("find '" + big().folder + "' -mindepth 1 -maxdepth 2 -type d | wc -l", count);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  long count = 0;
  const double find_time = find_ms(&count);
  std::printf(
      "\nOpening a folder of %d subfolders (last run): %.1f ms; 200 Down presses in it: %.1f ms.\n"
      "find DIR -mindepth 1 -maxdepth 2 -type d | wc -l on the same folder: %.1f ms (%ld folders).\n",
      kFolders, open_ms, down_ms, find_time, count);
  benchmark::Shutdown();
  return 0;
}
