// The print window's film strip and layout on an offscreen window:
//   FillFilmStrip/<n>   Fill_Film_Strip with n held pictures (each a picked 64 x 48 JPEG
//                       with its thumbnail), beside bench/button_panel_bench's
//                       Fill/<n>/Add_Button, the panel's own fill of as many buttons
//   LayoutOnResize/<n>  one resize of the window holding them: the anchored controls moved,
//                       the preview and the film strip placed again
// It reports and does not pass or fail.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_preview_form.h"
#include "print/testing/page_fakes.h"

namespace {
namespace print_window_bench {

struct Window_Scene {
  explicit Window_Scene(int pictures) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    std::vector<korvo::testing::Test_Picture> files;
    for (int i = 0; i < pictures; ++i) files.push_back({.name = "p" + std::to_string(i) + ".jpg"});
    program = std::make_unique<korvo::testing::Window_Test_Host>(environment->temp_dir(), files);
    state.Held_Picture_Keys = program->Keys();
    state.Held_Picture_Count = pictures;
    state.Current_Album.Pages.push_back(korvo::test::Grid_Page(2, 2, {}));
    state.Current_Album.Current_Page = 1;
    form = std::make_unique<korvo::Print_Preview_Form>(state, program->form);
    form->Show();
  }
  ~Window_Scene() { form->Unload(); }

  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  korvo::Print_Window_State state;
  std::unique_ptr<korvo::Print_Preview_Form> form;
};

// One scene at a time: a new count drops the scene before it. The last one is left to the
// process's end, where the window system it was shown on is already gone.
Window_Scene& Scene(int pictures) {
  static Window_Scene* scene = nullptr;
  static int made_for = 0;
  if (!scene || made_for != pictures) {
    delete scene;
    scene = new Window_Scene(pictures);
    korvo::bench::Remove_At_Exit(*scene->environment);
    made_for = pictures;
  }
  return *scene;
}

void BM_FillFilmStrip(benchmark::State& bench) {
  Window_Scene& scene = Scene(static_cast<int>(bench.range(0)));
  for (auto _ : bench) scene.form->Fill_Film_Strip();
}
BENCHMARK(BM_FillFilmStrip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayoutOnResize(benchmark::State& bench) {
  Window_Scene& scene = Scene(static_cast<int>(bench.range(0)));
  korvo::Print_Preview_Form& form = *scene.form;
  form.Fill_Film_Strip();
  const float width = form.Design_Form_Width(), height = form.Design_Form_Height();
  bool grown = false;
  for (auto _ : bench) {
    grown = !grown;
    form.Move(form.Left(), form.Top(), width + (grown ? 1500.0f : 0.0f),
              height + (grown ? 1500.0f : 0.0f));
  }
}
BENCHMARK(BM_LayoutOnResize)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace print_window_bench
}  // namespace
