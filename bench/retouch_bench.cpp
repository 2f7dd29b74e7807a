// Speed and memory of the Retouch window's patch history, in the window offscreen on a
// 6000 x 4000 picture: recording and undoing the patch of a 2000 x 2000 stamp (the undo
// repaints the view) beside memcpy of the bytes that takes (the rectangle before and after for
// the record, once more for the undo) into kept and into new buffers; the resident memory
// after 200 such stamps (the history keeps the rectangle twice for each); and saving the
// picture over its JPEG file (kept where KORVO_RETOUCH_BENCH_DIR says), to be set beside
// djpeg | cjpeg -quality 90 of it. (Stepping to the next picture is measured in all the
// editing windows alike by bench/editing_next_bench.) A Burn stroke 2,000 pixels long with the
// 299-pixel brush, from the press to its recorded patch, beside memcpy of that patch's bytes
// (stroke_bench's BM_Burn_Stroke_2000_Radius_149 makes the same stroke on the view alone, with
// as many moves as this one reports, so the window's share shows),
// and the push of Contrast's tone curve that every move of its sliders makes. Reports; neither
// passes nor fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/kept_scene.h"
#include "controls/slider.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/testing/test_support.h"
#include "retouch/retouch_form.h"

namespace {
namespace retouch_bench {

constexpr std::int32_t Side = 2000;

double Status_MB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      std::istringstream value(line.substr(field.size() + 1));
      double kb = -1;
      value >> kb;
      return kb / 1024;
    }
  }
  return -1;
}

struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<platform::test::Environment>(
        platform::test::EnvironmentOptions{.fake_clock = false});
    korvo::Set_Design_Size(800, 600, 12);
    // KORVO_RETOUCH_BENCH_DIR keeps the pictures there, for djpeg to decode the same file.
    const char* kept = std::getenv("KORVO_RETOUCH_BENCH_DIR");
    keep = kept != nullptr && *kept != '\0';
    program = std::make_unique<korvo::testing::Window_Test_Host>(
        keep ? std::string(kept) : environment->temp_dir(),
        std::vector<korvo::testing::Test_Picture>{
            {.name = "first.jpg", .width = 6000, .height = 4000},
            {.name = "second.jpg", .width = 6000, .height = 4000}});
    window = std::make_unique<korvo::Retouch_Form>(program->form);
  }
  void Open() {
    if (!window->Loaded()) window->Retouch_Dialog(3, program->Keys());
  }
  // A 2000 x 2000 stamp's rectangle reported painted, as the view reports an applied stamp.
  void Paint() {
    korvo::zanZoom& view = *window->Preview_zanZoom;
    view.zanZoom_Interface::ImagePainted.raise(view.BitmapHandle(korvo::Undo_Layer_ID), 1000, 1000,
                                               Side, Side);
  }
  void Close() {
    if (!window->Loaded()) return;
    // A picture with stamps asks first: the question is answered Yes.
    if (window->Patches().Return_PatchCount() > 0 || window->Edits_Committed()) {
      environment->script().expect_msgbox("abandon edits?", platform::vbYes);
    }
    window->Close_Window();
  }
  std::unique_ptr<platform::test::Environment> environment;
  std::unique_ptr<korvo::testing::Window_Test_Host> program;
  std::unique_ptr<korvo::Retouch_Form> window;
  bool keep = false;
};

Scene& The_Scene() { return korvo::bench::Kept_Scene<Scene>(); }

void BM_RecordAndUndoStampPatch(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open();
  for (auto _ : state) {
    scene.Paint();
    scene.window->Save_Undo_ButtonPressed(5);
  }
  benchmark::DoNotOptimize(scene.window->Patches().Return_PatchCount());
  scene.Close();
}
BENCHMARK(BM_RecordAndUndoStampPatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyOfTheSameBytes(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(Side) * Side * 3;
  std::vector<unsigned char> picture(bytes, 7), before(bytes), after(bytes);
  for (auto _ : state) {
    std::memcpy(before.data(), picture.data(), bytes);
    std::memcpy(after.data(), picture.data(), bytes);
    std::memcpy(picture.data(), before.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copies into buffers made for each step, as a history that keeps every step makes
// them: the fresh pages cost what the copy does not.
void BM_MemcpyIntoNewBuffers(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(Side) * Side * 3;
  std::vector<unsigned char> picture(bytes, 7);
  for (auto _ : state) {
    std::vector<unsigned char> before(bytes), after(bytes);
    std::memcpy(before.data(), picture.data(), bytes);
    std::memcpy(after.data(), picture.data(), bytes);
    std::memcpy(picture.data(), before.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyIntoNewBuffers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResidentAfter200Stamps(benchmark::State& state) {
  Scene& scene = The_Scene();
  for (auto _ : state) {
    scene.Open();
    const double before = Status_MB("VmRSS");
    for (int i = 0; i < 200; ++i) scene.Paint();
    state.counters["resident_MB"] = Status_MB("VmRSS");
    state.counters["added_MB"] = Status_MB("VmRSS") - before;
    scene.Close();
  }
}
BENCHMARK(BM_ResidentAfter200Stamps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Saving the shown picture over its JPEG file with the program's own writer (mode 3, the
// question answered Yes), beside which stands djpeg | cjpeg -quality 90 of the same file, as
// bench/compare_save_rotations.sh runs them.
void BM_SaveOverTheJpeg(benchmark::State& state) {
  Scene& scene = The_Scene();
  korvo::testing::Window_Test_Host& program = *scene.program;
  korvo::Picture_Saver saver(program.list, program.host, []() -> korvo::zanExplorer_Form& {
    throw std::logic_error("no chooser in the benchmark");
  });
  program.form.Set_Picture_Writer(&saver);
  scene.Open();
  for (auto _ : state) {
    scene.environment->script().expect_msgbox("overwrite (modify) your original", platform::vbYes);
    scene.window->Save_Undo_ButtonPressed(2);
  }
  scene.Close();
  program.form.Set_Picture_Writer(&program.writer);
}
BENCHMARK(BM_SaveOverTheJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A Burn stroke across 2,000 picture pixels with the 299-pixel brush, one control pixel a move,
// from the press to the patch the window records; undone outside the timing.
void BM_BurnStroke2000(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open();
  korvo::Retouch_Form& window = *scene.window;
  window.Retouch_Function_ButtonPressed(11);
  window.Brush_Size_zanButtonPanel->set_ButtonState(299, 2);
  window.Brush_Size_zanButtonPanel->ButtonPressed.raise(1, 0, 2, 299);
  korvo::zanZoom& view = *window.Preview_zanZoom;
  const auto at = [&view](float x, float y) {
    return QPoint(static_cast<int>(view.ControlX(x)), static_cast<int>(view.ControlY(y)));
  };
  const QPoint from = at(2000, 2000), to = at(4000, 2000);
  for (auto _ : state) {
    platform::test::mouse(view, QEvent::MouseMove, from, 0);
    platform::test::mouse(view, QEvent::MouseButtonPress, from, 1);
    for (int x = from.x() + 1; x <= to.x(); ++x) {
      platform::test::mouse(view, QEvent::MouseMove, QPoint(x, from.y()), 1);
    }
    platform::test::mouse(view, QEvent::MouseButtonRelease, to, 1);
    state.PauseTiming();
    window.Save_Undo_ButtonPressed(5);
    state.ResumeTiming();
  }
  const korvo::Patch_Record& patch = window.Patches().Patches().front();
  state.counters["patch_width"] = patch.Width;
  state.counters["patch_height"] = patch.Height;
  state.counters["moves"] = to.x() - from.x();
  scene.Close();
}
BENCHMARK(BM_BurnStroke2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bytes of that stroke's patch (2,299 x 299 pixels) copied before and after, as the history
// keeps them.
void BM_MemcpyOfTheStrokePatch(benchmark::State& state) {
  const std::size_t bytes = std::size_t{2299} * 299 * 3;
  std::vector<unsigned char> picture(bytes, 7), before(bytes), after(bytes);
  for (auto _ : state) {
    std::memcpy(before.data(), picture.data(), bytes);
    std::memcpy(after.data(), picture.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOfTheStrokePatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Contrast's tables pushed as a move of its contrast slider pushes them.
void BM_ContrastMappingTablesPush(benchmark::State& state) {
  Scene& scene = The_Scene();
  scene.Open();
  scene.window->Retouch_Function_ButtonPressed(7);
  korvo::zanSlider& contrast = *scene.window->Contrast_Saturation_zanSlider;
  std::int32_t position = 0;
  for (auto _ : state) {
    position = position == 50 ? -50 : 50;
    contrast.set_Value(position);
  }
  scene.Close();
}
BENCHMARK(BM_ContrastMappingTablesPush)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace retouch_bench
}  // namespace
