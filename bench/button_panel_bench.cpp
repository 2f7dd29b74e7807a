// The picture-button panel as a film strip of thumbnails: filling it with 1,000 and 10,000
// buttons through Add_Button, which lays the strip out after every button, beside one layout of
// the full list (`Fill/<n>/Add_Button` and `Fill/<n>/One_Layout`); and one Refresh of a
// 1600 x 120 strip of 95-pixel buttons with their pictures beside a FillRect of the same area
// on the same window (`Refresh_1600x120/Panel` and `Refresh_1600x120/FillRect`).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "controls/button_panel.h"
#include "controls/button_panel_engine.h"
#include "platform/core/bitmap.h"
#include "platform/core/picture.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/test_support.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace {
namespace button_panel_bench {

using namespace platform;

// A 90 x 90 picture shared by every button, as a strip of thumbnails would hold.
std::shared_ptr<Picture> Thumbnail() {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 90, -90, 1, 24, BI_RGB, 0, 1, 1, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  auto* px = static_cast<unsigned char*>(bits);
  const int stride = (90 * 3 + 3) / 4 * 4;
  for (int i = 0; i < 90 * stride; ++i) px[i] = static_cast<unsigned char>(i * 7);
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  return OleCreatePictureIndirect(desc, true);
}

// An offscreen form with a 1600 x 120 film strip of 95-pixel buttons, made once.
struct Strip_Scene {
  Strip_Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    environment =
        std::make_unique<test::Environment>(test::EnvironmentOptions{.fake_clock = false});
    form = std::make_unique<Form>("Bench_Form");
    form->Load();
    form->set_ScaleMode(vbPixels);
    form->set_Width(static_cast<float>((1620 + 8) * 15));
    form->set_Height(static_cast<float>((140 + 26) * 15));
    strip = add_user_control<korvo::zanButtonPanel>(
        *form, *form, "Film_Strip",
        PropertyBag{{"ScrollState", rt::Long{1}}, {"ButtonWidth", rt::Long{95}},
                    {"ButtonHeight", rt::Long{95}}});
    strip->Move(0, 0, 1600, 120);
    picture = Thumbnail();
  }
  std::unique_ptr<test::Environment> environment;
  std::unique_ptr<Form> form;
  Ctl<korvo::zanButtonPanel> strip;
  std::shared_ptr<Picture> picture;
};

Strip_Scene& Scene() {
  static Strip_Scene scene;
  return scene;
}

void Fill_Add_Button(benchmark::State& state) {
  Strip_Scene& s = Scene();
  const auto n = static_cast<std::int32_t>(state.range(0));
  s.strip->set_AutoPaint(false);
  for (auto _ : state) {
    s.strip->Clear_Buttons();
    for (std::int32_t id = 1; id <= n; ++id) s.strip->Add_Button(id, "", s.picture);
  }
  s.strip->Clear_Buttons();
  s.strip->set_AutoPaint(true);
  state.SetItemsProcessed(state.iterations() * n);
}

// The same strip's engine with its records in place, laid out once.
class Strip_View : public korvo::Button_Panel_View {
 public:
  korvo::Panel_Scale Scale() const override { return {0, 0, 1600, 120}; }
  bool Frame_Label_Visible() const override { return false; }
  std::int32_t Frame_Label_Height() const override { return 0; }
  void Refresh_If_AutoPaint() override {}
  void Paint_Button(std::int32_t) override {}
};

void Fill_One_Layout(benchmark::State& state) {
  Strip_View view;
  korvo::Button_Panel_Engine engine(view);
  engine.Set_Defaults();
  engine.ScrollState = 1;
  engine.ButtonWidth = engine.ButtonHeight = 95;
  engine.Insert_Scroll_Arrows();
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (std::int32_t id = 1; id <= n; ++id) {
    korvo::Button_Record r;
    r.ID = id;
    engine.Insert_Record(r, 0);
  }
  for (auto _ : state) engine.Layout_Buttons();
  state.SetItemsProcessed(state.iterations() * n);
}

void Refresh_Panel(benchmark::State& state) {
  Strip_Scene& s = Scene();
  s.strip->Clear_Buttons();
  for (std::int32_t id = 1; id <= 40; ++id) s.strip->Add_Button(id, "", s.picture);
  for (auto _ : state) s.strip->Refresh();
  state.SetItemsProcessed(state.iterations() * 1600 * 120);
}

void Refresh_FillRect(benchmark::State& state) {
  Strip_Scene& s = Scene();
  const HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  const RECT area{0, 0, 1600, 120};
  for (auto _ : state) {
    const HDC dc = GetDC(s.strip->hWnd());
    FillRect(dc, &area, brush);
    ReleaseDC(s.strip->hWnd(), dc);
  }
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * 1600 * 120);
}

BENCHMARK(Fill_Add_Button)->Name("Fill/Add_Button")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_One_Layout)->Name("Fill/One_Layout")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Refresh_Panel)->Name("Refresh_1600x120/Panel")->Unit(benchmark::kMicrosecond);
BENCHMARK(Refresh_FillRect)->Name("Refresh_1600x120/FillRect")->Unit(benchmark::kMicrosecond);

}  // namespace button_panel_bench
}  // namespace
