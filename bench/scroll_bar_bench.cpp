// Painting speed of the drawn scroll bar on a window's backing image: the whole bar of 16 x 2000
// pixels (its track set pixel by pixel, as the bar draws its dither) and one step of a thumb
// drag (the thumb and the strip it uncovers), each beside a FillRect of the same area on the
// same window DC, as `<case>/Bar` and `<case>/FillRect`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "controls/scroll_bar.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace {
namespace scroll_bar_bench {

using namespace platform;

// An offscreen form whose client area holds a 16 x 2000 bar, made once.
struct Bar_Scene {
  Bar_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<test::Environment>(test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<Form>("Bench_Form");
    form->Load();
    form->set_ScaleMode(vbPixels);
    form->set_Width(static_cast<float>((40 + 8) * 15));
    form->set_Height(static_cast<float>((2020 + 26) * 15));
    bar.SetAutoPaint(false);
    bar.Move(0, 0, 16, 2000);
    bar.set_Max(1000);
    bar.set_Min(0);
    bar.set_Value(500);
    bar.set_LargeChange(50);
    bar.set_Enabled(true);
    bar.set_Visible(true);
    bar.set_hWnd(form->surface_hwnd());
    bar.set_AutoPaint(true);
  }
  std::unique_ptr<test::Environment> environment;
  std::unique_ptr<Form> form;
  korvo::zanScrollBar bar;
};

Bar_Scene& Scene() {
  static Bar_Scene scene;
  return scene;
}

void Fill(const RECT& area) {
  Bar_Scene& s = Scene();
  const HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  const HDC dc = GetDC(s.form->surface_hwnd());
  FillRect(dc, &area, brush);
  ReleaseDC(s.form->surface_hwnd(), dc);
  DeleteObject(brush);
}

void PaintAll_Bar(benchmark::State& state) {
  Bar_Scene& s = Scene();
  for (auto _ : state) s.bar.Refresh();
  state.SetItemsProcessed(state.iterations() * 16 * 2000);
}

void PaintAll_FillRect(benchmark::State& state) {
  Scene();
  for (auto _ : state) Fill(RECT{0, 0, 16, 2000});
  state.SetItemsProcessed(state.iterations() * 16 * 2000);
}

// The thumb is grabbed and moved one pixel down and back, each move repainting it.
void ThumbDrag_Bar(benchmark::State& state) {
  Bar_Scene& s = Scene();
  const RECT thumb = s.bar.Area_Rectangle(korvo::Thumb_Area);
  const float x = 8, y = static_cast<float>((thumb.top + thumb.bottom) / 2);
  s.bar.MouseDown(1, 0, x, y);
  int step = 0;
  for (auto _ : state) s.bar.MouseMove(1, 0, x, y + static_cast<float>(++step % 2));
  s.bar.MouseUp(1, 0, x, y);
  state.SetItemsProcessed(state.iterations() * 16 * (thumb.bottom - thumb.top + 1));
}

void ThumbDrag_FillRect(benchmark::State& state) {
  Bar_Scene& s = Scene();
  const RECT thumb = s.bar.Area_Rectangle(korvo::Thumb_Area);
  const RECT area{thumb.left, thumb.top, thumb.right, thumb.bottom + 1};
  for (auto _ : state) Fill(area);
  state.SetItemsProcessed(state.iterations() * 16 * (thumb.bottom - thumb.top + 1));
}

BENCHMARK(PaintAll_Bar)->Name("PaintAll_16x2000/Bar");
BENCHMARK(PaintAll_FillRect)->Name("PaintAll_16x2000/FillRect");
BENCHMARK(ThumbDrag_Bar)->Name("ThumbDragStep/Bar");
BENCHMARK(ThumbDrag_FillRect)->Name("ThumbDragStep/FillRect");

}  // namespace scroll_bar_bench
}  // namespace
