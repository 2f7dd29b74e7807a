// Printing and previewing album pages of 24-megapixel JPEGs:
//   PrintPage/FromSize      a 36-cell page printed to the recording printer, each picture's
//                           divisor known from its file's size (fetched once, reduced)
//   PrintPage/FullSize      the same page, each picture first fetched at full size to learn it
//   PreviewPage             one page of a 100-page album of such pictures drawn from their
//                           thumbnails (turned, scripted and gamma-mapped ones among them), per
//                           page, onto the view's fake
//   PrintAlbumToPdf         that 100-page album printed to "Korvo PDF" in one print command,
//                           the file written to <folder>/album-pdf/, with the resident
//                           memory it added at its peak (extra_MB)
// Each page print also reports the resident memory it added at its peak (extra_MB) and writes
// the size in printer pixels of each picture it drew to <folder>/printed-sizes.txt ("width
// height" a line). The files are made once in $KORVO_PRINT_BENCH_DIR (default
// /tmp/korvo-print-bench) and left there, so that bench/compare_print.sh can hand the same
// files to other tools. It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "edit_view/testing/fake_zoom.h"
#include "foundation/windows/printer_settings.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/printing.h"
#include "platform/forms/testing/test_support.h"
#include "print/page_printer.h"
#include "print/preview_render.h"
#include "print/testing/page_fakes.h"

namespace {
namespace page_print_bench {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kFiles = 36;
constexpr int kPages = 100;

std::string Folder() {
  const char* dir = std::getenv("KORVO_PRINT_BENCH_DIR");
  return dir && *dir ? dir : "/tmp/korvo-print-bench";
}

// photo-00.jpg ... photo-35.jpg, 6000 x 4000, made once.
std::vector<std::string> Photos() {
  namespace fs = std::filesystem;
  const std::string folder = Folder();
  fs::create_directories(folder);
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = folder + "/photo-" + (i < 10 ? "0" : "") + std::to_string(i) + ".jpg";
    if (!fs::exists(path)) {
      if (i == 0) {
        korvo::testing::Write_Picture(path, kWidth, kHeight, korvo::Image_Type_JPEG, "", "");
      } else {
        fs::copy_file(paths[0], path);
      }
    }
    paths.push_back(path);
  }
  return paths;
}

struct Print_Scene {
  Print_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        environment->temp_dir(), std::vector<korvo::testing::Test_Picture>{{.name = "small.jpg"}});
    for (const std::string& path : Photos()) {
      keys.push_back(program->form.Return_Picture_Key(path, true));
    }
    recording = std::make_unique<platform::test::RecordingPrinter>();
    platform::printer().set_ScaleMode(platform::vbTwips);
    korvo::Initialize_Default_Printer();
    state.File_Data_Formula_Index = 1;
    options.caption_position = 4;
    options.header_position = 3;
    options.texts = {"Album", "", "", "", "Page 1", ""};
    album.Pages.push_back(korvo::test::Grid_Page(6, 6, keys));
    for (int page = 0; page < kPages; ++page) {
      korvo::Album_Page p = korvo::test::Grid_Page(2, 2, {keys[page % kFiles],
                                                          keys[(page + 1) % kFiles],
                                                          keys[(page + 2) % kFiles],
                                                          keys[(page + 3) % kFiles]});
      p.Optimize_Rotation = page % 3 == 0 ? 90 : 0;
      p.Slots[1].Rotation = 90;
      p.Slots[2].Gamma = 0.8f;
      preview_album.Pages.push_back(p);
    }
    preview_album.Current_Page = 1;
  }
  ~Print_Scene() { korvo::Release_Printer_Settings(); }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<platform::test::RecordingPrinter> recording;
  std::vector<std::int32_t> keys;
  korvo::test::Listed_Fonts metrics{platform::printer()};
  korvo::test::Fake_Page_Options options;
  korvo::test::Fake_Zoom view;
  korvo::Print_Window_State state;
  korvo::Album album, preview_album;
};

Print_Scene& Scene() {
  static Print_Scene scene;
  return scene;
}

// The size of each picture on the last recorded document's pages, for tools to reduce to.
void Write_Printed_Sizes(const platform::test::RecordingPrinter& recording) {
  if (recording.documents().empty()) return;
  std::ofstream sizes(Folder() + "/printed-sizes.txt");
  for (const auto& page : recording.documents().back().pages) {
    for (const platform::gdi::PrintCommand& command : page) {
      if (command.kind != platform::gdi::PrintCommand::Kind::Picture) continue;
      const platform::RECT& dest = command.picture.dest;
      sizes << std::abs(dest.right - dest.left) << ' ' << std::abs(dest.bottom - dest.top) << '\n';
    }
  }
}

void Print_Page(benchmark::State& bench, korvo::Print_Fetch fetch) {
  Print_Scene& scene = Scene();
  const korvo::Page_Print_Sources sources{scene.state, scene.album, scene.options,
                                          scene.program->form, platform::printer(),
                                          scene.metrics, fetch};
  for (auto _ : bench) {
    if (!korvo::Print_Album_Page(1, sources)) bench.SkipWithError("the page did not print");
  }
  bench.counters["extra_MB"] =
      korvo_bench::Peak_Extra_MB([&] { korvo::Print_Album_Page(1, sources); });
  Write_Printed_Sizes(*scene.recording);
}

void BM_PrintPage_FromSize(benchmark::State& bench) {
  Print_Page(bench, korvo::Print_Fetch::From_Size);
}
void BM_PrintPage_FullSize(benchmark::State& bench) {
  Print_Page(bench, korvo::Print_Fetch::Full_Size);
}
BENCHMARK(BM_PrintPage_FromSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PrintPage_FullSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PreviewPage(benchmark::State& bench) {
  Print_Scene& scene = Scene();
  scene.state.Preview_Ready = true;
  const auto hdc = reinterpret_cast<platform::HDC>(0x51);
  const korvo::Preview_Page_Sources sources{scene.state, scene.preview_album, scene.options,
                                            scene.view, scene.program->form, platform::printer(),
                                            scene.metrics, 0};
  for (auto _ : bench) {
    korvo::Render_Preview_Page(hdc, sources);
    scene.view.Clear_Calls();
    scene.preview_album.Current_Page = scene.preview_album.Current_Page % kPages + 1;
  }
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kPages);

// Without the recording printer the documents go to the PDF printer, which writes the file
// in $KORVO_PDF_DIR when the print command ends.
void BM_PrintAlbumToPdf(benchmark::State& bench) {
  namespace fs = std::filesystem;
  Print_Scene& scene = Scene();
  const std::string dir = Folder() + "/album-pdf";
  const korvo::Page_Print_Sources sources{scene.state, scene.preview_album, scene.options,
                                          scene.program->form, platform::printer(),
                                          scene.metrics, korvo::Print_Fetch::From_Size};
  scene.recording.reset();
  setenv("KORVO_PDF_DIR", dir.c_str(), 1);
  const auto print_album = [&] {
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::PrintCommandScope command;
    for (int page = 1; page <= kPages; ++page) {
      if (!korvo::Print_Album_Page(page, sources)) {
        bench.SkipWithError("a page did not print");
        break;
      }
    }
  };
  for (auto _ : bench) print_album();
  bench.counters["extra_MB"] = korvo_bench::Peak_Extra_MB(print_album);
  scene.recording = std::make_unique<platform::test::RecordingPrinter>();
}
BENCHMARK(BM_PrintAlbumToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace page_print_bench
}  // namespace
