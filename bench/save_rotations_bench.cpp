// "Save All Rotations/Flips" over 20 camera JPEGs of 12 megapixels, each turned by 90 degrees
// in the list: every picture is decoded at full size, turned, encoded again with its own
// quantisation tables and camera block, and renamed over its file, which keeps its times.
// Reports the time per picture; bench/compare_save_rotations.sh sets it beside djpeg | cjpeg
// and jpegtran -rotate 90 over the same files.
//
// The files are made once in $KORVO_SAVE_BENCH_DIR (default /tmp/korvo-save-bench)/camera and
// copied afresh before each pass, so that every pass turns the same pictures.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/camera_photos.h"
#include "bench/photo_bench.h"
#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/saving/rotation_commands.h"
#include "main_window/testing/recording_host.h"

namespace {
namespace save_rotations_bench {

namespace fs = std::filesystem;

std::string Folder(const char* name) {
  return (fs::path(korvo_bench::Bench_File("KORVO_SAVE_BENCH_DIR", "/tmp/korvo-save-bench")) / name)
      .string();
}

const std::vector<std::string>& Camera_Files() {
  static const std::vector<std::string> files = korvo_bench::Camera_Photos(Folder("camera"), 20);
  return files;
}

// The window's procedures cost nothing here.
class Quiet_Host : public korvo::testing::Recording_Host {
 public:
  void Draw_Thumbnail(std::int32_t) override {}
  void Set_Pick_Progress(const std::string&, std::int32_t) override {}
  void Set_Thumbnail_Scroll_Bar() override {}
};

void BM_SaveAllRotations20CameraJpegs(benchmark::State& state) {
  const std::vector<std::string>& sources = Camera_Files();
  if (sources.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const std::string folder = Folder("turning");
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<korvo::Pick_Entry> entries = korvo_bench::Fresh_Copies(sources, folder);
    Quiet_Host host;
    korvo::Picture_List list(host);
    korvo::Picture_Interface pictures(list, host);
    korvo::Picture_Saver saver(list, host, []() -> korvo::zanExplorer_Form& {
      throw std::logic_error("no chooser in the benchmark");
    });
    korvo::Rotation_Commands rotations(list, host, pictures, saver);
    list.Pick_Pictures(entries, false, false);
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) list.Picture_Records[i].Picture_Rotate = 90;
    state.ResumeTiming();

    rotations.Write_Rotations_Flips(true);

    state.PauseTiming();
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      if (list.Picture_Records[i].Picture_Rotate != 0) state.SkipWithError("a picture was not written");
    }
    state.ResumeTiming();
  }
  state.counters["per_picture_ms"] = benchmark::Counter(
      static_cast<double>(sources.size()) / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
}
BENCHMARK(BM_SaveAllRotations20CameraJpegs)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace save_rotations_bench
}  // namespace
