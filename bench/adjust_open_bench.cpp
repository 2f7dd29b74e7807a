// Opening the Adjust window offscreen on 200 camera JPEGs of 12 megapixels (4000 x 3000,
// bench/camera_photos.h), picked into a real picture list, through the main window's real
// public interface: the window takes its hold on every picture (each hold notes the file its
// window opened) and reads the first whole. AdjustOpen/200 reports the wall time of the
// opening (Adjust_Dialog until it returns, the first picture shown) and the bytes the process
// read meanwhile as read_MB: /proc/self/io's rchar, every byte a read call returned, from the
// page cache or not. Closing the window between openings is not timed. The pictures are made
// once under the temporary folder and kept. bench/compare_adjust_open.sh sets the figures
// beside earlier commits'. Nothing passes or fails.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "adjust/adjust_form.h"
#include "bench/camera_photos.h"
#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "main_window/testing/recording_picture_writer.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/forms/testing/test_support.h"

namespace {
namespace adjust_open_bench {

namespace fs = std::filesystem;

constexpr int kPictures = 200;

struct Scene {
  Scene() : list(host), form(list, host) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    const std::vector<std::string> photos = korvo_bench::Camera_Photos(
        (fs::temp_directory_path() / "korvo-adjust-open-bench").string(), kPictures);
    if (photos.size() != kPictures) throw std::runtime_error("the photos could not be made");
    list.Pick_Threads = 0;
    std::vector<korvo::Pick_Entry> entries;
    for (const std::string& path : photos) entries.push_back(korvo::Pick_Entry{path, 0, 0, 0, 0});
    if (!list.Pick_Pictures(entries, false, false) || list.Picture_Count != kPictures) {
      throw std::runtime_error("the photos could not be picked");
    }
    form.Set_Picture_Writer(&writer);
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      keys.push_back(list.Picture_Records[static_cast<std::size_t>(i)].Picture_Key);
    }
  }

  std::unique_ptr<platform::test::Environment> environment;
  korvo::testing::Recording_Host host;
  korvo::Picture_List list;
  korvo::Picture_Interface form;
  korvo::testing::Recording_Picture_Writer writer;
  std::vector<std::int32_t> keys;
};

void Adjust_Open(benchmark::State& state) {
  Scene scene;
  std::uint64_t read = 0;
  std::int64_t openings = 0;
  for (auto _ : state) {
    auto window = std::make_unique<korvo::Adjust_Form>(scene.form);
    const std::uint64_t before = platform::test::bytes_read_so_far();
    const auto start = std::chrono::steady_clock::now();
    window->Adjust_Dialog(1, scene.keys);
    const auto end = std::chrono::steady_clock::now();
    read += platform::test::bytes_read_so_far() - before;
    ++openings;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    window->Close_Window();
  }
  state.counters["read_MB"] = static_cast<double>(read) / 1e6 / static_cast<double>(openings);
}
BENCHMARK(Adjust_Open)
    ->Name("AdjustOpen/200")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace adjust_open_bench
}  // namespace
