// The editing view's Commit of a mask action on a 4000 x 3000 (12-megapixel) photo in a
// 1920 x 1080 view, the effect previewed, as the Wand commits it: burn through the whole
// picture selected. Each iteration first selects the whole picture again (untimed: a new
// selection, whose preview is drawn), so that every Commit writes the effect:
// - Commit alone: the effect into the picture, the picture's base copy, and the view shown
//   again;
// - Commit and the preview after it: the same, then the whole picture selected again and its
//   preview drawn, so that work a Commit leaves to the next preview shows too.
// Build the file against two versions of the view to set their Commits side by side; the same
// benchmark code runs on both.
#include <benchmark/benchmark.h>

#include "bench/photo_bench.h"
#include "bench/picture_scene.h"
#include "edit_view/zan_zoom.h"

namespace {

constexpr int Width = 4000, Height = 3000;
constexpr int View_Width = 1920, View_Height = 1080;
constexpr std::int32_t Burn = 9;

PelorixBitmap Photo() {
  const PelorixBitmap made = Create_Empty_Bitmap_CPP(Width, Height, 3, 8);
  const auto section = platform::find_object<platform::Bitmap>(made);
  if (!section) return made;
  std::uint32_t noise = 12345;
  for (int y = 0; y < Height; ++y) {
    std::uint8_t* row = section->row(y);
    for (int x = 0; x < Width; ++x)
      for (int c = 0; c < 3; ++c)
        row[x * 3 + 2 - c] = korvo_bench::Sample(x, y, c, noise, Width, Height);
  }
  return made;
}

class Commit_Bench_Host : public platform::Form {
 public:
  Commit_Bench_Host() : Form("Commit_Bench_Host") {}
  platform::Ctl<korvo::zanZoom> Zoom_View;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Zoom_View = platform::add_user_control<korvo::zanZoom>(*this, *this, "Zoom_View", {});
    Zoom_View->Move(0, 0, View_Width, View_Height);
  }
};

// The view over the photo under the mask action, burn previewed.
struct Commit_Scene {
  Commit_Bench_Host host;
  korvo::zanZoom* view = nullptr;
  Commit_Scene() {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    view->Set_Picture(1, Photo());
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->set_ZoomViewAction(4);
    view->SetExposureControl(180, 2);
    view->set_MaskFeathering(3);
    view->set_MaskAction(Burn);
    view->set_PreviewMaskAction(true);
    view->SelectAll();
  }
  ~Commit_Scene() { host.Unload(); }
};

Commit_Scene& Scene() {
  static Commit_Scene scene;
  return scene;
}

void BM_Commit(benchmark::State& state) {
  Commit_Scene& s = Scene();
  for (auto _ : state) {
    state.PauseTiming();
    s.view->SelectAll();
    state.ResumeTiming();
    s.view->CommitMaskAction();
  }
}

void BM_Commit_And_Next_Preview(benchmark::State& state) {
  Commit_Scene& s = Scene();
  for (auto _ : state) {
    s.view->CommitMaskAction();
    s.view->SelectAll();
  }
}

}  // namespace

BENCHMARK(BM_Commit)->Name("Commit/Burn")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Commit_And_Next_Preview)
    ->Name("Commit/Burn/AndNextPreview")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
