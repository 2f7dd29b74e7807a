// Album files of 10,000 pictures on 2,500 pages (the editing windows' test host over small
// generated JPEGs, picked once; every picture found beside the album, no question asked):
//   AlbumFile/Write/10000        Save Album File: the text built and written through the
//                                temporary file
//   AlbumFile/Read/10000         Open Album File: read, parsed, every picture located and its
//                                key answered by the picture list
//   Primitive/XmllintNoout       `xmllint --noout` of the same file (a process of its own)
//   Primitive/Cp                 `cp` of the same file (a process of its own)
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit_view/testing/fake_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "platform/core/write_gate.h"
#include "platform/forms/testing/test_support.h"
#include "print/album_files.h"
#include "print/page_operations.h"
#include "print/testing/print_fakes.h"

namespace {
namespace album_file_bench {

constexpr int kPictures = 10000;

// Every picture lies beside the album, where the file names it.
struct Beside_Choosers : korvo::Print_File_Choosers {
  std::string album;
  bool Choose_Input_File(const std::string&, std::string_view, const std::string&,
                         std::string& result) override {
    result = album;
    return true;
  }
  std::optional<korvo::Output_File> Choose_Output_File(const std::string&, std::string_view,
                                                       const std::string&,
                                                       korvo::Read_Only_Overwrite&) override {
    auto command = std::make_unique<platform::Write_Gate::Command>();
    auto target = platform::Write_Gate::pass(album);
    if (!target) return std::nullopt;
    return korvo::Output_File(std::move(command), *target);
  }
  void Find_File_Or_Folder(const std::string& list_folder, const std::string&, std::string&,
                           std::string& name, bool&) override {
    if (name.starts_with("./")) name = list_folder + name.substr(2);
  }
};

struct No_Dialogs : korvo::Print_Template_Dialogs {
  void Custom_Template_Rename_Dialog(std::vector<std::string>&, std::vector<std::string>&,
                                     std::int32_t&) override {}
  void Custom_Template_Delete_Dialog(std::vector<std::string>&, std::vector<std::string>&,
                                     std::int32_t&) override {}
};

std::vector<korvo::testing::Test_Picture> Small_Pictures() {
  std::vector<korvo::testing::Test_Picture> pictures;
  for (int i = 1; i <= kPictures; ++i) {
    pictures.push_back({.name = "p" + std::to_string(100000 + i) + ".jpg", .width = 16,
                        .height = 12});
  }
  return pictures;
}

struct File_Scene {
  File_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir(),
                                                                  Small_Pictures());
    choosers.album = program->folder + "album.kva";
    state.Held_Picture_Keys = program->Keys();
    state.Held_Picture_Count = kPictures;
    operations = std::make_unique<korvo::Album_Operations>(state, controls, strip, selection,
                                                           program->form, zoom);
    operations->Apply_Template_To_All_Pages(7);  // four cells
    files = std::make_unique<korvo::Album_Files>(state, controls, strip, program->form,
                                                 choosers, dialogs);
  }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  korvo::Print_Window_State state;
  korvo::test::Fake_Print_Controls controls{state.Current_Album};
  korvo::test::Fake_Film_Strip strip;
  korvo::test::Fake_Shape_Selection selection;
  korvo::test::Fake_Zoom zoom;
  Beside_Choosers choosers;
  No_Dialogs dialogs;
  std::unique_ptr<korvo::Album_Operations> operations;
  std::unique_ptr<korvo::Album_Files> files;
};

File_Scene& Scene() {
  static File_Scene scene;
  return scene;
}

void BM_Write(benchmark::State& bench) {
  File_Scene& scene = Scene();
  for (auto _ : bench) benchmark::DoNotOptimize(scene.files->Write_Album_File());
  bench.counters["bytes"] = static_cast<double>(std::filesystem::file_size(scene.choosers.album));
}

void BM_Read(benchmark::State& bench) {
  File_Scene& scene = Scene();
  scene.files->Write_Album_File();
  for (auto _ : bench) benchmark::DoNotOptimize(scene.files->Read_Album_File(""));
  bench.counters["pages"] = scene.state.Current_Album.Page_Count();
  bench.counters["held"] = scene.state.Held_Picture_Count;
}

// command with the album's path in place of "@".
void Run_Command(benchmark::State& bench, const std::string& command) {
  File_Scene& scene = Scene();
  scene.files->Write_Album_File();
  std::string line = command;
  for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@')) {
    line.replace(at, 1, "'" + scene.choosers.album + "'");
  }
  for (auto _ : bench) {
    if (std::system(line.c_str()) != 0) bench.SkipWithError(("failed: " + line).c_str());
  }
}

void BM_Xmllint(benchmark::State& bench) { Run_Command(bench, "xmllint --noout @"); }
void BM_Cp(benchmark::State& bench) { Run_Command(bench, "cp -f @ @.copy"); }

BENCHMARK(BM_Write)->Name("AlbumFile/Write/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Name("AlbumFile/Read/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xmllint)->Name("Primitive/XmllintNoout")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp)->Name("Primitive/Cp")->Unit(benchmark::kMillisecond);

}  // namespace album_file_bench
}  // namespace
