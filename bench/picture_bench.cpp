// The picture model's repaints on a 6000 x 4000 24-bit layer: Refresh of a 1000 x 667 view
// at its fit ratio (1/6), 0.25, 1 and 4, and of a 1920 x 1080 view at its fit ratio, each
// beside the bare StretchBlt of the same source and destination rectangles; RefreshPatch of a
// 200 x 200 image-pixel patch at ratio 1 and at 0.2337, where blocks are 276 control pixels
// for 1181 image pixels; and Copy_Layer of the whole layer beside memcpy of its pixel bytes.
// Report only: milliseconds per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/picture_scene.h"
#include "picture_model/zan_picture.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"

namespace {
namespace picture_bench {

using namespace platform;

// A row of 6000 24-bit pixels takes 18000 bytes, already a multiple of 4, so the layer has no row
// padding and holds 72,000,000 bytes.
constexpr int kLayerWidth = 6000;
constexpr int kLayerHeight = 4000;

using bench::Scene;

HBITMAP Make_Layer_Bitmap() { return bench::Make_Layer_Bitmap(kLayerWidth, kLayerHeight); }

// The ratio is read back from the picture, because the fit benchmarks pass 0 and the ratio in use
// is known only once the scene is set up.
void Report_Ratio(benchmark::State& state, const korvo::zanPicture& picture) {
  state.counters["ratio"] = picture.ZoomRatio();
}

void Refresh_View(benchmark::State& state, int width, int height, float ratio) {
  Scene scene(width, height, ratio);
  for (auto _ : state) scene.picture.Refresh(korvo::Default_Layer_ID);
  Report_Ratio(state, scene.picture);
}

// The stretch a full repaint makes, alone: the same rectangles into the same window.
void Bare_Stretch(benchmark::State& state, int width, int height, float ratio) {
  Scene scene(width, height, ratio);
  korvo::zanPicture& p = scene.picture;
  // The view's corners are turned into image coordinates first, since the mapping starts from an
  // image patch and returns the source and destination rectangles for it.
  const korvo::Patch_Mapping m =
      p.Map_Patch_Rects(p.ImageX(0), p.ImageY(0), p.ImageX(static_cast<float>(width)),
                        p.ImageY(static_cast<float>(height)));
  const HDC window = GetDC(scene.host.View_Picture->hWnd());
  const HDC memory = CreateCompatibleDC(window);
  const HGDIOBJ old = SelectObject(memory, p.ImageHandle(korvo::Image_Layer_ID));
  SetStretchBltMode(window, COLORONCOLOR);
  const RECT view{0, 0, width, height};
  // The destination may reach past the view: at ratio 4 the 667 rows show 166.75 image rows, and
  // 167 whole ones would take 668. The clip keeps the surplus out of the window.
  IntersectClipRect(window, view.left, view.top, view.right, view.bottom);
  for (auto _ : state) {
    // Both rectangles include their right and bottom edges, hence the + 1: Left 0 and Right 999
    // make a width of 1000.
    StretchBlt(window, m.Dest.Left, m.Dest.Top, m.Dest.Right - m.Dest.Left + 1,
               m.Dest.Bottom - m.Dest.Top + 1, memory, m.Source.Left, m.Source.Top,
               m.Source.Right - m.Source.Left + 1, m.Source.Bottom - m.Source.Top + 1, SRCCOPY);
  }
  // The layer's bitmap still belongs to the picture, so it is taken out of the memory context
  // before that context is deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(scene.host.View_Picture->hWnd(), window);
  Report_Ratio(state, p);
}

// Each Refresh has a Stretch with the same view and ratio, so the difference between the two is
// what the picture adds to the bare blit.
void BM_Refresh_1000x667_Fit(benchmark::State& s) { Refresh_View(s, 1000, 667, 0); }
void BM_Stretch_1000x667_Fit(benchmark::State& s) { Bare_Stretch(s, 1000, 667, 0); }
void BM_Refresh_1000x667_Quarter(benchmark::State& s) { Refresh_View(s, 1000, 667, 0.25f); }
void BM_Stretch_1000x667_Quarter(benchmark::State& s) { Bare_Stretch(s, 1000, 667, 0.25f); }
void BM_Refresh_1000x667_One(benchmark::State& s) { Refresh_View(s, 1000, 667, 1.0f); }
void BM_Stretch_1000x667_One(benchmark::State& s) { Bare_Stretch(s, 1000, 667, 1.0f); }
void BM_Refresh_1000x667_Four(benchmark::State& s) { Refresh_View(s, 1000, 667, 4.0f); }
void BM_Stretch_1000x667_Four(benchmark::State& s) { Bare_Stretch(s, 1000, 667, 4.0f); }
void BM_Refresh_1920x1080_Fit(benchmark::State& s) { Refresh_View(s, 1920, 1080, 0); }
void BM_Stretch_1920x1080_Fit(benchmark::State& s) { Bare_Stretch(s, 1920, 1080, 0); }
// Benchmarks run in the order they are registered, which puts each Refresh right above its Stretch
// in the report.
BENCHMARK(BM_Refresh_1000x667_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch_1000x667_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_Quarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch_1000x667_Quarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch_1000x667_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_Four)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch_1000x667_Four)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1920x1080_Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch_1920x1080_Fit)->Unit(benchmark::kMillisecond);

// A 200 x 200 image-pixel patch in the middle of the view, through the clipped context.
void Refresh_Patch(benchmark::State& state, float ratio) {
  Scene scene(1000, 667, ratio);
  korvo::zanPicture& p = scene.picture;
  const float left = static_cast<float>(p.ZoomCenterX() - 100);
  const float top = static_cast<float>(p.ZoomCenterY() - 100);
  // The far edges are inclusive, so left + 199 makes 200 pixels: around a centre of 3000 the patch
  // runs from 2900 to 3099. This mapping only feeds the control_px counter.
  const korvo::Patch_Mapping m = p.Map_Patch_Rects(left, top, left + 199, top + 199);
  for (auto _ : state) {
    // The clipped context is taken and released in every pass, so its cost is part of the time.
    const HDC hdc = p.GetClippedDC(-1, -1, -1, -1);
    p.RefreshPatch(hdc, left, top, left + 199, top + 199, korvo::Default_Layer_ID);
    p.ReleaseClippedDC();
  }
  Report_Ratio(state, p);
  state.counters["control_px"] =
      static_cast<double>(m.Dest.Right - m.Dest.Left + 1) * (m.Dest.Bottom - m.Dest.Top + 1);
}
void BM_RefreshPatch_200_One(benchmark::State& s) { Refresh_Patch(s, 1.0f); }
void BM_RefreshPatch_200_Uneven(benchmark::State& s) { Refresh_Patch(s, 0.2337f); }
void BM_Refresh_1000x667_Uneven(benchmark::State& s) { Refresh_View(s, 1000, 667, 0.2337f); }
BENCHMARK(BM_RefreshPatch_200_One)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshPatch_200_Uneven)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_1000x667_Uneven)->Unit(benchmark::kMillisecond);

void BM_CopyLayer_Whole(benchmark::State& state) {
  // No Scene is built here, so the application has to be set up before the picture is used.
  bench::Ensure_Application();
  korvo::zanPicture picture;
  picture.set_ImageHandle(korvo::Image_Layer_ID, Make_Layer_Bitmap());
  picture.Copy_Layer(korvo::Image_Layer_ID, korvo::Action_Start_Layer_ID);  // the destination
  for (auto _ : state) picture.Copy_Layer(korvo::Image_Layer_ID, korvo::Action_Start_Layer_ID);
}
BENCHMARK(BM_CopyLayer_Whole)->Unit(benchmark::kMillisecond);

void BM_Memcpy_LayerBytes(benchmark::State& state) {
  // Rows are rounded up to a multiple of 4 bytes: (18000 + 3) & ~3 stays 18000.
  const std::size_t bytes = static_cast<std::size_t>((kLayerWidth * 3 + 3) & ~3) * kLayerHeight;
  // Both buffers are written when they are constructed, so the loop does not pay for the first
  // touch of their memory.
  std::vector<std::uint8_t> source(bytes, 7), dest(bytes);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), bytes);
    benchmark::DoNotOptimize(dest.data());
  }
}
BENCHMARK(BM_Memcpy_LayerBytes)->Unit(benchmark::kMillisecond);

}  // namespace picture_bench
}  // namespace
