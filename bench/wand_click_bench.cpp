// A wand click of the Wand window in the real editing view on a 6000 x 4000 (24-megapixel)
// picture: the view's wand (tool 10) clicked in the middle of the picture until its MaskChanged,
// with tolerance 16, adjacent pixels only and every matching pixel, in RGB and in HSV; one
// Undo and Redo of the selection (CycleSelectionMask back and forth); and a memcpy of a mask of
// the picture's size, the floor of anything that touches every mask byte. The picture is also
// written as a binary PPM under $KORVO_WAND_BENCH_FILE (default /tmp/korvo-wand-bench-24mp.ppm)
// so bench/compare_wand.sh can hand it to ImageMagick's fuzzy flood fill. Report only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPointingDevice>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/photo_bench.h"
#include "bench/picture_scene.h"
#include "bench/wand_bench_picture.h"
#include "bench/zoom_bench_host.h"
#include "edit_view/zan_zoom.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"

namespace {
namespace wand_click_bench {

constexpr int Width = bench::Wand_Bench_Width, Height = bench::Wand_Bench_Height;
constexpr int View_Width = 1500, View_Height = 1000;

// The mouse the clicks come from. Qt's own primary mouse, made at the first event, would be
// freed at exit after the device list it is registered in.
const QPointingDevice& Mouse() {
  static const QPointingDevice mouse("bench mouse", 1, QInputDevice::DeviceType::Mouse,
                                     QPointingDevice::PointerType::Generic,
                                     QInputDevice::Capability::Position, 1, 3);
  return mouse;
}

struct Wand_Scene {
  bench::Zoom_Bench_Host host{View_Width, View_Height};
  korvo::zanZoom* view = nullptr;
  int mask_changes = 0;
  explicit Wand_Scene(bool hsv, bool adjacent) {
    bench::Ensure_Application();
    host.Load();
    view = host.Zoom_View.get();
    view->set_ZoomViewOwnsHandles(true);
    view->Set_Picture(1, bench::Make_Wand_Bench_Picture());
    view->set_AutoPaint(true);
    view->Switch_To_Picture(1);
    view->ZoomToFit();
    view->set_ZoomViewAction(4);
    view->set_ZoomViewTool(10);
    view->SetWandProperties(hsv ? 1 : 0, 16, 16, 16, 16, 16, 16, adjacent, 0, 1024);
    view->MaskChanged.connect([this] { ++mask_changes; });
  }
  ~Wand_Scene() { host.Unload(); }
  // A click of the left button in the middle of the view, where the picture's middle is.
  void Click() {
    QWidget* surface = view->surface();
    const QPointF middle(View_Width / 2.0, View_Height / 2.0);
    const QPointF global = surface->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier, &Mouse());
    QApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, &Mouse());
    QApplication::sendEvent(surface, &release);
  }
};

void Wand_Click(benchmark::State& state, bool hsv, bool adjacent) {
  Wand_Scene scene(hsv, adjacent);
  for (auto _ : state) {
    state.PauseTiming();
    scene.view->SelectNone();
    const int before = scene.mask_changes;
    state.ResumeTiming();
    scene.Click();
    if (scene.mask_changes == before) state.SkipWithError("the click changed no selection");
  }
  std::vector<std::uint8_t> mask;
  std::int32_t w = 1, h = 1;
  std::int64_t selected = 0;
  if (scene.view->GetSelection(mask, w, h)) {
    for (const std::uint8_t m : mask) selected += m & 1;
  }
  state.counters["selected_pixels"] = static_cast<double>(selected);
}
void BM_Wand_Click_RGB_Adjacent(benchmark::State& s) { Wand_Click(s, false, true); }
void BM_Wand_Click_RGB_Everywhere(benchmark::State& s) { Wand_Click(s, false, false); }
void BM_Wand_Click_HSV_Adjacent(benchmark::State& s) { Wand_Click(s, true, true); }
void BM_Wand_Click_HSV_Everywhere(benchmark::State& s) { Wand_Click(s, true, false); }

void BM_Selection_Undo_Redo(benchmark::State& state) {
  Wand_Scene scene(false, true);
  scene.Click();
  for (auto _ : state) {
    scene.view->CycleSelectionMask(-1);
    scene.view->CycleSelectionMask(1);
  }
}

void BM_Mask_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(Width) * Height, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Wand_Click_RGB_Adjacent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wand_Click_RGB_Everywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wand_Click_HSV_Adjacent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wand_Click_HSV_Everywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Selection_Undo_Redo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mask_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace wand_click_bench
}  // namespace
