// The rename preview, recomputed as at every keystroke of the rename dialog, without a window:
//   Preview/<rows>          every new name from From "IMG_", To "Trip" over IMG_00001.jpg ...
//                           (the serials kept, five digits)
//   PreviewFormula/<rows>   the same through a formula of a few string functions, compiled
//                           once and evaluated once a row
//   Duplicates/<rows>       the Execute check of the same new names: valid names, equal pairs
//                           and collisions with the current names
//   RenameFolder/10000      a folder of 10,000 small files renamed as the dialog's Execute and
//                           the main window do it: the preview computed, checked, and the
//                           files renamed by File_Operations::Rename_Pictures (the folder is
//                           made anew before each pass, outside the timing;
//                           KORVO_RENAME_BENCH_DIR names it, default a temporary folder)
// bench/compare_rename.sh runs the last beside mmv or a shell loop of mv. It reports and does
// not pass or fail.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "main_window/file_operations.h"
#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "rename_describe/rename_engine.h"

namespace {
namespace rename_engine_bench {

namespace fs = std::filesystem;

std::string Name_Of(int i) {
  std::string digits = std::to_string(i);
  return "IMG_" + std::string(5 - std::min<std::size_t>(5, digits.size()), '0') + digits + ".jpg";
}

std::vector<korvo::Rename_Row> Rows(int count) {
  std::vector<korvo::Rename_Row> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({Name_Of(i), i});
  return rows;
}

std::vector<std::size_t> In_Order(int count) {
  std::vector<std::size_t> order;
  for (int i = 0; i < count; ++i) order.push_back(static_cast<std::size_t>(i));
  return order;
}

korvo::Rename_Picture_Facts Facts(std::int32_t key) { return {"/photos/" + Name_Of(key), 45000.5, 4000}; }

korvo::Rename_Fields Fields(const korvo::Rename_Engine& engine) {
  korvo::Rename_Fields fields{.From = "IMG_", .To = "Trip"};
  fields.Number_From = std::to_string(engine.Lowest_Serial());
  return fields;
}

void Preview(benchmark::State& state, bool formula) {
  const int rows = static_cast<int>(state.range(0));
  korvo::Rename_Engine engine(Rows(rows), Facts);
  engine.Scan_Serials("IMG_", false);
  korvo::Rename_Fields fields = Fields(engine);
  if (formula) fields.Formula = R"(UCase(Left(ChangeTo, 4)) & "_" & Mid(FileName, 5) & "-" & FileSerial)";
  const std::vector<std::size_t> order = In_Order(rows);
  for (auto _ : state) {
    const korvo::Rename_Preview_Names names = engine.Compute(fields, order);
    benchmark::DoNotOptimize(names.New_Names.data());
    if (names.New_Names.back().empty()) state.SkipWithError("the last row got no new name");
  }
}

void BM_Preview(benchmark::State& state) { Preview(state, false); }
void BM_PreviewFormula(benchmark::State& state) { Preview(state, true); }

void BM_Duplicates(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  korvo::Rename_Engine engine(Rows(rows), Facts);
  engine.Scan_Serials("IMG_", false);
  const std::vector<std::string> names = engine.Compute(Fields(engine), In_Order(rows)).New_Names;
  for (auto _ : state) {
    const korvo::Rename_Refusal refusal = engine.Check(names);
    benchmark::DoNotOptimize(refusal);
    if (refusal.Duplicate_Pairs != 0) state.SkipWithError("duplicates found");
  }
}

void BM_RenameFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const char* given = std::getenv("KORVO_RENAME_BENCH_DIR");
  const fs::path folder = given != nullptr && *given != '\0'
                              ? fs::path(given)
                              : fs::temp_directory_path() /
                                    ("korvo-rename-bench-" + std::to_string(::getpid()));
  korvo::testing::Recording_Host host;
  korvo::Picture_List list(host);
  korvo::File_Operations files(list, host);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    list.Picture_Records.assign(1, korvo::Picture_Record{});
    for (int i = 1; i <= count; ++i) {
      std::ofstream(folder / Name_Of(i)) << "jpeg " << i;
      korvo::Picture_Record record;
      record.Picture_Key = list.Next_Picture_Key++;
      record.Picture_Folder = folder.string() + "/";
      record.Picture_File_Name = Name_Of(i);
      record.Script_Items.resize(1);
      list.Picture_Records.push_back(std::move(record));
    }
    list.Picture_Count = count;
    std::vector<korvo::Rename_Row> rows;
    std::vector<std::int32_t> keys;
    for (int i = 1; i <= count; ++i) {
      const korvo::Picture_Record& record = list.Picture_Records[static_cast<std::size_t>(i)];
      rows.push_back({record.Picture_File_Name, record.Picture_Key});
      keys.push_back(record.Picture_Key);
    }
    state.ResumeTiming();
    korvo::Rename_Engine engine(std::move(rows), Facts);
    engine.Scan_Serials("IMG_", false);
    const std::vector<std::string> names = engine.Compute(Fields(engine), In_Order(count)).New_Names;
    if (engine.Check(names).Duplicate_Pairs != 0) state.SkipWithError("duplicates found");
    files.Rename_Pictures(keys, names);
    state.PauseTiming();
    if (!fs::exists(folder / "Trip00001.jpg") || fs::exists(folder / Name_Of(count))) {
      state.SkipWithError("the files were not renamed");
    }
    state.ResumeTiming();
  }
  if (given == nullptr || *given == '\0') fs::remove_all(folder);
}

BENCHMARK(BM_Preview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFormula)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duplicates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameFolder)->Arg(10000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace rename_engine_bench
}  // namespace
