// Find Matches "All Of Folder's Subfolders" on a generated tree of 1,000 folders holding
// 20,000 files, with the patterns "*.jpg;*.jif;*.tif": the whole subtree read into the tree,
// every folder searched, the opened folders closed again and the rows drawn. The closing
// note sets it beside `find DIR \( -iname '*.jpg' -o -iname '*.jif' -o -iname '*.tif' \)`,
// the same reading done by a plain tool.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/tree_canvas.h"
#include "foldertree/find_matches.h"
#include "foldertree/folder_model.h"
#include "foldertree/instance_context.h"
#include "foldertree/library_state.h"
#include "foldertree/shell_namespace.h"
#include "foldertree/tree_scrolling.h"

namespace {

namespace fs = std::filesystem;
using namespace ferngate;

constexpr const char* kPatterns = "*.jpg;*.jif;*.tif";

// 10 folders of 9 folders of 10: 1,000 folders with 20 files each, a third of them matching.
struct Photo_Tree : korvo_bench::Temporary_Root {
  std::string folder;
  int folders = 0, files = 0;
  Photo_Tree() : Temporary_Root("korvo-find-bench") {
    folder = (top / "home" / "photos").string();
    static const char* const kEndings[] = {".jpg", ".JPG", ".jif", ".tif", ".txt", ".png", ".xmp"};
    const auto fill = [&](const fs::path& dir) {
      fs::create_directories(dir);
      ++folders;
      for (int f = 0; f < 20; ++f, ++files) {
        std::ofstream(dir / ("img_" + std::to_string(f) + kEndings[f % 7])) << "x";
      }
    };
    for (int a = 0; a < 10; ++a) {
      const fs::path pa = fs::path(folder) / ("year " + std::to_string(2000 + a));
      fill(pa);
      for (int b = 0; b < 9; ++b) {
        const fs::path pb = pa / ("month " + std::to_string(b + 1));
        fill(pb);
        for (int c = 0; c < 10; ++c) fill(pb / ("day " + std::to_string(c + 1)));
      }
    }
  }
};

Photo_Tree& photos() {
  static Photo_Tree tree;
  return tree;
}

// A tree drawing into a 300 x 600 image, opened on the photo folder.
struct Tree : korvo_bench::Tree_Canvas {
  int row = Set_To_Folder(context, photos().folder, true, true, false).row;
};

double search_ms = 0;
int top_count = 0;

void BM_FindMatchesInAllSubfoldersOf1000Folders(benchmark::State& state) {
  photos();
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Find_Matches(tree.context, tree.row, kPatterns, ';', Find_Mode::All);
    search_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    tree.context.view.nodes.Go_To_Row(tree.row);
    top_count = tree.context.view.nodes.Cursor_Node()->match_count;
    benchmark::DoNotOptimize(top_count);
  }
  state.counters["folders"] = photos().folders;
  state.counters["files"] = photos().files;
}
BENCHMARK(BM_FindMatchesInAllSubfoldersOf1000Folders)->Unit(benchmark::kMillisecond)->Iterations(3);

double find_ms(long* count) {
  return korvo_bench::timed_count(
      "find '" + photos().folder + "' \\( -iname '*.jpg' -o -iname '*.jif' -o -iname '*.tif' \\) | wc -l", count);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  long count = 0;
  const double find_time = find_ms(&count);
  std::printf(
      "\nFind Matches, all subfolders of %d folders holding %d files (last run): %.1f ms.\n"
      "find DIR \\( -iname '*.jpg' -o -iname '*.jif' -o -iname '*.tif' \\) | wc -l on the same tree: %.1f ms "
      "(%ld files).\n",
      photos().folders, photos().files, search_ms, find_time, count);
  benchmark::Shutdown();
  return 0;
}
