// The print window at work on an offscreen window, as the program registers it:
//   OpenWindow/1000   the window opened on 1,000 held pictures (each a picked 64 x 48 JPEG
//                     with its thumbnail): held, locked, flowed into pages from the template
//                     the lists choose, the film strip filled, shown; then closed
//   NextPage          one page change of a 100-page album of 24-megapixel pictures by the
//                     Next button, until the new page has been painted (the page label and
//                     panels brought up to date, the preview's surface set up again, the page
//                     drawn from the pictures' thumbnails); per page, Ctrl+Previous back to
//                     the first page after the last
// Printing the same kind of album to "Korvo PDF" is timed by bench/page_print_bench
// (PrintAlbumToPdf), which bench/compare_print.sh sets beside pdftoppm and img2pdf.
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_preview.h"
#include "rename_describe/rename_describe_dialogs.h"

namespace {
namespace print_window_pages_bench {

constexpr int kAlbumPages = 100;
constexpr int kBigPictures = 10;  // 6000 x 4000, each on ten pages

struct Window_Scene {
  explicit Window_Scene(const std::vector<korvo::testing::Test_Picture>& files) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir(), files);
    names = std::make_unique<korvo::Rename_Describe_Dialogs>(program->form);
    // Nothing here chooses a file.
    window = std::make_unique<korvo::Print_Preview>(
        program->form, []() -> korvo::zanExplorer_Form& { throw std::logic_error("no chooser"); },
        *names);
  }
  ~Window_Scene() { window->Close_Window(); }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Rename_Describe_Dialogs> names;
  std::unique_ptr<korvo::Print_Preview> window;
};

// One scene at a time: a new one drops the scene before it. The last one is left to the
// process's end, where the window system it was shown on is already gone.
Window_Scene& Scene(const std::string& name,
                    const std::function<std::vector<korvo::testing::Test_Picture>()>& files) {
  static Window_Scene* scene = nullptr;
  static std::string made_for;
  if (!scene || made_for != name) {
    delete scene;
    scene = new Window_Scene(files());
    korvo::bench::Remove_At_Exit(*scene->environment);
    made_for = name;
  }
  return *scene;
}

void BM_OpenWindow(benchmark::State& bench) {
  const auto count = static_cast<int>(bench.range(0));
  Window_Scene& scene = Scene("small" + std::to_string(count), [count] {
    std::vector<korvo::testing::Test_Picture> files;
    for (int i = 0; i < count; ++i) files.push_back({.name = "p" + std::to_string(i) + ".jpg"});
    return files;
  });
  const std::vector<std::int32_t> keys = scene.program->Keys();
  for (auto _ : bench) {
    scene.window->Preview_Print_Dialog(keys);
    platform::test::process_events();
    scene.window->Close_Window();
  }
}
BENCHMARK(BM_OpenWindow)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_NextPage(benchmark::State& bench) {
  Window_Scene& scene = Scene("big", [] {
    std::vector<korvo::testing::Test_Picture> files;
    for (int i = 0; i < kBigPictures; ++i) {
      files.push_back({.name = "big" + std::to_string(i) + ".jpg", .width = 6000, .height = 4000});
    }
    return files;
  });
  korvo::Print_Preview& window = *scene.window;
  std::vector<std::int32_t> keys;
  for (int page = 0; page < kAlbumPages; ++page) {
    const std::vector<std::int32_t> some = scene.program->Keys();
    keys.insert(keys.end(), some.begin(), some.end());
  }
  keys.resize(kAlbumPages * 4);
  window.Preview_Print_Dialog(keys);
  // Four pictures a page: 100 pages.
  korvo::Print_Preview_Form& form = window.Form();
  for (int i = 0; i < form.Pictures_Per_Page_Combo->ListCount(); ++i) {
    if (form.Pictures_Per_Page_Combo->List(i) == "4 per page") form.Pictures_Per_Page_Combo->set_ListIndex(i);
  }
  form.Apply_Template_Command_Click();
  platform::test::process_events();
  if (window.State().Current_Album.Page_Count() != kAlbumPages) {
    bench.SkipWithError("the album has not 100 pages");
    return;
  }
  constexpr std::int32_t Ctrl = 2;
  for (auto _ : bench) {
    korvo::Album& album = window.State().Current_Album;
    if (album.Current_Page == album.Page_Count()) {
      window.Navigate_ButtonPressed(1, Ctrl);
    } else {
      window.Navigate_ButtonPressed(2, 0);
    }
    form.Preview_zanZoom->Refresh();
    platform::test::process_events();
  }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kAlbumPages);

}  // namespace print_window_pages_bench
}  // namespace
