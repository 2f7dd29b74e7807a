// The describe dialog on 10,000 pictures (the editing windows' test host over small generated
// JPEGs, picked once), offscreen:
//   Describe/FillUntilShown/10000   from the call until the modal window stands filled
//   Describe/SortedExecute/10000    sorting the grid by the name column, descending, then
//                                   Execute until the call returns the descriptions
//   Fill/Grid/10000                 the grid's own fill of the same 10,000 rows (three cells a
//                                   row, painting off): the floor of the dialog's fill
//   Thumbnail/Draw_Picture_Thumbnail  a picture's 160 x 120 thumbnail drawn into a 300 x 300
//                                   picture box
//   Thumbnail/StretchBlt            the platform's StretchBlt of the same bitmap into the
//                                   same rectangle
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "grid/zan_grid.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "rename_describe/rename_describe_form.h"

namespace {
namespace rename_describe_bench {

using korvo::Rename_Describe_Form;
using Clock = std::chrono::steady_clock;

// The count is also written into the registered benchmark names, so the two have to change
// together.
constexpr int kPictures = 10000;

// Adding 100000 gives every name six digits, p100001.jpg to p110000.jpg for 10,000 pictures, so
// sorting them as text gives the same order as sorting by number.
std::vector<korvo::testing::Test_Picture> Small_Pictures(int count) {
  std::vector<korvo::testing::Test_Picture> pictures;
  for (int i = 1; i <= count; ++i) {
    // Each third picture gets a description and the others an empty one: picture 3 has "Seen 3",
    // pictures 1 and 2 have none. The dialog and the grid thus meet both kinds of cell.
    pictures.push_back({.name = "p" + std::to_string(100000 + i) + ".jpg", .width = 16,
                        .height = 12, .description = i % 3 == 0 ? "Seen " + std::to_string(i) : ""});
  }
  return pictures;
}

// The members depend on one another in the order they are declared: the host works in the
// environment's temporary folder, and the dialogs are built on the host's form.
struct Describe_Scene {
  Describe_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir(),
                                                                  Small_Pictures(kPictures));
    dialogs = std::make_unique<korvo::Rename_Describe_Dialogs>(program->form);
    keys = program->Keys();
  }
  // The dialogs go before the form they were built on. The pictures are deleted once the host is
  // gone but while the environment still exists, because its temp_dir() gives the path.
  ~Describe_Scene() {
    dialogs.reset();
    program.reset();
    std::filesystem::remove_all(environment->temp_dir() + "/pictures");
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Rename_Describe_Dialogs> dialogs;
  std::vector<std::int32_t> keys;
};

// Built on the first call and kept until the process ends, so the 10,000 pictures are picked once
// for all benchmarks here. Callers fetch it before their timed loop, which keeps that cost out of
// the results.
Describe_Scene& Scene() {
  static Describe_Scene scene;
  return scene;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void Describe_Fill(benchmark::State& state) {
  Describe_Scene& scene = Scene();
  for (auto _ : state) {
    Clock::time_point shown;
    // Describe_Dialog returns only after the modal window has closed, so the handler has to be set
    // before the call. It reads the clock first and cancels afterwards, which leaves the closing
    // out of the measured time. It is set again in each pass because it captures that pass's local
    // variable.
    scene.environment->script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
      shown = Clock::now();
      f.Cancel_Command_Click();
    });
    std::vector<std::string> descriptions;
    const Clock::time_point start = Clock::now();
    scene.dialogs->Describe_Dialog(scene.keys, descriptions);
    state.SetIterationTime(Seconds(start, shown));
  }
}
BENCHMARK(Describe_Fill)->Name("Describe/FillUntilShown/10000")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

void Describe_Sorted_Execute(benchmark::State& state) {
  Describe_Scene& scene = Scene();
  for (auto _ : state) {
    Clock::time_point start;
    scene.environment->script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
      // The clock starts inside the modal window, so filling the dialog is not counted. It stops
      // after Describe_Dialog has returned, so closing the window and handing back the
      // descriptions are.
      start = Clock::now();
      f.Rename_Describe_zanGrid->SortColumn(1, -1);
      f.Execute_Command_Click();
    });
    std::vector<std::string> descriptions;
    scene.dialogs->Describe_Dialog(scene.keys, descriptions);
    state.SetIterationTime(Seconds(start, Clock::now()));
    benchmark::DoNotOptimize(descriptions.data());
  }
}
BENCHMARK(Describe_Sorted_Execute)->Name("Describe/SortedExecute/10000")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

void Grid_Fill(benchmark::State& state) {
  Describe_Scene& scene = Scene();
  platform::Form form("Bench_Form");
  form.Load();
  // Sizes are given at 15 units to the pixel: 700 x 500 pixels become 10500 x 7500 units.
  form.set_Width(700 * 15);
  form.set_Height(500 * 15);
  auto grid = platform::add_user_control<korvo::zanGrid>(form, form, "Bench_zanGrid", {});
  grid->Move(0, 0, 600 * 15, 400 * 15);
  grid->set_Columns(3);
  for (auto _ : state) {
    // Painting is off before the rows and cells are set and comes back on inside the timed loop,
    // so whatever turning it on costs is part of the result. From the second pass on, the grid
    // already has its rows and the cells are overwritten.
    grid->set_AutoPaint(false);
    grid->set_Rows(kPictures);
    for (int r = 1; r <= kPictures; ++r) {
      // Grid rows count from 1 and the keys from 0: row 1 shows keys[0], row 10,000 shows
      // keys[9999].
      const std::int32_t key = scene.keys[static_cast<std::size_t>(r - 1)];
      grid->set_CellValue(1, r, platform::rt::Variant(scene.program->form.Return_Picture_File_Name(key)));
      grid->set_CellValue(2, r, platform::rt::Variant(scene.program->form.Return_Picture_Description(key)));
      grid->set_CellValue(3, r, platform::rt::Variant(key));
    }
    grid->set_AutoPaint(true);
  }
  form.Unload();
}
BENCHMARK(Grid_Fill)->Name("Fill/Grid/10000")->Unit(benchmark::kMillisecond)->Iterations(5);

// A form of the dialog showing the thumbnail of one 160 x 120 picture, and that bitmap.
struct Thumbnail_Scene {
  // Calling Scene() here makes sure the shared environment exists. This one-picture host gets its
  // own subfolder, apart from the 10,000 pictures.
  Thumbnail_Scene() : program(Scene().environment->temp_dir() + "/thumb",
                              {{.name = "t.jpg", .width = 160, .height = 120}}),
                      form(program.form, state) {
    // The key and the mode are set before Load, so the form loads with its picture already chosen.
    state.Current_Picture_Key = program.Key(1);
    state.Dialog_Mode = korvo::Describe_Mode;
    form.Load();
    form.Rename_Describe_Picture->set_BorderStyle(0);
    form.Rename_Describe_Picture->Move(0, 0, 300 * 15, 300 * 15);
    bitmap = program.form.Return_Thumbnail_Picture(program.Key(1), 0);
  }
  ~Thumbnail_Scene() { form.Unload(); }
  // The form is constructed from program.form and state, so both must stay declared above it;
  // destruction then runs the other way and the form goes before them.
  korvo::testing::Window_Test_Host program;
  korvo::Rename_Describe_State state;
  Rename_Describe_Form form;
  korvo::Pinned_Bitmap bitmap;
};

void Thumbnail_Draw(benchmark::State& state) {
  Thumbnail_Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.form.Draw_Picture_Thumbnail());
}
BENCHMARK(Thumbnail_Draw)->Name("Thumbnail/Draw_Picture_Thumbnail")->Unit(benchmark::kMicrosecond);

// Draws with the bare platform call for comparison with Thumbnail_Draw. The device contexts, the
// selected bitmap and the stretch mode are set up once before the loop, so only StretchBlt is
// timed.
void Thumbnail_Plain(benchmark::State& state) {
  Thumbnail_Scene scene;
  platform::BITMAP info{};
  platform::GetObject(scene.bitmap.get(), sizeof info, &info);
  const platform::HDC target = scene.form.Rename_Describe_Picture->hDC();
  const platform::HDC memory = platform::CreateCompatibleDC(target);
  const platform::HGDIOBJ old = platform::SelectObject(memory, scene.bitmap.get());
  platform::SetStretchBltMode(target, platform::COLORONCOLOR);
  for (auto _ : state) {
    // The target rectangle is the 160 x 120 picture fitted to a width of 300: the height is 300 *
    // 120 / 160 = 225, and the top is (300 - 225) / 2 = 37.5, cut to 37. The source height is
    // taken without its sign, since source and target heights of opposite sign would mirror the
    // picture.
    platform::StretchBlt(target, 0, 37, 300, 225, memory, 0, 0, info.bmWidth, std::abs(info.bmHeight),
                         platform::SRCCOPY);
  }
  // The earlier object is selected back first, so the scene's bitmap is no longer held by the
  // memory context when that is deleted and the scene later lets the bitmap go.
  platform::SelectObject(memory, old);
  platform::DeleteDC(memory);
}
BENCHMARK(Thumbnail_Plain)->Name("Thumbnail/StretchBlt")->Unit(benchmark::kMicrosecond);

}  // namespace rename_describe_bench
}  // namespace
