// Drawing speed on a window-sized backing image: fills, blits and stretches of 1920 x 1080,
// and a 24-megapixel picture stretched into a 1000-pixel view. Reported in megapixels
// written per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "platform/core/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace {

using namespace platform;

HBITMAP make_section(int w, int h, int bpp, bool top_down) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, top_down ? -h : h, 1,
                                    static_cast<WORD>(bpp), BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  if (bitmap) {
    // Something other than zeros, so no path can skip work on blank pixels.
    auto* p = static_cast<std::uint8_t*>(bits);
    const std::size_t n = find_object<Bitmap>(bitmap)->size_bytes();
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  }
  return bitmap;
}

// A window DC over a 1920 x 1080 backing image, and a memory DC over a source picture.
struct Scene {
  Scene(int src_w, int src_h, int src_bpp) {
    backing = make_section(1920, 1080, 32, true);
    window = gdi::create_window_dc(backing, RECT{0, 0, 1920, 1080});
    source = make_section(src_w, src_h, src_bpp, false);
    memory = CreateCompatibleDC(window);
    old = SelectObject(memory, source);
  }
  ~Scene() {
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteDC(window);
    DeleteObject(source);
    DeleteObject(backing);
  }
  HBITMAP backing, source;
  HDC window, memory;
  HGDIOBJ old;
};

void report(benchmark::State& state, double pixels_per_iteration) {
  state.counters["MP/s"] = benchmark::Counter(pixels_per_iteration / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FillRectSolid(benchmark::State& state) {
  Scene scene(1, 1, 32);
  const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
  const RECT all{0, 0, 1920, 1080};
  for (auto _ : state) FillRect(scene.window, &all, brush);
  DeleteObject(brush);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_FillRectSolid)->Unit(benchmark::kMillisecond);

void BM_FillRectHatched(benchmark::State& state) {
  Scene scene(1, 1, 32);
  const HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(10, 200, 30));
  const RECT all{0, 0, 1920, 1080};
  for (auto _ : state) FillRect(scene.window, &all, brush);
  DeleteObject(brush);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_FillRectHatched)->Unit(benchmark::kMillisecond);

void BM_XorRectangleOutline(benchmark::State& state) {
  Scene scene(1, 1, 32);
  SelectObject(scene.window, GetStockObject(NULL_BRUSH));
  SelectObject(scene.window, GetStockObject(WHITE_PEN));
  SetROP2(scene.window, R2_XORPEN);
  for (auto _ : state) Rectangle(scene.window, 100, 100, 1820, 980);
  SelectObject(scene.window, GetStockObject(BLACK_PEN));
  report(state, 2.0 * (1720 + 880));
}
BENCHMARK(BM_XorRectangleOutline)->Unit(benchmark::kMicrosecond);

void BM_BitBltCopy(benchmark::State& state) {
  Scene scene(1920, 1080, 32);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltCopy)->Unit(benchmark::kMillisecond);

void BM_BitBltCopyFrom24Bit(benchmark::State& state) {
  Scene scene(1920, 1080, 24);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltCopyFrom24Bit)->Unit(benchmark::kMillisecond);

void BM_BitBltSrcInvert(benchmark::State& state) {
  Scene scene(1920, 1080, 32);
  for (auto _ : state) BitBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, SRCINVERT);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_BitBltSrcInvert)->Unit(benchmark::kMillisecond);

void BM_StretchBlt720pTo1080p(benchmark::State& state) {
  Scene scene(1280, 720, 24);
  SetStretchBltMode(scene.window, COLORONCOLOR);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, 1920, 1080, scene.memory, 0, 0, 1280, 720, SRCCOPY);
  report(state, 1920.0 * 1080.0);
}
BENCHMARK(BM_StretchBlt720pTo1080p)->Unit(benchmark::kMillisecond);

// A 6000 x 4000 picture into a 1000 x 667 view: megapixels of the picture per second.
void stretch_picture(benchmark::State& state, int mode) {
  Scene scene(6000, 4000, 24);
  SetStretchBltMode(scene.window, mode);
  for (auto _ : state)
    StretchBlt(scene.window, 0, 0, 1000, 667, scene.memory, 0, 0, 6000, 4000, SRCCOPY);
  report(state, 6000.0 * 4000.0);
}
void BM_Stretch24MegapixelsColorOnColor(benchmark::State& state) {
  stretch_picture(state, COLORONCOLOR);
}
void BM_Stretch24MegapixelsHalftone(benchmark::State& state) { stretch_picture(state, HALFTONE); }
BENCHMARK(BM_Stretch24MegapixelsColorOnColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stretch24MegapixelsHalftone)->Unit(benchmark::kMillisecond);

}  // namespace
