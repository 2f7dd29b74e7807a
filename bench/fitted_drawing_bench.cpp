// A 24-megapixel bitmap drawn fitted into a 1000-pixel picture box with Stretch_Bitmap_To_DC,
// beside the platform's StretchBlt of the same bitmap into the same box (the drawing
// benchmark's Stretch24MegapixelsColorOnColor case), as `<case>/Stretch_Bitmap_To_DC` and
// `<case>/StretchBlt`, in megapixels of the picture per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "foundation/windows/fitted_drawing.h"
#include "platform/core/bitmap.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"

namespace {
namespace fitted_drawing_bench {

using namespace platform;

// An offscreen 1000 x 667 picture box and a 6000 x 4000 24-bit picture (bottom-up, as pictures
// are loaded), made once.
struct Fit_Scene {
  Fit_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment = std::make_unique<test::Environment>(test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<Form>("Bench_Form");
    form->Load();
    form->set_Width(1100 * 15);
    form->set_Height(800 * 15);
    box = form->add<PictureBox>(*form, "Preview_Picture");
    box->set_BorderStyle(0);
    box->set_ScaleMode(vbPixels);
    box->Move(0, 0, 1000 * 15, 667 * 15);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 6000, 4000, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
    auto* p = static_cast<std::uint8_t*>(bits);
    const std::size_t n = find_object<Bitmap>(picture)->size_bytes();
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  }
  ~Fit_Scene() {
    form->Unload();
    DeleteObject(picture);
  }
  std::unique_ptr<test::Environment> environment;
  std::unique_ptr<Form> form;
  Ctl<PictureBox> box;
  HBITMAP picture = nullptr;
};

Fit_Scene& Scene() {
  static Fit_Scene scene;
  return scene;
}

void report(benchmark::State& state) {
  state.counters["Mpx/s"] =
      benchmark::Counter(6000.0 * 4000.0 / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FittedDrawing(benchmark::State& state) {
  Fit_Scene& scene = Scene();
  for (auto _ : state) korvo::Stretch_Bitmap_To_DC(scene.picture, *scene.box, 0, 0, 1000, 667);
  report(state);
}
void PlainStretch(benchmark::State& state) {
  Fit_Scene& scene = Scene();
  const HDC target = scene.box->hDC();
  const HDC memory = CreateCompatibleDC(target);
  const HGDIOBJ old = SelectObject(memory, scene.picture);
  SetStretchBltMode(target, COLORONCOLOR);
  for (auto _ : state) StretchBlt(target, 0, 0, 1000, 667, memory, 0, 0, 6000, 4000, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  report(state);
}
BENCHMARK(FittedDrawing)->Name("Fit24MegapixelsInto1000/Stretch_Bitmap_To_DC")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainStretch)->Name("Fit24MegapixelsInto1000/StretchBlt")->Unit(benchmark::kMillisecond);

}  // namespace fitted_drawing_bench
}  // namespace
