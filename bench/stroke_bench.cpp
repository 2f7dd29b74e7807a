// The editing view's stroke engine on a 6000 x 4000 (24-megapixel) photo in a 1920 x 1080 view,
// each figure beside what it cannot beat or the image library's own calls alone, so the view's
// overhead shows as the difference:
// - a stroke start (the picture copied into the stroke's layer, the effect mask cleared, the
//   first dab) beside a plain memcpy of the picture's bytes and a memset of the mask's bytes;
// - one 50-pixel segment with round brushes of radius 10, 50 and 150 for paint, blur (radius
//   5) and sharpen (radius 2) beside the effect's export alone on the same patch and mask;
// - one 100-pixel soft dab and a whole 2,000-pixel stroke of radius 50 (200 moves of 10
//   pixels, from the press to the release and its report) for paint, blur and dodge, beside
//   the library's calls for the same dabs and patches alone;
// - a blur (radius 5) mask action through a selection of half the picture feathered by 3 pixels
//   into the preview layer, beside the export alone on the same mask; bench/compare_stroke.sh
//   puts vips gaussblur of the whole picture beside it. The photo is also written as a binary
//   PPM under $KORVO_STROKE_BENCH_FILE (default /tmp/korvo-stroke-bench-24mp.ppm).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/photo_bench.h"
#include "bench/picture_scene.h"
#include "edit_view/zan_zoom.h"

namespace {
namespace stroke_bench {

constexpr int Width = 6000, Height = 4000;
constexpr int View_Width = 1920, View_Height = 1080;
constexpr int Row_Y = 2000;

PelorixBitmap Photo() {
  static const PelorixBitmap bitmap = [] {
    const PelorixBitmap made = Create_Empty_Bitmap_CPP(Width, Height, 3, 8);
    const auto section = platform::find_object<platform::Bitmap>(made);
    if (!section) return made;
    const std::string file =
        korvo_bench::Bench_File("KORVO_STROKE_BENCH_FILE", "/tmp/korvo-stroke-bench-24mp.ppm");
    std::unique_ptr<FILE, int (*)(FILE*)> ppm(std::fopen(file.c_str(), "wb"), std::fclose);
    if (ppm) std::fprintf(ppm.get(), "P6\n%d %d\n255\n", Width, Height);
    std::vector<std::uint8_t> ppm_row(static_cast<std::size_t>(Width) * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < Height; ++y) {
      std::uint8_t* row = section->row(y);
      for (int x = 0; x < Width; ++x) {
        for (int c = 0; c < 3; ++c) {
          const std::uint8_t v = korvo_bench::Sample(x, y, c, noise, Width, Height);
          row[x * 3 + 2 - c] = v;
          ppm_row[static_cast<std::size_t>(x) * 3 + c] = v;
        }
      }
      if (ppm) std::fwrite(ppm_row.data(), 1, ppm_row.size(), ppm.get());
    }
    return made;
  }();
  return bitmap;
}

class Stroke_Bench_Host : public platform::Form {
 public:
  Stroke_Bench_Host() : Form("Stroke_Bench_Host") {}
  platform::Ctl<korvo::zanZoom> Zoom_View;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Zoom_View = platform::add_user_control<korvo::zanZoom>(*this, *this, "Zoom_View", {});
    Zoom_View->Move(0, 0, View_Width, View_Height);
  }
};

// Effects by action code, with the settings the benchmark paints with.
void Set_Effect(korvo::zanZoom& view, int action) {
  view.SetPaintColor(0, 200, 250, 200, 40, 200, 90, 0, 0, 0, 0, 0, 0);
  view.SetBlurParameters(5, 255, 7);
  view.SetSharpenParameters(1.5f, 1.5f, 2, 2, 2, 7);
  view.SetExposureControl(180, 2);
  view.set_ZoomViewAction(action);
}

// The export of the effect on one patch, as the view calls it.
void Library_Effect(int action, PelorixBitmap source, PelorixBitmap target, int cx, int cy, int w,
                    int h, const std::uint16_t* mask) {
  switch (action) {
    case 6: Paint_Into_Bitmap_CPP(source, target, mask, cx, cy, w, h, 250, 200, 40, 200, 90, 200, -1); break;
    case 8: Dodge_Or_Burn_Bitmap_CPP(source, target, cx, cy, w, h, mask, 180, -1, 2); break;
    case 10: Blur_Bitmap_Patch_CPP(source, target, cx, cy, w, h, mask, 5, 255, 7); break;
    case 11: Unsharp_Mask_Bitmap_Patch_CPP(source, target, cx, cy, w, h, mask, 1.5f, 1.5f, 2, 2, 2, 7); break;
    default: break;
  }
}

struct Stroke_Scene {
  Stroke_Bench_Host host;
  korvo::zanZoom* view = nullptr;
  Stroke_Scene() {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    view->Set_Picture(1, Create_Bitmap_Copy_CPP(Photo()));
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->Refresh();
    view->set_ZoomViewTool(0);
  }
  ~Stroke_Scene() { host.Unload(); }
  void Cursor(int x, int y) {
    view->Brush_Cursor_X = x;
    view->Brush_Cursor_Y = y;
  }
};

Stroke_Scene& Scene() {
  static Stroke_Scene scene;
  return scene;
}

// The library's side of a stroke: its own copies of the picture and a mask, with the view's
// brush merged at each dab.
struct Library_Side {
  PelorixBitmap source = Create_Bitmap_Copy_CPP(Photo());
  PelorixBitmap target = Create_Bitmap_Copy_CPP(Photo());
  std::vector<std::uint16_t> mask = std::vector<std::uint16_t>(static_cast<std::size_t>(Width) * Height, 0);
  ~Library_Side() {
    platform::DeleteObject(source);
    platform::DeleteObject(target);
  }
  void Dab(const korvo::Brush_Record& brush, int x, int y) {
    Apply_Weight_Mask_To_Effect_Mask_CPP(mask.data(), Width, Height, x - brush.Left_Extent,
                                         y - brush.Top_Extent, brush.Brush_Mask.data(),
                                         brush.Brush_Width(), brush.Brush_Height());
  }
  // The patch of a horizontal segment from x0 to x1 (one dab per pixel after x0), and its
  // effect.
  void Segment(const korvo::Brush_Record& brush, int action, int x0, int x1) {
    for (int x = x0 + 1; x <= x1; ++x) Dab(brush, x, Row_Y);
    const int l = x0 - brush.Left_Extent, r = x1 + brush.Right_Extent;
    const int t = Row_Y - brush.Top_Extent, b = Row_Y + brush.Bottom_Extent;
    Library_Effect(action, source, target, (l + r + 1) / 2, (t + b + 1) / 2, r - l + 2, b - t + 2,
                   mask.data());
  }
};

void BM_Stroke_Start(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Set_Effect(*s.view, 6);
  s.view->SetRoundBrush(10, 255, 2, 128);
  for (auto _ : state) {
    s.Cursor(3000, Row_Y);
    s.view->Start_Stroke();
    state.PauseTiming();
    s.view->End_Stroke();
    state.ResumeTiming();
  }
}

void BM_Stroke_Start_Floor(benchmark::State& state) {
  const std::size_t picture_bytes = static_cast<std::size_t>(Width) * Height * 3;
  const std::size_t mask_bytes = static_cast<std::size_t>(Width) * Height * 2;
  std::vector<std::uint8_t> from(picture_bytes, 1), to(picture_bytes, 2), mask(mask_bytes, 3);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), picture_bytes);
    std::memset(mask.data(), 0, mask_bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::DoNotOptimize(mask.data());
  }
}

// Times segments of one stroke going back and forth between x0 and x1: each is the gap from
// the other end filled with dabs (one with Skip) and its patch painted. The stroke's start and
// end are left out; its effect mask only grows meanwhile, as in a long stroke.
void Time_Segments(benchmark::State& state, Stroke_Scene& s, int x0, int x1) {
  s.Cursor(x0, Row_Y);
  s.view->Start_Stroke();
  bool forth = true;
  for (auto _ : state) {
    s.Cursor(forth ? x1 : x0, Row_Y);
    s.view->Paint_Stroke_Segment(false);
    forth = !forth;
  }
  s.view->End_Stroke();
}

void BM_Segment_50(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Set_Effect(*s.view, static_cast<int>(state.range(0)));
  s.view->SetRoundBrush(static_cast<int>(state.range(1)), 255, 2, 128);
  Time_Segments(state, s, 2900, 2950);
}

void BM_Segment_50_Library(benchmark::State& state) {
  const int action = static_cast<int>(state.range(0));
  const int radius = static_cast<int>(state.range(1));
  Library_Side side;
  const korvo::Brush_Record brush = korvo::Make_Round_Brush(radius, 255, 2, 128);
  side.Dab(brush, 2900, Row_Y);
  for (int x = 2901; x <= 2950; ++x) side.Dab(brush, x, Row_Y);
  const int l = 2900 - radius, r = 2950 + radius, t = Row_Y - radius, b = Row_Y + radius;
  for (auto _ : state)
    Library_Effect(action, side.source, side.target, (l + r + 1) / 2, (t + b + 1) / 2, r - l + 2,
                   b - t + 2, side.mask.data());
}

// With Skip the segment is the one dab at its end.
void BM_Soft_Dab_100(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Set_Effect(*s.view, static_cast<int>(state.range(0)));
  s.view->SetRoundBrush(50, 255, 2, 0);
  s.view->set_Skip(true);
  Time_Segments(state, s, 2000, 3000);
  s.view->set_Skip(false);
}

void BM_Soft_Dab_100_Library(benchmark::State& state) {
  const int action = static_cast<int>(state.range(0));
  Library_Side side;
  const korvo::Brush_Record brush = korvo::Make_Round_Brush(50, 255, 2, 0);
  for (auto _ : state) {
    side.Dab(brush, 3000, Row_Y);
    Library_Effect(action, side.source, side.target, 3000, Row_Y, 102, 102, side.mask.data());
  }
}

// A whole stroke along the row from x = 2000 to 4000 in even moves, from the press to the
// release and its report.
void Time_Stroke_2000(benchmark::State& state, Stroke_Scene& s, int moves) {
  for (auto _ : state) {
    s.Cursor(2000, Row_Y);
    s.view->Start_Stroke();
    for (int i = 1; i <= moves; ++i) {
      s.Cursor(2000 + 2000 * i / moves, Row_Y);
      s.view->Paint_Stroke_Segment(false);
    }
    s.view->End_Stroke();
  }
}

void BM_Stroke_2000(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Set_Effect(*s.view, static_cast<int>(state.range(0)));
  s.view->SetRoundBrush(50, 255, 2, 128);
  Time_Stroke_2000(state, s, 200);
}

// The Retouch window's Burn stroke of its defaults (brush size 299, so radius 149, full opacity,
// first profile, hardness 75%; strength 25% on the middle tones) made on the view alone, with as
// many moves as the window's stroke makes (one a control pixel; retouch_bench reports how many),
// so the window's share of its stroke shows beside retouch_bench's.
void BM_Burn_Stroke_2000_Radius_149(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Set_Effect(*s.view, 9);
  s.view->SetExposureControl(64, 2);
  s.view->SetRoundBrush(149, 255, 1, 191);
  Time_Stroke_2000(state, s, static_cast<int>(state.range(0)));
}

void BM_Stroke_2000_Library(benchmark::State& state) {
  const int action = static_cast<int>(state.range(0));
  Library_Side side;
  const korvo::Brush_Record brush = korvo::Make_Round_Brush(50, 255, 2, 128);
  for (auto _ : state) {
    side.Dab(brush, 2000, Row_Y);
    side.Segment(brush, action, 2000, 2000);
    for (int x = 2010; x <= 4000; x += 10) side.Segment(brush, action, x - 10, x);
  }
}

// The left half selected; the blur previewed through it with feathering 3.
void Prepare_Mask_Action(korvo::zanZoom& view) {
  view.set_ZoomViewAction(4);
  std::vector<std::uint8_t> selection(static_cast<std::size_t>(Width) * Height, 0);
  for (int y = 0; y < Height; ++y)
    std::memset(selection.data() + static_cast<std::size_t>(y) * Width, 1, Width / 2);
  std::int32_t w = Width, h = Height;
  view.SetSelection(selection, w, h);
  view.set_MaskFeathering(3);
  view.SetBlurParameters(5, 255, 7);
  view.set_MaskAction(10);
}

void BM_Mask_Action_Blur(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Prepare_Mask_Action(*s.view);
  for (auto _ : state) s.view->ApplyMaskActionToPreviewLayer();
  s.view->set_ZoomViewAction(0);
}

void BM_Mask_Action_Blur_Library(benchmark::State& state) {
  Stroke_Scene& s = Scene();
  Prepare_Mask_Action(*s.view);
  std::vector<std::uint8_t> weights;
  std::int32_t w = 0, h = 0;
  s.view->Current_Picture()->Get_Weight_Mask(weights, w, h, 3);
  s.view->set_ZoomViewAction(0);
  Library_Side side;
  Apply_Weight_Mask_To_Effect_Mask_CPP(side.mask.data(), Width, Height, 0, 0, weights.data(), w, h);
  for (auto _ : state)
    Blur_Bitmap_Patch_CPP(side.source, side.target, Width / 2, Height / 2, Width + 2, Height + 2,
                          side.mask.data(), 5, 255, 7);
}

#define MS Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Stroke_Start)->MS;
BENCHMARK(BM_Stroke_Start_Floor)->MS;
BENCHMARK(BM_Segment_50)->ArgNames({"action", "radius"})->ArgsProduct({{6, 10, 11}, {10, 50, 150}})->MS;
BENCHMARK(BM_Segment_50_Library)->ArgNames({"action", "radius"})->ArgsProduct({{6, 10, 11}, {10, 50, 150}})->MS;
BENCHMARK(BM_Soft_Dab_100)->ArgName("action")->Arg(6)->Arg(10)->Arg(8)->MS;
BENCHMARK(BM_Soft_Dab_100_Library)->ArgName("action")->Arg(6)->Arg(10)->Arg(8)->MS;
BENCHMARK(BM_Stroke_2000)->ArgName("action")->Arg(6)->Arg(10)->Arg(8)->MS;
BENCHMARK(BM_Stroke_2000_Library)->ArgName("action")->Arg(6)->Arg(10)->Arg(8)->MS;
BENCHMARK(BM_Burn_Stroke_2000_Radius_149)->ArgName("moves")->Arg(170)->MS;
BENCHMARK(BM_Mask_Action_Blur)->MS;
BENCHMARK(BM_Mask_Action_Blur_Library)->MS;
#undef MS

}  // namespace stroke_bench
}  // namespace
