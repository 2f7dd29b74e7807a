// The program's own pick: the main window as the program starts it (the allocator set as
// main() sets it; offscreen, Ferngate registered in a temporary settings store) picks a folder of 1,000 camera JPEGs of 12
// megapixels with its Pick button, as a person does with no row selected: the file grid's rows
// read on every core, each thumbnail drawn into the window, the progress written and window
// messages let through once per row. Each iteration picks the folder anew, replacing the list.
//
// The photos are bench/pick_bench's, in $KORVO_PICK_BENCH_DIR/camera (default
// /tmp/korvo-pick-bench/camera), made here when missing. Nothing passes or fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/camera_photos.h"
#include "bench/photo_bench.h"
#include "main_window/start_up.h"
#include "platform/forms/components.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace {
namespace program_pick_bench {

namespace fs = std::filesystem;

std::string Camera_Folder() {
  const std::string folder =
      (fs::path(korvo_bench::Bench_File("KORVO_PICK_BENCH_DIR", "/tmp/korvo-pick-bench")) /
       "camera")
          .string();
  if (korvo_bench::Camera_Photos(folder, 1000).empty()) return {};
  return folder;
}

void Pick_Korvo(benchmark::State& state) {
  const std::string folder = Camera_Folder();
  if (folder.empty()) {
    state.SkipWithError("the photos could not be made");
    return;
  }
  korvo::Keep_Freed_Memory_For_Pictures();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::test::Environment environment(platform::test::EnvironmentOptions{.fake_clock = false});
  platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
  korvo::Korvo_Program program;
  if (!program.Start("")) {
    state.SkipWithError("the program did not start");
    return;
  }
  korvo::Korvo_Form& form = *program.Main_Window();
  form.f_zanExplorer->set_Path(folder);
  form.List().Refresh_File_Grid(true);
  for (auto _ : state) {
    form.Picture_Path_zanGrid->set_SelectRow(0);
    form.Toolbar_ButtonPressed(1, 0, 0, 1);
  }
  state.counters["pictures"] = form.List().Picture_Count;
  state.counters["threads"] = form.List().Pick_Threads;
}
BENCHMARK(Pick_Korvo)->Name("Pick/Korvo/1000CameraJpegs")->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace program_pick_bench
}  // namespace
