// Removing pictures from a long list, each a single pass the window waits for: discarding
// 5,000 selected pictures of a list of 10,000 (marks, the kept top row and the compaction of
// the records with the selection following them), and recycling 100 selected pictures of a
// list of 10,000 in which every file is picked twice, so that each recycled file takes its
// unselected duplicate along (the marking by exact path); the 100 files go to the trash of a
// temporary home, made anew before each pass outside the timing.
//
// And Move Selected of 1,000 small files into an empty folder, and Delete Selected of the same
// 1,000 files to the trash of a temporary home, through the real picture list, file operations,
// write gate, shell and trash, while 0, 1 or 10 other pictures are held by a window (their
// records locked, so the gate judges every target and every source or removal against them).
// Each pass makes the files and the list anew outside the timing. BM_SelectedSetUpOnly does the
// same passes without the command: bench/compare_move_and_delete_selected.sh counts the system
// calls of each under strace, so the difference is what the command makes, per file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "main_window/file_operations.h"
#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "platform/core/event_turns.h"

namespace {
namespace file_operations_bench {

namespace fs = std::filesystem;

// Answers Delete and records nothing; the window's redraws cost nothing here.
class Quiet_Host final : public korvo::testing::Recording_Host {
 public:
  void Set_Thumbnail_Top_Row(std::int32_t row) override { top_row = row; }
  void Refresh_Thumbnails() override {}
  void Set_Thumbnail_Scroll_Bar() override {}
  void Show_Blowup(bool) override {}
  void Set_Current_Picture(std::int32_t) override {}
  void Update_Picture_Status() override {}
  void Set_Busy(bool) override {}
  void Stop_Slide_Show() override {}
};

class Answer_Delete final : public korvo::File_Questions {
 public:
  // Each answer counts the turn of the dialog's loop, as the real question does.
  std::int32_t Overwrite(std::string_view, std::string_view) override {
    platform::Note_Event_Turn();
    return 1;
  }
  std::int32_t Delete_Confirm(std::string_view, std::string_view) override {
    platform::Note_Event_Turn();
    return 5;
  }
};

// count records naming folder/p<k % files>.jpg, in list order.
void Fill(korvo::Picture_List& list, int count, int files, const std::string& folder) {
  list.Picture_Records.assign(1, korvo::Picture_Record{});
  list.Picture_Records.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i < count; ++i) {
    korvo::Picture_Record record;
    record.Picture_Key = list.Next_Picture_Key++;
    record.Picture_Folder = folder;
    record.Picture_File_Name = "p" + std::to_string(i % files) + ".jpg";
    record.Script_Items.resize(1);
    list.Picture_Records.push_back(std::move(record));
  }
  list.Picture_Count = count;
  list.Selected_Count = 0;
  list.Selected_Indexes.assign(1, 0);
}

void Select_Every(korvo::Picture_List& list, int step, int count) {
  list.Selected_Indexes.assign(1, 0);
  for (int i = 1, n = 0; i <= list.Picture_Count && n < count; i += step, ++n) {
    list.Selected_Indexes.push_back(i);
  }
  list.Selected_Count = static_cast<std::int32_t>(list.Selected_Indexes.size()) - 1;
}

void BM_Discard5000Of10000(benchmark::State& state) {
  Quiet_Host host;
  korvo::Picture_List list(host);
  korvo::File_Operations files(list, host);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(list, 10000, 10000, "/photos/");
    Select_Every(list, 2, 5000);
    host.top_row = 100;
    state.ResumeTiming();
    files.Discard_Selected_Pictures();
    benchmark::DoNotOptimize(list.Picture_Count);
  }
  if (list.Picture_Count != 5000) state.SkipWithError("the discard did not remove 5,000");
}

void BM_Recycle100OfTenThousandPickedTwice(benchmark::State& state) {
  const fs::path home = fs::temp_directory_path() / ("korvo-recycle-bench-" + std::to_string(::getpid()));
  const std::string folder = (home / "photos").string() + "/";
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  Quiet_Host host;
  korvo::Picture_List list(host);
  korvo::File_Operations files(list, host);
  Answer_Delete answers;
  files.Set_Questions(&answers);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(home);
    fs::create_directories(folder);
    // 5,000 files, each picked twice (records k and k + 5,000); the 100 selected files exist.
    Fill(list, 10000, 5000, folder);
    Select_Every(list, 50, 100);
    for (std::int32_t k = 1; k <= list.Selected_Count; ++k) {
      std::ofstream(list.Picture_Records[list.Selected_Indexes[k]].Full_Path()) << "jpeg";
    }
    state.ResumeTiming();
    files.Recycle_Selected_Pictures();
    benchmark::DoNotOptimize(list.Picture_Count);
  }
  if (list.Picture_Count != 9800) state.SkipWithError("the recycle did not remove 200 records");
  fs::remove_all(home);
}

constexpr int kFiles = 1000;
constexpr int kPasses = 5;

void Add_Record(korvo::Picture_List& list, const std::string& folder, const std::string& name) {
  korvo::Picture_Record record;
  record.Picture_Key = list.Next_Picture_Key++;
  record.Picture_Folder = folder;
  record.Picture_File_Name = name;
  record.Script_Items.resize(1);
  list.Picture_Records.push_back(std::move(record));
  ++list.Picture_Count;
}

// home/pics holds the 1,000 files, selected; home/held the held pictures; home/target is empty.
void Set_Up(korvo::Picture_List& list, const fs::path& home, int held) {
  fs::remove_all(home);
  const std::string pics = (home / "pics").string() + "/";
  const std::string kept = (home / "held").string() + "/";
  fs::create_directories(pics);
  fs::create_directories(kept);
  fs::create_directories(home / "target");
  list.Picture_Records.assign(1, korvo::Picture_Record{});
  list.Picture_Count = 0;
  for (int k = 0; k < held; ++k) {
    const std::string name = "h" + std::to_string(k) + ".jpg";
    std::ofstream(kept + name) << "held";
    Add_Record(list, kept, name);
    list.Picture_Records[static_cast<std::size_t>(list.Picture_Count)].Picture_Lock = korvo::Lock_Retouch;
  }
  list.Selected_Count = 0;
  list.Selected_Indexes.assign(1, 0);
  for (int k = 0; k < kFiles; ++k) {
    const std::string name = "p" + std::to_string(k) + ".jpg";
    std::ofstream(pics + name) << "jpeg " << k;
    Add_Record(list, pics, name);
    list.Selected_Indexes.push_back(list.Picture_Count);
  }
  list.Selected_Count = kFiles;
}

enum class Act { None, Move, Delete };

void Passes(benchmark::State& state, Act act) {
  const int held = static_cast<int>(state.range(0));
  const fs::path home = fs::temp_directory_path() / ("korvo-move-bench-" + std::to_string(::getpid()));
  const std::string target = (home / "target").string() + "/";
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  Quiet_Host host;
  korvo::Picture_List list(host);
  korvo::File_Operations files(list, host);
  Answer_Delete answers;
  files.Set_Questions(&answers);
  for (auto _ : state) {
    state.PauseTiming();
    Set_Up(list, home, held);
    state.ResumeTiming();
    if (act == Act::Move) files.Move_Selected_To_Folder(target);
    if (act == Act::Delete) files.Delete_Selected_Pictures();
    benchmark::DoNotOptimize(list.Picture_Count);
  }
  const std::string last = "p" + std::to_string(kFiles - 1) + ".jpg";
  const bool moved = fs::exists(target + last);
  const bool deleted = !fs::exists(home / "pics" / last);
  if (moved != (act == Act::Move) || deleted != (act != Act::None)) {
    state.SkipWithError("the command did not do what was asked");
  }
  // Held pictures are never among the moved or deleted ones: each file is taken.
  for (int k = 0; k < held; ++k) {
    if (list.Picture_Records[static_cast<std::size_t>(k + 1)].Picture_Lock != korvo::Lock_Retouch) {
      state.SkipWithError("a held picture lost its hold");
    }
  }
  fs::remove_all(home);
}

void BM_MoveSelected(benchmark::State& state) { Passes(state, Act::Move); }
void BM_DeleteSelected(benchmark::State& state) { Passes(state, Act::Delete); }
void BM_SelectedSetUpOnly(benchmark::State& state) { Passes(state, Act::None); }

BENCHMARK(BM_Discard5000Of10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recycle100OfTenThousandPickedTwice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelected)->Arg(0)->Arg(1)->Arg(10)->Iterations(kPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelected)->Arg(0)->Arg(1)->Arg(10)->Iterations(kPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectedSetUpOnly)->Arg(0)->Arg(1)->Arg(10)->Iterations(kPasses)->Unit(benchmark::kMillisecond);

}  // namespace file_operations_bench
}  // namespace
