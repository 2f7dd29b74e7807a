// The print window's album operations on large albums, beside a plain copy of the keys:
//   Flow/FourCells/10000        10,000 held pictures flowed into a four-cell template (2,500
//                               pages)
//   Flow/OneCell/10000          the same pictures flowed into the one-cell template (10,000
//                               pages)
//   OnePage/OneCellMiddle/2500  the one-cell template applied to page 1,250 of the 2,500-page
//                               album: its pictures and those after it move along
//   Paste/First/2500            a page pasted before page 1 of the 2,500-page album
//   Primitive/CopyKeys/10000    the 10,000 keys copied into a vector: the floor of any flow
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "print/page_operations.h"
#include "print/testing/print_fakes.h"

namespace {
namespace print_album_bench {

constexpr std::int32_t kPictures = 10000;
constexpr std::int32_t One_Cell = 1;
constexpr std::int32_t Four_Cells = 7;

struct Album_Scene {
  Album_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir());
    for (std::int32_t key = 1; key <= kPictures; ++key) state.Held_Picture_Keys.push_back(key);
    state.Held_Picture_Count = kPictures;
    operations = std::make_unique<korvo::Album_Operations>(state, controls, strip, selection,
                                                           program->form, zoom);
    operations->Apply_Template_To_All_Pages(Four_Cells);
    four_cell_album = state.Current_Album;
  }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  korvo::Print_Window_State state;
  korvo::test::Fake_Print_Controls controls{state.Current_Album};
  korvo::test::Fake_Film_Strip strip;
  korvo::test::Fake_Shape_Selection selection;
  korvo::test::Fake_Zoom zoom;
  std::unique_ptr<korvo::Album_Operations> operations;
  korvo::Album four_cell_album;
};

Album_Scene& Scene() {
  static Album_Scene scene;
  return scene;
}

void Flow(benchmark::State& bench, std::int32_t template_position) {
  Album_Scene& scene = Scene();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(scene.operations->Apply_Template_To_All_Pages(template_position));
  }
  bench.counters["pages"] = scene.state.Current_Album.Page_Count();
}

void BM_Flow_Four_Cells(benchmark::State& bench) { Flow(bench, Four_Cells); }
void BM_Flow_One_Cell(benchmark::State& bench) { Flow(bench, One_Cell); }

void BM_One_Page_One_Cell_Middle(benchmark::State& bench) {
  Album_Scene& scene = Scene();
  for (auto _ : bench) {
    bench.PauseTiming();
    scene.state.Current_Album = scene.four_cell_album;
    bench.ResumeTiming();
    benchmark::DoNotOptimize(scene.operations->Apply_Template_To_Page(1250, One_Cell));
  }
  bench.counters["pages"] = scene.state.Current_Album.Page_Count();
}

void BM_Paste_First(benchmark::State& bench) {
  Album_Scene& scene = Scene();
  scene.state.Current_Album = scene.four_cell_album;
  korvo::Album& album = scene.state.Current_Album;
  album.Current_Page = 1;
  scene.operations->Copy_Album_Page();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(scene.operations->Paste_Album_Page(1));
    bench.PauseTiming();
    album.Pages.erase(album.Pages.begin());
    bench.ResumeTiming();
  }
  bench.counters["pages"] = album.Page_Count();
}

void BM_Copy_Keys(benchmark::State& bench) {
  const std::vector<std::int32_t>& keys = Scene().state.Held_Picture_Keys;
  for (auto _ : bench) {
    std::vector<std::int32_t> copy(keys.begin(), keys.end());
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK(BM_Flow_Four_Cells)->Name("Flow/FourCells/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flow_One_Cell)->Name("Flow/OneCell/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_One_Page_One_Cell_Middle)
    ->Name("OnePage/OneCellMiddle/2500")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste_First)->Name("Paste/First/2500")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Copy_Keys)->Name("Primitive/CopyKeys/10000")->Unit(benchmark::kMicrosecond);

}  // namespace print_album_bench
}  // namespace
