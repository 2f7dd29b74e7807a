// Next in the three editing windows that step through pictures, Wand, Retouch and Adjust, each
// opened offscreen over the editing windows' test host:
//   <Window>/Next          on 6000 x 4000 (24-megapixel) JPEGs: the press of Next until the next
//                          picture is painted (the events drained): what a person waits for
//                          before the picture shows. A view may paint a reduced read first.
//   <Window>/Next/whole    the press until the whole picture is in the view's layers as well
//                          (asking for a layer waits, without spinning, for the whole picture
//                          and takes it; nothing is drawn into it); Adjust reads the whole
//                          picture before it shows anything, so here it is the press until its
//                          first preview is painted.
//   <Window>/Memory        on 4000 x 3000 (12-megapixel) JPEGs: the resident memory (VmRSS, in
//                          MB) with the window opened on the first of 21 pictures (open_MB),
//                          after Next through 2 pictures (next2_MB) and through 20 (next20_MB),
//                          each picture whole before the next press, and after closing
//                          (closed_MB); peak_MB is the high-water mark of the run. Run it alone
//                          in its process (--benchmark_filter) so that nothing else's memory
//                          counts.
// The window is opened anew before each timed press (not timed), since a picture once fetched
// stays in the view. bench/compare_editing_next.sh sets the times beside djpeg of the same
// file, kept where KORVO_EDITING_NEXT_BENCH_DIR says, and today's figures beside an earlier
// commit's. Reports; neither passes nor fails.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adjust/adjust_form.h"
#include "bench/kept_scene.h"
#include "bench/peak_memory.h"
#include "bench/wand_scene.h"
#include "edit_view/zan_zoom.h"
#include "picture_model/zan_picture.h"
#include "platform/forms/testing/test_support.h"
#include "retouch/retouch_form.h"
#include "wand/wand_form.h"

namespace {
namespace editing_next_bench {

// Waits for the whole picture the view shows and takes it into its layers.
void Take_Whole_Picture(const korvo::zanZoom& view) {
  if (const korvo::zanPicture* picture = view.Current_Picture())
    benchmark::DoNotOptimize(picture->Layer_Exists(korvo::Image_Layer_ID));
}

// One of the windows, as far as stepping through pictures goes.
class Stepping_Window {
 public:
  virtual ~Stepping_Window() = default;
  virtual void Open(const std::vector<std::int32_t>& keys) = 0;
  virtual void Next() = 0;
  // Waits for the whole picture shown and takes it into the view.
  virtual void Take_Whole() = 0;
  virtual void Close() = 0;
};

class Wand_Window final : public Stepping_Window {
 public:
  explicit Wand_Window(korvo::Korvo_Form_Interface& main) : main_(main) {}
  void Open(const std::vector<std::int32_t>& keys) override {
    window_ = platform::New<korvo::Wand_Form>(main_);
    window_->Wand_Dialog(2, keys);
  }
  void Next() override { window_->Navigate_ButtonPressed(3); }
  void Take_Whole() override { Take_Whole_Picture(*window_->Preview_zanZoom); }
  void Close() override {
    if (window_ && window_->Loaded()) window_->Close_Window();
  }

 private:
  korvo::Korvo_Form_Interface& main_;
  platform::FormPtr<korvo::Wand_Form> window_;
};

// Opened on Retouch, the first of its tools.
class Retouch_Window final : public Stepping_Window {
 public:
  explicit Retouch_Window(korvo::Korvo_Form_Interface& main)
      : window_(std::make_unique<korvo::Retouch_Form>(main)) {}
  void Open(const std::vector<std::int32_t>& keys) override {
    if (!window_->Loaded()) window_->Retouch_Dialog(1, keys);
  }
  void Next() override { window_->Navigate_ButtonPressed(3); }
  void Take_Whole() override { Take_Whole_Picture(*window_->Preview_zanZoom); }
  void Close() override {
    if (window_->Loaded()) window_->Close_Window();
  }

 private:
  std::unique_ptr<korvo::Retouch_Form> window_;
};

// Opened on contrast optimisation, the first of its functions, whose preview is computed from
// the whole picture.
class Adjust_Window final : public Stepping_Window {
 public:
  explicit Adjust_Window(korvo::Korvo_Form_Interface& main)
      : window_(std::make_unique<korvo::Adjust_Form>(main)) {}
  void Open(const std::vector<std::int32_t>& keys) override { window_->Adjust_Dialog(1, keys); }
  void Next() override { window_->Navigate_ButtonPressed(3); }
  void Take_Whole() override {}
  void Close() override {
    if (window_->Loaded()) window_->Close_Window();
  }

 private:
  std::unique_ptr<korvo::Adjust_Form> window_;
};

enum class Window_Kind { Wand, Retouch, Adjust };

std::unique_ptr<Stepping_Window> Make_Window(Window_Kind kind, korvo::Korvo_Form_Interface& main) {
  switch (kind) {
    case Window_Kind::Wand: return std::make_unique<Wand_Window>(main);
    case Window_Kind::Retouch: return std::make_unique<Retouch_Window>(main);
    case Window_Kind::Adjust: return std::make_unique<Adjust_Window>(main);
  }
  return nullptr;
}

std::vector<korvo::testing::Test_Picture> Pictures(std::int32_t count, std::int32_t width,
                                                   std::int32_t height) {
  std::vector<korvo::testing::Test_Picture> pictures;
  for (std::int32_t i = 1; i <= count; ++i) {
    pictures.push_back({.name = "picture" + std::to_string(i) + ".jpg", .width = width,
                        .height = height});
  }
  return pictures;
}

// The 24-megapixel pictures, kept where KORVO_EDITING_NEXT_BENCH_DIR says for djpeg.
struct Large_Scene : bench::Wand_Bench_Host {
  Large_Scene() : Wand_Bench_Host(Pictures(3, 6000, 4000), "KORVO_EDITING_NEXT_BENCH_DIR") {}
};

// The 12-megapixel pictures the memory is measured with.
struct Many_Scene : bench::Wand_Bench_Host {
  Many_Scene() : Wand_Bench_Host(Pictures(21, 4000, 3000)) {}
};

void Next_Picture(benchmark::State& state, Window_Kind kind, bool whole) {
  Large_Scene& scene = korvo::bench::Kept_Scene<Large_Scene>();
  const std::unique_ptr<Stepping_Window> window = Make_Window(kind, scene.program->form);
  for (auto _ : state) {
    state.PauseTiming();
    window->Close();
    window->Open(scene.program->Keys());
    // The opened window's own painting is not the step's.
    platform::test::process_events();
    state.ResumeTiming();
    window->Next();
    platform::test::process_events();
    if (whole) window->Take_Whole();
  }
  window->Close();
  platform::test::process_events();
}

double Resident_MB() { return korvo_bench::Status_kB("VmRSS") / 1024; }

void Memory_Through_Next(benchmark::State& state, Window_Kind kind) {
  Many_Scene& scene = korvo::bench::Kept_Scene<Many_Scene>();
  const std::unique_ptr<Stepping_Window> window = Make_Window(kind, scene.program->form);
  for (auto _ : state) {
    window->Open(scene.program->Keys());
    platform::test::process_events();
    window->Take_Whole();
    state.counters["open_MB"] = Resident_MB();
    for (std::int32_t shown = 2; shown <= 20; ++shown) {
      window->Next();
      platform::test::process_events();
      window->Take_Whole();
      if (shown == 2) state.counters["next2_MB"] = Resident_MB();
    }
    state.counters["next20_MB"] = Resident_MB();
    window->Close();
    platform::test::process_events();
    state.counters["closed_MB"] = Resident_MB();
  }
  state.counters["peak_MB"] = korvo_bench::Status_kB("VmHWM") / 1024;
}

#define KORVO_EDITING_NEXT_BENCHMARKS(Window)                                                    \
  BENCHMARK_CAPTURE(Next_Picture, Window##_shown, Window_Kind::Window, false)                    \
      ->Name(#Window "/Next")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);       \
  BENCHMARK_CAPTURE(Next_Picture, Window##_whole, Window_Kind::Window, true)                     \
      ->Name(#Window "/Next/whole")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5); \
  BENCHMARK_CAPTURE(Memory_Through_Next, Window, Window_Kind::Window)                            \
      ->Name(#Window "/Memory")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)

KORVO_EDITING_NEXT_BENCHMARKS(Wand);
KORVO_EDITING_NEXT_BENCHMARKS(Retouch);
KORVO_EDITING_NEXT_BENCHMARKS(Adjust);

#undef KORVO_EDITING_NEXT_BENCHMARKS

}  // namespace editing_next_bench
}  // namespace
