// The picture's selection display and brush-stroke history on a 6000 x 4000 picture shown in a
// 1000 x 667 view, at the fit ratio (1/6) and at 1, in milliseconds per call:
// - Update_Ants after a selection change, and Refresh after a scroll step (a zoom step at the
//   fit ratio, where the picture cannot scroll) with the ants shown, which rebuilds the
//   outline, each beside the plain Refresh;
// - Refresh with the blocked pixels shown, beside the same Refresh without them;
// - one stepping pass of the ants, beside one BitBlt DSPDxax of the whole view;
// - the processor time while the ants run on a real 10 ms timer for two seconds, as the
//   counter cpu_percent (per cent of one core);
// - New_Patch, Apply_Old_Patch and Apply_New_Patch of a 4000 x 3000 rectangle at rotation
//   differences 0 and 90, beside memcpy of the same bytes.
// Report only.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "picture_model/zan_patch.h"
#include "picture_model/zan_picture.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/core/clock.h"
#include "platform/core/testing/fake_clock.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace {
namespace picture_masks_bench {

using namespace platform;
using korvo::zanPatch;
using korvo::zanPicture;

constexpr int kPictureWidth = 6000;
constexpr int kPictureHeight = 4000;
constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 667;

void Ensure_Application() {
  static std::unique_ptr<Application> application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "picture_masks_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<Application>(argc, argv);
  }();
}

class View_Host : public Form {
 public:
  View_Host() : Form("View_Host") {}
  Ctl<PictureBox> View_Picture;
  void create_controls() override {
    View_Picture = add<PictureBox>(*this, "View_Picture");
    View_Picture->set_BorderStyle(0);
    View_Picture->Move(0, 0, kViewWidth * 15, kViewHeight * 15);
  }
};

// A 24-bit section of the size with varied pixels, counted like the program's bitmaps.
HBITMAP Make_Picture_Bitmap(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0,
                                    0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  auto* p = static_cast<std::uint8_t*>(bits);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  for (std::size_t i = 0; i < stride * static_cast<std::size_t>(height); ++i)
    p[i] = static_cast<std::uint8_t>(i * 131 + (i >> 11));
  return korvo::Count_New_Bitmap(bitmap);
}

// The closed outline of an ellipse filling most of the picture, as a selection draws it.
std::vector<std::int32_t> Ellipse_Points() {
  std::vector<std::int32_t> points;
  constexpr int kSteps = 360;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = 2 * M_PI * (i % kSteps) / kSteps;
    points.push_back(static_cast<std::int32_t>(std::lround(3000 + 2600 * std::cos(a))));
    points.push_back(static_cast<std::int32_t>(std::lround(2000 + 1700 * std::sin(a))));
  }
  return points;
}

// One picture with an elliptical selection, kept for the whole run and shown at a ratio.
struct Scene {
  View_Host host;
  zanPicture picture;
  Scene() {
    Ensure_Application();
    host.Load();
    picture.set_ImageHandle(korvo::Image_Layer_ID, Make_Picture_Bitmap(kPictureWidth, kPictureHeight));
    picture.set_hWnd(host.View_Picture->hWnd());
    picture.Move(0, 0, kViewWidth, kViewHeight);
    picture.set_Visible(true);
    const std::vector<std::int32_t> points = Ellipse_Points();
    picture.Select_Shape(points, static_cast<std::int32_t>(points.size() / 2), 1);
    // Everything outside the ellipse blocked.
    picture.Select_Block(10, 10);
  }
  void At(bool fit) {
    picture.set_ShowMarchingAnts(false);
    picture.set_ShowBlockingMask(false);
    if (fit) {
      picture.ZoomToFit();
    } else {
      picture.set_ZoomRatio(1);
      picture.set_ZoomCenterX(kPictureWidth / 2 + 2400);
      picture.set_ZoomCenterY(kPictureHeight / 2);
    }
    picture.Update_Ants(false);
  }
};

Scene& The_Scene() {
  static Scene scene;
  return scene;
}

void Refresh_Plain(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  s.At(fit);
  for (auto _ : state) s.picture.Refresh(-6);
}
void BM_Refresh_Fit(benchmark::State& state) { Refresh_Plain(state, true); }
void BM_Refresh_One(benchmark::State& state) { Refresh_Plain(state, false); }

void Update_Ants_After_Change(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  s.At(fit);
  for (auto _ : state) s.picture.Update_Ants(true);
}
void BM_UpdateAnts_Fit(benchmark::State& state) { Update_Ants_After_Change(state, true); }
void BM_UpdateAnts_One(benchmark::State& state) { Update_Ants_After_Change(state, false); }

// A scroll step of 20 view pixels and back at ratio 1; at the fit ratio, where the whole
// picture shows and cannot scroll, a zoom step of 5 per cent and back.
void Refresh_After_View_Step(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  s.At(fit);
  s.picture.set_ShowMarchingAnts(true);
  const float ratio = s.picture.ZoomRatio();
  const std::int32_t center = s.picture.ZoomCenterX();
  bool out = false;
  for (auto _ : state) {
    out = !out;
    if (fit)
      s.picture.set_ZoomRatio(out ? ratio * 1.05f : ratio);  // repaints
    else
      s.picture.set_ZoomCenterX(out ? center + 20 : center);
    s.picture.Refresh(-6);
  }
  s.picture.set_ShowMarchingAnts(false);
}
void BM_RefreshAfterViewStep_Ants_Fit(benchmark::State& state) { Refresh_After_View_Step(state, true); }
void BM_RefreshAfterViewStep_Ants_One(benchmark::State& state) { Refresh_After_View_Step(state, false); }

void Refresh_Blocking(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  s.At(fit);
  s.picture.set_ShowBlockingMask(true);
  for (auto _ : state) s.picture.Refresh(-6);
  s.picture.set_ShowBlockingMask(false);
}
void BM_Refresh_Blocking_Fit(benchmark::State& state) { Refresh_Blocking(state, true); }
void BM_Refresh_Blocking_One(benchmark::State& state) { Refresh_Blocking(state, false); }

// One pass in a new phase: the clock moved on by a step.
void Ants_Pass(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  FakeClock clock;
  const ScopedClock scoped(clock);
  s.At(fit);
  s.picture.set_ShowMarchingAnts(true);
  for (auto _ : state) {
    state.PauseTiming();
    clock.advance(200);
    state.ResumeTiming();
    s.picture.Draw_Marching_Ants();
  }
  s.picture.set_ShowMarchingAnts(false);
}
void BM_AntsPass_Fit(benchmark::State& state) { Ants_Pass(state, true); }
void BM_AntsPass_One(benchmark::State& state) { Ants_Pass(state, false); }

// The band copy of a whole view at once: a view-sized monochrome mask through the stripes.
void BM_BitBlt_DSPDxax_View(benchmark::State& state) {
  Scene& s = The_Scene();
  const HBITMAP mask = CreateBitmap(kViewWidth, kViewHeight, 1, 1, nullptr);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, mask);
  PatBlt(memory, 0, 0, kViewWidth, kViewHeight, WHITENESS);
  const HDC window = GetDC(s.host.View_Picture->hWnd());
  const HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0));
  const HGDIOBJ old_brush = SelectObject(window, brush);
  for (auto _ : state) BitBlt(window, 0, 0, kViewWidth, kViewHeight, memory, 0, 0, 0x00E20746);
  SelectObject(window, old_brush);
  DeleteObject(brush);
  ReleaseDC(s.host.View_Picture->hWnd(), window);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(mask);
}

double Process_Cpu_Seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ants driven by the platform's 10 ms timer on the real clock for two seconds, the loop
// sleeping until each tick is due: the processor time spent, as a share of one core.
void Ants_On_Timer(benchmark::State& state, bool fit) {
  Scene& s = The_Scene();
  s.At(fit);
  s.picture.set_ShowMarchingAnts(true);
  double cpu_percent = 0;
  int ticks = 0;
  for (auto _ : state) {
    Timer timer(10, true);
    timer.Tick.connect([&] {
      ++ticks;
      s.picture.Draw_Marching_Ants();
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = Process_Cpu_Seconds();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
      const auto due = system_clock().next_due_ms();
      if (due) {
        const std::int64_t wait = *due - system_clock().monotonic_ms();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      }
      DoEvents();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_percent = 100 * (Process_Cpu_Seconds() - cpu_start) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cpu_percent"] = cpu_percent;
  state.counters["ticks"] = ticks;
  s.picture.set_ShowMarchingAnts(false);
}
void BM_AntsOnTenMsTimer_Fit(benchmark::State& state) { Ants_On_Timer(state, true); }
void BM_AntsOnTenMsTimer_One(benchmark::State& state) { Ants_On_Timer(state, false); }

// ---- Patches ------------------------------------------------------------------------------------

constexpr int kPatchWidth = 4000;
constexpr int kPatchHeight = 3000;

struct Patch_Scene {
  HBITMAP before = Make_Picture_Bitmap(kPictureWidth, kPictureHeight);
  HBITMAP after = Make_Picture_Bitmap(kPictureWidth, kPictureHeight);
  // The picture turned by 90 degrees, for patches taken before the turn.
  HBITMAP turned = Make_Picture_Bitmap(kPictureHeight, kPictureWidth);
  zanPatch patches;
  Patch_Scene() { Record(); }
  void Record() {
    patches.New_Patch(before, after, 0, kPictureWidth, kPictureHeight, 3, 1000, 500, kPatchWidth,
                      kPatchHeight);
  }
};

Patch_Scene& The_Patches() {
  static Patch_Scene scene;
  return scene;
}

void BM_NewPatch(benchmark::State& state) {
  Patch_Scene& p = The_Patches();
  for (auto _ : state) {
    p.patches.Set_PatchIndex(0);
    p.Record();
  }
}

void Apply(benchmark::State& state, bool old_pixels, int rotation) {
  Patch_Scene& p = The_Patches();
  const HBITMAP target = rotation == 0 ? p.after : p.turned;
  for (auto _ : state) {
    const bool ok = old_pixels ? p.patches.Apply_Old_Patch(rotation, target)
                               : p.patches.Apply_New_Patch(rotation, target);
    benchmark::DoNotOptimize(ok);
  }
}
void BM_ApplyOldPatch_Turn0(benchmark::State& state) { Apply(state, true, 0); }
void BM_ApplyOldPatch_Turn90(benchmark::State& state) { Apply(state, true, 90); }
void BM_ApplyNewPatch_Turn0(benchmark::State& state) { Apply(state, false, 0); }
void BM_ApplyNewPatch_Turn90(benchmark::State& state) { Apply(state, false, 90); }

void BM_Memcpy_PatchBytes(benchmark::State& state) {
  const std::size_t bytes = std::size_t{kPatchWidth} * kPatchHeight * 3;
  std::vector<std::uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Refresh_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAnts_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterViewStep_Ants_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_Blocking_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAnts_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterViewStep_Ants_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_Blocking_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsPass_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsPass_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBlt_DSPDxax_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsOnTenMsTimer_Fit)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsOnTenMsTimer_One)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewPatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyOldPatch_Turn0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyOldPatch_Turn90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyNewPatch_Turn0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyNewPatch_Turn90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy_PatchBytes)->Unit(benchmark::kMillisecond);

}  // namespace picture_masks_bench
}  // namespace
