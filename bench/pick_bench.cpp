// Picking folders of pictures into the main window's picture list with 128-pixel cells:
// 1,000 camera JPEGs of 12 megapixels (each with a camera block; four distinct files copied
// under the other names) and 10,000 small JPEGs, read on the window's thread alone
// (threads:1) and decoded ahead on every core (threads:0). Besides the time per picture it
// reports the longest stretch between two passes that let window messages through (how long
// the window stands still), the memory the working bitmaps then hold and the process's resident
// memory with the list still full. Beside them the yardstick: the bare 1/8 decode of the same
// camera JPEGs on the same threads, with no questions, no list and no order. Then the cost of
// reading working bitmaps again for a redraw instead of holding them, and whether paging a
// screen forward and back after a pick is served from memory. Last, 10,000 key lookups in a
// list of 10,000 pictures.
//
// With KORVO_PICK_BENCH_LARGE=1 it also picks 10,000 camera JPEGs of 12 megapixels (hard links
// to the four photos) on every core, for the resident memory of a large pick (the working
// bitmaps within the list's budget), and scrolls the thumbnails of that list from the top to
// the end a screen at a time: the pictures of each screen that left the list's cache are read
// again on the reading threads, and a screen counts as shown once all of them arrived.
//
// The allocator is set as the program sets it (Keep_Freed_Memory_For_Pictures), for the
// picks and the decodes alike; --benchmark_repetitions=3 shows what it does for a pick that
// replaces a list.
//
// The files are made once per run in $KORVO_PICK_BENCH_DIR (default /tmp/korvo-pick-bench),
// left in place so that bench/compare_pick.sh can hand the same files to other tools.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/camera_photos.h"
#include "bench/photo_bench.h"
#include "main_window/picture_list.h"
#include "main_window/start_up.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"

namespace {
namespace pick_bench {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Counts what the pick does with the window instead of recording it.
class Bench_Host : public korvo::testing::Recording_Host {
 public:
  Clock::time_point last;
  double longest_ms = 0;
  void Start() {
    last = Clock::now();
    longest_ms = 0;
  }
  void Stretch() {
    const Clock::time_point now = Clock::now();
    longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  void Draw_Thumbnail(std::int32_t) override {}
  void Draw_Thumbnails(std::int32_t, std::int32_t) override {}
  void Set_Pick_Progress(const std::string&, std::int32_t) override {}
  void Set_Thumbnail_Scroll_Bar() override {}
  void Let_Messages_Through() override { Stretch(); }
};

std::string Folder(const char* name) {
  return (fs::path(korvo_bench::Bench_File("KORVO_PICK_BENCH_DIR", "/tmp/korvo-pick-bench")) / name)
      .string();
}

const std::vector<std::string>& Camera_Files() {
  static const std::vector<std::string> files = korvo_bench::Camera_Photos(Folder("camera"), 1000);
  return files;
}

// count names in folder that are hard links to the four camera photos: the size of a large
// pick without its disk space.
const std::vector<std::string>& Camera_Links() {
  static const std::vector<std::string> files = [] {
    const std::vector<std::string>& photos = Camera_Files();
    std::vector<std::string> links;
    if (photos.size() < 4) return links;
    const std::string folder = Folder("camera-10000");
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/photo-%05d.jpg", i);
      const std::string path = folder + name;
      std::error_code failed;
      if (!fs::exists(path)) fs::create_hard_link(photos[static_cast<std::size_t>(i % 4)], path, failed);
      if (failed) return std::vector<std::string>{};
      links.push_back(path);
    }
    return links;
  }();
  return files;
}

// The process's resident memory now, in MB (0 where /proc does not tell).
double Resident_MB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

const std::vector<std::string>& Small_Files() {
  static const std::vector<std::string> files =
      korvo::testing::Make_Camera_Jpegs(Folder("small"), 10000, 320, 240);
  return files;
}

std::vector<korvo::Pick_Entry> Entries_Of(const std::vector<std::string>& files) {
  std::vector<korvo::Pick_Entry> entries;
  for (const auto& f : files) entries.push_back(korvo::Pick_Entry{f, 0, 0, 0, 0});
  return entries;
}

void Pick(benchmark::State& state, const std::vector<std::string>& files) {
  korvo::Keep_Freed_Memory_For_Pictures();
  if (files.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const int threads = korvo_bench::Threads_Asked(state);
  const std::vector<korvo::Pick_Entry> entries = Entries_Of(files);
  double longest = 0, megabytes = 0, resident = 0;
  for (auto _ : state) {
    Bench_Host host;
    host.per_row = 10;
    host.rows_visible = 5;
    korvo::Picture_List list(host);
    list.Pick_Threads = threads > 1 ? threads : 0;
    host.Start();
    const bool picked = list.Pick_Pictures(entries, false, false);
    host.Stretch();
    state.PauseTiming();
    if (!picked || list.Picture_Count != static_cast<std::int32_t>(files.size())) {
      state.SkipWithError("a picture was not read");
    }
    longest = std::max(longest, host.longest_ms);
    megabytes = static_cast<double>(list.Working_Bitmaps.Bytes()) / (1 << 20);
    resident = std::max(resident, Resident_MB());
    state.ResumeTiming();
  }
  state.counters["threads"] = threads;
  state.counters["longest_stall_ms"] = longest;
  state.counters["bitmaps_MB"] = megabytes;
  state.counters["resident_MB"] = resident;
  state.counters["per_picture_ms"] = benchmark::Counter(
      static_cast<double>(files.size()) / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void BM_Pick1000CameraJpegs(benchmark::State& state) { Pick(state, Camera_Files()); }
void BM_Pick10000SmallJpegs(benchmark::State& state) { Pick(state, Small_Files()); }
BENCHMARK(BM_Pick1000CameraJpegs)->ArgName("threads")->Arg(1)->Arg(0)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Pick10000SmallJpegs)->ArgName("threads")->Arg(1)->Arg(0)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Pick10000CameraJpegs(benchmark::State& state) {
  if (std::getenv("KORVO_PICK_BENCH_LARGE") == nullptr) {
    state.SkipWithError("set KORVO_PICK_BENCH_LARGE=1 to pick 10,000 camera JPEGs (over 5 GB)");
    return;
  }
  Pick(state, Camera_Links());
}
BENCHMARK(BM_Pick10000CameraJpegs)->ArgName("threads")->Arg(0)->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Each file decoded at 1/8 by the image library on the given threads, the threads taking files
// as they come; with hold, every bitmap is kept until all are read, as a pick keeps its
// working bitmaps, and freed outside the timing.
void Decode_At_One_Eighth(benchmark::State& state, bool hold) {
  korvo::Keep_Freed_Memory_For_Pictures();
  const std::vector<std::string>& files = Camera_Files();
  if (files.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const int threads = korvo_bench::Threads_Asked(state);
  for (auto _ : state) {
    std::vector<platform::HBITMAP> held(hold ? files.size() : 0, nullptr);
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    const auto work = [&] {
      for (std::size_t i = next++; i < files.size(); i = next++) {
        platform::HBITMAP bitmap = korvo::Load_Bitmap(files[i], korvo::Image_Type_JPEG, 8, 0);
        if (bitmap == nullptr) ++failed;
        if (hold) {
          held[i] = bitmap;
        } else {
          korvo::Delete_Bitmap(bitmap);
        }
      }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (auto& worker : workers) worker.join();
    state.PauseTiming();
    for (platform::HBITMAP bitmap : held) korvo::Delete_Bitmap(bitmap);
    if (failed > 0) state.SkipWithError("a picture was not read");
    state.ResumeTiming();
  }
  state.counters["threads"] = threads;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

// The yardstick of a pick: each file decoded at 1/8 and thrown away. Its CPU time is the
// process's, every thread's.
void BM_Decode1000CameraJpegsAtOneEighth(benchmark::State& state) {
  Decode_At_One_Eighth(state, false);
}
BENCHMARK(BM_Decode1000CameraJpegsAtOneEighth)->ArgName("threads")->Arg(1)->Arg(0)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same decode holding every bitmap, as a pick holds its working bitmaps: the difference
// from the yardstick is the first writing of memory the process did not have before, which
// no pick that keeps its bitmaps avoids.
void BM_DecodeAndHold1000CameraJpegsAtOneEighth(benchmark::State& state) {
  Decode_At_One_Eighth(state, true);
}
BENCHMARK(BM_DecodeAndHold1000CameraJpegsAtOneEighth)->ArgName("threads")->Arg(1)->Arg(0)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// What showing thumbnails would cost if the working bitmaps were not held but read again from
// their files whenever a cell is drawn: the working bitmaps of one row of the main window's
// thumbnails and of all it shows (the window as the program opens it shows 3 rows of 3
// cells), each read by Read_Working_Bitmap for 128-pixel cells (15 twips a pixel) on the
// window's thread, as a redraw would. Held, the same redraw reads nothing. Also
// reports the bytes one held working bitmap of a 12-megapixel photo takes.
void BM_ReadWorkingBitmapsAgain(benchmark::State& state) {
  const std::vector<std::string>& files = Camera_Files();
  const auto cells = static_cast<std::size_t>(state.range(0));
  if (files.size() < cells) {
    state.SkipWithError("the files could not be made");
    return;
  }
  std::int64_t held_bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < cells; ++i) {
      std::int32_t divisor = 8;
      platform::HBITMAP bitmap = korvo::Read_Working_Bitmap(files[i], korvo::Image_Type_JPEG, 0, 0,
                                                            15.0f, 15.0f, divisor);
      std::int32_t w = 0, h = 0, b = 0;
      const bool read = bitmap != nullptr && korvo::Get_DIB_Format(bitmap, w, h, b);
      korvo::Delete_Bitmap(bitmap);
      if (!read) {
        state.SkipWithError("a picture was not read");
        return;
      }
      held_bytes = std::int64_t{(w * b + 3) / 4 * 4} * h;
    }
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["held_KB_each"] = static_cast<double>(held_bytes) / 1024.0;
  state.counters["per_picture_ms"] = benchmark::Counter(
      static_cast<double>(cells) / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadWorkingBitmapsAgain)->ArgName("cells")->Arg(3)->Arg(9)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyLookups10000In10000(benchmark::State& state) {
  korvo::testing::Recording_Host host;
  korvo::Picture_List list(host);
  list.Picture_Records.resize(10001);
  for (std::int32_t i = 1; i <= 10000; ++i) list.Picture_Records[i].Picture_Key = i;
  list.Picture_Count = 10000;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::int32_t key = 1; key <= 10000; ++key) sum += list.Picture_Key_To_Index(key);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_KeyLookups10000In10000)->Unit(benchmark::kMillisecond);

// The window's thread of the scroll: the steps the reading threads post, run as they come.
class Posted_Steps {
 public:
  void Post(std::function<void()> step) {
    {
      std::lock_guard lock(mutex_);
      steps_.push_back(std::move(step));
    }
    arrived_.notify_one();
  }
  // Runs posted steps until done() holds.
  void Run_Until(const std::function<bool()>& done) {
    while (!done()) {
      std::vector<std::function<void()>> steps;
      {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return !steps_.empty(); });
        steps.swap(steps_);
      }
      for (auto& step : steps) step();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::function<void()>> steps_;
};

// A picture list whose working bitmaps are read again on the reading threads and taken as the
// window takes them, in the steps they post.
struct Reading_List {
  Reading_List() {
    list.Post_To_Window = [this](std::function<void()> step) { steps.Post(std::move(step)); };
  }
  // Shows the `cells` pictures from `first` on, as a screen of thumbnails does, and waits until
  // those that had left the cache are read again: their number.
  std::size_t Show(std::int32_t first, std::int32_t cells) {
    const std::int32_t last = std::min(list.Picture_Count, first + cells - 1);
    list.Forget_Waiting_Reads();
    for (std::int32_t i = first; i <= last; ++i) list.Pin_Shown_Working_Bitmap(i);
    const std::size_t asked = list.Reads_Outstanding();
    steps.Run_Until([&] { return list.Reads_Outstanding() == 0; });
    return asked;
  }
  Bench_Host host;
  korvo::Picture_List list{host};
  Posted_Steps steps;
};

// Scrolling the thumbnails of 10,000 camera JPEGs from the top to the end, a screen of cells at
// a time (9: the window as the program opens it; 40: a large window), with the default budget.
void BM_Scroll10000CameraJpegsAScreenAtATime(benchmark::State& state) {
  if (std::getenv("KORVO_PICK_BENCH_LARGE") == nullptr) {
    state.SkipWithError("set KORVO_PICK_BENCH_LARGE=1 to scroll 10,000 camera JPEGs");
    return;
  }
  korvo::Keep_Freed_Memory_For_Pictures();
  const std::vector<std::string>& files = Camera_Links();
  if (files.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const auto cells = static_cast<std::int32_t>(state.range(0));
  Reading_List reading;
  korvo::Picture_List& list = reading.list;
  if (!list.Pick_Pictures(Entries_Of(files), false, false)) {
    state.SkipWithError("a picture was not read");
    return;
  }
  std::vector<double> screens;
  for (auto _ : state) {
    screens.clear();
    for (std::int32_t first = 1; first <= list.Picture_Count; first += cells) {
      const Clock::time_point start = Clock::now();
      reading.Show(first, cells);
      screens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  std::sort(screens.begin(), screens.end());
  state.counters["cells"] = cells;
  state.counters["screens"] = static_cast<double>(screens.size());
  state.counters["median_screen_ms"] = screens[screens.size() / 2];
  state.counters["p95_screen_ms"] = screens[screens.size() * 95 / 100];
  state.counters["longest_screen_ms"] = screens.back();
  state.counters["resident_MB"] = Resident_MB();
  state.counters["bitmaps_MB"] = static_cast<double>(list.Working_Bitmaps.Bytes()) / (1 << 20);
}
BENCHMARK(BM_Scroll10000CameraJpegsAScreenAtATime)->ArgName("cells")->Arg(9)->Arg(40)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Paging the thumbnails of 1,000 camera JPEGs just picked a screen forward, back and forward
// again within the default budget, a screen of cells at a time (9: the window as the program
// opens it; 40: a large window; 84: about the window filling a 1920 x 1080 screen).
// "read_back" counts the pictures of the last two screens that had left the cache and were
// read again from their files: 0 when paging back and forth is served from memory.
void BM_PageAScreenForwardAndBackAfterAPick(benchmark::State& state) {
  korvo::Keep_Freed_Memory_For_Pictures();
  const std::vector<std::string>& files = Camera_Files();
  if (files.empty()) {
    state.SkipWithError("the files could not be made");
    return;
  }
  const auto cells = static_cast<std::int32_t>(state.range(0));
  std::size_t read_back = 0;
  for (auto _ : state) {
    Reading_List reading;
    if (!reading.list.Pick_Pictures(Entries_Of(files), false, false)) {
      state.SkipWithError("a picture was not read");
      return;
    }
    reading.Show(1, cells);
    reading.Show(1 + cells, cells);
    read_back = reading.Show(1, cells) + reading.Show(1 + cells, cells);
  }
  state.counters["cells"] = cells;
  state.counters["read_back"] = static_cast<double>(read_back);
}
BENCHMARK(BM_PageAScreenForwardAndBackAfterAPick)->ArgName("cells")->Arg(9)->Arg(40)->Arg(84)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace pick_bench
}  // namespace
